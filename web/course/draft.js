// DraftKeeper -- keeps the server's copy of the student's draft up to date
// with the editor: a save a second after the last keystroke, one save at a
// time (an edit made meanwhile is saved after it), a save at once when the
// page loses the student (blur, hidden, closed), and another try a while
// after a save that failed. Owns no text but the last one saved and the
// last one edited. Used by student.js; tests/web/course holds it to a fake
// clock.
"use strict";
(function (root) {
  const Debounce = typeof module === "object" && module.exports
    ? require("./format.js").Debounce : root.Course.Format.Debounce;

  // options:
  //   save(text, keepalive) -> Promise of {saved: T}, or a throw with the why
  //   clock                 setTimeout and clearTimeout
  //   delay, retryDelay     ms: after the last edit, after a save failed
  //   onStatus(state, detail)  "saved" (T), "saving", "failed" (the why)
  class DraftKeeper {
    constructor(options) {
      this.save = options.save;
      this.onStatus = options.onStatus || (() => {});
      this.delay = options.delay || 1000;
      this.retryDelay = options.retryDelay || 10000;
      this.debounce = new Debounce(this.delay, () => this.send(false), options.clock);
      this.saved = null;     // the text the server holds
      this.savedAt = null;   // when it saved it, as it said; null when not known
      this.text = null;      // the editor's text, as last told
      this.sending = null;   // the text of the save in flight; null when none is
    }

    // The editor holds `text`, which the server already has (a lab opened).
    reset(text, savedAt) {
      this.debounce.cancel();
      this.saved = this.text = text;
      this.savedAt = savedAt == null ? null : savedAt;
    }

    // The student changed the text.
    edit(text) {
      this.text = text;
      if (text === this.saved && this.sending === null) {
        this.debounce.cancel();
        this.onStatus("saved", this.savedAt);
        return;
      }
      this.debounce.delay = this.delay;
      this.debounce.schedule();
      this.onStatus("saving");
    }

    // Save now whatever is not saved: the page is losing the student.
    // `keepalive`: the request must outlive the page.
    flush(keepalive) {
      this.debounce.cancel();
      return this.send(keepalive);
    }

    // Send the editor's text unless the server has it or it is on its way.
    // A page that is going away does not wait for a save in flight: its
    // request carries the newest text.
    send(keepalive) {
      const text = this.text;
      if (text === null || text === this.saved || text === this.sending) return Promise.resolve();
      // The save in flight sends this text when it is done.
      if (this.sending !== null && !keepalive) return Promise.resolve();
      this.sending = text;
      this.onStatus("saving");
      return Promise.resolve()
        .then(() => this.save(text, keepalive))
        .then((answer) => {
          this.saved = text;
          this.savedAt = answer && answer.saved != null ? answer.saved : null;
          if (this.sending === text) this.sending = null;
          if (this.text === this.saved) this.onStatus("saved", this.savedAt);
          else if (this.sending === null) return this.send(false);
        }, (error) => {
          if (this.sending === text) this.sending = null;
          this.onStatus("failed", error && error.message ? error.message : String(error));
          this.debounce.delay = this.retryDelay;
          this.debounce.schedule();
        });
    }
  }

  if (typeof module === "object" && module.exports) module.exports = DraftKeeper;
  else (root.Course = root.Course || {}).DraftKeeper = DraftKeeper;
})(typeof window === "object" ? window : globalThis);
