// The page's drawing by X's pixel rules, under Node's own test runner, on a
// canvas of its own: a grid of pixels that records what each fill lights.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
globalThis.fixedFont = new Function(fs.readFileSync(path.join(__dirname, "../../../web/font.js"), "utf8") +
                                    "\nreturn fixedFont;")();
const { Raster } = require("../../../web/raster.js");

// A w by h canvas of pixels, white; fillRect paints whole pixels in the
// fill style (clips are not modelled: the browser test holds them).
function grid(w, h) {
  const canvas = { width: w, height: h, px: new Array(w * h).fill("#ffffff") };
  const ctx = {
    fillStyle: "#000000",
    save() {}, restore() {}, beginPath() {}, rect() {}, clip() {},
    fillRect(x, y, fw, fh) {
      for (let j = y; j < y + fh; j++)
        for (let i = x; i < x + fw; i++)
          if (i >= 0 && j >= 0 && i < canvas.width && j < canvas.height) canvas.px[j * canvas.width + i] = this.fillStyle;
    },
    getImageData(x, y, iw, ih) {
      const data = new Uint8ClampedArray(4 * iw * ih);
      for (let j = 0; j < ih; j++)
        for (let i = 0; i < iw; i++) {
          const c = parseInt(canvas.px[(y + j) * canvas.width + x + i].slice(1), 16);
          data.set([c >> 16, (c >> 8) & 255, c & 255, 255], 4 * (j * iw + i));
        }
      return { data: data };
    },
    // Written back pixel by pixel over the box it was read from.
    putImageData(img, x, y) {
      const d = img.data, w = img.boxWidth;
      for (let k = 0; k < d.length / 4; k++)
        canvas.px[(y + Math.floor(k / w)) * canvas.width + x + (k % w)] =
          "#" + [d[4 * k], d[4 * k + 1], d[4 * k + 2]].map((v) => v.toString(16).padStart(2, "0")).join("");
    },
  };
  const get = ctx.getImageData.bind(ctx);
  ctx.getImageData = (x, y, iw, ih) => Object.assign(get(x, y, iw, ih), { boxWidth: iw });
  canvas.getContext = () => ctx;
  canvas.lit = (colour) => {
    const out = [];
    canvas.px.forEach((c, i) => { if (c === colour) out.push([i % canvas.width, Math.floor(i / canvas.width)]); });
    return out;
  };
  return canvas;
}
const palette = () => ({ paints: ["#000000", "#ffffff", "#ff0000", "#00ff00", "#0000ff", "#ffa500", "#808080", "#ff00ff"],
                         subWindowXor: 0xff0000 ^ 0xffffff });

test("outlines, lines and fills light the pixels X lights", () => {
  const cases = [
    // An outline of w by h covers w + 1 by h + 1 pixels.
    ["R", [1, 1, 2, 1], [[1, 1], [2, 1], [3, 1], [1, 2], [2, 2], [3, 2]]],
    // A line lights both its ends.
    ["L", [0, 0, 3, 0], [[0, 0], [1, 0], [2, 0], [3, 0]]],
    ["L", [0, 0, 2, 2], [[0, 0], [1, 1], [2, 2]]],
    // A bold horizontal line lights the row above and its own, butt ends.
    ["B", [1, 3, 4, 3], [[1, 2], [2, 2], [3, 2], [1, 3], [2, 3], [3, 3]]],
    // A fill of w by h lights w by h pixels.
    ["F", [0, 1, 1, 2, 1], [[1, 1], [2, 1]]],
  ];
  for (const [op, v, expected] of cases) {
    const canvas = grid(6, 5);
    const r = new Raster(canvas, palette());
    assert.ok(r.execute(op, v));
    assert.deepStrictEqual(canvas.lit("#000000").sort(), expected.sort(), op + " " + v.join(" "));
  }
});

test("a clear is the background; an unknown letter draws nothing", () => {
  const canvas = grid(4, 4);
  const r = new Raster(canvas, palette());
  r.execute("F", [0, 0, 0, 4, 4]);
  r.execute("A", [1, 1, 2, 2]);
  assert.deepStrictEqual(canvas.lit("#ffffff").sort(), [[1, 1], [1, 2], [2, 1], [2, 2]]);
  assert.strictEqual(r.execute("Q", []), false);
});

test("the sub-window's dashes are 4 on, 4 off, and drawn twice are gone", () => {
  const canvas = grid(12, 6);
  const r = new Raster(canvas, palette());
  r.execute("D", [0, 0, 10, 4]);
  const red = canvas.lit("#ff0000");
  // Counted from the top left corner, clockwise: the top row's pixels 0-9,
  // then the right column from (10, 0), pixel 10. On: 0-3, 8-11, 16-19,
  // 24-27; the 29th, (0, 0) again, is number 28, off, so the corner stays.
  assert.deepStrictEqual(red.filter(([, y]) => y === 0).map(([x]) => x), [0, 1, 2, 3, 8, 9, 10]);
  r.execute("D", [0, 0, 10, 4]);
  assert.deepStrictEqual(canvas.lit("#ff0000"), []);
});

test("text is the fixed font on its background box", () => {
  const canvas = grid(20, 16);
  const r = new Raster(canvas, palette());
  r.execute("F", [0, 0, 0, 20, 16]);
  r.text(1, 12, "H");
  // The box: 6 across, 13 down from 11 above the baseline, in the background.
  const background = canvas.lit("#ffffff");
  assert.ok(background.every(([x, y]) => x >= 1 && x < 7 && y >= 1 && y < 14));
  assert.ok(background.length > 0 && background.length < 6 * 13);
});
