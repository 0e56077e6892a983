// A clock for the course pages' tests: setTimeout and clearTimeout that
// move only when advance(ms) is called, running what falls due in time order.
"use strict";
function fakeClock() {
  const clock = { now: 0, timers: new Map(), next: 1 };
  clock.setTimeout = (fn, ms) => { const id = clock.next++; clock.timers.set(id, { at: clock.now + ms, fn }); return id; };
  clock.clearTimeout = (id) => clock.timers.delete(id);
  clock.advance = (ms) => {
    const end = clock.now + ms;
    for (;;) {
      const due = [...clock.timers].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at)[0];
      if (!due) break;
      clock.timers.delete(due[0]);
      clock.now = due[1].at;
      due[1].fn();
    }
    clock.now = end;
  };
  return clock;
}
module.exports = { fakeClock };
