// The draft saver (web/course/draft.js) on a fake clock, with a fake save
// whose answers the test gives when it chooses.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const DraftKeeper = require("../../../web/course/draft.js");
const { fakeClock } = require("./clock.js");

// A keeper whose saves wait for the test: saves[i].ok(T) or .fail(why).
function keeper() {
  const clock = fakeClock();
  const saves = [], statuses = [];
  const k = new DraftKeeper({
    clock, delay: 1000, retryDelay: 10000,
    save: (text, keepalive) => new Promise((resolve, reject) => {
      saves.push({ text, keepalive, ok: (t) => resolve({ saved: t }), fail: (why) => reject(new Error(why)) });
    }),
    onStatus: (state, detail) => statuses.push(detail === undefined ? state : state + " " + detail),
  });
  return { k, clock, saves, statuses };
}
const settle = () => new Promise((resolve) => setImmediate(resolve));

test("typing saves once, a second after the last keystroke", async () => {
  const { k, clock, saves, statuses } = keeper();
  k.reset("a", 100);
  k.edit("ab"); clock.advance(500);
  k.edit("abc"); clock.advance(999);
  await settle();
  assert.strictEqual(saves.length, 0);
  clock.advance(1);
  await settle();
  assert.deepStrictEqual(saves.map((s) => [s.text, s.keepalive]), [["abc", false]]);
  saves[0].ok(200);
  await settle();
  assert.deepStrictEqual(statuses, ["saving", "saving", "saving", "saved 200"]);
  // Nothing new: nothing sent.
  clock.advance(5000);
  await settle();
  assert.strictEqual(saves.length, 1);
});

test("an edit undone before the pause ends sends nothing and reads as saved", async () => {
  const { k, clock, saves, statuses } = keeper();
  k.reset("x", 50);
  k.edit("xy");
  k.edit("x");
  clock.advance(3000);
  await settle();
  assert.strictEqual(saves.length, 0);
  assert.deepStrictEqual(statuses, ["saving", "saved 50"]);
});

test("edits made while a save is in flight are saved after it, not lost", async () => {
  const { k, clock, saves, statuses } = keeper();
  k.reset("", null);
  k.edit("one"); clock.advance(1000);
  await settle();
  assert.strictEqual(saves.length, 1);
  k.edit("one two"); clock.advance(1000);    // the pause ends while "one" is on its way
  await settle();
  assert.strictEqual(saves.length, 1, "one save at a time");
  saves[0].ok(10);
  await settle();
  assert.deepStrictEqual(saves.map((s) => s.text), ["one", "one two"]);
  assert.ok(!statuses.includes("saved 10"), "not saved while the newer text is not");
  saves[1].ok(11);
  await settle();
  assert.strictEqual(statuses[statuses.length - 1], "saved 11");
});

test("leaving the page sends the newest text at once, with keepalive", async () => {
  const { k, clock, saves } = keeper();
  k.reset("v1", 1);
  k.edit("v2");
  k.flush(true);
  await settle();
  assert.deepStrictEqual(saves.map((s) => [s.text, s.keepalive]), [["v2", true]]);
  clock.advance(2000);                       // the pause was cancelled: no second save
  await settle();
  assert.strictEqual(saves.length, 1);
  // Leaving while a save is in flight ("v2", unanswered) does not wait for it.
  k.edit("v3");
  k.flush(true);
  await settle();
  assert.deepStrictEqual(saves.map((s) => [s.text, s.keepalive]), [["v2", true], ["v3", true]]);
  // Nothing unsaved: leaving sends nothing.
  saves[0].ok(2); saves[1].ok(3);
  await settle();
  k.flush(true);
  clock.advance(2000);
  await settle();
  assert.strictEqual(saves.length, 2);
});

test("a failed save says why and is tried again later", async () => {
  const { k, clock, saves, statuses } = keeper();
  k.reset("a", 1);
  k.edit("ab"); clock.advance(1000);
  await settle();
  saves[0].fail("the course's disk is full");
  await settle();
  assert.strictEqual(statuses[statuses.length - 1], "failed the course's disk is full");
  clock.advance(9999);
  await settle();
  assert.strictEqual(saves.length, 1);
  clock.advance(1);
  await settle();
  assert.deepStrictEqual(saves.map((s) => s.text), ["ab", "ab"]);
  saves[1].ok(30);
  await settle();
  assert.strictEqual(statuses[statuses.length - 1], "saved 30");
});
