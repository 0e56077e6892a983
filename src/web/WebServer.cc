// WebServer -- the pages' queues and their writers, over either link: a
// WebSocket of civetweb's, or frames on a descriptor the run was given.
//
// Threads: civetweb runs each request and each WebSocket's reading on a
// worker thread of its own; on a descriptor, one reader thread of ours reads
// every page's frames. Every page has a writer thread of ours that sends its
// queued drawing, so that a page that stops reading blocks only its own
// writer. The run's thread only takes and queues under the locks.

#include "web/WebServer.h"

#include <arpa/inet.h>
#include <civetweb.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "display/Window.h"
#include "web/WebPage.h"

namespace tessarel {

// How many inputs may wait for the run; a page that sends more before the
// run takes them loses the excess (drags are merged first).
static const std::size_t maxWaitingInputs = 4096;

struct WebServerState;

// How one page's messages reach it: its WebSocket, or frames of its number
// on the run's descriptor. write() sends one whole message and may block;
// false when the page's connection (or the descriptor) is going.
struct PageLink {
    virtual ~PageLink() = default;
    virtual bool write(const std::string& text) = 0;
};

// One page and what waits to be sent to it, whatever carries it.
struct WebPageConnection {
    int number;             // the page's number in WebInput
    long long shownNumber;  // the number its lines name: the parent's on a descriptor
    std::unique_ptr<PageLink> link;
    // OUTGOING, guarded by lock
    std::mutex lock;
    std::condition_variable wake;     // the writer waits here for drawing or the end
    std::deque<std::string> replies;  // answers to this page, oldest first: they go first
    std::deque<std::string> queue;    // whole drawings not yet sent: they go at once
    std::size_t queuedWhole = 0;      // their bytes
    WebBatch pending;                 // changes not yet sent, as their latest state
    int inFlight = 0;                 // frames sent that the page has not said it drew
    bool wantsWhole = true;           // changes are useless to it until a whole drawing
    bool draining = false;            // the run ends: what waits goes without waiting for the page
    bool closing = false;             // the writer ends
    bool sending = false;             // a frame is being written, unlocked
    std::condition_variable idle;     // nothing waits and nothing is being sent
    std::thread writer;

    std::size_t queued() const { return queuedWhole + pending.bytes(); }
    bool nothingWaits() const { return replies.empty() && queue.empty() && pending.empty(); }
    // Drops the drawing that waits; the answers stay.
    void dropAll() {
        queue.clear();
        queuedWhole = 0;
        pending.clear();
    }
};

// The run's descriptor (--web-fd): one stream socket that carries every
// page's messages as frames, read by a thread of ours.
struct Descriptor {
    int fd = -1;
    std::mutex writing;  // one frame at a time, whole, whichever writer sends it
    std::thread reader;
};

struct WebServerState {
    mg_context* context = nullptr;  // null on a descriptor
    std::string host, token;
    int port = 0;
    Descriptor descriptor;
    int pipe[2] = {-1, -1};  // written to wake the run, read to drain
    // SHARED WITH THE CALLBACKS, guarded by lock
    std::vector<std::string> names;  // further names the pages may use (--web-names), lower case
    std::mutex lock;
    std::deque<WebInput> inputs;                            // oldest first
    std::vector<std::shared_ptr<WebPageConnection>> pages;  // open WebSockets
    int nextPage = 1;
    bool wakePending = false;  // a byte is in the pipe
    // The descriptor reached its end, failed, or carried a frame that is no
    // frame: the run ends as when its display goes. lostWhy says why.
    bool lost = false;
    std::string lostWhy;
};

// Under state.lock: makes wakeFd readable.
static void wakeRun(WebServerState& s) {
    if (s.wakePending) return;
    const char byte = 1;
    if (write(s.pipe[1], &byte, 1) == 1) s.wakePending = true;
}

// =============================================================================
// The token

bool randomHex(std::size_t bytes, std::string& hex) {
    std::vector<unsigned char> raw(bytes);
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = getrandom(raw.data() + got, bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    hex.clear();
    for (unsigned char b : raw) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return true;
}

// The length is no secret: every token has 32 digits.
bool sameToken(const std::string& presented, const std::string& real) {
    if (presented.size() != real.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < real.size(); i++)
        difference |= static_cast<unsigned char>(presented[i] ^ real[i]);
    return difference == 0;
}

// =============================================================================
// Requests: "/" and "/socket" with the token; nothing else exists.

static WebServerState& stateOf(const mg_connection* c) {
    return *static_cast<WebServerState*>(mg_get_user_data(mg_get_context(c)));
}

// The status line's reason, and a text that says more when there is more
// to say.
static void answer(mg_connection* c, int status, const char* reason, const char* text = nullptr) {
    if (!text) text = reason;
    mg_printf(c,
              "HTTP/1.1 %d %s\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: %zu\r\n"
              "Cache-Control: no-store\r\nConnection: close\r\n\r\n%s\n",
              status, reason, std::strlen(text) + 1, text);
}

// Why a page opened by another name gets nothing.
static const char otherName[] =
    "Forbidden: this run is not served under that name. Open the address the run printed when "
    "it started, or start the run with --web-names=NAME to let pages use the name NAME.";

// Why a page without the token gets nothing else.
static const char forbidden[] =
    "Forbidden: this address needs the run's token. Open the whole address that the run "
    "printed when it started (\"Open http://...?token=... in a web browser\").";

static std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The host a Host header names, without its port: "[::1]:8080" is "::1".
static std::string hostOf(const std::string& header) {
    if (!header.empty() && header[0] == '[') {
        const size_t close = header.find(']');
        return close == std::string::npos ? header : header.substr(1, close - 1);
    }
    return header.substr(0, header.find(':'));
}

static bool isAddress(const std::string& host) {
    unsigned char bytes[16];
    return inet_pton(AF_INET, host.c_str(), bytes) == 1 ||
           inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

// A page opened by a name that is not this run's is refused: a site whose
// name an attacker points at this machine (DNS rebinding) cannot talk to
// the run. An address is always this machine's own; localhost, the address
// listened on, and the names given (--web-names) are the others.
static bool hostAllowed(const WebServerState& s, const char* header) {
    if (!header) return true;  // no browser leaves it out
    const std::string host = lowerCase(hostOf(header));
    if (host == "localhost" || host == lowerCase(s.host) || isAddress(host)) return true;
    for (const std::string& name : s.names)
        if (host == name) return true;
    return false;
}

// A WebSocket is the page's own: a browser names the page's origin, which
// must be this server as the page reached it; a client that names none is
// no browser and needs the token like any other.
static bool originAllowed(const char* origin, const char* host) {
    if (!origin) return true;
    if (!host) return false;
    const std::string o = lowerCase(origin), h = lowerCase(host);
    return o == "http://" + h || o == "https://" + h;
}

// Before civetweb looks at a request: the path must be one of the two, the
// host this run's, the token right, the page limit not reached. Non-zero:
// answered here.
static int beginRequest(mg_connection* c) {
    const mg_request_info* r = mg_get_request_info(c);
    WebServerState& s = stateOf(c);
    const bool page = std::strcmp(r->local_uri, "/") == 0;
    const bool socket = std::strcmp(r->local_uri, "/socket") == 0;
    if (!page && !socket) {
        answer(c, 404, "Not Found");
        return 404;
    }
    const char* host = mg_get_header(c, "Host");
    if (!hostAllowed(s, host)) {
        answer(c, 403, "Forbidden", otherName);
        return 403;
    }
    // The token's exact bytes: a NUL decoded from %00 ends no comparison.
    char presented[80] = "";
    const char* query = r->query_string ? r->query_string : "";
    const int length = mg_get_var(query, std::strlen(query), "token", presented, sizeof presented);
    if (length < 0 || !sameToken(std::string(presented, static_cast<size_t>(length)), s.token)) {
        answer(c, 403, "Forbidden", forbidden);
        return 403;
    }
    if (socket && !originAllowed(mg_get_header(c, "Origin"), host)) {
        answer(c, 403, "Forbidden", "Forbidden: the live view talks only to its own page.");
        return 403;
    }
    if (page && std::strcmp(r->request_method, "GET") != 0) {
        answer(c, 405, "Method Not Allowed");
        return 405;
    }
    bool full;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        full = s.pages.size() >= maxPages;
    }
    if (full) {
        const std::string why = "Service Unavailable: this run already shows " +
                                std::to_string(maxPages) +
                                " pages, the most it serves at once. Close one of them and "
                                "reload this page.";
        answer(c, 503, "Service Unavailable", why.c_str());
        return 503;
    }
    return 0;
}

static int servePage(mg_connection* c, void*) {
    // The page holds the token in its address: it must not be kept or
    // passed on as a referrer.
    mg_printf(c,
              "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
              "Content-Length: %lu\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\n"
              "X-Content-Type-Options: nosniff\r\n"
              "X-Frame-Options: DENY\r\n"
              "Content-Security-Policy: default-src 'none'; script-src 'unsafe-inline'; "
              "style-src 'unsafe-inline'; connect-src 'self'; img-src 'self'; "
              "frame-ancestors 'none'\r\n"
              "Connection: close\r\n\r\n",
              webPageSize);
    mg_write(c, webPage, webPageSize);
    return 200;
}

// =============================================================================
// A page, whatever its link

// Changes go to a page only while it has drawn all but maxFramesInFlight - 1
// of the frames it was sent: one can be on its way while the page draws
// another. Until it has drawn them, what changes gathers as the latest
// state, so a slow page or link gets fewer frames, never older ones, and
// never a growing backlog.
static const int maxFramesInFlight = 2;

static void writeFrames(std::shared_ptr<WebPageConnection> p) {
    std::unique_lock<std::mutex> hold(p->lock);
    for (;;) {
        p->wake.wait(hold, [&] {
            return p->closing || !p->replies.empty() || !p->queue.empty() ||
                   (!p->pending.empty() && (p->inFlight < maxFramesInFlight || p->draining));
        });
        if (p->closing) return;
        std::string frame;
        // An answer is no frame of drawing: the page takes it at once and
        // does not count it back.
        const bool answer = !p->replies.empty();
        if (answer) {
            frame = std::move(p->replies.front());
            p->replies.pop_front();
        } else if (!p->queue.empty()) {
            frame = std::move(p->queue.front());
            p->queue.pop_front();
            p->queuedWhole -= frame.size();
        } else {
            frame = p->pending.text();
            p->pending.clear();
        }
        if (!answer) p->inFlight++;
        p->sending = true;
        hold.unlock();
        const bool sent = p->link->write(frame);
        hold.lock();
        p->sending = false;
        if (!sent) {
            // The connection is going; whoever ends the page ends this thread.
            p->dropAll();
            p->replies.clear();
            p->idle.notify_all();
            p->wake.wait(hold, [&] { return p->closing; });
            return;
        }
        if (p->nothingWaits()) p->idle.notify_all();
    }
}

// A page that has just opened: it gets a writer, and the run is woken to
// make it a whole drawing.
static std::shared_ptr<WebPageConnection> addPage(WebServerState& s, std::unique_ptr<PageLink> link,
                                                  long long shownNumber = -1) {
    auto p = std::make_shared<WebPageConnection>();
    p->link = std::move(link);
    std::lock_guard<std::mutex> hold(s.lock);
    p->number = s.nextPage++;
    p->shownNumber = shownNumber >= 0 ? shownNumber : p->number;
    p->writer = std::thread(writeFrames, p);
    s.pages.push_back(p);
    wakeRun(s);  // it wants a whole drawing
    return p;
}

// The page is gone, or dropped by the run: its writer ends (after the frame
// it may be sending) and it leaves the list.
static void endPage(WebServerState& s, const std::shared_ptr<WebPageConnection>& p) {
    {
        std::lock_guard<std::mutex> hold(p->lock);
        p->closing = true;
    }
    p->wake.notify_one();
    p->idle.notify_all();
    if (p->writer.joinable()) p->writer.join();
    std::lock_guard<std::mutex> hold(s.lock);
    for (auto i = s.pages.begin(); i != s.pages.end(); ++i) {
        if (i->get() == p.get()) {
            s.pages.erase(i);
            break;
        }
    }
}

// One message from page p. `oneTextFrame`: it came whole, as text (a
// WebSocket may send binary or fragmented frames; a descriptor's frame is
// always one message). Returns false, after one line on standard error,
// when the page's connection is to close.
static bool takeMessage(WebServerState& s, const std::shared_ptr<WebPageConnection>& p,
                        const char* data, size_t length, bool oneTextFrame) {
    WebInput in{};
    if (length > maxPageMessage) {
        std::cerr << "Web page " << p->shownNumber << " sent a message of " << length
                  << " bytes, more than " << maxPageMessage << " -- closing its connection."
                  << std::endl;
        return false;
    }
    if (!oneTextFrame || !decodePageMessage(data, length, in)) {
        std::cerr << "Web page " << p->shownNumber
                  << " sent a malformed message -- closing its connection." << std::endl;
        return false;
    }
    in.page = p->number;
    std::lock_guard<std::mutex> hold(s.lock);
    if (in.kind == pageFellBehind) {  // the server's own business, not the run's
        std::lock_guard<std::mutex> holdPage(p->lock);
        p->dropAll();
        p->inFlight = 0;
        p->wantsWhole = true;
        if (!p->sending) p->idle.notify_all();
        wakeRun(s);
        return true;
    }
    if (in.kind == pageDrew) {  // likewise: the page may have the next frame
        {
            std::lock_guard<std::mutex> holdPage(p->lock);
            p->inFlight = std::max(0, p->inFlight - in.word);
        }
        p->wake.notify_one();
        return true;
    }
    if (in.kind == pointerDragged && !s.inputs.empty() && s.inputs.back().page == in.page &&
        s.inputs.back().kind == in.kind) {
        s.inputs.back() = in;  // only the latest place of a drag matters
    } else if (s.inputs.size() < maxWaitingInputs) {
        s.inputs.push_back(in);
    }
    wakeRun(s);
    return true;
}

// =============================================================================
// A page's WebSocket

struct WebSocketLink : PageLink {
    mg_connection* connection;  // civetweb's; valid until the close callback returns
    explicit WebSocketLink(mg_connection* c) : connection(c) {}
    bool write(const std::string& text) override {
        const int sent =
            mg_websocket_write(connection, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size());
        return sent > 0;
    }
};

static void pageReady(mg_connection* c, void*) {
    auto p = addPage(stateOf(c), std::unique_ptr<PageLink>(new WebSocketLink(c)));
    mg_set_user_connection_data(c, p.get());
}

static std::shared_ptr<WebPageConnection> pageOf(WebServerState& s, const mg_connection* c) {
    void* data = mg_get_user_connection_data(c);
    std::lock_guard<std::mutex> hold(s.lock);
    for (auto& p : s.pages)
        if (p.get() == data) return p;
    return nullptr;
}

// Returns 0 to close the connection.
static int pageMessage(mg_connection* c, int bits, char* data, size_t length, void*) {
    WebServerState& s = stateOf(c);
    const int opcode = bits & 0x0F;
    if (opcode == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE) return 0;
    if (opcode == MG_WEBSOCKET_OPCODE_PING || opcode == MG_WEBSOCKET_OPCODE_PONG) return 1;
    std::shared_ptr<WebPageConnection> p = pageOf(s, c);
    if (!p) return 0;
    const bool whole = (bits & 0x80) != 0;  // the final fragment: pages send one frame each
    return takeMessage(s, p, data, length, opcode == MG_WEBSOCKET_OPCODE_TEXT && whole) ? 1 : 0;
}

static void pageClosed(const mg_connection* c, void*) {
    WebServerState& s = stateOf(c);
    std::shared_ptr<WebPageConnection> p = pageOf(s, c);
    if (p) endPage(s, p);
}

// =============================================================================
// Pages as frames on a descriptor (--web-fd)
//
// Both ways a frame is: 4 bytes, big-endian, the length L of what follows;
// 4 bytes, big-endian, the page's number P (the parent's); 1 byte, the kind;
// L - 5 bytes of payload. Kinds: open (parent to run: page P is there, no
// payload), message (either way: one WebSocket text message of page P),
// close (either way: page P is gone, or the run drops it).

enum FrameKind : unsigned char { frameOpen = 1, frameMessage = 2, frameClose = 3 };

// The longest frame the parent may send: far beyond any message of a page
// (maxPageMessage), so that a longer one is a broken stream, not a page's.
static const std::uint32_t maxFrameIn = 1u << 20;

static void putWord(unsigned char* at, std::uint32_t word) {
    at[0] = static_cast<unsigned char>(word >> 24);
    at[1] = static_cast<unsigned char>(word >> 16);
    at[2] = static_cast<unsigned char>(word >> 8);
    at[3] = static_cast<unsigned char>(word);
}

static std::uint32_t wordAt(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// How a descriptor whose other end is gone reports it: at the end of the
// stream, or on a write (EPIPE) or read (ECONNRESET) of a socket it left.
static const char closedAtTheOtherEnd[] = "was closed at the other end";

static std::string failure(int error) {
    if (error == EPIPE || error == ECONNRESET) return closedAtTheOtherEnd;
    return std::string("failed -- ") + std::strerror(error);
}

// One whole frame, under the descriptor's write lock so that the pages'
// writers never interleave. MSG_NOSIGNAL: a parent that went away is a
// failed write, not SIGPIPE. Returns 0, or the error that stopped it.
static int writeFrame(Descriptor& d, std::uint32_t page, FrameKind kind, const std::string& text) {
    unsigned char head[9];
    putWord(head, static_cast<std::uint32_t>(text.size() + 5));
    putWord(head + 4, page);
    head[8] = kind;
    iovec parts[2] = {{head, sizeof head}, {const_cast<char*>(text.data()), text.size()}};
    std::lock_guard<std::mutex> hold(d.writing);
    std::size_t done = 0;
    const std::size_t total = sizeof head + text.size();
    while (done < total) {
        msghdr m{};
        iovec rest[2];
        int n = 0;
        std::size_t skip = done;
        for (const iovec& part : parts) {
            if (skip >= part.iov_len) {
                skip -= part.iov_len;
                continue;
            }
            rest[n].iov_base = static_cast<char*>(part.iov_base) + skip;
            rest[n].iov_len = part.iov_len - skip;
            skip = 0;
            n++;
        }
        m.msg_iov = rest;
        m.msg_iovlen = static_cast<std::size_t>(n);
        const ssize_t sent = sendmsg(d.fd, &m, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(sent);
    }
    return 0;
}

// The descriptor is lost: the run is told through wakeFd (lostWhy completes
// "The web view's descriptor N ..."), and a shutdown wakes the reader and
// every writer blocked on it, and tells the parent the run is done with it.
static void loseDescriptor(WebServerState& s, const std::string& why) {
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.lost) return;
        s.lost = true;
        s.lostWhy = why;
        wakeRun(s);
    }
    shutdown(s.descriptor.fd, SHUT_RDWR);
}

struct FrameLink : PageLink {
    WebServerState& state;
    std::uint32_t page;  // the parent's number for it
    FrameLink(WebServerState& s, std::uint32_t p) : state(s), page(p) {}
    // A write that fails has lost the descriptor for every page.
    bool write(const std::string& text) override {
        const int error = writeFrame(state.descriptor, page, frameMessage, text);
        if (error == 0) return true;
        loseDescriptor(state, failure(error));
        return false;
    }
};

// Reads `size` bytes whole: true when it has them; otherwise `why` says
// what became of the stream, which ended `inside` a frame or before one.
static bool readWhole(int fd, unsigned char* into, std::size_t size, bool inside,
                      std::string& why) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, into + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = failure(errno);
            return false;
        }
        if (n == 0) {
            why = inside || got > 0 ? "ended inside a frame" : closedAtTheOtherEnd;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

static std::shared_ptr<WebPageConnection> framePage(WebServerState& s, std::uint32_t page) {
    std::lock_guard<std::mutex> hold(s.lock);
    for (auto& p : s.pages)
        if (static_cast<FrameLink*>(p->link.get())->page == page) return p;
    return nullptr;
}

// The reader: every frame the parent sends, until the descriptor is lost;
// then every page is ended, so that no writer is left on it.
static void readFrames(WebServerState* state) {
    WebServerState& s = *state;
    Descriptor& d = s.descriptor;
    std::vector<unsigned char> payload;
    std::string why;
    for (;;) {
        unsigned char head[9];
        if (!readWhole(d.fd, head, 4, false, why)) break;
        const std::uint32_t length = wordAt(head);
        if (length < 5 || length > maxFrameIn) {
            why = "carried a frame of " + std::to_string(length) + " bytes";
            break;
        }
        payload.resize(length - 5);
        if (!readWhole(d.fd, head + 4, 5, true, why) ||
            (!payload.empty() && !readWhole(d.fd, payload.data(), payload.size(), true, why)))
            break;
        const std::uint32_t page = wordAt(head + 4);
        const unsigned char kind = head[8];
        std::shared_ptr<WebPageConnection> p = framePage(s, page);
        if (kind == frameOpen) {
            if (p || !payload.empty()) {
                why = "opened page " + std::to_string(page) + (p ? " twice" : " with a payload");
                break;
            }
            bool full;
            {
                std::lock_guard<std::mutex> hold(s.lock);
                full = s.pages.size() >= maxPages;
            }
            if (full) {
                std::cerr << "Web page " << page << " refused: this run already shows " << maxPages
                          << " pages, the most it serves at once." << std::endl;
                writeFrame(d, page, frameClose, std::string());
                continue;
            }
            addPage(s, std::unique_ptr<PageLink>(new FrameLink(s, page)), page);
        } else if (kind == frameMessage) {
            // A page the run has just dropped may still send: the parent has
            // not yet read its close.
            if (!p) continue;
            const char* text = reinterpret_cast<const char*>(payload.data());
            if (!takeMessage(s, p, text, payload.size(), true)) {
                endPage(s, p);
                writeFrame(d, page, frameClose, std::string());
            }
        } else if (kind == frameClose) {
            if (p) endPage(s, p);
        } else {
            why = "carried a frame of kind " + std::to_string(kind);
            break;
        }
    }
    loseDescriptor(s, why);
    std::vector<std::shared_ptr<WebPageConnection>> pages;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        pages = s.pages;
    }
    for (auto& p : pages) endPage(s, p);
}

// =============================================================================
// The run's side

// civetweb's own complaints (a port taken, say) come here; start() reports
// the first one, which says what went wrong, in its own line.
static thread_local std::string firstCivetwebMessage;
static int civetwebMessage(const mg_connection*, const char* message) {
    if (firstCivetwebMessage.empty()) firstCivetwebMessage = message;
    return 1;  // not printed by civetweb
}

WebServer::WebServer() : state(nullptr) {}

WebServer::~WebServer() { stop(); }

bool WebServer::start(const char* host, int port, const char* names) {
    stop();
    auto s = std::make_unique<WebServerState>();
    s->host = host;
    for (const char* p = names ? names : ""; *p;) {
        const char* comma = std::strchr(p, ',');
        const std::string name(p, comma ? static_cast<size_t>(comma - p) : std::strlen(p));
        if (!name.empty()) s->names.push_back(lowerCase(name));
        p = comma ? comma + 1 : p + name.size();
    }
    if (!randomHex(16, s->token)) {
        std::cerr << "Web view: no random source for its token -- " << std::strerror(errno)
                  << std::endl;
        return false;
    }
    if (pipe2(s->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::cerr << "Web view: cannot make its pipe -- " << std::strerror(errno) << std::endl;
        return false;
    }
    // An IPv6 address is written in brackets before its port.
    const bool six = s->host.find(':') != std::string::npos;
    const std::string listen = (six ? "[" + s->host + "]" : s->host) + ":" + std::to_string(port);
    // No document root: civetweb serves no file from disk, only our answers.
    // A worker for each page's WebSocket, and as many again and more for the
    // requests: connections that send nothing cannot keep a page from
    // loading, and are dropped after a few seconds.
    const std::string workers = std::to_string(2 * maxPages + 32);
    // clang-format off
    const char* options[] = {
        "listening_ports", listen.c_str(),
        "num_threads", workers.c_str(),
        "request_timeout_ms", "3000",
        "websocket_timeout_ms", "3600000",
        "enable_websocket_ping_pong", "yes",
        "enable_keep_alive", "no",
        // A frame is written as its header and its text: without this the
        // text waits for the page's delayed acknowledgement of the header,
        // 40 ms a frame.
        "tcp_nodelay", "1",
        nullptr};
    // clang-format on
    if (six && !mg_check_feature(MG_FEATURES_IPV6)) {
        std::cerr << "Web view: cannot listen on " << listen
                  << " -- the civetweb library has no IPv6 support" << std::endl;
        close(s->pipe[0]);
        close(s->pipe[1]);
        return false;
    }
    mg_callbacks callbacks;
    std::memset(&callbacks, 0, sizeof callbacks);
    callbacks.begin_request = beginRequest;
    callbacks.log_message = civetwebMessage;
    mg_init_library(0);
    firstCivetwebMessage.clear();
    s->context = mg_start(&callbacks, s.get(), options);
    if (!s->context) {
        std::cerr << "Web view: cannot listen on " << listen << " -- "
                  << (firstCivetwebMessage.empty() ? "civetweb did not start"
                                                   : firstCivetwebMessage)
                  << std::endl;
        close(s->pipe[0]);
        close(s->pipe[1]);
        mg_exit_library();
        return false;
    }
    mg_set_request_handler(s->context, "/$", servePage, nullptr);
    mg_set_websocket_handler(s->context, "/socket$", nullptr, pageReady, pageMessage, pageClosed,
                             nullptr);
    mg_server_port ports[4];
    const int n = mg_get_server_ports(s->context, 4, ports);
    s->port = n > 0 ? ports[0].port : port;
    state = s.release();
    return true;
}

bool WebServer::startOnDescriptor(int fd) {
    stop();
    auto s = std::make_unique<WebServerState>();
    const std::string option = "--web-fd=" + std::to_string(fd);
    // A stream socket of the local kind, as the parent's socket pair makes:
    // anything else would take the frames apart or carry them elsewhere.
    int type = 0, domain = 0;
    socklen_t size = sizeof type;
    const bool open = fcntl(fd, F_GETFD) != -1;
    if (!open || getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0) {
        std::cerr << "Web view: option " << option << " names descriptor " << fd << ", which is "
                  << (open ? "no socket" : "not open") << std::endl;
        return false;
    }
    size = sizeof domain;
    if (type != SOCK_STREAM || getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 ||
        domain != AF_UNIX) {
        std::cerr << "Web view: option " << option << " names descriptor " << fd
                  << ", which is no local stream socket (AF_UNIX, SOCK_STREAM)" << std::endl;
        return false;
    }
    if (pipe2(s->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::cerr << "Web view: cannot make its pipe -- " << std::strerror(errno) << std::endl;
        return false;
    }
    // The writers block on it and the reader waits on it; nothing the run
    // may start later inherits it.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    s->descriptor.fd = fd;
    s->descriptor.reader = std::thread(readFrames, s.get());
    state = s.release();
    return true;
}

// How long the end of a run waits for the pages' writers to send what
// waits: the last changes of a run reach the pages that read, and a page that
// does not read cannot hold the end up for longer.
static const std::chrono::milliseconds drainLimit(1000);

void WebServer::stop() {
    if (!state) return;
    drain();
    if (state->context) {
        // mg_stop closes every WebSocket, and its close callback ends the writer.
        mg_stop(state->context);
        mg_exit_library();
    } else {
        // The reader, woken by the shutdown, ends every page's writer.
        loseDescriptor(*state, "was closed by the run");
        state->descriptor.reader.join();
        close(state->descriptor.fd);
    }
    close(state->pipe[0]);
    close(state->pipe[1]);
    delete state;
    state = nullptr;
}

void WebServer::finish() {
    if (state) drain();
}

void WebServer::drain() {
    std::vector<std::shared_ptr<WebPageConnection>> pages;
    {
        std::lock_guard<std::mutex> hold(state->lock);
        pages = state->pages;
    }
    const auto until = std::chrono::steady_clock::now() + drainLimit;
    for (auto& p : pages) {
        {
            std::lock_guard<std::mutex> hold(p->lock);
            p->draining = true;
        }
        p->wake.notify_one();
    }
    for (auto& p : pages) {
        std::unique_lock<std::mutex> hold(p->lock);
        p->idle.wait_until(hold, until,
                           [&] { return p->closing || (p->nothingWaits() && !p->sending); });
    }
}

int WebServer::port() const { return state ? state->port : 0; }

const std::string& WebServer::token() const {
    static const std::string none;
    return state ? state->token : none;
}

std::string WebServer::url() const { return state ? url(state->host) : ""; }

std::string WebServer::url(const std::string& host) const {
    if (!state || !state->context) return "";
    const bool six = host.find(':') != std::string::npos;
    return "http://" + (six ? "[" + host + "]" : host) + ":" + std::to_string(state->port) +
           "/?token=" + state->token;
}

int WebServer::wakeFd() const { return state ? state->pipe[0] : -1; }

bool WebServer::descriptorLost(std::string& why) {
    if (!state) return false;
    std::lock_guard<std::mutex> hold(state->lock);
    if (!state->lost) return false;
    why =
        "The web view's descriptor " + std::to_string(state->descriptor.fd) + " " + state->lostWhy;
    return true;
}

bool WebServer::takeInput(WebInput& in) {
    if (!state) return false;
    std::lock_guard<std::mutex> hold(state->lock);
    if (!state->inputs.empty()) {
        in = state->inputs.front();
        state->inputs.pop_front();
        return true;
    }
    // Drained under the lock: a callback that queues after this writes anew.
    char bytes[64];
    while (read(state->pipe[0], bytes, sizeof bytes) > 0) {
    }
    state->wakePending = false;
    return false;
}

bool WebServer::wholeDrawingWanted() {
    if (!state) return false;
    std::lock_guard<std::mutex> hold(state->lock);
    for (auto& p : state->pages) {
        std::lock_guard<std::mutex> holdPage(p->lock);
        if (p->wantsWhole) return true;
    }
    return false;
}

void WebServer::requestWholeDrawing() {
    if (!state) return;
    std::lock_guard<std::mutex> hold(state->lock);
    for (auto& p : state->pages) {
        std::lock_guard<std::mutex> holdPage(p->lock);
        p->wantsWhole = true;
    }
    if (!state->pages.empty()) wakeRun(*state);
}

void WebServer::sendChanges(const WebDrawing& batch) {
    if (batch.text.empty()) return;
    WebBatch b;
    b.put(WebBatch::noItem, batch.text);
    sendChanges(b);
}

void WebServer::sendChanges(const WebBatch& batch) {
    if (!state || batch.empty()) return;
    std::lock_guard<std::mutex> hold(state->lock);
    bool fellBehind = false;
    for (auto& p : state->pages) {
        {
            std::lock_guard<std::mutex> holdPage(p->lock);
            if (p->wantsWhole || p->closing) continue;
            if (p->queued() + batch.bytes() > maxQueuedDrawing) {
                // Fallen behind: what waits is dropped, a whole drawing replaces it.
                p->dropAll();
                p->wantsWhole = true;
                fellBehind = true;
                continue;
            }
            p->pending.merge(batch);
        }
        p->wake.notify_one();
    }
    if (fellBehind) wakeRun(*state);
}

void WebServer::sendWhole(const WebDrawing& whole) {
    if (!state) return;
    std::lock_guard<std::mutex> hold(state->lock);
    for (auto& p : state->pages) {
        {
            std::lock_guard<std::mutex> holdPage(p->lock);
            if (!p->wantsWhole || p->closing) continue;
            p->dropAll();
            p->queue.push_back(whole.text);
            p->queuedWhole = whole.text.size();
            p->wantsWhole = false;
        }
        p->wake.notify_one();
    }
}

bool WebServer::reply(int page, const std::string& text) {
    if (!state) return false;
    std::lock_guard<std::mutex> hold(state->lock);
    for (auto& p : state->pages) {
        if (p->number != page) continue;
        {
            std::lock_guard<std::mutex> holdPage(p->lock);
            if (p->closing || p->replies.size() >= maxQueuedReplies) return false;
            p->replies.push_back(text);
        }
        p->wake.notify_one();
        return true;
    }
    return false;
}

int WebServer::pageCount() {
    if (!state) return 0;
    std::lock_guard<std::mutex> hold(state->lock);
    return static_cast<int>(state->pages.size());
}

std::size_t WebServer::queuedBytes() {
    if (!state) return 0;
    std::lock_guard<std::mutex> hold(state->lock);
    std::size_t total = 0;
    for (auto& p : state->pages) {
        std::lock_guard<std::mutex> holdPage(p->lock);
        total += p->queued();
    }
    return total;
}

}  // namespace tessarel
