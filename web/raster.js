// Raster -- one drawing of the page (the schematic, or the timing lanes),
// drawn pixel for pixel by the X server's rules: X's pixel centres lie on
// whole coordinates, lines light both end pixels, outlines cover one pixel
// more than their size, a centre on the edge of a filled shape counts when
// the inside is to its right, or below it where the edge is level. One pixel
// at a time where a canvas path would blur. src/web/README.md has the
// commands; the browser test holds the result against Xlib's own drawing.
"use strict";
class Raster {
  // canvas: anything with width, height and getContext("2d"); palette: the
  // paints (#rrggbb, in the order of the P command) and the sub-window's
  // exclusive-or mask, shared by the drawings.
  constructor(canvas, palette) {
    this.canvas = canvas;
    this.ctx = canvas.getContext("2d", { willReadFrequently: true });
    this.palette = palette;
    this.clips = null;  // [x, y, w, h, ...] while drawing is clipped
    this.ctx.save();
  }

  // A new size clears the drawing and its clip.
  resize(w, h) {
    this.ctx.restore();
    this.canvas.width = w; this.canvas.height = h;  // resets the context
    this.ctx.save();
    this.clips = null;
  }

  // One numeric command (its letter and numbers); false for a letter that
  // is not one.
  execute(op, v) {
    const ctx = this.ctx, paints = this.palette.paints;
    ctx.fillStyle = paints[0];
    switch (op) {
      case "C": this.clearArea(0, 0, this.canvas.width, this.canvas.height); return true;
      case "A": this.clearArea(v[0], v[1], v[2], v[3]); return true;
      case "L": this.thinLine(v[0], v[1], v[2], v[3]); return true;
      case "B": this.boldLine(v[0], v[1], v[2], v[3]); return true;
      case "R":
        ctx.fillRect(v[0], v[1], v[2] + 1, 1); ctx.fillRect(v[0], v[1] + v[3], v[2] + 1, 1);
        ctx.fillRect(v[0], v[1], 1, v[3] + 1); ctx.fillRect(v[0] + v[2], v[1], 1, v[3] + 1);
        return true;
      case "F": ctx.fillStyle = paints[v[0]]; ctx.fillRect(v[1], v[2], v[3], v[4]); return true;
      case "O": this.arc(v[0], v[1], v[2], v[3], v[4], v[5]); return true;
      case "E": ctx.fillStyle = paints[v[0]]; this.pie(v[1], v[2], v[3], v[4], v[5], v[6]); return true;
      case "K": this.clips = v; this.applyClips(); return true;
      case "U": this.clips = null; this.applyClips(); return true;
      case "D": this.subWindow(v[0], v[1], v[2], v[3]); return true;
    }
    return false;
  }

  dot(x, y) { this.ctx.fillRect(x, y, 1, 1); }
  // One-pixel lines: both ends drawn, the pixels Bresenham's steps give.
  thinLine(x0, y0, x1, y1) {
    const ctx = this.ctx;
    if (y0 === y1) { ctx.fillRect(Math.min(x0, x1), y0, Math.abs(x1 - x0) + 1, 1); return; }
    if (x0 === x1) { ctx.fillRect(x0, Math.min(y0, y1), 1, Math.abs(y1 - y0) + 1); return; }
    const dx = Math.abs(x1 - x0), dy = -Math.abs(y1 - y0);
    const sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    let err = dx + dy;
    for (;;) {
      this.dot(x0, y0);
      if (x0 === x1 && y0 === y1) return;
      const e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
  }
  // A convex polygon filled as X fills it.
  fillPolygon(pts) {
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
      if (to > from) this.ctx.fillRect(from, y, to - from, 1);
    }
  }
  // Two pixels wide with butt ends: the rectangle one pixel each side of the line.
  boldLine(x0, y0, x1, y1) {
    const len = Math.hypot(x1 - x0, y1 - y0);
    if (len === 0) return;
    const nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
    this.fillPolygon([x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny]);
  }
  // Is the angle of (dx, dy) from the centre within angle1 .. angle1 + angle2
  // (64ths of a degree, counter-clockwise from three o'clock, y up)?
  static inAngles(dx, dy, w, h, a1, a2) {
    if (Math.abs(a2) >= 360 * 64) return true;
    // X measures the angle on the ellipse as if it were a circle.
    const a = Math.atan2(-dy / (h || 1), dx / (w || 1)) * 180 / Math.PI * 64;
    const from = a2 >= 0 ? a1 : a1 + a2, span = Math.abs(a2);
    const d = ((a - from) % 23040 + 23040) % 23040;
    return d <= span;
  }
  // Twice the distances keep the arithmetic whole, so the edge is exact.
  pie(x, y, w, h, a1, a2) {
    if (w <= 0 || h <= 0) return;
    const w2 = w * w, h2 = h * h, limit = w2 * h2;
    for (let j = y; j <= y + h; j++) {
      const dy = 2 * j - (2 * y + h);
      for (let i = x; i <= x + w; i++) {
        const dx = 2 * i - (2 * x + w);
        const f = dx * dx * h2 + dy * dy * w2;
        if (f > limit || (f === limit && (dx > 0 || (dx === 0 && dy > 0)))) continue;
        if (Raster.inAngles(dx, dy, w, h, a1, a2)) this.dot(i, j);
      }
    }
  }
  // The one-pixel outline of the ellipse in the box (x, y, w, h): along the
  // longer axis one pixel a step, the nearest pixel on the other.
  arc(x, y, w, h, a1, a2) {
    const cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
    const seen = new Set();
    const plot = (px, py) => {
      const k = px * 65536 + py;
      if (seen.has(k)) return;
      seen.add(k);
      if (Raster.inAngles(px - cx, py - cy, w, h, a1, a2)) this.dot(px, py);
    };
    if (rx === 0 || ry === 0) { this.thinLine(x, y, x + w, y + h); return; }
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
  subWindow(x, y, w, h) {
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
    const x1 = Math.min(this.canvas.width - 1, x + w), y1 = Math.min(this.canvas.height - 1, y + h);
    if (x1 < x0 || y1 < y0) return;
    const bw = x1 - x0 + 1;
    const img = this.ctx.getImageData(x0, y0, bw, y1 - y0 + 1);
    const mask = this.palette.subWindowXor;
    const r = (mask >> 16) & 255, g = (mask >> 8) & 255, b = mask & 255;
    for (let n = 0; n < path.length / 2; n++) {
      if (n % 8 >= 4) continue;
      const px = path[2 * n], py = path[2 * n + 1];
      if (px < x0 || py < y0 || px > x1 || py > y1 || !this.insideClips(px, py)) continue;
      const at = 4 * ((py - y0) * bw + (px - x0));
      img.data[at] ^= r; img.data[at + 1] ^= g; img.data[at + 2] ^= b;
    }
    this.ctx.putImageData(img, x0, y0);
  }
  insideClips(px, py) {
    const clips = this.clips;
    if (!clips) return true;
    for (let i = 0; i < clips.length; i += 4)
      if (px >= clips[i] && py >= clips[i + 1] && px < clips[i] + clips[i + 2] && py < clips[i + 1] + clips[i + 3]) return true;
    return false;
  }
  applyClips() {
    const ctx = this.ctx, clips = this.clips;
    ctx.restore(); ctx.save();
    if (!clips) return;
    ctx.beginPath();
    for (let i = 0; i < clips.length; i += 4) ctx.rect(clips[i], clips[i + 1], clips[i + 2], clips[i + 3]);
    ctx.clip();
  }
  // Clearing is no drawing: the clip rectangles do not hold it back.
  clearArea(x, y, w, h) {
    const ctx = this.ctx;
    ctx.restore(); ctx.save();
    ctx.fillStyle = this.palette.paints[1];
    ctx.fillRect(x, y, w, h);
    this.applyClips();
  }
  // The fixed font of web/font.js, pixel for pixel, on its background box; a
  // character it lacks leaves its cell in the background.
  text(x, y, s) {
    const ctx = this.ctx;
    ctx.fillStyle = this.palette.paints[1];
    ctx.fillRect(x, y - 11, 6 * s.length, 13);
    ctx.fillStyle = this.palette.paints[0];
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
}
if (typeof module === "object") module.exports = { Raster };
