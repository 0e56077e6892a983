// View -- where the page shows its drawings: fitted to its room, zoomed and
// moved by the page alone. A drawing pixel (x, y) is shown at (panX + x *
// fit * zoom, panY + y * fit * zoom) of the room, in CSS pixels.
"use strict";
const View = (() => {
  const maxZoom = 16;

  // The scale that fits a drawing of w by h into a room of roomW by roomH.
  function fit(roomW, roomH, w, h) {
    const f = Math.min(roomW / w, roomH / h);
    return f > 0 && Number.isFinite(f) ? f : 1;
  }

  // At the fitted size the drawing sits in the middle of the room's width.
  function centred(place, roomW, drawingW) {
    place.zoom = 1;
    place.panX = Math.max(0, Math.floor((roomW - place.fit * drawingW) / 2));
    place.panY = 0;
  }

  // Zooms by `factor` about the point (cx, cy) of the room, which stays
  // where it is; within 1 and maxZoom times the fitted size. Returns false
  // when the zoom is back at 1 (the caller centres the drawing again).
  function zoomAbout(place, factor, cx, cy) {
    const z = Math.min(maxZoom, Math.max(1, place.zoom * factor));
    if (z === 1) return false;
    place.panX = cx - (cx - place.panX) * z / place.zoom;
    place.panY = cy - (cy - place.panY) * z / place.zoom;
    place.zoom = z;
    return true;
  }

  // The drawing pixel under the point (x, y) of the room: in the lanes when
  // they are shown and the point is below the schematic.
  function toDrawing(place, x, y, schematicHeight, lanesShown) {
    const s = place.fit * place.zoom;
    const px = Math.floor((x - place.panX) / s), py = Math.floor((y - place.panY) / s);
    if (lanesShown && py >= schematicHeight) return { lanes: true, x: px, y: py - schematicHeight };
    return { lanes: false, x: px, y: py };
  }

  return { fit: fit, centred: centred, zoomAbout: zoomAbout, toDrawing: toDrawing, maxZoom: maxZoom };
})();
if (typeof module === "object") module.exports = View;
