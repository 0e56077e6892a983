// WebServer -- the live view served to web browsers: an HTTP server (civetweb)
// that answers the one page, with its token, and keeps a WebSocket to every
// open page; or, on a descriptor a parent process passed (--web-fd), every
// page's messages as frames on that one socket, the parent serving the
// pages. Either way a page is the same: its queue, its writer, its pacing.
// Owned by the run; the run stays single-threaded: civetweb calls back on
// its own threads, the descriptor is read on one of ours, and those only
// queue into locked buffers and wake the run through a pipe (wakeFd).
// Nothing the run calls here waits for a page.
//
//   run                                pages
//   start(host, port)        ------>   GET /?token=T            the page
//                                      GET /socket?token=T      its WebSocket
//   startOnDescriptor(fd)    <------   open P, message P, close P (frames)
//   takeInput()              <------   keys, buttons, drags, sizes
//   wholeDrawingWanted()     <------   a page opened, or fell behind
//   sendWhole(drawing)       ------>   the pages that wanted it
//   sendChanges(batch)       ------>   every page that is up to date, once
//                            <------   it has drawn what it had (k N)
//   reply(page, text)        ------>   that page alone, ahead of its drawing
#ifndef TESSAREL_WEB_WEB_SERVER_H
#define TESSAREL_WEB_WEB_SERVER_H

#include <cstddef>
#include <string>

#include "web/WebProtocol.h"

namespace tessarel {

struct WebServerState;  // the connections, queues and threads (WebServer.cc)

// The most pages one run serves at once; one more is answered 503 with a
// text that says why.
const std::size_t maxPages = 32;

// How much drawing may wait for one page before it counts as fallen behind:
// its queue is then dropped, and it gets a whole drawing instead.
const std::size_t maxQueuedDrawing = 8u << 20;

// How many answers may wait for one page: each answers a message of the
// page's own, so a page past this has long stopped reading, and gets no more.
const std::size_t maxQueuedReplies = 4096;

class WebServer {
public:
    WebServer();
    ~WebServer();  // stops the server when it runs

    // Listens on host:port (port 0: the system picks a free one) with a new
    // token of 128 bits from the system's random source. Pages may name the
    // server by an address, localhost, the host listened on or one of
    // `names` (comma-separated); other names are refused. Returns false after
    // writing one line on standard error that says why (the address is taken,
    // the host is no address, no randomness); the server then does not run.
    bool start(const char* host, int port, const char* names = nullptr);
    // Serves the pages over descriptor fd, an AF_UNIX stream socket that the
    // parent process holds the other end of, and listens on nothing; no
    // token (the parent lets only its own pages through). Frames, either
    // way: the length of what follows (4 bytes, big-endian), the page's
    // number (4 bytes, big-endian), a kind (1 byte: 1 open, parent to run;
    // 2 message, one WebSocket text message either way; 3 close, either
    // way), the payload. Returns false after one line on standard error that
    // names --web-fd=FD and says why (not open, no local stream socket).
    bool startOnDescriptor(int fd);
    // Closes every page's connection and stops serving. Safe to call twice.
    void stop();
    // For a process about to end: the pages' writers get the same grace as
    // in stop() to send what waits, and civetweb is then left to the end of
    // the process instead of being stopped, which takes it up to seconds;
    // the pages see their connections close as the process ends.
    void finish();

    // THE ADDRESS, once started
    int port() const;                  // the port listened on (0 on a descriptor)
    const std::string& token() const;  // 32 lowercase hexadecimal digits
    // "http://HOST:PORT/?token=TOKEN", the address a browser opens: on the
    // host listened on, or on `host` when given.
    std::string url() const;
    std::string url(const std::string& host) const;

    // INPUT
    // Readable while inputs wait or a page wants a whole drawing: the idle
    // wait polls it beside its other sources. After a wake, take every input
    // and ask wholeDrawingWanted(); takeInput drains the pipe when it finds
    // the queue empty.
    int wakeFd() const;
    // True once the descriptor (startOnDescriptor) is lost: it reached its
    // end, failed, or carried what is no frame (longer than 1 MiB, of an
    // unknown kind). The run then ends as when its display goes away; `why`
    // is the line that says so, without its end. Never with civetweb.
    bool descriptorLost(std::string& why);
    // Takes the next input of any page, oldest first; false when none waits.
    bool takeInput(WebInput& in);

    // DRAWING
    // True while some page waits for a whole drawing: it has just opened,
    // fell behind, or requestWholeDrawing() was called.
    bool wholeDrawingWanted();
    // Marks every page to get the next whole drawing (after a resize, say).
    void requestWholeDrawing();
    // Passes one batch of changes on to every page that is up to date; a
    // page waiting for a whole drawing skips it. A page gets what it has
    // been passed, merged as the latest state, once it has drawn what it was
    // sent before (or the server stops). An empty batch is not sent.
    void sendChanges(const WebBatch& batch);
    void sendChanges(const WebDrawing& batch);  // all of it outside any item
    // Sends a whole drawing (it starts with its size and a clear) to every
    // page waiting for one, in place of anything still queued for it; those
    // pages are up to date from then on.
    void sendWhole(const WebDrawing& whole);

    // REPLIES
    // Queues one message for page `page` alone (WebInput::page): an answer
    // to what that page asked. It goes after the answers queued for the page
    // before it and ahead of any drawing waiting for the page, without
    // waiting for the page's pacing, and is no frame the page counts back; a
    // whole drawing (sendWhole) or the page falling behind drops drawing,
    // never an answer. False when the page is gone, or has maxQueuedReplies
    // answers waiting already.
    bool reply(int page, const std::string& text);

    int pageCount();            // pages open (a WebSocket, or opened by a frame)
    std::size_t queuedBytes();  // drawing waiting for all pages together

private:
    WebServerState* state;  // null while not started
    void drain();           // the writers send what waits, for at most drainLimit
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;
};

// Fills hex with 2 * bytes lowercase hexadecimal digits from the system's
// random source (getrandom). Returns false when it has none.
bool randomHex(std::size_t bytes, std::string& hex);
// Compares a presented token with the real one in time that does not depend
// on where they differ.
bool sameToken(const std::string& presented, const std::string& real);

}  // namespace tessarel

#endif
