// Format -- the course pages' texts and small decisions, kept free of the
// page so that Node's test runner can hold them: a queue place, a result, a
// time "ago", a job's state, build diagnostics as the editor's line marks, a
// timing diagram as an image address, and the one pause (Debounce) the draft
// saver waits out. Loaded by student.html and teacher.html as a plain
// script (window.Course.Format) and by tests/web/course under Node.
"use strict";
(function (root) {
  // 1st, 2nd, 3rd, 4th ... 11th, 12th, 13th ... 21st, 101st, 111th.
  function ordinal(n) {
    const tens = n % 100;
    if (tens >= 11 && tens <= 13) return n + "th";
    return n + ({ 1: "st", 2: "nd", 3: "rd" }[n % 10] || "th");
  }

  // A queued job's place (1 is next) as the student reads it.
  function queueText(place) {
    if (!(place >= 1)) return "waiting in line";
    if (place === 1) return "waiting: next in line";
    return "waiting: " + ordinal(place) + " in line";
  }

  // The state of a job, in a few words. The build comes first in every
  // kind of job, so a running job with no build yet is still building.
  const doing = { build: "building…", run: "running…", check: "checking…", submit: "checking…" };
  function jobText(job) {
    switch (job.state) {
      case "queued": return queueText(job.place);
      case "running":
        if (!job.build) return "building…";
        if (!job.build.ok) return "the build failed";
        return doing[job.kind] || "running…";
      case "done":
        if (job.build && !job.build.ok) return "the build failed";
        if (job.kind === "submit" && job.submission != null) return "submitted as #" + job.submission;
        // A run's job is done when its run has started: the run goes on.
        if (job.kind === "run" && job.run) return "running live";
        return "done";
      case "replaced": return "replaced by a newer one";
      default: return String(job.state);
    }
  }

  // A RESULT's count of expectations passed: "5/6"; "—" when there is no
  // result, and the result's own words when it counted none (a build that
  // failed, a run that took too long).
  function resultCount(r) {
    if (!r) return "—";
    const total = r.passed + r.failed;
    if (total === 0) return r.result || "no expectations";
    return r.passed + "/" + total;
  }

  // How a RESULT reads in full: its counts, its words, and what else the
  // grader noted (an exit status other than 0, output cut short).
  function resultText(r) {
    if (!r) return "no result yet";
    const parts = [];
    const total = r.passed + r.failed;
    if (total > 0) parts.push(r.passed + " of " + total + " passed");
    if (r.result) parts.push(r.result);
    if (r.exit_status != null && r.exit_status !== 0) parts.push("exit status " + r.exit_status);
    if (r.output_cut) parts.push("output cut short");
    return parts.join(", ") || "no expectations";
  }

  // The colour family of a result: "pass" when every expectation of at
  // least one passed, "fail" otherwise, "none" when there is no result.
  function resultClass(r) {
    if (!r) return "none";
    return r.failed === 0 && r.passed > 0 ? "pass" : "fail";
  }

  // A time (seconds since 1970) as seen from `now` (the same clock):
  // "just now", "5 min ago", ..., then the day itself (UTC) past a week.
  function agoText(t, now) {
    if (t == null) return "never";
    const s = Math.max(0, Math.floor(now - t));
    if (s < 10) return "just now";
    if (s < 60) return s + " s ago";
    if (s < 3600) return Math.floor(s / 60) + " min ago";
    if (s < 86400) return Math.floor(s / 3600) + " h ago";
    const days = Math.floor(s / 86400);
    if (days === 1) return "yesterday";
    if (days < 7) return days + " days ago";
    return new Date(t * 1000).toISOString().slice(0, 10);
  }

  // One diagnostic as a line of the list: "12:5 error: expected ';'".
  function diagnosticText(d) {
    const where = d.line ? d.line + (d.column ? ":" + d.column : "") + " " : "";
    return where + (d.severity ? d.severity + ": " : "") + d.message;
  }

  // The diagnostics of a build as the editor's marks: one a line (the
  // editor counts lines from 0, the compiler from 1), with the worst
  // severity of the line and all its messages, in line order. A line past
  // the source's end (the compiler's "end of file") marks the last line; a
  // diagnostic with no line marks none.
  const rank = { error: 3, fatal: 3, warning: 2, note: 1 };
  function diagnosticMarks(diagnostics, lineCount) {
    const byLine = new Map();
    for (const d of diagnostics || []) {
      if (!(d.line >= 1)) continue;
      const line = Math.min(d.line, Math.max(1, lineCount)) - 1;
      const mark = byLine.get(line) || { line: line, severity: "note", messages: [] };
      if ((rank[d.severity] || 0) > (rank[mark.severity] || 0)) mark.severity = d.severity;
      mark.messages.push(diagnosticText(d));
      byLine.set(line, mark);
    }
    return [...byLine.values()].sort((a, b) => a.line - b.line);
  }

  // An SVG text as an image address. Shown in an <img>, no script in it
  // runs; the text is UTF-8, which base64 takes byte by byte.
  function svgImageAddress(svg) {
    const bytes = new TextEncoder().encode(svg);
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return "data:image/svg+xml;base64," + btoa(binary);
  }

  // A pause that starts again on every schedule(): fn runs once, `delay`
  // ms after the last call. flush() runs it at once if it is due to run;
  // cancel() forgets it. `clock` gives setTimeout and clearTimeout (the
  // window's, or a test's own).
  class Debounce {
    constructor(delay, fn, clock) {
      this.delay = delay;
      this.fn = fn;
      this.clock = clock;
      this.timer = null;  // the pending timeout; null when nothing is due
    }
    get pending() { return this.timer !== null; }
    schedule() {
      this.cancel();
      this.timer = this.clock.setTimeout(() => { this.timer = null; this.fn(); }, this.delay);
    }
    cancel() {
      if (this.timer !== null) this.clock.clearTimeout(this.timer);
      this.timer = null;
    }
    flush() {
      if (this.timer === null) return false;
      this.cancel();
      this.fn();
      return true;
    }
  }

  const Format = { ordinal, queueText, jobText, resultCount, resultText, resultClass, agoText,
                   diagnosticText, diagnosticMarks, svgImageAddress, Debounce };
  if (typeof module === "object" && module.exports) module.exports = Format;
  else (root.Course = root.Course || {}).Format = Format;
})(typeof window === "object" ? window : globalThis);
