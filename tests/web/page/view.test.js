// The page's view of its drawings, under Node's own test runner.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const View = require("../../../web/view.js");

test("a drawing fits its room, in the middle of its width", () => {
  assert.strictEqual(View.fit(1025, 825, 1025, 825), 1);
  assert.strictEqual(View.fit(375, 600, 1025, 825), 375 / 1025);   // a phone: the width decides
  assert.strictEqual(View.fit(2050, 825, 1025, 825), 1);           // a wide room: the height
  assert.strictEqual(View.fit(0, 0, 1025, 825), 1);                // no room yet
  const place = { fit: 1, zoom: 3, panX: 7, panY: 9 };
  View.centred(place, 2000, 1025);
  assert.deepStrictEqual(place, { fit: 1, zoom: 1, panX: 487, panY: 0 });
});

test("zooming keeps the point under the pointer, within its bounds", () => {
  const place = { fit: 0.5, zoom: 1, panX: 10, panY: 0 };
  const before = View.toDrawing(place, 200, 100, 825, false);
  assert.ok(View.zoomAbout(place, 2, 200, 100));
  assert.deepStrictEqual(View.toDrawing(place, 200, 100, 825, false), before);
  for (let i = 0; i < 10; i++) View.zoomAbout(place, 2, 200, 100);
  assert.strictEqual(place.zoom, View.maxZoom);
  assert.strictEqual(View.zoomAbout(place, 1 / 1000, 0, 0), false);  // back at the fitted size
});

test("a point below the schematic is in the lanes", () => {
  const place = { fit: 0.5, zoom: 1, panX: 0, panY: 0 };
  assert.deepStrictEqual(View.toDrawing(place, 10, 100, 150, true), { lanes: true, x: 20, y: 50 });
  assert.deepStrictEqual(View.toDrawing(place, 10, 100, 150, false), { lanes: false, x: 20, y: 200 });
});
