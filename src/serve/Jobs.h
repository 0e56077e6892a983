// Jobs -- the students' builds, checks, submissions and live runs, queued:
// at most `workers` at once (by default as many as cores), one of each
// student at a time, a new job of a student replacing the one of theirs
// still waiting. A page follows its job by long polling its version.
#ifndef TESSAREL_SERVE_JOBS_H
#define TESSAREL_SERVE_JOBS_H

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "serve/Course.h"
#include "serve/Sandbox.h"
#include "serve/Store.h"

namespace tessarel {

class LiveRuns;

struct Job {
    std::string id, owner, ownerName, lab, kind, source;
    std::string state = "queued";  // queued, running, done, replaced
    long version = 1;
    nlohmann::json view;  // what the page is shown, state and place aside
};

class Jobs {
public:
    Jobs(const Course& course, Store& store, const Sandbox& sandbox, LiveRuns& live,
         std::string tessarelBuild, std::string runsFolder, int workers);
    ~Jobs();
    // Queues a job; its id. `owner` is a student's id, or "" for the teacher.
    std::string add(const std::string& owner, const std::string& ownerName, const Lab& lab,
                    const std::string& kind, const std::string& source);
    // The job as its page sees it, once its version is past `after` or
    // `waitSeconds` have passed; false when the caller has no such job.
    bool view(const std::string& id, const std::string& owner, long after, int waitSeconds,
              nlohmann::json& out);
    void stop();

private:
    const Course& course;
    Store& store;
    const Sandbox& sandbox;
    LiveRuns& live;
    std::string builder;
    std::string runs;  // the jobs' working folders
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Job>> queue;
    std::map<std::string, std::shared_ptr<Job>> all;  // by id; done jobs kept for an hour
    std::map<std::string, bool> busy;                 // owners with a job running
    std::vector<std::thread> threads;
    bool stopping = false;

    void work();
    void run(Job& job);
    void publish(Job& job, const nlohmann::json& part);  // merges into the view, raises the version
    nlohmann::json placed(const Job& job);               // the view with its state and place
};

// The compiler's messages about circuit.cc as [{line, column, severity, message}].
nlohmann::json diagnosticsOf(const std::string& log, const std::string& file);

// How a check's run ended, in grade.sh's words and columns.
struct CheckOutcome {
    Result result;
    nlohmann::json expectations = nlohmann::json::array();
};
CheckOutcome outcomeOf(int status, bool timedOut, const std::string& errors,
                       const std::string& report, const std::string& nonce,
                       const std::string& scriptName, long expectations);
// A result as the API shows it: grade.sh's columns.
nlohmann::json resultJson(const Result& r);
// The `expect` lines of a script, as grade.sh counts them.
long expectationsIn(const std::string& script);

}  // namespace tessarel

#endif
