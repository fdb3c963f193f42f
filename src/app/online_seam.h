// SPDX-License-Identifier: MIT
#pragma once
// Where an online match stands in the program's loop and input path: around the frame step and
// the local player's inputs, outside the game's rules. None is installed in a game on one
// screen, which then runs exactly as it always has.
#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/headless_script.h"
#include "platform/headless/headless_backend.h"

namespace app {

class Recorder;

class OnlineSeam {
 public:
  virtual ~OnlineSeam() = default;
  virtual void BeforeFrameStep() = 0;
  virtual void AfterFrameStep() = 0;
  // A local pen-down; deliver hands it to the game.
  virtual void LocalPenDown(const std::function<void()>& deliver) = 0;
  // After any other local input.
  virtual void Observe() = 0;
  // The program is closing.
  virtual void Closing() = 0;
};

// The seam of the match being played, or none.
extern OnlineSeam* onlineSeam;

// A headless run's online match: the script's lines about the friend, and the network between
// its commands.
class HeadlessOnline : public OnlineSeam {
 public:
  // After each of the script's commands: what the network brought.
  virtual void AfterCommand() = 0;
  // wait-friend: empty once the friend is there, or has done what was waited for; else why not.
  [[nodiscard]] virtual std::string WaitFriend(platform::headless::HeadlessBackend& backend) = 0;
  // A friend's line of a recorded match.
  virtual void Friend(const ScriptCommand& command) = 0;
  // Why the match cannot be played (the relay refused, none answers); empty while it can.
  virtual std::string Fault() const = 0;
};

// Makes the online match of a headless run: on the relays of the command line, or, with seat
// 1 or 2, the recorded match of a script's `online` line. The recorder, when open, is told of
// the friend's actions.
using HeadlessOnlineMaker = std::unique_ptr<HeadlessOnline> (*)(const CommandLine& commandLine,
                                                                int replaySeat, Recorder* recorder);
// Installed by a build that plays online; none in the others.
extern HeadlessOnlineMaker headlessOnlineMaker;

}  // namespace app
