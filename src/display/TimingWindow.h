// TimingWindow -- the live timing diagram (--timing): a second top-level
// window on the schematic window's X connection, so that its events arrive
// in the run loop's one wait. The schematic window hands it the events that
// are not its own (Windex::timing). Its keys and pointer move only its own
// view, never the schematic's or the run:
//   + (or =) / -   zoom in / out by two
//   Left / Right   scroll by a quarter of the view (Right at the end follows again)
//   Home / End     the earliest time kept / follow the present time
//   Up / Down, the wheel, Page Up / Page Down
//                  scroll the lanes by one, by three, by a window's worth,
//                  when there are more than the window holds (the time
//                  axis always shows under them)
//   button 1       a cursor at that time, with each lane's level beside it;
//                  in the name column it takes the cursor away
// While it follows, the present time stays near the right edge. The window
// manager's close button closes this window only; the run goes on.
#ifndef TESSAREL_DISPLAY_TIMING_WINDOW_H
#define TESSAREL_DISPLAY_TIMING_WINDOW_H

#include "display/TimingNavigator.h"
union _XEvent;  // Xlib's XEvent

namespace tessarel {

class Windex;
struct TimingWindowX;  // the Xlib objects (TimingWindow.cc only)

class TimingWindow {
public:
    // Opens the window titled `title` on the schematic window's display,
    // as wide as the schematic window and as high as the lanes need (at
    // most 800 pixels); without a display isOpen() is false.
    TimingWindow(Windex& schematic, const TimingRecord& record, const char* title);
    ~TimingWindow();
    bool isOpen() const { return x != nullptr; }

    // Shows the record as it is: redraws when the record or the view has
    // changed since the last drawing, and, while the run goes on, not
    // within 40 ms of it. `idle`: the run waits for a key, so the levels of
    // the present hold to the window's edge.
    void refresh(bool idle);
    // One event of this window (Expose, keys, buttons, size, close).
    void takeEvent(const _XEvent& event);
    // Whether window is this one's X window.
    bool owns(unsigned long window) const;
    // Another client destroyed the window (an X error on it said so): the
    // rest of it is freed at the next refresh or event, and the run goes on
    // without it. Only records the fact, so an X error handler may call it.
    void markDestroyed() { destroyed = true; }

    // THE VIEW, which the keys move
    void zoom(int steps);  // in by two per step, out for negative steps
    void scroll(int quarters);
    void scrollLanes(int lanes);  // down for positive, up for negative
    void home();
    void follow();
    void putCursor(int px);

private:
    TimingWindow(const TimingWindow&) = delete;
    TimingWindow& operator=(const TimingWindow&) = delete;
    void draw();
    void close();

    Windex& schematic;
    const TimingRecord& record;
    TimingWindowX* x;
    TimingNavigator nav;         // the view and how the keys move it
    bool destroyed = false;      // by another client: nothing more is sent to it
    bool changed;                // the view moved since the last drawing
    unsigned long drawnNow;      // the record's present at the last drawing
    unsigned long drawnChanges;  // and its count of changes
    long long drawnAt;           // when, in ms of the monotonic clock
};

}  // namespace tessarel

#endif
