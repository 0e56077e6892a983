// The student's page: the list of labs, the lab chosen (its handout, the
// editor with the draft, saved as the student types by DraftKeeper), the
// buttons that start a job (shown by Show.JobPanel) and the earlier
// submissions. Every call goes through Course.api.
"use strict";
(function () {
  const { api, Format, DraftKeeper } = window.Course;
  const { el, editor, checkView } = window.Course.Show;
  const $ = (id) => document.getElementById(id);
  const now = () => Date.now() / 1000;

  let labName = null;  // the lab shown; null before one is chosen
  let labs = [];       // the list as the server last gave it

  // ---- the draft ----
  const saveStatus = $("save-status");
  let savedAt = null;
  function showSave(state, detail) {
    saveStatus.className = "save-status " + state;
    if (state === "saved") {
      savedAt = detail == null ? null : detail;
      saveStatus.textContent = savedAt == null ? "saved" : "saved " + Format.agoText(savedAt, now());
    } else if (state === "saving") saveStatus.textContent = "saving…";
    else saveStatus.textContent = "not saved: " + detail;
  }
  const keeper = new DraftKeeper({
    save: (text, keepalive) => api.saveDraft(labName, text, keepalive),
    clock: window, delay: 1000, retryDelay: 10000, onStatus: showSave,
  });

  // ---- the editor ----
  const runButton = $("run");
  const cm = editor($("editor"), {
    escapeTo: runButton, label: "your program",
    keys: { "Ctrl-Enter": () => start("run"), "Cmd-Enter": () => start("run") },
  });
  cm.on("changes", () => { if (labName) keeper.edit(cm.getValue()); });
  cm.on("blur", () => keeper.flush(false));
  // The page may go away without another word: the last edits go with it.
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") keeper.flush(true); });
  window.addEventListener("pagehide", () => keeper.flush(true));

  // ---- the labs ----
  function labLine(lab) {
    const parts = [];
    if (lab.draft) parts.push("draft");
    parts.push(lab.submissions === 1 ? "1 submission" : lab.submissions + " submissions");
    if (lab.best) parts.push("best " + Format.resultCount(lab.best));
    if (lab.last) parts.push("last " + Format.resultCount(lab.last));
    return parts.join(" · ");
  }
  function showLabs() {
    const list = $("lab-list");
    list.replaceChildren(...labs.map((lab) => {
      const b = el("button.lab", null, [el("span.lab-title", lab.title || lab.name), el("span.lab-state", labLine(lab))]);
      b.classList.add("result-" + Format.resultClass(lab.best));
      if (lab.name === labName) b.setAttribute("aria-current", "page");
      b.title = lab.best ? "best: " + Format.resultText(lab.best) + "\nlast: " + Format.resultText(lab.last) : "";
      b.addEventListener("click", () => { location.hash = encodeURIComponent(lab.name); });
      return el("li", null, [b]);
    }));
    if (!labs.length) list.replaceChildren(el("li.quiet", "No labs yet."));
  }
  async function loadLabs() {
    try {
      labs = (await api.labs()).labs;
      showLabs();
    } catch (e) {
      $("lab-list").replaceChildren(el("li.failed", "The labs cannot be read: " + e.message));
    }
  }

  async function openLab(name) {
    if (name === labName) return;
    await keeper.flush(false);
    panel.stop();
    let lab;
    try {
      lab = await api.lab(name);
    } catch (e) {
      $("choose").replaceChildren(el("p.failed", "The lab " + name + " cannot be opened: " + e.message));
      return;
    }
    labName = name;
    document.title = (lab.title || name) + " — Tessarel";
    $("lab-title").textContent = lab.title || name;
    // The handout is the teacher's own, rendered by the server: HTML to show as it is.
    $("handout").innerHTML = lab.handout;
    $("script-box").hidden = lab.script == null;
    $("script").textContent = lab.script || "";
    $("choose").hidden = true;
    $("lab").hidden = false;
    const source = lab.draft != null ? lab.draft : lab.starter;
    keeper.reset(source, lab.saved);
    cm.setValue(source);
    cm.clearHistory();
    cm.refresh();
    showSave("saved", lab.saved);
    if (lab.draft == null) saveStatus.textContent = "the starter: your edits are saved as you type";
    panel.reset();
    showLabs();
  }
  function openFromAddress() {
    const name = decodeURIComponent(location.hash.slice(1));
    if (name) openLab(name);
  }
  window.addEventListener("hashchange", openFromAddress);

  // ---- jobs ----
  const panel = new window.Course.Show.JobPanel($("result"), () => cm);
  panel.onDone = (job) => { if (job.kind === "submit") loadLabs(); };
  function start(kind) {
    if (!labName) return;
    keeper.flush(false);
    panel.start(labName, kind, cm.getValue());
  }
  runButton.addEventListener("click", () => start("run"));
  $("check").addEventListener("click", () => start("check"));
  $("submit").addEventListener("click", () => start("submit"));
  document.addEventListener("keydown", (e) => {
    // The editor's own Control-Enter has run already.
    if (e.key === "Enter" && (e.ctrlKey || e.metaKey) && !e.defaultPrevented) {
      e.preventDefault();
      start("run");
    }
  });

  // ---- earlier submissions ----
  const dialog = $("earlier-dialog");
  let viewer = null;  // the read-only editor of the submission shown
  async function showEarlier() {
    if (!labName) return;
    $("earlier-view").replaceChildren(el("p.quiet", "Choose a submission to see its source and its result."));
    const list = $("earlier-list");
    list.replaceChildren(el("li.quiet", "loading…"));
    dialog.showModal();
    try {
      const subs = (await api.submissions(labName)).submissions;
      list.replaceChildren(...subs.slice().reverse().map((s) => {
        const b = el("button.submission", null, [el("span.sub-n", "#" + s.n), el("span", Format.resultCount(s.result)),
                                                 el("span.quiet", Format.agoText(s.at, now()))]);
        b.classList.add("result-" + Format.resultClass(s.result));
        b.addEventListener("click", () => showSubmission(s.n, b));
        return el("li", null, [b]);
      }));
      if (!subs.length) list.replaceChildren(el("li.quiet", "Nothing handed in yet."));
    } catch (e) {
      list.replaceChildren(el("li.failed", "The submissions cannot be read: " + e.message));
    }
  }
  async function showSubmission(n, button) {
    for (const b of $("earlier-list").querySelectorAll("button")) b.removeAttribute("aria-current");
    button.setAttribute("aria-current", "true");
    const view = $("earlier-view");
    let sub;
    try {
      sub = await api.submission(labName, n);
    } catch (e) {
      view.replaceChildren(el("p.failed", "Submission #" + n + " cannot be read: " + e.message));
      return;
    }
    const copy = el("button", "Copy into the editor");
    copy.addEventListener("click", () => {
      if (!window.confirm("Put submission #" + n + " in the editor in place of what is there now?")) return;
      cm.setValue(sub.source);
      dialog.close();
      cm.focus();
    });
    const host = el("div.editor.read-only");
    view.replaceChildren(
      el("div.view-bar", null, [el("h3", "#" + n + ", handed in " + Format.agoText(sub.at, now())), copy]),
      host, sub.check ? checkView(sub.check) : el("p", Format.resultText(sub.result)));
    viewer = editor(host, { value: sub.source, readOnly: true, escapeTo: copy, label: "submission #" + n });
    viewer.refresh();
  }
  $("earlier").addEventListener("click", showEarlier);
  $("earlier-close").addEventListener("click", () => dialog.close());

  // ---- start ----
  (async () => {
    try {
      const me = await api.me();
      $("who").textContent = me.name || me.id || "";
    } catch (e) {
      $("who").textContent = "not signed in: " + e.message;
    }
    await loadLabs();
    openFromAddress();
    // "saved 2 min ago" stays true as time passes.
    setInterval(() => { if (saveStatus.classList.contains("saved") && savedAt != null) showSave("saved", savedAt); }, 30000);
  })();
})();
