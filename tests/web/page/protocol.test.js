// The page's end of the protocol, under Node's own test runner: the drawing
// commands read as the run writes them, the keys as the window reports them,
// and every message the page builds decoded by the run's own decoder
// (web-decode, named by WEB_DECODE) into the input it stands for.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { execFileSync } = require("node:child_process");
const Protocol = require("../../../web/protocol.js");

test("commands are read as the run writes them", () => {
  const cases = [
    ["S 1025 825", { op: "S", numbers: [1025, 825] }],
    ["C", { op: "C", numbers: [] }],
    ["F 2 10 -3 40 20", { op: "F", numbers: [2, 10, -3, 40, 20] }],
    ["K 0 0 5 5 10 10 2 2", { op: "K", numbers: [0, 0, 5, 5, 10, 10, 2, 2] }],
    ["T 10 90 HELLO  world ", { op: "T", numbers: [10, 90], text: "HELLO  world " }],
    ["T 0 0 ", { op: "T", numbers: [0, 0], text: "" }],
    ["W ALU -- lab 3", { op: "W", numbers: [], text: "ALU -- lab 3" }],
    ["Y 97 10 20 30 40 a:a", { op: "Y", numbers: [97, 10, 20, 30, 40], text: "a:a" }],
    ["Y 32 0 0 0 0 Pulser", { op: "Y", numbers: [32, 0, 0, 0, 0], text: "Pulser" }],
    ["P #000000 #ffffff #ff0000 #00ff00 #0000ff #ffa500 #808080 #ff00ff #00ffff",
     { op: "P", paints: ["#000000", "#ffffff", "#ff0000", "#00ff00", "#0000ff", "#ffa500", "#808080", "#ff00ff"],
       mask: 0x00ffff }],
  ];
  for (const [line, expected] of cases) assert.deepStrictEqual(Protocol.readCommand(line), expected, line);
  for (const line of ["", "F 1 x 2", "Y 97 1 2", "P #000000", "FX 1"])
    assert.strictEqual(Protocol.readCommand(line), null, JSON.stringify(line));
});

test("the run's answer is told from its drawing by its token alone", () => {
  const cases = [
    ["! 1", 1], ["! 999999", 999999], ["! 41", 41],
    ["! 0", null], ["! 1000000", null], ["! 01", null], ["!  1", null], ["! 1 ", null],
    ["!", null], ["! x", null], ["S 1025 825\n! 1", null], ["! 1\nC", null], ["? 1", null],
  ];
  for (const [text, expected] of cases)
    assert.strictEqual(Protocol.readAnswer(text), expected, JSON.stringify(text));
  // What the page asks is what it reads back.
  assert.strictEqual(Protocol.readAnswer("!" + Protocol.message.ask(77).slice(1)), 77);
});

test("keys become the window's inputs", () => {
  const key = (k, extra) => Object.assign({ key: k, ctrlKey: false, altKey: false, metaKey: false }, extra);
  const cases = [
    [key("a"), false, "c 97"], [key(" "), false, "c 32"], [key("~"), false, "c 126"],
    [key("Enter"), false, "c 13"], [key("Escape"), false, "c 27"], [key("Tab"), false, "c 9"],
    [key("Backspace"), false, "c 8"],
    [key("z", { ctrlKey: true }), false, "c 26"], [key("A", { ctrlKey: true }), false, "c 1"],
    [key("F1"), false, "f 1"], [key("F10"), false, "f 10"], [key("F35"), false, "f 35"],
    [key("F36"), false, null], [key("Home"), false, "a -1"], [key("ArrowLeft"), false, "a 0"],
    [key("End"), false, "a 6"], [key("é"), false, null], [key("a", { altKey: true }), false, null],
    [key("Shift"), false, null],
    // While the timing lanes have the focus, their own keys are theirs.
    [key("+"), true, "t 1"], [key("-"), true, "t 2"], [key("ArrowLeft"), true, "t 3"],
    [key("PageDown"), true, "t 10"], [key("a"), true, "c 97"], [key("F8"), true, "f 8"],
  ];
  for (const [e, lanes, expected] of cases)
    assert.strictEqual(Protocol.keyMessage(e, lanes), expected, JSON.stringify([e.key, lanes]));
});

// The window's event kinds (display/Window.h) and the web view's own
// (web/WebProtocol.h), as the decoder reports them.
const kinds = { character: 1, functionKey: 2, cursorKey: 3, press: 8, release: 9, drag: 10,
                drew: 100, fellBehind: 101, lanesKey: 102, lanesButton: 103, asked: 104 };

test("every message the page builds is one the run decodes as meant",
     { skip: !process.env.WEB_DECODE && "WEB_DECODE names no decoder" }, () => {
  const m = Protocol.message;
  const cases = [
    [m.character(97), kinds.character, 97], [m.character(1), kinds.character, 1],
    [m.functionKey(35), kinds.functionKey, 35], [m.cursorKey(-1), kinds.cursorKey, -1],
    [m.press(3, 12, 34), kinds.press, (3 << 24) | (12 << 12) | 34],
    [m.release(1, 5, 6), kinds.release, (1 << 24) | (5 << 12) | 6],
    [m.drag(7, 8), kinds.drag, (7 << 12) | 8], [m.lanesKey(10), kinds.lanesKey, 10],
    [m.lanesButton(300, -2), kinds.lanesButton, 0], [m.drew(1000), kinds.drew, 1000],
    [m.fellBehind(), kinds.fellBehind, 0], [m.ask(1), kinds.asked, 1],
    [m.ask(999999), kinds.asked, 999999],
  ];
  const out = execFileSync(process.env.WEB_DECODE, { input: cases.map((c) => c[0]).join("\n") + "\n" })
    .toString().trim().split("\n");
  cases.forEach(([message, kind, word], i) => {
    const [k, w] = out[i].split(" ").map(Number);
    assert.deepStrictEqual([k, w], [kind, word], message + " -> " + out[i]);
  });
  // What the page never sends, the run refuses.
  const refused = execFileSync(process.env.WEB_DECODE, { input: [m.character(0), m.drew(0), "s 640 480", m.ask(0), m.ask(1000000)].join("\n") + "\n" })
    .toString().trim().split("\n");
  assert.deepStrictEqual(refused, ["refused", "refused", "refused", "refused", "refused"]);
});

test("the WebSocket is found beside the page, with the page's token only", () => {
  const cases = [
    // protocol, host, pathname, search -> the socket's address
    ["http:", "127.0.0.1:8080", "/", "?token=0123abcd", "ws://127.0.0.1:8080/socket?token=0123abcd"],
    ["http:", "[::1]:9000", "/", "?token=ff", "ws://[::1]:9000/socket?token=ff"],
    ["https:", "lab.example.edu", "/live/a/b/", "", "wss://lab.example.edu/live/a/b/socket"],
    ["https:", "lab.example.edu", "/live/a/b/", "?x=1&token=t%2B1", "wss://lab.example.edu/live/a/b/socket?token=t%2B1"],
    ["http:", "h", "/live/a/page", "?other=1", "ws://h/live/a/socket"],
    ["http:", "h", "", "", "ws://h/socket"],
  ];
  for (const [protocol, host, pathname, search, expected] of cases)
    assert.strictEqual(Protocol.socketAddress({ protocol, host, pathname, search }), expected,
                       protocol + "//" + host + pathname + search);
});
