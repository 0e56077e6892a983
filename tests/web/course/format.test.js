// The course pages' texts and small decisions (web/course/format.js), under
// Node's own test runner.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const Format = require("../../../web/course/format.js");
const { fakeClock } = require("./clock.js");

test("queue places read as ordinals, the teens with th", () => {
  const cases = [[2, "waiting: 2nd in line"], [3, "waiting: 3rd in line"], [4, "waiting: 4th in line"],
                 [11, "waiting: 11th in line"], [12, "waiting: 12th in line"], [13, "waiting: 13th in line"],
                 [21, "waiting: 21st in line"], [22, "waiting: 22nd in line"], [101, "waiting: 101st in line"],
                 [111, "waiting: 111th in line"], [1, "waiting: next in line"],
                 [undefined, "waiting in line"], [0, "waiting in line"]];
  for (const [place, text] of cases) assert.strictEqual(Format.queueText(place), text, String(place));
});

test("a job's state names what it is doing", () => {
  const built = { ok: true, log: "", diagnostics: [] }, broken = { ok: false, log: "x", diagnostics: [] };
  const cases = [
    [{ state: "queued", place: 3, kind: "run" }, "waiting: 3rd in line"],
    [{ state: "running", kind: "run" }, "building…"],                 // no build yet: still building
    [{ state: "running", kind: "run", build: built }, "running…"],
    [{ state: "running", kind: "submit", build: built }, "checking…"],
    [{ state: "running", kind: "check", build: broken }, "the build failed"],
    [{ state: "done", kind: "check", build: broken }, "the build failed"],
    [{ state: "done", kind: "submit", build: built, submission: 7 }, "submitted as #7"],
    [{ state: "done", kind: "check", build: built }, "done"],
    [{ state: "done", kind: "run", build: built, run: { run: "r", live: "/live/s1/r/" } }, "running live"],
    [{ state: "replaced", kind: "run" }, "replaced by a newer one"],
  ];
  for (const [job, text] of cases) assert.strictEqual(Format.jobText(job), text, JSON.stringify(job));
});

test("results read as counts, words and class", () => {
  const r = (passed, failed, result, exit_status, output_cut) => ({ passed, failed, result, exit_status, output_cut });
  const cases = [
    // result, count, full text, class
    [null, "—", "no result yet", "none"],
    [r(4, 0, "passed", 0, false), "4/4", "4 of 4 passed, passed", "pass"],
    [r(3, 1, "failed", 0, false), "3/4", "3 of 4 passed, failed", "fail"],
    [r(0, 0, "build failed", null, false), "build failed", "build failed", "fail"],
    [r(2, 2, "timeout", 137, true), "2/4", "2 of 4 passed, timeout, exit status 137, output cut short", "fail"],
    [r(0, 0, "", 0, false), "no expectations", "no expectations", "fail"],
  ];
  for (const [result, count, text, cls] of cases) {
    assert.strictEqual(Format.resultCount(result), count, JSON.stringify(result));
    assert.strictEqual(Format.resultText(result), text, JSON.stringify(result));
    assert.strictEqual(Format.resultClass(result), cls, JSON.stringify(result));
  }
});

test("times read as how long ago, then as the day", () => {
  const now = 1700000000;  // 2023-11-14 22:13:20 UTC
  const cases = [[now, "just now"], [now - 9, "just now"], [now - 10, "10 s ago"], [now - 59, "59 s ago"],
                 [now - 60, "1 min ago"], [now - 3599, "59 min ago"], [now - 3600, "1 h ago"],
                 [now - 86399, "23 h ago"], [now - 86400, "yesterday"], [now - 2 * 86400, "2 days ago"],
                 [now - 6 * 86400 - 86399, "6 days ago"], [now - 7 * 86400, "2023-11-07"],
                 [now + 30, "just now"],   // a clock a little ahead of the server's
                 [null, "never"]];
  for (const [t, text] of cases) assert.strictEqual(Format.agoText(t, now), text, String(t));
});

test("diagnostics become one mark a line, with the line's worst severity", () => {
  const d = (line, column, severity, message) => ({ line, column, severity, message });
  const marks = Format.diagnosticMarks([
    d(7, 3, "note", "declared here"),
    d(3, 5, "warning", "unused variable 'x'"),
    d(7, 9, "error", "'BUG' was not declared"),
    d(40, 1, "error", "expected '}' at end of input"),   // past the end: the last line
    d(0, 0, "error", "linker failed"),                  // no line: in the list only
  ], 10);
  assert.deepStrictEqual(marks, [
    { line: 2, severity: "warning", messages: ["3:5 warning: unused variable 'x'"] },
    { line: 6, severity: "error", messages: ["7:3 note: declared here", "7:9 error: 'BUG' was not declared"] },
    { line: 9, severity: "error", messages: ["40:1 error: expected '}' at end of input"] },
  ]);
  assert.deepStrictEqual(Format.diagnosticMarks(null, 10), []);
  assert.strictEqual(Format.diagnosticText(d(0, 0, "error", "linker failed")), "error: linker failed");
  assert.strictEqual(Format.diagnosticText(d(12, 0, "", "x")), "12 x");
});

test("an SVG becomes an image address of its UTF-8 bytes", () => {
  const svg = '<svg xmlns="http://www.w3.org/2000/svg"><text>µs → 5</text></svg>';
  const address = Format.svgImageAddress(svg);
  const prefix = "data:image/svg+xml;base64,";
  assert.ok(address.startsWith(prefix));
  assert.strictEqual(Buffer.from(address.slice(prefix.length), "base64").toString("utf8"), svg);
  // Longer than one chunk of bytes handed to fromCharCode at once.
  const long = "<svg>" + "é".repeat(70000) + "</svg>";
  assert.strictEqual(Buffer.from(Format.svgImageAddress(long).slice(prefix.length), "base64").toString("utf8"), long);
});


test("a debounce runs once, its delay after the last schedule", () => {
  const clock = fakeClock();
  const ran = [];
  const d = new Format.Debounce(1000, () => ran.push(clock.now), clock);
  d.schedule(); clock.advance(600);
  d.schedule(); clock.advance(600);       // 1200: the first would have run at 1000
  assert.deepStrictEqual(ran, []);
  assert.ok(d.pending);
  clock.advance(400);
  assert.deepStrictEqual(ran, [1600]);
  assert.ok(!d.pending);
  clock.advance(5000);
  assert.deepStrictEqual(ran, [1600]);    // once only
  // flush runs what is due at once, and nothing when nothing is.
  d.schedule(); clock.advance(100);
  assert.strictEqual(d.flush(), true);
  assert.deepStrictEqual(ran, [1600, 6700]);
  clock.advance(2000);
  assert.strictEqual(d.flush(), false);
  assert.deepStrictEqual(ran, [1600, 6700]);
  d.schedule(); d.cancel(); clock.advance(2000);
  assert.deepStrictEqual(ran, [1600, 6700]);
});
