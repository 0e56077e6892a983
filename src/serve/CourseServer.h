// CourseServer -- the course's HTTP side (civetweb): the students' and the
// teacher's pages, the links that open a session, the API the pages use
// (src/serve/README.md), and the pages of live runs with their WebSockets.
#ifndef TESSAREL_SERVE_COURSE_SERVER_H
#define TESSAREL_SERVE_COURSE_SERVER_H

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "serve/Course.h"
#include "serve/Jobs.h"
#include "serve/LiveRuns.h"
#include "serve/Store.h"

struct mg_context;
struct mg_connection;

namespace tessarel {

class CourseServer {
public:
    CourseServer(const Course& course, Store& store, Jobs& jobs, LiveRuns& live);
    ~CourseServer();
    // Listens on "HOST:PORT"; false with `why` when it cannot.
    bool start(const std::string& listen, std::string& why);
    int port() const { return boundPort; }
    void stop();

    // civetweb's callbacks
    int request(mg_connection* c);
    int socketConnect(mg_connection* c);
    void socketReady(mg_connection* c);
    int socketData(mg_connection* c, int bits, char* data, std::size_t length);
    void socketClose(const mg_connection* c);

private:
    const Course& course;
    Store& store;
    Jobs& jobs;
    LiveRuns& live;
    mg_context* context = nullptr;
    int boundPort = 0;
    std::mutex rateLock;
    std::map<std::string, std::vector<std::int64_t>> recentJobs;  // per student: when, last minute
    bool allowJob(const std::string& owner);
    int api(mg_connection* c, const Caller& who, const std::string& method,
            const std::vector<std::string>& path, const std::string& query);
};

}  // namespace tessarel

#endif
