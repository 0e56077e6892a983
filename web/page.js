// The page's end of the WebSocket: draws the run's commands on the canvas by
// the X server's rules, one pixel at a time where a canvas path would blur,
// and sends every key and mouse action back. Messages are gathered as they
// arrive and drawn once per animation frame. src/web/README.md has the format.
"use strict";
(function () {
  // The drawings the commands go to (V selects one): the schematic, and the
  // timing lanes under it, shown once the run draws them. Each keeps its clip.
  const drawings = ["schematic", "lanes"].map((id) => {
    const c = document.getElementById(id);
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
      const v = line.length > 1 ? line.slice(2).split(" ").map(Number) : [];
      ctx.fillStyle = paints[0];
      switch (c) {
        case "S":
          ctx.restore();
          canvas.width = v[0]; canvas.height = v[1];  // resets the context
          ctx.save(); clips = null;
          // A whole drawing starts with the schematic's size; the lanes
          // show only when it has theirs too.
          if (current === drawings[0]) lanes.style.display = "none";
          else lanes.style.display = "block";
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
  function drawPending() {
    const batch = pending; pending = []; pendingBytes = 0;
    for (const m of batch) draw(m);
    // The title above the canvas may have taken room from it.
    sendSize();
  }

  // ---- the socket; a page that loses it tries again ----
  function send(message) { if (socket && socket.readyState === 1) socket.send(message); }
  // The room the page has for the drawing, sent when it changes: the run
  // draws everything anew at that size.
  let sentSize = "";
  function sendSize(always) {
    const size = Math.max(1, document.documentElement.clientWidth) + " " +
                 Math.max(1, window.innerHeight - schematic.offsetTop);
    if (size === sentSize && always !== true) return;
    sentSize = size;
    send("s " + size);
  }
  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    socket = new WebSocket(scheme + location.host + "/socket?token=" + encodeURIComponent(token));
    socket.onopen = () => { status.textContent = "connected"; sendSize(true); };
    // A whole drawing makes everything before it useless; a page that cannot
    // draw (a hidden tab gets no animation frames) drops what waits once it
    // passes pendingLimit and asks for a whole drawing instead.
    socket.onmessage = (e) => {
      if (e.data.startsWith("S ")) { pending = []; pendingBytes = 0; }
      if (pending.length === 0) requestAnimationFrame(drawPending);
      pending.push(e.data);
      pendingBytes += e.data.length;
      if (pendingBytes > pendingLimit) { pending = []; pendingBytes = 0; send("w"); }
    };
    socket.onclose = () => { status.textContent = "the run has ended or is out of reach"; socket = null; setTimeout(connect, 2000); };
  }
  for (const d of drawings) d.ctx.save();
  connect();
  window.addEventListener("resize", sendSize);

  // ---- keys: as the window reports them ----
  const cursorKeys = { Home: -1, ArrowLeft: 0, ArrowUp: 1, ArrowRight: 2, ArrowDown: 3, PageUp: 4, PageDown: 5, End: 6 };
  // The timing lanes' own keys, while they have the focus (a click on them).
  const laneKeys = { "+": 1, "=": 1, "-": 2, ArrowLeft: 3, ArrowRight: 4, Home: 5, End: 6,
                     ArrowUp: 7, ArrowDown: 8, PageUp: 9, PageDown: 10 };
  window.addEventListener("keydown", (e) => {
    let m = null;
    if (document.activeElement === lanes && e.key in laneKeys && !e.ctrlKey && !e.altKey) {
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
  for (const b of document.querySelectorAll("#toolbar button"))
    b.addEventListener("click", () => { send(b.dataset.send); schematic.focus(); });

  // ---- the mouse: buttons 1-3 as X numbers them, drags with button 1 ----
  function at(e, c) {
    c = c || drawings[0].canvas;
    const r = c.getBoundingClientRect();
    return Math.floor((e.clientX - r.left) * c.width / r.width) + " " + Math.floor((e.clientY - r.top) * c.height / r.height);
  }
  // A drag is the schematic's when it began there.
  let dragging = false;
  schematic.addEventListener("mousedown", (e) => {
    e.preventDefault(); schematic.focus();
    if (e.button === 0) dragging = true;
    send("b " + (e.button + 1) + " " + at(e));
  });
  window.addEventListener("mouseup", (e) => {
    if (e.target === schematic || (e.button === 0 && dragging)) send("r " + (e.button + 1) + " " + at(e));
    if (e.button === 0) dragging = false;
  });
  window.addEventListener("mousemove", (e) => { if (dragging && (e.buttons & 1)) send("m " + at(e)); });
  schematic.addEventListener("contextmenu", (e) => e.preventDefault());
  // In the lanes, button 1 puts the cursor (in the name column it takes it away).
  lanes.addEventListener("mousedown", (e) => {
    e.preventDefault(); lanes.focus();
    if (e.button === 0) send("u " + at(e, lanes));
  });
  lanes.addEventListener("contextmenu", (e) => e.preventDefault());
  // The wheel over the lanes scrolls them three at a time, as in the timing window.
  lanes.addEventListener("wheel", (e) => {
    if (e.deltaY === 0) return;
    e.preventDefault();
    for (let i = 0; i < 3; i++) send("t " + (e.deltaY < 0 ? 7 : 8));
  }, { passive: false });
})();
