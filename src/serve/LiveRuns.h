// LiveRuns -- a student's circuit running live in the sandbox, its view in
// the student's page. The run serves its pages over one end of a socket
// pair (--web-fd=3), never a TCP port; the server passes each page's
// WebSocket messages on as frames:
//
//   4 bytes  the length of what follows (big-endian)
//   4 bytes  the page's number (big-endian)
//   1 byte   1 a page opened, 2 a message, 3 a page closed
//   ...      the message's text
//
// One live run per student: a new one ends the one before. A run that no
// page watches for `idleSeconds` ends, and every run ends after `maxSeconds`.
#ifndef TESSAREL_SERVE_LIVE_RUNS_H
#define TESSAREL_SERVE_LIVE_RUNS_H

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "serve/Sandbox.h"

struct mg_connection;

namespace tessarel {

struct LiveRun;

class LiveRuns {
public:
    LiveRuns(const Sandbox& sandbox, std::string serverName, int idleSeconds, int maxSeconds);
    ~LiveRuns();

    // Starts `program` (with the lab's data files) in the sandbox; its id,
    // or "" with `why`. `folder` is removed when the run ends.
    std::string start(const std::string& owner, const std::string& folder,
                      const std::string& program,
                      const std::vector<std::pair<std::string, std::string>>& data,
                      std::string& why);
    // "/live/SERVER/RUN/", the page of a run.
    std::string address(const std::string& run) const;
    const std::string& serverName() const { return server; }
    // {"run","state","output","ended"}; false when the owner has no such run.
    bool view(const std::string& run, const std::string& owner, nlohmann::json& out);
    bool end(const std::string& run, const std::string& owner);
    bool owns(const std::string& run, const std::string& owner);

    // The WebSocket of a page of a run (civetweb's threads).
    bool opened(const std::string& run, mg_connection* page);
    void message(mg_connection* page, const char* text, std::size_t length);
    void closed(mg_connection* page);

    void stop();  // ends every run

private:
    const Sandbox& sandbox;
    std::string server;
    int idleSeconds, maxSeconds;
    std::mutex lock;
    std::map<std::string, std::shared_ptr<LiveRun>> runs;
    std::map<mg_connection*, std::pair<std::shared_ptr<LiveRun>, unsigned>> pages;
    void pump(std::shared_ptr<LiveRun> run);
    // The run and the number of a page's WebSocket; `forget` it as it closes.
    std::pair<std::shared_ptr<LiveRun>, unsigned> pageOf(mg_connection* page, bool forget);
};

}  // namespace tessarel

#endif
