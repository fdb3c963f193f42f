// SPDX-License-Identifier: MIT
// Playing a friend: "Play a friend" makes a room on the relay that served the page and shows
// its link and code; the link (…/#join=CODE, the code in the fragment, which no server sees)
// or "Join a friend" and the code typed joins it. The match itself is the program's (its
// client session on the page's WebSocket, below); the page shows where it stands in the line
// under the frame, and its end and every failure on a card, in words.
import { $, korvane, program } from "./record.js";
import { shownCard, showCard } from "./cards.js";
import { say } from "./announce.js";

// The program's LiveStatus, by number.
const STATUS = ["connecting", "waiting", "yours", "friends", "round-over", "match-over", "away",
  "reconnecting", "ended"];
const FRIEND_CARDS = ["friend-wait", "friend-join", "friend-ask", "friend-end"];
const GRACE_S = 60;

// started: the match has begun; again: the next begins after "Play again"; leaving: the player
// left (Cancel, Leave), who needs no card to say so.
const friend = { status: null, words: "", started: false, joining: false, again: false,
  leaving: false, awaySince: 0, awayTimer: 0 };
korvane.friend = friend;

// The relay that served the page, at the same origin: wss when the page is on https.
function relayUrl() {
  return `${location.protocol === "https:" ? "wss" : "ws"}://${location.host}/relay`;
}
const linkOf = (code) => `${location.origin}${location.pathname}#join=${code}`;
const grouped = (code) => (code.length === 8 ? `${code.slice(0, 4)} ${code.slice(4)}` : code);

function call(name, ...args) {
  program.module.ccall(name, null, args.map(() => "string"), args);
}

function start(code) {
  friend.started = false;
  friend.joining = code !== "";
  friend.again = false;
  friend.leaving = false;
  friend.status = null;
  $("friend-code").textContent = "";
  $("friend-link").value = "";
  call("korvane_online_start", relayUrl(), code);
}

// The line under the frame, while a match with a friend goes on.
function showLine(text) {
  const line = $("friend-line");
  line.hidden = !text;
  line.textContent = text || "";
}

function awayLine() {
  const left = Math.max(0, GRACE_S - Math.floor((performance.now() - friend.awaySince) / 1000));
  showLine(`Your friend lost the connection — waiting ${left}\u00a0s`);
}

function hideFriendCards() {
  const card = shownCard();
  if (card && FRIEND_CARDS.includes(card.id)) card.hidden = true;
}

function setButtons(playing) {
  $("friend-play").hidden = playing;
  $("friend-join-open").hidden = playing;
}

function showEndCard(title, text, { again, waiting = false }) {
  $("friend-end-title").textContent = title;
  $("friend-end-text").textContent = text;
  $("friend-again").hidden = !again;
  $("friend-leave").textContent = again ? "Leave" : "OK";
  $("friend-again").disabled = waiting;
  showCard("friend-end", { focus: again && !waiting ? "friend-again" : "friend-leave" });
}

// Each change of the match, from the program: status a LiveStatus's number, words its words.
function changed(number, words) {
  const status = STATUS[number];
  const before = friend.status;
  friend.status = status;
  friend.words = words;
  clearInterval(friend.awayTimer);
  if (status === "away") {
    friend.awaySince = performance.now();
    friend.awayTimer = setInterval(awayLine, 1000);
    awayLine();
    say("Your friend lost the connection");
  } else {
    showLine(status === "ended" || status === "waiting" ? "" : words);
  }
  if (before === "away" && status !== "ended") say("Your friend is back");
  if (status === "waiting") {
    const code = program.module.ccall("korvane_online_code", "string", [], []);
    $("friend-code").textContent = grouped(code);
    $("friend-code").setAttribute("aria-label", `Code ${code.split("").join(" ")}`);
    $("friend-link").value = linkOf(code);
    $("friend-wait-state").textContent = "Waiting for your friend…";
    showCard("friend-wait", { focus: "friend-copy" });
  } else if ((status === "yours" || status === "friends") && !friend.started) {
    friend.started = true;
    hideFriendCards();
    setButtons(true);
    say(friend.again ? "Another match" : friend.joining ? "You joined your friend's game"
      : "Your friend joined");
  } else if (status === "match-over") {
    const waiting = words.startsWith("Waiting");
    showEndCard("The match is over", words === "The match is over" ? "Play again?" : words,
      { again: true, waiting });
    if (before === "match-over") say(words);
  } else if (status === "ended") {
    setButtons(false);
    korvane.friendEnded = words;
    if (!friend.leaving) {
      showEndCard(friend.started ? "The match is over" : "No game with your friend", words,
        { again: false });
    }
    say(words);
  }
}

function openJoin() {
  $("friend-join-error").textContent = "";
  $("friend-code-box").value = "";
  showCard("friend-join", { focus: "friend-code-box" });
  $("friend-code-box").focus();
}

// A link's #join=CODE, asked about once: the fragment goes once the question is answered.
function askToJoin() {
  const found = /^#join=([^&]+)/.exec(location.hash);
  if (!found) return;
  const code = decodeURIComponent(found[1]);
  $("friend-ask-code").textContent = `Code ${grouped(code)}`;
  showCard("friend-ask", { focus: "friend-ask-yes" });
  const forget = () => history.replaceState(history.state, "", location.pathname + location.search);
  $("friend-ask-yes").onclick = () => {
    forget();
    hideFriendCards();
    start(code);
  };
  $("friend-ask-no").onclick = () => {
    forget();
    hideFriendCards();
  };
}

async function copyLink() {
  try {
    await navigator.clipboard.writeText($("friend-link").value);
    $("friend-wait-state").textContent = "Link copied. Waiting for your friend…";
  } catch {
    $("friend-link").select();
    $("friend-wait-state").textContent = "Select the link and copy it. Waiting for your friend…";
  }
  say($("friend-wait-state").textContent);
}

// The page's WebSockets, for the program's network role (platform/web/page_socket.h).
const sockets = new Map();
function socketEvent(id, kind, text) {
  if (program.module) {
    program.module.ccall("korvane_socket_event", null, ["number", "number", "string"],
      [id, kind, text]);
  }
}
export const socketCalls = {
  socketOpen(id, url) {
    let socket;
    try {
      socket = new WebSocket(url);
    } catch (error) {
      setTimeout(() => socketEvent(id, 2, String(error.message || error)), 0);
      return;
    }
    sockets.set(id, socket);
    socket.onopen = () => socketEvent(id, 0, "");
    socket.onmessage = (event) => {
      if (typeof event.data === "string") socketEvent(id, 1, event.data);
    };
    socket.onclose = (event) => {
      sockets.delete(id);
      socketEvent(id, 2, event.reason || `closed (${event.code})`);
    };
  },
  socketSend(id, text) {
    const socket = sockets.get(id);
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(text);
  },
  socketClose(id) {
    const socket = sockets.get(id);
    sockets.delete(id);
    if (socket) {
      socket.onclose = null;
      socket.close();
    }
  },
  online: changed,
};

// Once the program runs: the buttons beside mute and full screen, and a link's question.
export function connectFriend() {
  setButtons(false);
  $("friend-play").addEventListener("click", () => start(""));
  $("friend-join-open").addEventListener("click", openJoin);
  $("friend-copy").addEventListener("click", copyLink);
  if (navigator.share) {
    $("friend-share").hidden = false;
    $("friend-share").addEventListener("click", () => {
      navigator.share({ title: "Korvane", text: "Play Korvane with me",
        url: $("friend-link").value }).catch(() => {});
    });
  }
  $("friend-cancel").addEventListener("click", () => {
    friend.leaving = true;
    call("korvane_online_leave");
    hideFriendCards();
  });
  $("friend-join-form").addEventListener("submit", (event) => {
    event.preventDefault();
    const typed = $("friend-code-box").value;
    if (!typed.trim()) {
      $("friend-join-error").textContent = "Type your friend's code";
      return;
    }
    hideFriendCards();
    start(typed);
  });
  $("friend-join-cancel").addEventListener("click", hideFriendCards);
  $("friend-again").addEventListener("click", () => {
    call("korvane_online_again");
    $("friend-end-text").textContent = "Waiting for your friend to play again";
    $("friend-again").disabled = true;
    $("friend-leave").focus();
    friend.started = false;
    friend.again = true;
  });
  $("friend-leave").addEventListener("click", () => {
    friend.leaving = true;
    if (friend.status !== "ended") call("korvane_online_leave");
    hideFriendCards();
    showLine("");
  });
  window.addEventListener("hashchange", askToJoin);
  askToJoin();
}
