// WebView -- the run's live view in web browsers (--web): the server, the
// surface the window's drawing goes to in place of an X window, and the
// run's part of it. Everything here runs on the run's own thread.
//
//   startWebView     the server listens; the address line on standard error
//   startWebViewOnDescriptor   or the pages come as frames on a descriptor
//   attachWebView    the window draws on the pages' surface and takes its
//                    events from them
//   webViewEvent     the pages' inputs as the window's events (attachWebView
//                    makes it the window's event source)
//   webViewStep      where the run polls the window: a whole drawing for
//                    the pages that want one; what changed, each half
//                    frame, as the latest drawing of each item
//   webViewWait      the idle wait: sends what waits (or waits until it
//                    may), then sleeps until a page sends something or a
//                    signal comes
//   endWebView       the last changes sent, the server stopped
#ifndef TESSAREL_WEB_WEB_VIEW_H
#define TESSAREL_WEB_WEB_VIEW_H

#include "kernel/RunObserver.h"

namespace tessarel {

class Windex;
class TimingRecord;

// One animation frame: a running circuit's changes are passed on to the
// pages every half of one.
const int webFrameMs = 16;

// Listens on host:port and writes "Open URL in a web browser" on standard
// error. False after the server has said on standard error why it cannot.
// `names`: further names the pages may open the run by (--web-names).
bool startWebView(const char* host, int port, const char* names = nullptr);
// Serves the pages over descriptor fd (--web-fd), listening on nothing and
// printing no address. False after the server has said on standard error
// why it cannot. When the descriptor is lost, the run ends as when its
// display goes away (displayLost, status 4).
bool startWebViewOnDescriptor(int fd);
// The window draws on the web view's surface from now on, and takes its
// events from the pages (webViewEvent, its eventSource), at the size -g
// gives (each page shows that drawing at its own size), titled as the window
// would be, with the window's colours. `lanes`: the probes' record, shown as the
// timing lanes under the schematic (--timing); null for none.
void attachWebView(Windex& window, const char* title, const TimingRecord* lanes);
// Takes at most one input of the pages without waiting, as
// Windex::checkEvent takes one of the window (noWindowEvent when none); the
// lanes' own keys are handled here.
void webViewEvent(Windex& window, int& eventType, int& keyChar);
void webViewStep();
// Waits on the pages' wake and on stopFd (not when -1).
void webViewWait(int stopFd);
// Sends what was drawn last and stops serving; the window no longer draws
// on the pages nor takes their inputs; the pages stay open and say that the
// run has ended. Safe to call without a view.
void endWebView();

// The web view as the run's observer: webViewStep where the run polls and
// after it waits, webViewWait as its wait, endWebView at its end.
RunObserver& webViewObserver();

}  // namespace tessarel

#endif
