// The page's end of the WebSocket: draws the run's commands by the X
// server's rules, one pixel at a time where a canvas path would blur, into
// drawings of the run's own size, and shows them fitted to the page (the
// wheel and two fingers zoom the page's own view); sends every key and mouse
// action back. Messages are gathered as they arrive, drawn once per
// animation frame, and the run is told how many were drawn, so that it
// sends the next when the page is ready for it. src/web/README.md has the
// format.
"use strict";
(function () {
  // The drawings the commands go to (V selects one), pixel for pixel as the
  // run draws them: the schematic, and the timing lanes under it, shown once
  // the run draws them. Each keeps its clip. The page shows them on `view`.
  const drawings = ["schematic", "lanes"].map((id) => {
    const c = document.createElement("canvas");
    c.id = id;
    c.width = c.height = 1;
    c.hidden = true;
    document.body.appendChild(c);
    return { canvas: c, ctx: c.getContext("2d", { willReadFrequently: true }), clips: null };
  });
  const schematic = drawings[0].canvas, lanes = drawings[1].canvas;
  let current = drawings[0];
  let canvas = current.canvas, ctx = current.ctx;
  const status = document.getElementById("status");
  const token = new URLSearchParams(location.search).get("token") || "";
  let paints = ["#000000", "#ffffff", "#ff0000", "#00ff00", "#0000ff", "#ffa500", "#808080", "#ff0000"];
  let subWindowXor = 0xff0000 ^ 0xffffff;
  let clips = null;   // [x, y, w, h, ...] while drawing is clipped
  function select(n) {
    if (!drawings[n]) return;
    current.clips = clips;
    current = drawings[n];
    canvas = current.canvas; ctx = current.ctx; clips = current.clips;
  }
  let pending = [];   // messages not yet drawn
  let pendingBytes = 0;
  const pendingLimit = 32 << 20;
  let socket = null;

  // ---- pixels ----
  function dot(x, y) { ctx.fillRect(x, y, 1, 1); }
  // One-pixel lines: both ends drawn, the pixels Bresenham's steps give.
  function thinLine(x0, y0, x1, y1) {
    if (y0 === y1) { ctx.fillRect(Math.min(x0, x1), y0, Math.abs(x1 - x0) + 1, 1); return; }
    if (x0 === x1) { ctx.fillRect(x0, Math.min(y0, y1), 1, Math.abs(y1 - y0) + 1); return; }
    const dx = Math.abs(x1 - x0), dy = -Math.abs(y1 - y0);
    const sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    let err = dx + dy;
    for (;;) {
      dot(x0, y0);
      if (x0 === x1 && y0 === y1) return;
      const e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
  }
  // A convex polygon filled as X fills it: X's pixel centres lie on whole
  // coordinates, and a centre on the edge counts when the inside is to its
  // right, or below it where the edge is level.
  function fillPolygon(pts) {
    let top = Infinity, bottom = -Infinity;
    for (let i = 1; i < pts.length; i += 2) { top = Math.min(top, pts[i]); bottom = Math.max(bottom, pts[i]); }
    for (let y = Math.ceil(top); y < bottom; y++) {
      let left = Infinity, right = -Infinity;
      for (let i = 0; i < pts.length; i += 2) {
        const ax = pts[i], ay = pts[i + 1];
        const bx = pts[(i + 2) % pts.length], by = pts[(i + 3) % pts.length];
        if ((ay <= y && by > y) || (by <= y && ay > y)) {
          const x = ax + (y - ay) * (bx - ax) / (by - ay);
          left = Math.min(left, x); right = Math.max(right, x);
        }
      }
      if (left > right) continue;
      const from = Math.ceil(left), to = Math.ceil(right);
      if (to > from) ctx.fillRect(from, y, to - from, 1);
    }
  }
  // Two pixels wide with butt ends: the rectangle one pixel each side of the line.
  function boldLine(x0, y0, x1, y1) {
    const len = Math.hypot(x1 - x0, y1 - y0);
    if (len === 0) return;
    const nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
    fillPolygon([x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny]);
  }
  // Is the angle of (dx, dy) from the centre within angle1 .. angle1 + angle2
  // (64ths of a degree, counter-clockwise from three o'clock, y up)?
  function inAngles(dx, dy, w, h, a1, a2) {
    if (Math.abs(a2) >= 360 * 64) return true;
    // X measures the angle on the ellipse as if it were a circle.
    let a = Math.atan2(-dy / (h || 1), dx / (w || 1)) * 180 / Math.PI * 64;
    let from = a2 >= 0 ? a1 : a1 + a2, span = Math.abs(a2);
    let d = ((a - from) % 23040 + 23040) % 23040;
    return d <= span;
  }
  // X's pixel centres lie on whole coordinates; a centre on the edge counts
  // when the inside is to its right, or below it where the edge is level.
  // Twice the distances keep the arithmetic whole, so the edge is exact.
  function pie(x, y, w, h, a1, a2) {
    if (w <= 0 || h <= 0) return;
    const w2 = w * w, h2 = h * h, limit = w2 * h2;
    for (let j = y; j <= y + h; j++) {
      const dy = 2 * j - (2 * y + h);
      for (let i = x; i <= x + w; i++) {
        const dx = 2 * i - (2 * x + w);
        const f = dx * dx * h2 + dy * dy * w2;
        if (f > limit || (f === limit && (dx > 0 || (dx === 0 && dy > 0)))) continue;
        if (inAngles(dx, dy, w, h, a1, a2)) dot(i, j);
      }
    }
  }
  // The one-pixel outline of the ellipse in the box (x, y, w, h): along the
  // longer axis one pixel a step, the nearest pixel on the other.
  function arc(x, y, w, h, a1, a2) {
    const cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
    const seen = new Set();
    const plot = (px, py) => {
      const k = px * 65536 + py;
      if (seen.has(k)) return;
      seen.add(k);
      if (inAngles(px - cx, py - cy, w, h, a1, a2)) dot(px, py);
    };
    if (rx === 0 || ry === 0) { thinLine(x, y, x + w, y + h); return; }
    for (let px = x; px <= x + w; px++) {
      const t = 1 - ((px - cx) * (px - cx)) / (rx * rx);
      const off = ry * Math.sqrt(Math.max(0, t));
      plot(px, Math.round(cy - off)); plot(px, Math.round(cy + off));
    }
    for (let py = y; py <= y + h; py++) {
      const t = 1 - ((py - cy) * (py - cy)) / (ry * ry);
      const off = rx * Math.sqrt(Math.max(0, t));
      plot(Math.round(cx - off), py); plot(Math.round(cx + off), py);
    }
  }
  // The sub-window's outline: 4 pixels on, 4 off around the rectangle from
  // its top left corner, clockwise, each pixel exclusive-ored with the mask.
  function subWindow(x, y, w, h) {
    const path = [];
    for (let i = 0; i < w; i++) path.push(x + i, y);
    for (let i = 0; i < h; i++) path.push(x + w, y + i);
    for (let i = 0; i < w; i++) path.push(x + w - i, y + h);
    for (let i = 0; i < h; i++) path.push(x, y + h - i);
    // The outline ends where it began, and that pixel is drawn a second time:
    // when the dash is on there too, the two exclusive-ors cancel.
    path.push(x, y);
    // Only the outline's box is read and written back: a drag draws it twice
    // an event.
    const x0 = Math.max(0, x), y0 = Math.max(0, y);
    const x1 = Math.min(canvas.width - 1, x + w), y1 = Math.min(canvas.height - 1, y + h);
    if (x1 < x0 || y1 < y0) return;
    const bw = x1 - x0 + 1;
    const img = ctx.getImageData(x0, y0, bw, y1 - y0 + 1);
    const r = (subWindowXor >> 16) & 255, g = (subWindowXor >> 8) & 255, b = subWindowXor & 255;
    for (let n = 0; n < path.length / 2; n++) {
      if (n % 8 >= 4) continue;
      const px = path[2 * n], py = path[2 * n + 1];
      if (px < x0 || py < y0 || px > x1 || py > y1 || !insideClips(px, py)) continue;
      const at = 4 * ((py - y0) * bw + (px - x0));
      img.data[at] ^= r; img.data[at + 1] ^= g; img.data[at + 2] ^= b;
    }
    ctx.putImageData(img, x0, y0);
  }
  function insideClips(px, py) {
    if (!clips) return true;
    for (let i = 0; i < clips.length; i += 4)
      if (px >= clips[i] && py >= clips[i + 1] && px < clips[i] + clips[i + 2] && py < clips[i + 1] + clips[i + 3]) return true;
    return false;
  }
  function applyClips() {
    ctx.restore(); ctx.save();
    if (!clips) return;
    ctx.beginPath();
    for (let i = 0; i < clips.length; i += 4) ctx.rect(clips[i], clips[i + 1], clips[i + 2], clips[i + 3]);
    ctx.clip();
  }
  // Clearing is no drawing: the clip rectangles do not hold it back.
  function clearArea(x, y, w, h) {
    ctx.restore(); ctx.save();
    ctx.fillStyle = paints[1];
    ctx.fillRect(x, y, w, h);
    applyClips();
  }
  // The fixed font of web/font.js, pixel for pixel; a character it lacks
  // leaves its cell in the background.
  function text(x, y, s) {
    ctx.fillStyle = paints[1];
    ctx.fillRect(x, y - 11, 6 * s.length, 13);
    ctx.fillStyle = paints[0];
    for (let i = 0; i < s.length; i++) {
      const code = s.charCodeAt(i);
      if (code < 32 || code > 126) continue;
      const cell = fixedFont[code - 32];
      for (let r = 0; r < 13; r++) {
        const bits = parseInt(cell.substr(2 * r, 2), 16);
        for (let c = 0; c < 6; c++)
          if (bits & (32 >> c)) ctx.fillRect(x + 6 * i + c, y - 11 + r, 1, 1);
      }
    }
  }

  // ---- commands ----
  let keys = [];  // the circuit's keys: {code, label, x, y, w, h}, the tile in drawing pixels
  let lanesShown = false;
  function draw(message) {
    select(0);
    for (const line of message.split("\n")) {
      if (line === "") continue;
      const c = line[0];
      if (c === "W") { const t = line.slice(2); document.title = t; document.getElementById("title").textContent = t; continue; }
      if (c === "T") {
        const m = /^T (-?\d+) (-?\d+) (.*)$/.exec(line);
        if (m) text(+m[1], +m[2], m[3]);
        continue;
      }
      if (c === "P") {
        const f = line.split(" ");
        paints = f.slice(1, 9);
        subWindowXor = parseInt(f[9].slice(1), 16);
        continue;
      }
      if (c === "Y") {
        const m = /^Y (\d+) (-?\d+) (-?\d+) (\d+) (\d+) (.*)$/.exec(line);
        if (m) newKeys.push({ code: +m[1], x: +m[2], y: +m[3], w: +m[4], h: +m[5], label: m[6] });
        continue;
      }
      const v = line.length > 1 ? line.slice(2).split(" ").map(Number) : [];
      ctx.fillStyle = paints[0];
      switch (c) {
        case "S":
          ctx.restore();
          canvas.width = v[0]; canvas.height = v[1];  // resets the context
          ctx.save(); clips = null;
          // A whole drawing starts with the schematic's size; the lanes
          // show only when it has theirs too.
          lanesShown = current !== drawings[0];
          fitted = false;
          break;
        case "V": select(v[0]); break;
        case "C": clearArea(0, 0, canvas.width, canvas.height); break;
        case "A": clearArea(v[0], v[1], v[2], v[3]); break;
        case "L": thinLine(v[0], v[1], v[2], v[3]); break;
        case "B": boldLine(v[0], v[1], v[2], v[3]); break;
        case "R":
          ctx.fillRect(v[0], v[1], v[2] + 1, 1); ctx.fillRect(v[0], v[1] + v[3], v[2] + 1, 1);
          ctx.fillRect(v[0], v[1], 1, v[3] + 1); ctx.fillRect(v[0] + v[2], v[1], 1, v[3] + 1);
          break;
        case "F": ctx.fillStyle = paints[v[0]]; ctx.fillRect(v[1], v[2], v[3], v[4]); break;
        case "O": arc(v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case "E": ctx.fillStyle = paints[v[0]]; pie(v[1], v[2], v[3], v[4], v[5], v[6]); break;
        case "K": clips = v; applyClips(); break;
        case "U": clips = null; applyClips(); break;
        case "D": subWindow(v[0], v[1], v[2], v[3]); break;
      }
    }
  }

  // ---- the page's view: the drawings fitted to the room, zoomed by the page alone ----
  const view = document.getElementById("view");
  const viewCtx = view.getContext("2d");
  const area = document.getElementById("area");
  let fit = 1, zoom = 1, panX = 0, panY = 0;  // drawing pixel -> CSS pixel: fit * zoom, then the pan
  let fitted = false;
  function drawingHeight() { return schematic.height + (lanesShown ? lanes.height : 0); }
  // The room is the area's, which the page's layout gives and the drawing
  // never changes: no scroll bar comes and goes with it.
  function layout() {
    const w = Math.max(1, area.clientWidth), h = Math.max(1, area.clientHeight);
    const ratio = window.devicePixelRatio || 1;
    view.style.width = w + "px"; view.style.height = h + "px";
    view.width = Math.round(w * ratio); view.height = Math.round(h * ratio);
    fit = Math.min(w / schematic.width, h / drawingHeight());
    if (!(fit > 0)) fit = 1;
    fitted = true;
    if (zoom === 1) centre();
    show();
  }
  function show() {
    const ratio = view.width / Math.max(1, area.clientWidth);
    viewCtx.setTransform(1, 0, 0, 1, 0, 0);
    viewCtx.fillStyle = "#e8e8e8";
    viewCtx.fillRect(0, 0, view.width, view.height);
    const s = fit * zoom * ratio;
    // Shrunk, the drawing is smoothed so that its one-pixel lines stay
    // whole; enlarged, each pixel stays a sharp square.
    viewCtx.imageSmoothingEnabled = s < 1;
    viewCtx.setTransform(s, 0, 0, s, panX * ratio, panY * ratio);
    // Where the drawing is shown, for the tests: a drawing pixel (x, y) is at
    // (panX + x * scale, panY + y * scale) of the view, in CSS pixels.
    stats.place = { scale: fit * zoom, panX: panX, panY: panY };
    viewCtx.drawImage(schematic, 0, 0);
    if (lanesShown) viewCtx.drawImage(lanes, 0, schematic.height);
  }
  // Zooms the page's view by `factor` about the point (cx, cy) of the area.
  function zoomAbout(factor, cx, cy) {
    const z = Math.min(16, Math.max(1, zoom * factor));
    if (z === 1) { resetZoom(); return; }
    panX = cx - (cx - panX) * z / zoom;
    panY = cy - (cy - panY) * z / zoom;
    zoom = z;
    show();
  }
  // At the fitted size the drawing sits in the middle of the room's width.
  function centre() {
    panX = Math.max(0, Math.floor((area.clientWidth - fit * schematic.width) / 2));
    panY = 0;
  }
  function resetZoom() { zoom = 1; centre(); show(); }
  // Where an event lands: in which drawing, at which of its pixels.
  function at(e) {
    const r = view.getBoundingClientRect();
    const s = fit * zoom;
    const x = Math.floor((e.clientX - r.left - panX) / s), y = Math.floor((e.clientY - r.top - panY) / s);
    if (lanesShown && y >= schematic.height) return { lanes: true, x: x, y: y - schematic.height, text: x + " " + (y - schematic.height) };
    return { lanes: false, x: x, y: y, text: x + " " + y };
  }

  // ---- the key pad: the circuit's own keys, then the keys a browser may keep ----
  let newKeys = [];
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
        b.dataset.send = "c " + k.code;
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

  let dropped = 0;  // frames received but not drawn: a whole drawing came after them
  // What the page has received and drawn, for the tests and the bench.
  // repaintAt: when the page last drew a repaint of the whole schematic (what
  // F2-F9 and the detail keys cause), on performance.now()'s clock.
  const stats = window.webViewStats = { messages: 0, bytes: 0, wholes: 0, frames: 0, drawMs: 0,
                                        longestMs: 0, repaintAt: 0 };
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
    while (drawn > 0) { const n = Math.min(drawn, 1000); send("k " + n); drawn -= n; }
  }

  // ---- the socket; a page that loses it tries again ----
  function send(message) { if (socket && socket.readyState === 1) socket.send(message); }
  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    socket = new WebSocket(scheme + location.host + "/socket?token=" + encodeURIComponent(token));
    socket.onopen = () => { status.textContent = "connected"; };
    // A whole drawing makes everything before it useless; a page that cannot
    // draw (a hidden tab gets no animation frames) drops what waits once it
    // passes pendingLimit and asks for a whole drawing instead.
    socket.onmessage = (e) => {
      stats.messages++; stats.bytes += e.data.length;
      if (e.data.startsWith("C\n") || e.data.includes("\nC\n")) stats.repaintCameAt = performance.now();
      if (e.data.startsWith("S ")) stats.wholes++;
      if (e.data.startsWith("S ")) { dropped += pending.length; pending = []; pendingBytes = 0; newKeys = []; }
      if (pending.length === 0) requestAnimationFrame(drawPending);
      pending.push(e.data);
      pendingBytes += e.data.length;
      if (pendingBytes > pendingLimit) { pending = []; pendingBytes = 0; dropped = 0; send("w"); }
    };
    socket.onclose = () => { status.textContent = "the run has ended or is out of reach"; socket = null; setTimeout(connect, 2000); };
  }
  for (const d of drawings) d.ctx.save();
  connect();
  window.addEventListener("resize", layout);

  // ---- keys: as the window reports them ----
  const cursorKeys = { Home: -1, ArrowLeft: 0, ArrowUp: 1, ArrowRight: 2, ArrowDown: 3, PageUp: 4, PageDown: 5, End: 6 };
  // The timing lanes' own keys, while they have the focus (a click on them).
  const laneKeys = { "+": 1, "=": 1, "-": 2, ArrowLeft: 3, ArrowRight: 4, Home: 5, End: 6,
                     ArrowUp: 7, ArrowDown: 8, PageUp: 9, PageDown: 10 };
  let lanesFocused = false;
  window.addEventListener("keydown", (e) => {
    if (e.target instanceof HTMLButtonElement && (e.key === "Enter" || e.key === " ")) return;
    let m = null;
    if (lanesFocused && e.key in laneKeys && !e.ctrlKey && !e.altKey) {
      e.preventDefault();
      send("t " + laneKeys[e.key]);
      return;
    }
    const f = /^F(\d+)$/.exec(e.key);
    if (f && +f[1] >= 1 && +f[1] <= 35) m = "f " + f[1];
    else if (e.key in cursorKeys) m = "a " + cursorKeys[e.key];
    else if (e.key === "Enter") m = "c 13";
    else if (e.key === "Escape") m = "c 27";
    else if (e.key === "Backspace") m = "c 8";
    else if (e.key === "Tab") m = "c 9";
    else if (e.key.length === 1 && e.ctrlKey && /[a-z@\[\\\]^_]/i.test(e.key)) m = "c " + (e.key.toUpperCase().charCodeAt(0) & 31);
    else if (e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey && e.key.charCodeAt(0) >= 32 && e.key.charCodeAt(0) < 127) m = "c " + e.key.charCodeAt(0);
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
  function local(e) { const r = view.getBoundingClientRect(); return { x: e.clientX - r.left, y: e.clientY - r.top }; }
  function press(e, button) {
    const p = at(e);
    lanesFocused = p.lanes;
    if (p.lanes) { if (button === 1) send("u " + p.text); return; }
    if (button === 1) dragging = true;
    send("b " + button + " " + p.text);
  }
  function release(e, button) {
    if (button === 1 && !dragging) return;
    if (button === 1) dragging = false;
    send("r " + button + " " + at(e).text);
  }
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
        panX += cx - pinch.cx; panY += cy - pinch.cy;
        if (pinch.d > 0 && d > 0) zoomAbout(d / pinch.d, cx, cy); else show();
        pinch = { d: d, cx: cx, cy: cy };
        return;
      }
      if (tap && Math.hypot(e.clientX - tap.x, e.clientY - tap.y) > 8) {
        press(tap.e, 1);  // a drag after all
        tap = null;
      }
      if (dragging) send("m " + at(e).text);
      return;
    }
    if (dragging && (e.buttons & 1)) send("m " + at(e).text);
  });
  function lift(e) {
    if (e.pointerType === "touch") {
      touches.delete(e.pointerId);
      if (touches.size < 2) pinch = null;
      if (tap) {
        const k = keyUnder(tap.e);
        if (k) send("c " + k.code);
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
      for (let i = 0; i < 3; i++) send("t " + (e.deltaY < 0 ? 7 : 8));
      return;
    }
    const p = local(e);
    zoomAbout(e.deltaY < 0 ? 1.25 : 0.8, p.x, p.y);
  }, { passive: false });
  layout();
})();
