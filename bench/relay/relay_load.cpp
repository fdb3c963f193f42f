// SPDX-License-Identifier: MIT
// The relay's load test, on loopback only and bounded in time: N rooms of two clients each
// play at a set rate of moves a second; each move's time from one client's send to the other's
// receive, the relay's CPU per move and memory per idle room, beside a bare Beast WebSocket echo
// and a bare Redis PUBLISH to a subscriber measured in the same run. Then the same with Redis
// and two relays, the maker on one and the friend on the other.
//   bench_relay [--rooms N] [--rate MOVES_PER_S] [--seconds S] [--redis-rooms N]
#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/protocol.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  double p50 = 0;
  double p99 = 0;
  size_t count = 0;
};

// Taken by value because the sort reorders the samples. With 2000 of them p50 is the one at index
// 1000 and p99 the one at index 1980; with none, the figures stay zero.
Figures Percentiles(std::vector<double> samples) {
  Figures f;
  f.count = samples.size();
  if (samples.empty()) return f;
  std::sort(samples.begin(), samples.end());
  f.p50 = samples[samples.size() / 2];
  f.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  return f;
}

// As many files as the system lets the bench and the relays (its children) have open.
size_t RaiseFileLimit() {
  // Raising the hard limit needs privilege. When that is refused, the soft limit is raised to the
  // hard limit already in force. Child processes inherit the result, so this must run before they
  // are started.
  rlimit limit{65536, 65536};
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0 && getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  getrlimit(RLIMIT_NOFILE, &limit);
  return static_cast<size_t>(limit.rlim_cur);
}

// ---- a server process of the bench's own ----

struct Process {
  // Stays -1 if the fork fails. The destructor then sends no signal, which matters because kill
  // with -1 addresses every process the user may signal.
  pid_t pid = -1;
  std::string log;
  Process(const std::string& program, std::vector<std::string> args, const std::string& logFile)
      : log(logFile) {
    // The program goes in as argv[0] before any pointer is taken, since an insert can move the
    // strings that argv points to.
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
      // The child's output and errors both go to the log file, emptied first. The parent learns
      // from this log when the server is ready and which port it got.
      const int out = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(out, 2);
      execv(program.c_str(), argv.data());
      // Reached only if execv fails. _exit leaves without running the parent's exit handlers or
      // flushing its copied output buffers a second time.
      _exit(127);
    }
  }
  ~Process() {
    if (pid > 0) {
      // SIGKILL cannot be ignored, so the waitpid that collects the child does not hang on a
      // server that is slow to close.
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  std::string Log() const {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reads the whole log again every 10 ms, up to 1000 times, so a server that never writes the
  // text costs a little over ten seconds before the answer is false.
  bool WaitFor(const std::string& text) const {
    for (int i = 0; i < 1000; ++i) {
      if (Log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  int Port() const {
    if (!WaitFor("listening on ")) return 0;
    const std::string l = Log();
    const size_t at = l.find("listening on ");
    const std::string line = l.substr(at, l.find('\n', at) - at);
    // The port is what follows the last colon of the line: "listening on host:40123" gives 40123.
    // Zero means that the server did not start.
    return std::atoi(line.c_str() + line.rfind(':') + 1);
  }
  // Resident memory in KB, and CPU time in seconds, from /proc.
  long RssKb() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
      if (key == "VmRSS:") {
        long kb = 0;
        in >> kb;
        return kb;
      }
    }
    return 0;
  }
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.rfind(')') == std::string::npos) return 0;
    // The second field of stat is the program's name in brackets and may itself hold spaces or
    // brackets, so counting starts after the last bracket. Skipping two characters lands on field
    // 3, hence the loop's first index; fields 14 and 15 are user and system time.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
      if (i == 14) utime = std::atol(f.c_str());
      if (i == 15) stime = std::atol(f.c_str());
    }
    // Both times are in clock ticks: 250 ticks at 100 a second are 2.5 s.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
};

// ---- the clients ----

class Client : public std::enable_shared_from_this<Client> {
 public:
  // A client must be made with make_shared: every pending operation holds a shared pointer to it,
  // which keeps the socket and buffers alive until the last handler has run.
  explicit Client(asio::io_context& io) : ws_(io) {}
  // Called for each message received, and may be empty. RunLoad sets one handler while rooms are
  // made and replaces it before play.
  std::function<void(const std::string&)> onMessage;

  // Calls done once: with false if the connection or the WebSocket handshake fails, with true when
  // messages can be sent.
  void Connect(int port, std::function<void(bool)> done) {
    beast::get_lowest_layer(ws_).async_connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)),
        [self = shared_from_this(), port, done](beast::error_code e) {
          if (e) return done(false);
          // Without this, TCP may hold back a small message to join it with later ones, and that
          // delay would be counted as the relay's.
          beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true));
          self->ws_.async_handshake("127.0.0.1:" + std::to_string(port), "/relay",
                                    [self, done](beast::error_code e2) {
                                      if (e2) return done(false);
                                      // Reading begins before done runs, so the reply to whatever
                                      // done sends finds a reader waiting.
                                      self->Read();
                                      done(true);
                                    });
        });
  }

  void Send(std::string text) {
    out_.push_back(std::move(text));
    // A WebSocket stream allows one write at a time. The write starts only when the queue was
    // empty; otherwise the handler of the write under way takes the next message.
    if (out_.size() == 1) Write();
  }

  void Stop() {
    beast::error_code e;
    // Closes the socket without a WebSocket farewell. Pending operations then end with an error,
    // and their handlers let go of the client.
    beast::get_lowest_layer(ws_).socket().close(e);
  }

 private:
  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code e, size_t) {
      if (e) return;
      const std::string text = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      if (self->onMessage) self->onMessage(text);
      self->Read();
    });
  }
  void Write() {
    // The buffer only points at the front string, so that string is popped after the write has
    // finished. Appending to a deque leaves references to its elements valid, so Send may add more
    // meanwhile.
    ws_.async_write(asio::buffer(out_.front()), [self = shared_from_this()](beast::error_code e,
                                                                            size_t) {
      if (e) return;
      self->out_.pop_front();
      if (!self->out_.empty()) self->Write();
    });
  }

  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> out_;
};

// A draw whichever mark begins: the first mover's cells hold no line, nor the second's.
constexpr int kDraw[9] = {0, 1, 2, 4, 3, 5, 7, 6, 8};

struct Room {
  std::shared_ptr<Client> seat[2];
  std::string code;
  // The version of the last event heard. A message to the relay names it, and the answering event
  // must carry the next number.
  uint64_t version = 0;
  // From 0 to 8 an index into kDraw; 9 means the board is full and the next round must be asked
  // for.
  int moveIndex = 0;
  // The player, 1 or 2, who makes the first move of the round. 3 minus a player's number gives the
  // other.
  int starter = 1;
  bool ready = false;
  // Set from a send until the listening client hears the event, so a room has at most one message
  // under way.
  bool waiting = false;
  Clock::time_point sentAt;
};

struct LoadResult {
  size_t rooms = 0;
  Figures latency;
  double movesPerSecond = 0;
  double cpuMsPerMove = 0;
  double kbPerIdleRoom = 0;
  // Rooms still waiting for an event when play ended.
  size_t lost = 0;
};

// Makes the rooms (a few hundred at a time), then plays at the rate for the seconds given.
LoadResult RunLoad(int makerPort, int friendPort, size_t roomCount, double rate, double seconds,
                   const std::vector<const Process*>& relays) {
  // Measured before any client connects, to be taken off the figure with all rooms standing.
  long rssEmpty = 0;
  for (const Process* p : relays) rssEmpty += p->RssKb();
  asio::io_context io;
  // Sized once and never grown, because the handlers keep pointers to its rooms. All of them run
  // on this thread inside io.run_for, so the counters they share need no lock.
  std::vector<Room> rooms(roomCount);
  size_t ready = 0;
  size_t started = 0;
  size_t failed = 0;
  std::function<void()> startMore;
  const auto onReady = [&](Room& r) {
    r.ready = true;
    r.version = 1;
    ready += 1;
    startMore();
  };
  startMore = [&]() {
    // Holds at most 200 rooms in the making: with 350 started, 140 ready and 10 failed, no other
    // begins until one of those 200 is ready or fails. Each such ending calls startMore again.
    while (started < roomCount && started - ready - failed < 200) {
      Room& r = rooms[started++];
      r.seat[0] = std::make_shared<Client>(io);
      r.seat[1] = std::make_shared<Client>(io);
      // The friend's side decides when a room is ready: it has heard the join event. An error
      // before that counts the room as failed.
      r.seat[1]->onMessage = [&, rp = &r](const std::string& text) {
        if (rp->ready) return;
        if (text.find("\"kind\":\"join\"") != std::string::npos) onReady(*rp);
        if (text.find("\"t\":\"error\"") != std::string::npos) {
          failed += 1;
          startMore();
        }
      };
      // The maker waits for the welcome that carries the room's code, and only then does the
      // friend connect, perhaps to another relay. Once the code is known, this handler ignores
      // further messages.
      r.seat[0]->onMessage = [&, rp = &r](const std::string& text) {
        if (rp->code.empty() && text.find("\"t\":\"error\"") != std::string::npos) {
          failed += 1;
          return startMore();
        }
        if (rp->code.empty() && text.find("welcome") != std::string::npos) {
          // The text search is a quick first sieve; the parser decides whether this really is a
          // welcome.
          const auto m = online::ParseRelay(text);
          if (!m || !std::holds_alternative<online::Welcome>(*m)) return;
          rp->code = std::get<online::Welcome>(*m).code;
          rp->seat[1]->Connect(friendPort, [&, rp](bool ok) {
            if (!ok) {
              failed += 1;
              return startMore();
            }
            rp->seat[1]->Send(R"({"t":"join","v":1,"code":")" + rp->code + "\"}");
          });
        }
      };
      r.seat[0]->Connect(makerPort, [&, rp = &r](bool ok) {
        if (!ok) {
          failed += 1;
          return startMore();
        }
        rp->seat[0]->Send(R"({"t":"create","v":1})");
      });
    }
  };
  std::vector<double> samples;
  bool playing = false;
  size_t moves = 0;
  // Each client hears every event of its room; the one that did not send a move times it.
  const auto hear = [&](Room& r, int seatIndex, const std::string& text) {
    if (!playing || !r.waiting) return;
    // The starter has the even moves. With starter 2 and moveIndex 3, player 1 moves and player 2
    // is the listener.
    const int mover = (r.moveIndex % 2 == 0) ? r.starter : 3 - r.starter;
    const bool isNext = r.moveIndex == 9;
    // The maker's seat asks for the next round, so the friend listens for that event.
    const int listener = isNext ? 2 : 3 - mover;
    if (seatIndex + 1 != listener) return;
    const auto m = online::ParseRelay(text);
    if (!m || !std::holds_alternative<online::Event>(*m)) return;
    const online::Event& e = std::get<online::Event>(*m);
    // Any event but the one that directly follows the known version is passed over, and the room
    // goes on waiting.
    if (e.version != r.version + 1) return;
    r.version = e.version;
    r.waiting = false;
    if (isNext) {
      // The new round is begun by the other player. Its event is not timed, so the samples hold
      // moves alone.
      r.moveIndex = 0;
      r.starter = 3 - r.starter;
    } else {
      samples.push_back(Ms(Clock::now() - r.sentAt));
      r.moveIndex += 1;
    }
  };
  const auto send = [&](Room& r) {
    r.waiting = true;
    // Taken before the message is queued, so the sample includes the client's own sending.
    r.sentAt = Clock::now();
    if (r.moveIndex == 9) {
      r.seat[0]->Send(R"({"t":"next","version":)" + std::to_string(r.version) + "}");
      return;
    }
    // The same rule as in hear, which works out the sender again from moveIndex and starter; the
    // two must agree, or the wrong seat would be timed.
    const int mover = (r.moveIndex % 2 == 0) ? r.starter : 3 - r.starter;
    r.seat[mover - 1]->Send(R"({"t":"move","cell":)" + std::to_string(kDraw[r.moveIndex]) +
                            R"(,"version":)" + std::to_string(r.version) + "}");
    moves += 1;
  };
  startMore();
  // Setup gets two minutes at most. Rooms not ready by then are left out of play and out of the
  // count.
  const auto setupEnd = Clock::now() + 120s;
  while ((ready + failed < roomCount) && Clock::now() < setupEnd) io.run_for(50ms);
  LoadResult result;
  result.rooms = ready;
  // Idle rooms: the relays' memory once every room stands, less what they held with none.
  long rssIdle = 0;
  for (const Process* p : relays) rssIdle += p->RssKb();
  if (ready > 0) {
    // A rise of 35000 KB over 10000 rooms, for example, is 3.5 KB a room. With several relays
    // their memory is added together.
    result.kbPerIdleRoom = static_cast<double>(rssIdle - rssEmpty) / static_cast<double>(ready);
  }
  double cpuBefore = 0;
  for (const Process* p : relays) cpuBefore += p->CpuSeconds();
  for (Room& r : rooms) {
    if (!r.ready) continue;
    for (int s = 0; s < 2; ++s) {
      // Replaced between calls of run_for, when no handler is executing. From here on, both seats
      // report to hear, which picks the listener.
      r.seat[s]->onMessage = [&hear, &r, s](const std::string& text) { hear(r, s, text); };
    }
  }
  playing = true;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(seconds));
  asio::steady_timer tick(io);
  double budget = 0;
  size_t next = 0;
  std::function<void()> pace = [&]() {
    if (Clock::now() >= end) return;
    // Each millisecond earns its share of the rate: 2 moves at 2000 a second, half a move at 500,
    // so that a move goes out every second tick. What is not spent is carried over.
    budget += rate / 1000.0;
    // One pass over the rooms at most, so a tick ends even when all of them are waiting. The pass
    // resumes where the last one stopped, which spreads the moves evenly.
    for (size_t tries = 0; budget >= 1 && tries < rooms.size(); ++tries) {
      Room& r = rooms[next];
      next = (next + 1) % rooms.size();
      if (!r.ready || r.waiting) continue;
      // Asking for a new round is no move and costs nothing from the budget.
      if (r.moveIndex != 9) budget -= 1;
      send(r);
    }
    // Counted from the last due time, not from now, so late ticks are made up for and the rate
    // does not sink.
    tick.expires_at(tick.expiry() + 1ms);
    tick.async_wait([&](beast::error_code) { pace(); });
  };
  tick.expires_after(1ms);
  tick.async_wait([&](beast::error_code) { pace(); });
  while (Clock::now() < end + 500ms) io.run_for(50ms);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  double cpuAfter = 0;
  for (const Process* p : relays) cpuAfter += p->CpuSeconds();
  for (Room& r : rooms) result.lost += r.waiting ? 1 : 0;
  result.latency = Percentiles(samples);
  // The half second spent waiting for the last answers is taken off, as no moves are sent in it.
  // Moves are counted here when received, but for the CPU figure when sent.
  result.movesPerSecond = static_cast<double>(samples.size()) / (elapsed - 0.5);
  result.cpuMsPerMove = moves ? (cpuAfter - cpuBefore) * 1000.0 / static_cast<double>(moves) : 0;
  for (Room& r : rooms) {
    if (r.seat[0]) r.seat[0]->Stop();
    if (r.seat[1]) r.seat[1]->Stop();
  }
  // Lets the handlers of the closed sockets run while the locals they refer to still exist.
  io.run_for(200ms);
  return result;
}

// ---- the two limits ----

// A bare Beast WebSocket echo on a thread of its own: the round trip of a small message.
Figures EchoLimit(size_t count) {
  asio::io_context serverIo;
  // Port 0 lets the system choose a free one. The acceptor is listening before the thread starts,
  // so the client's connect cannot come too early.
  tcp::acceptor acceptor(serverIo, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const int port = acceptor.local_endpoint().port();
  std::thread server([&] {
    tcp::socket socket = acceptor.accept();
    socket.set_option(tcp::no_delay(true));
    websocket::stream<tcp::socket> ws(std::move(socket));
    ws.accept();
    beast::flat_buffer buffer;
    beast::error_code e;
    while (!e) {
      ws.read(buffer, e);
      if (e) break;
      ws.text(true);
      ws.write(buffer.data(), e);
      buffer.consume(buffer.size());
    }
  });
  asio::io_context io;
  websocket::stream<tcp::socket> ws(io);
  ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"),
                                        static_cast<uint16_t>(port)));
  ws.next_layer().set_option(tcp::no_delay(true));
  ws.handshake("127.0.0.1", "/");
  std::vector<double> samples;
  beast::flat_buffer buffer;
  const std::string move = R"({"t":"move","cell":4,"version":12})";
  for (size_t i = 0; i < count; ++i) {
    const auto t0 = Clock::now();
    ws.write(asio::buffer(move));
    ws.read(buffer);
    samples.push_back(Ms(Clock::now() - t0));
    buffer.consume(buffer.size());
    // An untimed pause, which spaces the messages out instead of sending them in a burst.
    std::this_thread::sleep_for(500us);
  }
  // The close makes the server's read return an error, which ends its loop; without it the join
  // would wait for ever.
  ws.close(websocket::close_code::normal);
  server.join();
  return Percentiles(samples);
}

// A bare PUBLISH to a subscriber on another connection.
Figures RedisLimit(const std::string& socketPath, size_t count) {
  redisContext* sub = redisConnectUnix(socketPath.c_str());
  redisContext* pub = redisConnectUnix(socketPath.c_str());
  if (sub == nullptr || pub == nullptr || sub->err || pub->err) return {};
  // Waits for the confirmation of the subscription, since Redis does not keep messages for later
  // subscribers.
  freeReplyObject(redisCommand(sub, "SUBSCRIBE bench"));
  std::vector<double> samples;
  // A connection that has subscribed is used for receiving, and a hiredis context is not made for
  // two threads at once, so each side has its own. The samples belong to this thread until the
  // join.
  std::thread listener([&] {
    for (size_t i = 0; i < count; ++i) {
      void* raw = nullptr;
      if (redisGetReply(sub, &raw) != REDIS_OK) return;
      auto* r = static_cast<redisReply*>(raw);
      if (r->type == REDIS_REPLY_ARRAY && r->elements == 3) {
        // The message is its own sending time in nanoseconds. Both ends are in this process and
        // read the same steady clock, so the difference is the delay: 250000 ns is 0.25 ms.
        const long long sent = std::atoll(r->element[2]->str);
        const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  Clock::now().time_since_epoch())
                                  .count();
        samples.push_back(static_cast<double>(now - sent) / 1e6);
      }
      freeReplyObject(r);
    }
  });
  for (size_t i = 0; i < count; ++i) {
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count();
    freeReplyObject(redisCommand(pub, "PUBLISH bench %lld", now));
    std::this_thread::sleep_for(500us);
  }
  listener.join();
  redisFree(sub);
  redisFree(pub);
  return Percentiles(samples);
}

void PrintRow(const char* what, const Figures& f, const std::string& more = "") {
  std::printf("| %-44s | %8.3f | %8.3f | %7zu | %s\n", what, f.p50, f.p99, f.count, more.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  size_t rooms = 10000;
  double rate = 2000;
  double seconds = 10;
  size_t redisRooms = 2000;
  // Options are read in pairs of name and value. Unknown names are ignored, as is a last name
  // without a value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--rooms") rooms = std::strtoul(argv[i + 1], nullptr, 10);
    if (arg == "--rate") rate = std::atof(argv[i + 1]);
    if (arg == "--seconds") seconds = std::atof(argv[i + 1]);
    if (arg == "--redis-rooms") redisRooms = std::strtoul(argv[i + 1], nullptr, 10);
  }
  // Two sockets a room in the bench and in the relay, and a few files besides.
  const size_t files = RaiseFileLimit();
  // Sets 64 files aside and gives each room two: a limit of 1024 allows 480 rooms. At 128 or
  // fewer, no room fits.
  const size_t fit = files > 128 ? (files - 64) / 2 : 0;
  if (rooms > fit || redisRooms > fit) {
    std::fprintf(stderr, "bench_relay: %zu open files allowed: at most %zu rooms\n", files, fit);
    rooms = std::min(rooms, fit);
    redisRooms = std::min(redisRooms, fit);
  }
  // Writing to a connection the other end has closed then returns an error instead of ending the
  // bench.
  signal(SIGPIPE, SIG_IGN);
  char folderTemplate[] = "/tmp/korvane-bench-relay-XXXXXX";
  const std::string folder = mkdtemp(folderTemplate);

  const Figures echo = EchoLimit(2000);
  // No TCP port, no snapshots and no append-only file: clients come by the Unix socket, and disk
  // writes do not disturb the times.
  Process redis("/usr/bin/redis-server",
                {"--port", "0", "--unixsocket", folder + "/redis.sock", "--save", "",
                 "--appendonly", "no", "--dir", folder},
                folder + "/redis.log");
  // Leaving off the first letter matches the word with a capital or without.
  if (!redis.WaitFor("eady to accept connections")) {
    std::fprintf(stderr, "bench_relay: redis-server did not start: %s\n", redis.Log().c_str());
    return 1;
  }
  const Figures publish = RedisLimit(folder + "/redis.sock", 2000);

  // KORVANE_BENCH_RELAY: another relay program to measure (a wrapper that runs it under a tool).
  const char* other = std::getenv("KORVANE_BENCH_RELAY");
  const std::string relayBinary = other != nullptr ? other : KORVANE_RELAY_BINARY;
  // All clients come from one host and the rooms are made in a rush, so these limits stand well
  // above the default 10000 rooms and their 20000 connections. Port reads the chosen port from the
  // log.
  const std::vector<std::string> roomy = {"--listen", "127.0.0.1:0", "--max-connections",
                                          "60000", "--max-rooms", "60000",
                                          "--rooms-per-minute", "100000",
                                          "--codes-per-minute", "100000"};
  LoadResult embedded;
  {
    // Lives in its own block, so this relay is killed before the two on Redis start and does not
    // share the machine with them.
    Process relay(relayBinary, roomy, folder + "/relay.log");
    const int port = relay.Port();
    if (port == 0) {
      std::fprintf(stderr, "bench_relay: the relay did not start: %s\n", relay.Log().c_str());
      return 1;
    }
    embedded = RunLoad(port, port, rooms, rate, seconds, {&relay});
  }
  LoadResult shared;
  {
    std::vector<std::string> args = roomy;
    args.push_back("--redis");
    args.push_back("unix://" + folder + "/redis.sock");
    Process one(relayBinary, args, folder + "/one.log");
    Process two(relayBinary, args, folder + "/two.log");
    const int portOne = one.Port();
    const int portTwo = two.Port();
    if (portOne == 0 || portTwo == 0) {
      std::fprintf(stderr, "bench_relay: the relays on Redis did not start\n");
      return 1;
    }
    shared = RunLoad(portOne, portTwo, redisRooms, rate, seconds, {&one, &two});
  }

  std::printf("| %-44s | %8s | %8s | %7s | %s\n", "loopback, milliseconds", "p50", "p99",
              "samples", "");
  std::printf("|%s|\n", std::string(100, '-').c_str());
  PrintRow("bare Beast WebSocket echo (round trip)", echo);
  PrintRow("bare Redis PUBLISH -> subscriber", publish);
  char more[200];
  std::snprintf(more, sizeof more, "%zu rooms, %.0f moves/s, %.3f ms CPU/move, %zu waits lost",
                embedded.rooms, embedded.movesPerSecond, embedded.cpuMsPerMove, embedded.lost);
  PrintRow("relay, embedded store: send -> friend's receive", embedded.latency, more);
  std::snprintf(more, sizeof more, "%zu rooms, %.0f moves/s, %.3f ms CPU/move (both), %zu lost",
                shared.rooms, shared.movesPerSecond, shared.cpuMsPerMove, shared.lost);
  PrintRow("two relays on Redis: send -> friend's receive", shared.latency, more);
  std::printf("relay memory per idle room, with its two connections: %.2f KB embedded, %.2f KB "
              "on Redis (two relays)\n",
              embedded.kbPerIdleRoom, shared.kbPerIdleRoom);
  // The goals are printed for comparison and do not affect the exit status. The one for Redis
  // follows from this run's limits: with 0.2 and 0.3 ms it would be 1 ms.
  std::printf("goals: p99 < 10 ms at 2000 moves/s with 10000 rooms; <= 4 KB a room; on Redis "
              "p99 <= 2 x (%.3f + %.3f) = %.3f ms\n",
              echo.p99, publish.p99, 2 * (echo.p99 + publish.p99));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  // Success means that all the rooms asked for, after any cut to the file limit, became ready in
  // both runs.
  return embedded.rooms == rooms && shared.rooms == redisRooms ? 0 : 1;
}
