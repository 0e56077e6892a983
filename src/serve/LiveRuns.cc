/*
 * Runs students' circuits live in the sandbox and connects each run to the WebSockets of its
 * pages. start() launches /lab/circuit with one end of a socket pair as descriptor 3 and a pipe as
 * its output, then gives the run a pump thread. The pump decodes the run's frames and writes them
 * to the pages, collects the printed output and ends the run. civetweb's callbacks opened, message
 * and closed send each page's events the other way, as frames through sendFrame. The class lock
 * guards `runs` and `pages`, each run's `lock` guards its own pages, output and end state, and an
 * ended run stays listed for ten minutes so its page can still fetch the output.
 */
#include "serve/LiveRuns.h"

#include <civetweb.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "serve/Confined.h"
#include "web/WebServer.h"

namespace tessarel {

using Clock = std::chrono::steady_clock;

enum FrameKind : unsigned char { pageOpened = 1, pageMessage = 2, pageClosed = 3 };

// A frame longer than this is no frame of a run's (a whole drawing of a
// large circuit runs to a few MiB): the run is ended.
static const std::size_t frameLimit = 256u << 20;

// Owned jointly by `runs`, by `pages` and by the pump thread's captured pointer, so it outlives
// its removal from either map.
struct LiveRun {
    std::string id, owner, folder;
    pid_t pid = -1;
    int socket = -1;     // the server's end of the pair
    int output = -1;     // the run's standard output and error
    std::mutex lock;     // the pages, the output, the state
    std::mutex writing;  // frames to the run, one at a time; never held with `lock`
    std::map<unsigned, mg_connection*> pages;
    unsigned nextPage = 1;
    Clock::time_point started, lastWatched;
    CappedText printed{1 << 20};
    std::atomic<bool> running{true};
    std::string ended;  // why it ended
    Clock::time_point endedAt;
    // Set by start, end and stop; the pump looks at it on every pass, at least every 200 ms.
    std::atomic<bool> endWanted{false};
    std::string endWhy;
    std::thread thread;
};

LiveRuns::LiveRuns(const Sandbox& sandbox, std::string serverName, int idleSeconds, int maxSeconds)
    : sandbox(sandbox), server(std::move(serverName)), idleSeconds(idleSeconds),
      maxSeconds(maxSeconds) {}

LiveRuns::~LiveRuns() { stop(); }

std::string LiveRuns::address(const std::string& run) const {
    return "/live/" + server + "/" + run + "/";
}

static bool sendFrame(LiveRun& run, unsigned page, FrameKind kind, const char* text,
                      std::size_t length) {
    // The length field counts everything after itself: a 3-byte message to page 2 has size 8 and
    // is sent as 00 00 00 08, 00 00 00 02, 02 and the three bytes, 12 bytes in all.
    std::string frame(9, '\0');
    const std::size_t size = length + 5;
    for (int i = 0; i < 4; i++) {
        frame[i] = static_cast<char>((size >> (24 - 8 * i)) & 0xff);
        frame[4 + i] = static_cast<char>((page >> (24 - 8 * i)) & 0xff);
    }
    frame[8] = static_cast<char>(kind);
    frame.append(text, length);
    // Holding `writing` keeps frames sent from different civetweb threads from interleaving, and
    // the pump closes the socket under the same mutex, so a socket checked here stays open until
    // the send ends.
    std::lock_guard<std::mutex> hold(run.writing);
    if (run.socket < 0) return false;
    std::size_t done = 0;
    while (done < frame.size()) {
        // MSG_NOSIGNAL makes a closed peer give an error here rather than a SIGPIPE to the whole
        // server.
        const ssize_t n = send(run.socket, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string LiveRuns::start(const std::string& owner, const std::string& folder,
                            const std::string& program,
                            const std::vector<std::pair<std::string, std::string>>& data,
                            std::string& why) {
    // One live run a student: the one before ends first. Runs that ended
    // long ago are forgotten: a page asks for a run's output as it ends.
    std::vector<std::shared_ptr<LiveRun>> forgotten;
    {
        std::lock_guard<std::mutex> hold(lock);
        for (auto it = runs.begin(); it != runs.end();) {
            std::lock_guard<std::mutex> state(it->second->lock);
            if (!it->second->running &&
                Clock::now() - it->second->endedAt > std::chrono::minutes(10)) {
                // Joined only at 192, after the class lock is released, because the thread may
                // still be removing its folder.
                forgotten.push_back(it->second);
                it = runs.erase(it);
            } else {
                ++it;
            }
        }
        // Only flagged here, and start does not wait; that run's pump kills it within one poll
        // interval.
        for (auto& r : runs)
            if (r.second->owner == owner && r.second->running) {
                r.second->endWhy = "a new run replaced it";
                r.second->endWanted = true;
            }
    }
    for (auto& r : forgotten) r->thread.join();
    auto run = std::make_shared<LiveRun>();
    // Every failure path removes `folder`, since no pump will ever own it.
    if (!randomHex(16, run->id)) {
        why = "no randomness";
        removeTree(folder);
        return "";
    }
    run->owner = owner;
    run->folder = folder;
    int pair[2], out[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        why = std::strerror(errno);
        removeTree(folder);
        return "";
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        close(pair[0]);
        close(pair[1]);
        removeTree(folder);
        return "";
    }
    Confinement c;
    // The page shows the probes' timing lanes under the schematic.
    c.command = {"/lab/circuit", "--web-fd=3", "--timing"};
    c.files = data;
    c.files.push_back({program, "circuit"});
    // The run's standard output and error share one pipe, so `printed` holds both in the order
    // they were written.
    c.descriptors = {{pair[1], 3}, {out[1], 1}, {out[1], 2}};
    c.seconds = maxSeconds;
    c.niceness = 10;
    run->pid = sandbox.start(c, why);
    // The server drops its copies of the child's ends at once, so a read of out[0] or pair[0] sees
    // end of file once the run's own copies close.
    close(pair[1]);
    close(out[1]);
    if (run->pid < 0) {
        close(pair[0]);
        close(out[0]);
        removeTree(folder);
        return "";
    }
    run->socket = pair[0];
    run->output = out[0];
    // Starting `lastWatched` now gives the first page `idleSeconds` to open.
    run->started = run->lastWatched = Clock::now();
    {
        std::lock_guard<std::mutex> hold(lock);
        runs[run->id] = run;
    }
    // The run is listed before its thread starts.
    run->thread = std::thread([this, run] { pump(run); });
    return run->id;
}

// The run's side: its frames to the pages, its output, its end.
void LiveRuns::pump(std::shared_ptr<LiveRun> run) {
    std::string in;
    char buffer[65536];
    bool socketOpen = true, outputOpen = true;
    int status = 0;
    bool exited = false;
    std::string why;
    while (!exited) {
        const auto now = Clock::now();
        {
            std::lock_guard<std::mutex> hold(run->lock);
            // While any page is open the idle clock keeps resetting, so idleness counts from the
            // moment the last page closed.
            if (!run->pages.empty()) run->lastWatched = now;
        }
        if (run->endWanted) {
            why = run->endWhy;
        } else if (now - run->started > std::chrono::seconds(maxSeconds)) {
            why = "timeout";
        } else if (now - run->lastWatched > std::chrono::seconds(idleSeconds)) {
            // The minutes are whole: with idleSeconds = 300 the reason reads "5 minutes".
            why = "nobody watched it for " + std::to_string(idleSeconds / 60) + " minutes";
        }
        // A forced end kills the sandbox and blocks until bwrap is reaped, keeping its status.
        if (!why.empty()) {
            endConfined(run->pid);
            waitpid(run->pid, &status, 0);
            break;
        }
        if (waitpid(run->pid, &status, WNOHANG) == run->pid) {
            exited = true;
            break;
        }
        // A descriptor of -1 makes poll skip that entry, so a stream found closed is never polled
        // again.
        pollfd fds[2] = {{socketOpen ? run->socket : -1, POLLIN, 0},
                         {outputOpen ? run->output : -1, POLLIN, 0}};
        // The 200 ms timeout brings the loop back to the deadlines and the exit check even when
        // nothing arrives.
        if (poll(fds, 2, 200) <= 0) continue;
        if (fds[1].revents) {
            const ssize_t n = read(run->output, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard<std::mutex> hold(run->lock);
                run->printed.add(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                outputOpen = false;
            }
        }
        if (fds[0].revents) {
            const ssize_t n = read(run->socket, buffer, sizeof buffer);
            // A closed socket ends only the frames; the loop goes on until the process exits or a
            // deadline passes.
            if (n <= 0 && !(n < 0 && errno == EINTR)) {
                socketOpen = false;
                continue;
            }
            if (n > 0) in.append(buffer, static_cast<std::size_t>(n));
            // A whole frame is size + 4 bytes. With size 8, twelve buffered bytes hold the page in
            // bytes 4 to 7, the kind in byte 8 and 3 bytes of text from byte 9.
            while (in.size() >= 9) {
                const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
                const std::size_t size =
                    (std::size_t(byte(0)) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
                // Below 5 there is no room for the page and kind. Setting `why` makes the next
                // pass of the outer loop kill the run.
                if (size < 5 || size > frameLimit) {
                    why = "it sent what is no frame";
                    break;
                }
                if (in.size() < size + 4) break;
                const unsigned page =
                    (unsigned(byte(4)) << 24) | (byte(5) << 16) | (byte(6) << 8) | byte(7);
                const unsigned char kind = byte(8);
                // Writing under the run's lock means closed() cannot drop a page while a frame is
                // being written to it. Frames for unknown pages, and kinds other than 2 and 3, are
                // dropped.
                std::lock_guard<std::mutex> hold(run->lock);
                auto it = run->pages.find(page);
                if (it != run->pages.end()) {
                    if (kind == pageMessage)
                        mg_websocket_write(it->second, MG_WEBSOCKET_OPCODE_TEXT, in.data() + 9,
                                           size - 5);
                    else if (kind == pageClosed)
                        mg_websocket_write(it->second, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "", 0);
                }
                in.erase(0, size + 4);
            }
        }
    }
    {
        // The remaining output is drained with a zero timeout until the pipe is empty or closed.
        std::lock_guard<std::mutex> hold(run->lock);
        // What is left in the pipe is what it printed last.
        for (;;) {
            pollfd f{outputOpen ? run->output : -1, POLLIN, 0};
            if (!outputOpen || poll(&f, 1, 0) <= 0) break;
            const ssize_t n = read(run->output, buffer, sizeof buffer);
            if (n <= 0) break;
            run->printed.add(buffer, static_cast<std::size_t>(n));
        }
        // `why` is still empty only when the process exited on its own: a signal 11 gives
        // "SIGSEGV" from sigabbrev_np, and an unknown signal gives "SIG?".
        if (why.empty()) {
            if (WIFSIGNALED(status))
                why = std::string("it was ended by SIG") + (sigabbrev_np(WTERMSIG(status)) ?: "?");
            else
                why = "it ended with status " + std::to_string(WEXITSTATUS(status));
        }
        run->ended = why;
        // Cleared under the run's lock, so any opened() after this refuses the page.
        run->running = false;
        run->endedAt = Clock::now();
        for (auto& p : run->pages)
            mg_websocket_write(p.second, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "", 0);
        close(run->output);
        run->output = -1;
    }
    {
        // Taken so that a sendFrame in progress finishes first and every later one sees -1.
        std::lock_guard<std::mutex> hold(run->writing);
        close(run->socket);
        run->socket = -1;
    }
    // The entry stays in `runs`, now ended, until a later start forgets it.
    removeTree(run->folder);
}

// Answers for ended runs too, as long as they are still listed.
bool LiveRuns::owns(const std::string& run, const std::string& owner) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = runs.find(run);
    return it != runs.end() && it->second->owner == owner;
}

// The run is found under the class lock and read under its own lock, with no two held at once.
bool LiveRuns::view(const std::string& id, const std::string& owner, nlohmann::json& out) {
    std::shared_ptr<LiveRun> run;
    {
        std::lock_guard<std::mutex> hold(lock);
        auto it = runs.find(id);
        if (it == runs.end() || it->second->owner != owner) return false;
        run = it->second;
    }
    std::lock_guard<std::mutex> hold(run->lock);
    out = {{"run", run->id},
           {"state", run->running ? "running" : "ended"},
           {"output", run->printed.text()},
           {"ended", run->running ? nlohmann::json(nullptr) : nlohmann::json(run->ended)}};
    return true;
}

// True for an ended run of the owner too; only a running one is flagged.
bool LiveRuns::end(const std::string& id, const std::string& owner) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = runs.find(id);
    if (it == runs.end() || it->second->owner != owner) return false;
    if (it->second->running) {
        it->second->endWhy = "ended from its page";
        it->second->endWanted = true;
    }
    return true;
}

// False for unknown or ended runs. Page numbers start at 1 and are never reused within a run.
bool LiveRuns::opened(const std::string& id, mg_connection* page) {
    std::shared_ptr<LiveRun> run;
    {
        std::lock_guard<std::mutex> hold(lock);
        auto it = runs.find(id);
        if (it == runs.end()) return false;
        run = it->second;
    }
    unsigned number = 0;
    {
        std::lock_guard<std::mutex> hold(run->lock);
        if (!run->running) return false;
        number = run->nextPage++;
        run->pages[number] = page;
        run->lastWatched = Clock::now();
    }
    {
        // Listed by connection so that message() and closed() find the run without its id.
        std::lock_guard<std::mutex> all(lock);
        pages[page] = {run, number};
    }
    // Sent after every lock is released, and a failed send is ignored.
    sendFrame(*run, number, pageOpened, "", 0);
    return true;
}

std::pair<std::shared_ptr<LiveRun>, unsigned> LiveRuns::pageOf(mg_connection* page, bool forget) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = pages.find(page);
    if (it == pages.end()) return {nullptr, 0};
    auto found = it->second;
    if (forget) pages.erase(it);
    return found;
}

void LiveRuns::message(mg_connection* page, const char* text, std::size_t length) {
    auto [run, number] = pageOf(page, false);
    if (run) sendFrame(*run, number, pageMessage, text, length);
}

// The page is dropped from both maps before pageClosed is sent, so the pump writes nothing more to
// this connection.
void LiveRuns::closed(mg_connection* page) {
    auto [run, number] = pageOf(page, true);
    if (!run) return;
    {
        std::lock_guard<std::mutex> hold(run->lock);
        run->pages.erase(number);
    }
    sendFrame(*run, number, pageClosed, "", 0);
}

// The map is copied so the threads are joined without the class lock. On a second call the threads
// are no longer joinable and are skipped.
void LiveRuns::stop() {
    std::map<std::string, std::shared_ptr<LiveRun>> all;
    {
        std::lock_guard<std::mutex> hold(lock);
        all = runs;
    }
    for (auto& r : all) {
        r.second->endWhy = "the server stopped";
        r.second->endWanted = true;
    }
    for (auto& r : all)
        if (r.second->thread.joinable()) r.second->thread.join();
}

}  // namespace tessarel
