// IconDrawing -- one component in its tile: the icon in the middle, the label
// on it, a lead and a tab per input on the left and per output on the right.
// The tabs are recorded for the interconnect lines and, during the first
// drawing, as super probes.

#include "display/IconDrawing.h"

#include "display/DisplayPhase.h"
#include "elaboration/CircuitArrays.h"

namespace tessarel {

// Fractions of the tile: across blank | tab | lead | body | lead | tab | blank,
// down blank | space | body | space | blank.
static const float fBlank = 0.1f;
static const float fTab = 0.05f;
static const float fLine = 0.1f;
static const float fComp = 0.5f;

// An icon coordinate in a box; multiply before dividing, in single precision.
static int TrX(int x, int xs, int ws, int scale) {
    return static_cast<int>(static_cast<float>(ws) * static_cast<float>(x) /
                                static_cast<float>(scale) +
                            static_cast<float>(xs));
}
static int TrY(int y, int ys, int hs, int scale) {
    return static_cast<int>(static_cast<float>(hs) * static_cast<float>(y) /
                                static_cast<float>(scale) +
                            static_cast<float>(ys));
}

static int trunc(float v) { return static_cast<int>(v); }
static int trunc(double v) { return static_cast<int>(v); }

void iconDraw(int cind, const int* icon) {
    PhaseFive& p5 = *phaseFive;
    PhaseTwo& p2 = *phaseTwo;
    Windex& win = *p5.windexPointer;
    const ScreenTile& t = p2.tile[cind];
    const float x = static_cast<float>(t.x), y = static_cast<float>(t.y);
    const float w = static_cast<float>(t.w), h = static_cast<float>(t.h);
    const float dxBlank = w * fBlank, dxTab = w * fTab, dxLine = w * fLine, dxComp = w * fComp;
    const float dyBlank = h * fBlank, dyComp = h * fComp;
    const float dySpace = (h - 2 * dyBlank - dyComp) / 2;

    // 1. BODY BOX
    const int xs = trunc(x + dxBlank + dxTab + dxLine);
    const int ys = trunc(y + dyBlank + dySpace);
    const int ws = trunc(dxComp);
    const int hs = trunc(dyComp);

    // 2. POLYLINES
    const int polylines = icon[0];
    const int* vertex = icon + 1 + polylines;
    for (int p = 0; p < polylines; p++) {
        const int count = icon[1 + p];
        for (int v = 0; v + 1 < count; v++)
            win.drawLine(TrX(vertex[2 * v], xs, ws, 1000), TrY(vertex[2 * v + 1], ys, hs, 1000),
                         TrX(vertex[2 * v + 2], xs, ws, 1000),
                         TrY(vertex[2 * v + 3], ys, hs, 1000));
        vertex += 2 * count;
    }

    // 3. LABEL, its baseline on the body's top edge
    if (p5.labelGateFlag) win.drawText(xs, ys, p2.decal[cind]);

    // 4. LEADS AND TABS
    if (!p5.drawComponentLeadsFlag) return;

    // 5. INPUTS: the last control input at the top, data input 0 at the bottom
    const int nc = p2.numberOfControlInputs[cind];
    const int nrIn = p2.numberOfDataInputs[cind] + nc;
    if (nrIn > 0) {
        const int inDelta = hs / nrIn;
        const float dyTabIn = static_cast<float>(inDelta * 0.2);
        for (int i = 0; i < nrIn; i++) {
            const double yd = ys + (0.5 + i) * inDelta;
            const int yl = trunc(yd);
            const int signal =
                i < nc ? p2.controlInputs[cind][nc - 1 - i] : p2.dataInputs[cind][nrIn - 1 - i];
            win.drawLine(trunc(x + dxBlank + dxTab), yl, trunc(x + dxBlank + dxTab + dxLine), yl);
            if (p5.labelLinesFlag)
                win.drawText(trunc(x + dxBlank + dxTab), yl, p2.signalNames[signal]);
            const int tx = trunc(x + dxBlank), ty = trunc(yd - dyTabIn / 2);
            const int tw = trunc(dxTab), th = trunc(dyTabIn);
            win.drawRectangle(tx, ty, tw, th);
            p5.inTab.addTab(cind, signal, trunc(x + dxBlank + dxTab / 2), yl);
            if (p5.superProbeCollect) p5.superProbeList.addSuperProbe(signal, tx, ty, tw, th);
        }
    }

    // 6. OUTPUTS: the last output at the top
    const int nrOut = p2.numberOfOutputs[cind];
    if (nrOut > 0) {
        const int outDelta = hs / nrOut;
        const float dyTabOut = static_cast<float>(outDelta * 0.2);
        const float leadStart = x + dxBlank + dxTab + dxLine + dxComp;
        for (int j = 0; j < nrOut; j++) {
            const double yd = ys + (0.5 + j) * outDelta;
            const int yl = trunc(yd);
            const int signal = p2.outputs[cind][nrOut - 1 - j];
            win.drawLine(trunc(leadStart), yl, trunc(leadStart + dxLine), yl);
            const int tx = trunc(leadStart + dxLine), ty = trunc(yd - dyTabOut / 2);
            const int tw = trunc(dxTab), th = trunc(dyTabOut);
            win.drawRectangle(tx, ty, tw, th);
            p5.outTab.addTab(cind, signal, trunc(leadStart + dxLine + dxTab / 2), yl);
            if (p5.superProbeCollect) p5.superProbeList.addSuperProbe(signal, tx, ty, tw, th);
            if (p5.labelLinesFlag) win.drawText(trunc(leadStart), yl, p2.signalNames[signal]);
        }
    }
}

}  // namespace tessarel
