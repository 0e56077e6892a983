// The page: its transport (the WebSocket, frames drawn once per animation
// frame and the run told how many, so that it sends the next when the page
// is ready), its view of the drawings (View), the key pad, the keys and the
// pointer. The drawing commands are drawn by Raster and read, like every
// message built, by Protocol. src/web/README.md has the format.
"use strict";
(function () {
  // The drawings the commands go to (V selects one), pixel for pixel at the
  // run's size: the schematic, and the timing lanes under it, shown once the
  // run draws them. The page shows them on `view`.
  const palette = {
    paints: ["#000000", "#ffffff", "#ff0000", "#00ff00", "#0000ff", "#ffa500", "#808080", "#ff0000"],
    subWindowXor: 0xff0000 ^ 0xffffff,
  };
  const drawings = ["schematic", "lanes"].map((id) => {
    const c = document.createElement("canvas");
    c.id = id;
    c.width = c.height = 1;
    c.hidden = true;
    document.body.appendChild(c);
    return new Raster(c, palette);
  });
  const schematic = drawings[0].canvas, lanes = drawings[1].canvas;
  const status = document.getElementById("status");
  let socket = null;
  const send = (m) => { if (socket && socket.readyState === 1) socket.send(m); };
  const message = Protocol.message;
  // What the page has received and drawn, for the tests and the bench.
  // repaintAt: when the page last drew a repaint of the whole schematic
  // (what F2-F9 and the detail keys cause), on performance.now()'s clock.
  const stats = window.webViewStats = { messages: 0, bytes: 0, wholes: 0, frames: 0, drawMs: 0,
                                        longestMs: 0, repaintAt: 0, answered: 0 };

  // ---- commands ----
  let keys = [];     // the circuit's keys: {code, label, x, y, w, h}, the tile in drawing pixels
  let newKeys = [];  // those of the frames being drawn
  let lanesShown = false;
  let fitted = false;
  function draw(frame) {
    let raster = drawings[0];
    for (const line of frame.split("\n")) {
      const c = Protocol.readCommand(line);
      if (!c) continue;
      const v = c.numbers;
      switch (c.op) {
        case "W": document.title = c.text; document.getElementById("title").textContent = c.text; break;
        case "T": raster.text(v[0], v[1], c.text); break;
        case "P": palette.paints = c.paints; palette.subWindowXor = c.mask; break;
        case "Y": newKeys.push({ code: v[0], x: v[1], y: v[2], w: v[3], h: v[4], label: c.text }); break;
        case "V": if (drawings[v[0]]) raster = drawings[v[0]]; break;
        case "S":
          raster.resize(v[0], v[1]);
          // A whole drawing starts with the schematic's size; the lanes
          // show only when it has theirs too.
          lanesShown = raster !== drawings[0];
          fitted = false;
          break;
        default: raster.execute(c.op, v);
      }
    }
  }

  // ---- the page's view: the drawings fitted to the room, zoomed by the page alone ----
  const view = document.getElementById("view");
  const viewCtx = view.getContext("2d");
  const area = document.getElementById("area");
  const place = { fit: 1, zoom: 1, panX: 0, panY: 0 };
  const drawingHeight = () => schematic.height + (lanesShown ? lanes.height : 0);
  // The room is the area's, which the page's layout gives and the drawing
  // never changes: no scroll bar comes and goes with it.
  function layout() {
    const w = Math.max(1, area.clientWidth), h = Math.max(1, area.clientHeight);
    const ratio = window.devicePixelRatio || 1;
    view.style.width = w + "px"; view.style.height = h + "px";
    view.width = Math.round(w * ratio); view.height = Math.round(h * ratio);
    place.fit = View.fit(w, h, schematic.width, drawingHeight());
    fitted = true;
    if (place.zoom === 1) View.centred(place, w, schematic.width);
    show();
  }
  function show() {
    const ratio = view.width / Math.max(1, area.clientWidth);
    viewCtx.setTransform(1, 0, 0, 1, 0, 0);
    viewCtx.fillStyle = "#e8e8e8";
    viewCtx.fillRect(0, 0, view.width, view.height);
    const s = place.fit * place.zoom * ratio;
    // Shrunk, the drawing is smoothed so that its one-pixel lines stay
    // whole; enlarged, each pixel stays a sharp square.
    viewCtx.imageSmoothingEnabled = s < 1;
    viewCtx.setTransform(s, 0, 0, s, place.panX * ratio, place.panY * ratio);
    viewCtx.drawImage(schematic, 0, 0);
    if (lanesShown) viewCtx.drawImage(lanes, 0, schematic.height);
    // Where the drawing is shown, for the tests.
    stats.place = { scale: place.fit * place.zoom, panX: place.panX, panY: place.panY };
  }
  function zoomAbout(factor, cx, cy) {
    if (!View.zoomAbout(place, factor, cx, cy)) View.centred(place, area.clientWidth, schematic.width);
    show();
  }
  function resetZoom() { View.centred(place, area.clientWidth, schematic.width); show(); }
  function local(e) { const r = view.getBoundingClientRect(); return { x: e.clientX - r.left, y: e.clientY - r.top }; }
  // Where an event lands: in which drawing, at which of its pixels.
  function at(e) { const p = local(e); return View.toDrawing(place, p.x, p.y, schematic.height, lanesShown); }

  // ---- the key pad: the circuit's own keys, then the keys a browser may keep ----
  const keypad = document.getElementById("circuit-keys");
  function takeKeys() {
    const same = newKeys.length === keys.length &&
      newKeys.every((k, i) => k.code === keys[i].code && k.label === keys[i].label);
    keys = newKeys; newKeys = [];
    if (!same) {
      keypad.textContent = "";
      for (const k of keys) {
        const b = document.createElement("button");
        const name = k.code === 32 ? "Space" : String.fromCharCode(k.code);
        // A label that starts with its key ("a:a") says it already.
        b.textContent = k.label.startsWith(name + ":") ? k.label : name + " " + k.label;
        b.title = "the key " + name + ": " + k.label;
        b.dataset.send = message.character(k.code);
        keypad.appendChild(b);
      }
    }
    // Where each key's switch or pulser is drawn now, which a tap on it presses.
    keys.forEach((k, i) => { keypad.children[i].dataset.tile = k.x + " " + k.y + " " + k.w + " " + k.h; });
  }
  document.getElementById("toolbar").addEventListener("click", (e) => {
    const b = e.target.closest("button[data-send]");
    if (!b) return;
    send(b.dataset.send);
    view.focus();
  });
  document.getElementById("fit").addEventListener("click", () => { resetZoom(); view.focus(); });

  // ---- the transport: frames drawn once per animation frame, then counted back ----
  let pending = [];   // frames not yet drawn
  let pendingBytes = 0;
  const pendingLimit = 32 << 20;
  let dropped = 0;    // frames received but not drawn: a whole drawing came after them
  function drawPending() {
    const began = performance.now();
    const batch = pending; pending = []; pendingBytes = 0;
    const keysBefore = newKeys.length;
    for (const m of batch) {
      draw(m);
      if (m.startsWith("C\n") || m.includes("\nC\n")) stats.repaintAt = performance.now();
    }
    if (newKeys.length !== keysBefore || batch.some((m) => m.startsWith("S "))) takeKeys();
    if (!fitted) layout(); else show();
    stats.frames++;
    const took = performance.now() - began;
    stats.drawMs += took;
    stats.longestMs = Math.max(stats.longestMs, took);
    // The run sends the next frame once this one is drawn.
    let drawn = batch.length + dropped;
    dropped = 0;
    while (drawn > 0) { const n = Math.min(drawn, 1000); send(message.drew(n)); drawn -= n; }
  }
  function connect() {
    socket = new WebSocket(Protocol.socketAddress(location));
    socket.onopen = () => { status.textContent = "connected"; };
    // A whole drawing makes everything before it useless; a page that cannot
    // draw (a hidden tab gets no animation frames) drops what waits once it
    // passes pendingLimit and asks for a whole drawing instead.
    socket.onmessage = (e) => {
      // An answer to this page's own question is no drawing: taken at once,
      // never counted back as a frame.
      const answer = Protocol.readAnswer(e.data);
      if (answer !== null) { stats.answered = answer; return; }
      stats.messages++; stats.bytes += e.data.length;
      if (e.data.startsWith("S ")) {
        stats.wholes++;
        dropped += pending.length; pending = []; pendingBytes = 0; newKeys = [];
      }
      if (pending.length === 0) requestAnimationFrame(drawPending);
      pending.push(e.data);
      pendingBytes += e.data.length;
      if (pendingBytes > pendingLimit) { pending = []; pendingBytes = 0; dropped = 0; send(message.fellBehind()); }
    };
    socket.onclose = () => { status.textContent = "the run has ended or is out of reach"; socket = null; setTimeout(connect, 2000); };
  }
  connect();
  window.addEventListener("resize", layout);
  // Asks the run to answer once it has taken every input this page sent
  // before the question: its answer comes back to this page alone, with the
  // token returned here (stats.answered). The tests wait on it.
  let asked = 0;
  window.webViewAsk = () => { asked = asked % 999999 + 1; send(message.ask(asked)); return asked; };

  // ---- keys: as the window reports them ----
  let lanesFocused = false;  // the timing lanes were clicked last
  window.addEventListener("keydown", (e) => {
    if (e.target instanceof HTMLButtonElement && (e.key === "Enter" || e.key === " ")) return;
    const m = Protocol.keyMessage(e, lanesFocused);
    if (m === null) return;
    e.preventDefault();
    send(m);
  });

  // ---- the pointer: buttons 1-3 as X numbers them, drags with button 1; ----
  // ---- two fingers zoom and move the page's view; a tap on a key's icon presses it ----
  const touches = new Map();  // pointerId -> {x, y}, CSS pixels in the area
  let pinch = null;           // {d, cx, cy} while two fingers are down
  let dragging = false;       // button 1 went down on the schematic
  let tap = null;             // a finger down, not yet a drag: {e, x, y}
  function press(e, button) {
    const p = at(e);
    lanesFocused = p.lanes;
    if (p.lanes) { if (button === 1) send(message.lanesButton(p.x, p.y)); return; }
    if (button === 1) dragging = true;
    send(message.press(button, p.x, p.y));
  }
  function release(e, button) {
    if (button === 1 && !dragging) return;
    if (button === 1) dragging = false;
    const p = at(e);
    send(message.release(button, p.x, p.y));
  }
  function drag(e) { const p = at(e); send(message.drag(p.x, p.y)); }
  // The key whose switch or pulser is drawn under the event, if any.
  function keyUnder(e) {
    const p = at(e);
    if (p.lanes) return null;
    return keys.find((k) => k.w > 0 && p.x >= k.x && p.y >= k.y && p.x <= k.x + k.w && p.y <= k.y + k.h) || null;
  }
  view.addEventListener("pointerdown", (e) => {
    e.preventDefault(); view.focus();
    if (e.pointerType === "touch") {
      touches.set(e.pointerId, local(e));
      view.setPointerCapture(e.pointerId);
      if (touches.size === 2) {
        tap = null;
        if (dragging) release(e, 1);
        const [a, b] = [...touches.values()];
        pinch = { d: Math.hypot(a.x - b.x, a.y - b.y), cx: (a.x + b.x) / 2, cy: (a.y + b.y) / 2 };
      } else if (touches.size === 1) {
        tap = { e: e, x: e.clientX, y: e.clientY };
      }
      return;
    }
    view.setPointerCapture(e.pointerId);
    press(e, e.button + 1);
  });
  view.addEventListener("pointermove", (e) => {
    if (e.pointerType === "touch" && touches.has(e.pointerId)) {
      touches.set(e.pointerId, local(e));
      if (pinch && touches.size === 2) {
        const [a, b] = [...touches.values()];
        const d = Math.hypot(a.x - b.x, a.y - b.y), cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
        place.panX += cx - pinch.cx; place.panY += cy - pinch.cy;
        if (pinch.d > 0 && d > 0) zoomAbout(d / pinch.d, cx, cy); else show();
        pinch = { d: d, cx: cx, cy: cy };
        return;
      }
      if (tap && Math.hypot(e.clientX - tap.x, e.clientY - tap.y) > 8) {
        press(tap.e, 1);  // a drag after all
        tap = null;
      }
      if (dragging) drag(e);
      return;
    }
    if (dragging && (e.buttons & 1)) drag(e);
  });
  function lift(e) {
    if (e.pointerType === "touch") {
      touches.delete(e.pointerId);
      if (touches.size < 2) pinch = null;
      if (tap) {
        const k = keyUnder(tap.e);
        if (k) send(message.character(k.code));
        else { press(tap.e, 1); release(e, 1); }
        tap = null;
        return;
      }
      if (dragging && touches.size === 0) release(e, 1);
      return;
    }
    release(e, e.button + 1);
  }
  view.addEventListener("pointerup", lift);
  view.addEventListener("pointercancel", (e) => { touches.delete(e.pointerId); pinch = null; tap = null; });
  view.addEventListener("contextmenu", (e) => e.preventDefault());
  // The wheel zooms the page's view about the pointer; over the lanes it
  // scrolls them three lanes at a time, as in the timing window.
  view.addEventListener("wheel", (e) => {
    if (e.deltaY === 0) return;
    e.preventDefault();
    if (at(e).lanes) {
      for (let i = 0; i < 3; i++) send(message.lanesKey(e.deltaY < 0 ? 7 : 8));
      return;
    }
    const p = local(e);
    zoomAbout(e.deltaY < 0 ? 1.25 : 0.8, p.x, p.y);
  }, { passive: false });
  layout();
})();
