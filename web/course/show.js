// Show -- what both course pages draw the same way: elements whose text is
// always set as text (a student's or a program's words are never read as
// HTML), a source editor, a build's diagnostics on the editor and in a
// list, a check's result, and JobPanel, which follows one job from the
// line to its end and shows its build, its live view, its output and its
// check. Needs CodeMirror, Course.Format and Course.api; used by
// student.js and teacher.js.
"use strict";
(function (root) {
  const Course = root.Course;
  const Format = Course.Format;

  // An element: its tag with an optional class (`tag.class`), its text
  // (set as text), and its children.
  function el(tagClass, text, children) {
    const [tag, cls] = tagClass.split(".");
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text != null) e.textContent = text;
    for (const c of children || []) if (c) e.appendChild(c);
    return e;
  }

  // A C++ editor in `host`. options: value, readOnly, and keys (CodeMirror
  // extraKeys added to the page's own). Tab indents; Escape leaves the
  // editor for `escapeTo`, so that a keyboard is never caught in it.
  function editor(host, options) {
    const keys = Object.assign({
      Tab: (cm) => cm.somethingSelected() ? cm.indentSelection("add") : cm.execCommand("insertSoftTab"),
      "Shift-Tab": (cm) => cm.indentSelection("subtract"),
      Esc: () => { if (options.escapeTo) options.escapeTo.focus(); },
    }, options.keys || {});
    const cm = root.CodeMirror(host, {
      value: options.value || "", mode: "text/x-c++src", lineNumbers: true, indentUnit: 4,
      readOnly: !!options.readOnly, gutters: ["diagnostics", "CodeMirror-linenumbers"],
      extraKeys: keys, screenReaderLabel: options.label || "source",
    });
    cm.marked = [];  // the line handles markDiagnostics classed
    return cm;
  }

  // A build's diagnostics on the editor (a mark in the gutter and the
  // line's colour, the messages as the mark's title), replacing the last.
  function markDiagnostics(cm, diagnostics) {
    cm.operation(() => {
      cm.clearGutter("diagnostics");
      for (const h of cm.marked) for (const s of ["error", "warning", "note"])
        cm.removeLineClass(h, "background", "line-" + s);
      cm.marked = [];
      for (const m of Format.diagnosticMarks(diagnostics, cm.lineCount())) {
        const sev = m.severity === "fatal" ? "error" : m.severity in { error: 1, warning: 1 } ? m.severity : "note";
        const mark = el("span.mark-" + sev, sev === "error" ? "✖" : sev === "warning" ? "▲" : "●");
        mark.title = m.messages.join("\n");
        cm.setGutterMarker(m.line, "diagnostics", mark);
        cm.marked.push(cm.addLineClass(m.line, "background", "line-" + sev));
      }
    });
  }

  // The diagnostics as a list, each a button that takes the editor (when
  // there is one) to its place.
  function diagnosticList(diagnostics, cm) {
    const list = el("ul.diagnostics");
    for (const d of diagnostics) {
      const b = el("button", Format.diagnosticText(d));
      b.className = "diagnostic sev-" + (d.severity || "note");
      if (cm && d.line >= 1) b.addEventListener("click", () => {
        cm.focus();
        cm.setCursor({ line: d.line - 1, ch: Math.max(0, (d.column || 1) - 1) });
      });
      list.appendChild(el("li", null, [b]));
    }
    return list;
  }

  // A text a program wrote, under its heading; nothing for an empty one.
  function textBlock(heading, text) {
    if (!text) return null;
    return el("div.block", null, [el("h3", heading), el("pre.output", text)]);
  }

  // A CHECK: the result in words, each expectation passed or failed, the
  // timing diagram (an image: no script in the SVG runs), and what the
  // program wrote.
  function checkView(check) {
    const r = check.result;
    const summary = el("p", Format.resultText(r));
    summary.className = "summary result-" + Format.resultClass(r);
    const rows = (check.expectations || []).map((x) => el("tr." + (x.passed ? "passed" : "failed"), null, [
      el("td.verdict", x.passed ? "✓ passed" : "✗ failed"), el("td", x.name), el("td.message", x.message || "")]));
    const table = rows.length ? el("table.expectations", null, [
      el("thead", null, [el("tr", null, [el("th", "Result"), el("th", "Expectation"), el("th", "Message")])]),
      el("tbody", null, rows)]) : null;
    let timing = null;
    if (check.timing) {
      const img = el("img.timing");
      img.alt = "timing diagram of the check";
      img.src = Format.svgImageAddress(check.timing);
      timing = el("div.block", null, [el("h3", "Timing"), el("div.timing-frame", null, [img])]);
    }
    return el("div.check", null, [summary, table, timing,
      textBlock("What the program printed", check.output), textBlock("Errors", check.errors)]);
  }

  // Why a run ended, as the student reads it over its output.
  function endedText(run) {
    const why = run.ended || "";
    if (/time|too long/i.test(why)) return "The run took too long; what it printed so far:";
    if (run.state !== "ended") return "What the run has printed so far:";
    return (why ? "The run ended (" + why + "); " : "The run ended; ") + "what it printed:";
  }

  // One job at a time, shown in `host`: its state, its build's
  // diagnostics (on `getEditor()`'s editor too), the live view of a run in
  // a frame, the run's output when it ends, a check's result. A new job
  // takes the place of the last, whose following stops.
  class JobPanel {
    constructor(host, getEditor) {
      this.host = host;
      this.getEditor = getEditor || (() => null);
      this.follower = null;
      this.job = null;
    }

    async start(lab, kind, source) {
      this.stop();
      this.reset();
      this.status.textContent = "sending…";
      try {
        const { job } = await Course.api.startJob(lab, kind, source);
        this.follow(job);
      } catch (e) {
        this.fail("could not start: " + e.message);
      }
    }

    stop() {
      if (this.follower) this.follower.stop();
      this.follower = null;
    }

    reset() {
      this.host.replaceChildren();
      this.status = el("p.job-status");
      this.status.setAttribute("role", "status");
      this.builds = el("div");
      this.live = el("div");
      this.outcome = el("div");
      this.host.append(this.status, this.builds, this.live, this.outcome);
      this.shown = { build: false, live: null, end: false };
      const cm = this.getEditor();
      if (cm) markDiagnostics(cm, []);
    }

    fail(text) {
      this.status.textContent = text;
      this.status.className = "job-status failed";
    }

    follow(id) {
      this.follower = Course.api.followJob(id, (job) => this.update(job),
        (e) => { this.fail("lost touch with the job (" + e.message + "); trying again"); });
    }

    update(job) {
      this.job = job;
      this.status.className = "job-status state-" + job.state;
      this.status.textContent = Format.jobText(job);
      if (job.build && !this.shown.build) {
        this.shown.build = true;
        const d = job.build.diagnostics || [];
        const cm = this.getEditor();
        if (cm) markDiagnostics(cm, d);
        if (!job.build.ok || d.length) {
          this.builds.append(el("h3", "What the compiler said"),
            d.length ? diagnosticList(d, cm) : null);
          // The log says what the list cannot: a linker's words, a crash.
          if (!job.build.ok) this.builds.append(textBlock("The compiler's log", job.build.log) || el("span"));
        }
      }
      if (job.run && job.run.live && this.shown.live !== job.run.run) this.showLive(job.run);
      if (job.state === "done" && !this.shown.end) {
        this.shown.end = true;
        if (job.run) this.showOutput(job.run);
        if (job.check) this.outcome.append(checkView(job.check));
        if (job.kind === "submit" && job.submission != null)
          this.outcome.prepend(el("p.submitted", "Submitted as #" + job.submission + "."));
        if (this.onDone) this.onDone(job);
      }
    }

    // The run's live view, in this page.
    showLive(run) {
      this.shown.live = run.run;
      const frame = el("iframe.live");
      frame.title = "the live view of the run";
      frame.src = run.live;
      const stop = el("button", "Stop the run");
      stop.addEventListener("click", async () => {
        stop.disabled = true;
        try { await Course.api.endRun(run.run); } catch (e) { this.fail("could not stop the run: " + e.message); }
      });
      const own = el("a", "open it in its own tab");
      own.href = run.live;
      own.target = "_blank";
      own.rel = "noopener";
      this.stopButton = stop;
      const bar = el("div.live-bar", null, [el("h3", "Live view"), stop, own]);
      this.live.replaceChildren(bar, frame);
      bar.scrollIntoView({ block: "start", behavior: "smooth" });
    }

    // A run's job is done once the run has started; the run itself goes
    // on until it ends, times out or nobody watches it: its output is
    // shown then, asked for every two seconds meanwhile.
    async showOutput(run) {
      const job = this.job && this.job.job;
      for (;;) {
        let r;
        try {
          r = await Course.api.run(run.run);
        } catch (e) {
          this.outcome.append(el("p.failed", "The run's output cannot be read: " + e.message));
          return;
        }
        if (!this.job || this.job.job !== job) return;  // a newer job took the panel
        if (r.state === "ended") {
          if (this.stopButton) this.stopButton.disabled = true;
          this.outcome.replaceChildren(el("h3", endedText(r)), el("pre.output", r.output || "(nothing)"));
          return;
        }
        await new Promise((done) => setTimeout(done, 2000));
      }
    }
  }

  Course.Show = { el, editor, markDiagnostics, diagnosticList, checkView, textBlock, JobPanel };
})(window);
