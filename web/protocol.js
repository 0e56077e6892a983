// Protocol -- what travels on the page's WebSocket, at the page's end: the
// run's drawing commands read (readCommand) and its answers to this page
// (readAnswer), and every message the page sends built here and nowhere
// else. src/web/README.md has both tables;
// tests/web/page holds these to the run's own decoder.
"use strict";
const Protocol = (() => {
  // One command line: its letter, its numbers and, for the commands that
  // have one, its text (to the end of the line). Null for an empty line or
  // one that is no command.
  const withText = { T: 2, W: 0, Y: 5 };
  function readCommand(line) {
    if (line === "") return null;
    const op = line[0];
    if (line.length > 1 && line[1] !== " ") return null;
    if (op === "P") {
      const f = line.split(" ");
      if (f.length !== 10) return null;
      return { op: op, paints: f.slice(1, 9), mask: parseInt(f[9].slice(1), 16) };
    }
    if (op in withText) {
      const n = withText[op];
      const fields = line.length > 1 ? line.slice(2).split(" ") : [];
      if (fields.length < n) return null;
      const numbers = fields.slice(0, n).map(Number);
      if (numbers.some((v) => !Number.isInteger(v))) return null;
      return { op: op, numbers: numbers, text: fields.slice(n).join(" ") };
    }
    const numbers = line.length > 1 ? line.slice(2).split(" ").map(Number) : [];
    if (numbers.some((v) => !Number.isInteger(v))) return null;
    return { op: op, numbers: numbers };
  }

  // The messages, as the run decodes them into the window's events.
  const message = {
    character: (code) => "c " + code,             // 1-127, control characters below 32
    functionKey: (n) => "f " + n,                 // 1-35
    cursorKey: (n) => "a " + n,                   // Home -1, Left 0, Up 1, Right 2, Down 3, ...
    press: (button, x, y) => "b " + button + " " + x + " " + y,
    release: (button, x, y) => "r " + button + " " + x + " " + y,
    drag: (x, y) => "m " + x + " " + y,
    lanesKey: (n) => "t " + n,                    // a LanesKey
    lanesButton: (x, y) => "u " + x + " " + y,
    drew: (n) => "k " + n,                        // 1-1000 frames drawn
    fellBehind: () => "w",
    ask: (token) => "? " + token,                 // 1-999999: the run answers "! token"
  };

  // The run's answer to this page's "? token" ("! token"), which is no
  // drawing: its token, or null for anything else.
  function readAnswer(text) {
    const m = /^! ([1-9][0-9]{0,5})$/.exec(text);
    return m ? Number(m[1]) : null;
  }

  const cursorKeys = { Home: -1, ArrowLeft: 0, ArrowUp: 1, ArrowRight: 2, ArrowDown: 3,
                       PageUp: 4, PageDown: 5, End: 6 };
  // The timing lanes' own keys (LanesKey), while they have the focus.
  const laneKeys = { "+": 1, "=": 1, "-": 2, ArrowLeft: 3, ArrowRight: 4, Home: 5, End: 6,
                     ArrowUp: 7, ArrowDown: 8, PageUp: 9, PageDown: 10 };

  // A key pressed ({key, ctrlKey, altKey, metaKey}, as a browser reports
  // it) as the window would report it; null for a key the run has no use
  // for. `lanes`: the timing lanes have the focus.
  function keyMessage(e, lanes) {
    if (lanes && e.key in laneKeys && !e.ctrlKey && !e.altKey) return message.lanesKey(laneKeys[e.key]);
    const f = /^F(\d+)$/.exec(e.key);
    if (f && +f[1] >= 1 && +f[1] <= 35) return message.functionKey(+f[1]);
    if (e.key in cursorKeys) return message.cursorKey(cursorKeys[e.key]);
    const named = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
    if (e.key in named) return message.character(named[e.key]);
    if (e.key.length !== 1) return null;
    const code = e.key.charCodeAt(0);
    if (e.ctrlKey && /[a-z@\[\\\]^_]/i.test(e.key)) return message.character(e.key.toUpperCase().charCodeAt(0) & 31);
    if (!e.ctrlKey && !e.altKey && !e.metaKey && code >= 32 && code < 127) return message.character(code);
    return null;
  }

  // Where the page's WebSocket is: "socket" beside the page's own path, so
  // that a page served under a prefix (a course server's /live/S/R/) finds
  // its own; with the token only when the page's address has one. `place`
  // is the page's location (protocol, host, pathname, search).
  function socketAddress(place) {
    const scheme = place.protocol === "https:" ? "wss://" : "ws://";
    const folder = place.pathname.slice(0, place.pathname.lastIndexOf("/") + 1) || "/";
    const token = new URLSearchParams(place.search).get("token");
    return scheme + place.host + folder + "socket" +
      (token !== null ? "?token=" + encodeURIComponent(token) : "");
  }

  return { readCommand: readCommand, message: message, readAnswer: readAnswer,
           keyMessage: keyMessage, socketAddress: socketAddress };
})();
if (typeof module === "object") module.exports = Protocol;
