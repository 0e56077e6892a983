// The teacher's page: the class table, followed by long poll so that each
// submission shows as it comes; a CSV link a lab; a new link for a
// student; and, for a cell chosen, that student's draft and submissions of
// that lab in a read-only editor, with a Run button (the teacher's own job,
// shown by Show.JobPanel). Every call goes through Course.api.
"use strict";
(function () {
  const { api, Format } = window.Course;
  const { el, editor, checkView, JobPanel } = window.Course.Show;
  const $ = (id) => document.getElementById(id);
  const now = () => Date.now() / 1000;

  let table = null;          // the class as the server last gave it
  const links = new Map();   // student id -> the new link made for them on this page
  let chosen = null;         // {id, name, lab} of the cell shown below the table

  // ---- the table ----
  function cellButton(student, lab) {
    const c = student.labs[lab];
    const b = el("button.cell");
    b.classList.add("result-" + Format.resultClass(c ? c.best : null));
    if (!c) {
      b.append(el("span.cell-main", "—"), el("span.cell-more", "nothing handed in"));
    } else {
      b.append(el("span.cell-main", "best " + Format.resultCount(c.best) + " · last " + Format.resultCount(c.last)),
               el("span.cell-more", (c.count === 1 ? "1 submission" : c.count + " submissions") + " · " +
                                    Format.agoText(c.at, now())));
      b.title = "best: " + Format.resultText(c.best) + "\nlast: " + Format.resultText(c.last);
    }
    b.setAttribute("aria-label", student.name + ", " + lab + ": " + b.textContent);
    if (chosen && chosen.id === student.id && chosen.lab === lab) b.setAttribute("aria-current", "true");
    b.addEventListener("click", () => openCell(student, lab));
    return b;
  }

  function linkBox(student) {
    const box = el("div.link-box");
    const make = el("button", "new link");
    make.title = "Make a new sign-in link for " + student.name + "; the old one stops working";
    make.addEventListener("click", async () => {
      if (!window.confirm("Make a new link for " + student.name + "? The link they have now stops working.")) return;
      make.disabled = true;
      try {
        links.set(student.id, (await api.newLink(student.id)).link);
      } catch (e) {
        links.set(student.id, null);
        window.alert("No new link for " + student.name + ": " + e.message);
      }
      showTable();
    });
    box.append(make);
    const link = links.get(student.id);
    if (link) {
      const text = el("input");
      text.readOnly = true;
      text.value = link;
      text.setAttribute("aria-label", "the new link of " + student.name);
      text.addEventListener("focus", () => text.select());
      const copy = el("button", "copy");
      copy.addEventListener("click", async () => {
        text.select();
        try { await navigator.clipboard.writeText(link); copy.textContent = "copied"; }
        catch (e) { copy.textContent = "select and copy it"; }
      });
      box.append(text, copy);
    }
    return box;
  }

  function showTable() {
    if (!table) return;
    const head = $("class-head");
    head.replaceChildren(el("th.student", "Student"), ...table.labs.map((lab) => {
      const csv = el("a.csv", "CSV");
      csv.href = api.classCsvAddress(lab);
      csv.title = "the last submission of each student of " + lab + ", as CSV";
      return el("th", lab, [csv]);
    }));
    $("class-body").replaceChildren(...table.students.map((s) => el("tr", null, [
      el("th.student", null, [el("div", s.name), el("div.quiet", s.id), linkBox(s)]),
      ...table.labs.map((lab) => el("td", null, [cellButton(s, lab)])),
    ])));
  }

  // ---- one student's lab ----
  let viewer = null;  // the read-only editor of the source shown
  let source = "";    // the source the editor shows, which Run runs
  const panel = new JobPanel($("detail-result"), () => viewer);

  async function openCell(student, lab) {
    chosen = { id: student.id, name: student.name, lab: lab };
    panel.stop();
    panel.reset();
    $("detail-result").replaceChildren();
    showTable();
    $("detail").hidden = false;
    $("detail-title").textContent = student.name + " — " + lab;
    const versions = $("versions");
    versions.replaceChildren(el("li.quiet", "loading…"));
    show("", "", null);
    $("detail").scrollIntoView({ block: "start", behavior: "smooth" });
    let work;
    try {
      work = await api.studentLab(student.id, lab);
    } catch (e) {
      versions.replaceChildren(el("li.failed", "Cannot read their work: " + e.message));
      return;
    }
    const items = [];
    if (work.draft != null) {
      const b = el("button", "Draft, saved " + Format.agoText(work.saved, now()));
      b.addEventListener("click", () => { choose(b); show(work.draft, "their draft", null); });
      items.push(b);
    }
    for (const s of work.submissions.slice().reverse()) {
      const b = el("button", "#" + s.n + " · " + Format.resultCount(s.result) + " · " + Format.agoText(s.at, now()));
      b.addEventListener("click", async () => {
        choose(b);
        try {
          const sub = await api.studentSubmission(student.id, lab, s.n);
          show(sub.source, "submission #" + s.n, sub.check);
        } catch (e) {
          show("", "submission #" + s.n + " cannot be read: " + e.message, null);
        }
      });
      items.push(b);
    }
    versions.replaceChildren(...items.map((b) => el("li", null, [b])));
    if (!items.length) versions.replaceChildren(el("li.quiet", "No draft and nothing handed in."));
    else items[0].click();
  }
  function choose(button) {
    for (const b of $("versions").querySelectorAll("button")) b.removeAttribute("aria-current");
    button.setAttribute("aria-current", "true");
  }
  function show(text, what, check) {
    source = text;
    $("detail-what").textContent = what;
    $("detail-run").disabled = !text;
    if (!viewer) viewer = editor($("detail-editor"), { readOnly: true, escapeTo: $("detail-run"), label: "the student's source" });
    viewer.setValue(text);
    viewer.refresh();
    $("detail-check").replaceChildren(...(check ? [checkView(check)] : []));
  }
  $("detail-run").addEventListener("click", () => {
    if (chosen && source) {
      $("detail-check").replaceChildren();
      panel.start(chosen.lab, "run", source);
    }
  });
  $("detail-close").addEventListener("click", () => {
    panel.stop();
    panel.reset();
    $("detail-result").replaceChildren();
    $("detail").hidden = true;
    chosen = null;
    showTable();
  });

  // ---- start: follow the class ----
  const status = $("class-status");
  api.followClass((c) => {
    table = c;
    status.textContent = "up to date";
    status.classList.remove("failed");
    showTable();
  }, (e) => {
    status.textContent = "not up to date: " + e.message;
    status.classList.add("failed");
  });
  // "5 min ago" stays true as time passes.
  setInterval(showTable, 60000);
})();
