/*
 * Runs students' build, run, check and submit jobs on a fixed pool of worker threads and keeps a
 * JSON view of each job that pages poll. add queues a job and drops any job the same owner still
 * has waiting; a worker takes the first queued job whose owner has nothing running, so an owner
 * has at most one job running. Every change raises the job's version under the shared lock and
 * notifies the condition variable that idle workers and view's long polls both wait on. run builds
 * the source in the sandbox, then either hands the program to a live run or runs the lab's test
 * script and turns its status, errors and report into a result, stored for submissions.
 */
#include "serve/Jobs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <sstream>

#include "serve/Confined.h"
#include "serve/LiveRuns.h"
#include "web/WebServer.h"

namespace tessarel {

using nlohmann::json;

// The name a student's description has in its working folder, and its program's.
static const char* const sourceName = "circuit.cc";
static const char* const programName = "circuit";

Jobs::Jobs(const Course& course, Store& store, const Sandbox& sandbox, LiveRuns& live,
           std::string tessarelBuild, std::string runsFolder, int workers)
    : course(course), store(store), sandbox(sandbox), live(live), builder(std::move(tessarelBuild)),
      runs(std::move(runsFolder)) {
    // Workers start in the constructor and each loops in work until stop.
    for (int i = 0; i < workers; i++) threads.emplace_back([this] { work(); });
}

Jobs::~Jobs() { stop(); }

void Jobs::stop() {
    {
        std::lock_guard<std::mutex> hold(lock);
        // stopping is set under the lock so a wait predicate cannot miss it between its check and
        // its sleep; notify_all then wakes every worker and every pending view.
        stopping = true;
    }
    changed.notify_all();
    for (auto& t : threads)
        if (t.joinable()) t.join();
    // Cleared after joining, so the destructor's second call to stop joins nothing.
    threads.clear();
}

// Every job still waiting gets a new version: its place has changed.
static void movedUp(std::deque<std::shared_ptr<Job>>& queue) {
    for (auto& j : queue) j->version++;
}

std::string Jobs::add(const std::string& owner, const std::string& ownerName, const Lab& lab,
                      const std::string& kind, const std::string& source) {
    auto job = std::make_shared<Job>();
    // When no id can be drawn, the empty string is returned and nothing is queued.
    if (!randomHex(16, job->id)) return "";
    job->owner = owner;
    job->ownerName = ownerName;
    job->lab = lab.name;
    job->kind = kind;
    job->source = source;
    job->view = json::object();
    {
        std::lock_guard<std::mutex> hold(lock);
        // A newer job from the same owner replaces a waiting one: the old job is marked replaced
        // and its version raised so its page's poll returns, and it stays in all so that poll
        // still finds it. Each erase moves the jobs behind it forward, so all waiting versions
        // rise.
        for (auto it = queue.begin(); it != queue.end();) {
            if ((*it)->owner == owner) {
                (*it)->state = "replaced";
                (*it)->version++;
                it = queue.erase(it);
                movedUp(queue);
            } else {
                ++it;
            }
        }
        // Jobs done long ago are forgotten; a page follows its job for seconds.
        const auto now = Store::now();
        // A job leaves all only once its finished stamp is more than 3600 of Store::now's units
        // old; jobs without a finished stamp stay.
        for (auto it = all.begin(); it != all.end();) {
            const auto& v = it->second->view;
            if (v.contains("finished") && now - v["finished"].get<std::int64_t>() > 3600)
                it = all.erase(it);
            else
                ++it;
        }
        queue.push_back(job);
        all[job->id] = job;
    }
    changed.notify_all();
    return job->id;
}

// Reads the queue to find the place, so it must run with lock held, as view does.
json Jobs::placed(const Job& job) {
    json v = job.view;
    v["job"] = job.id;
    v["kind"] = job.kind;
    v["lab"] = job.lab;
    v["state"] = job.state;
    v["version"] = job.version;
    if (job.state == "queued") {
        // Places count from 1: with the queue [A, B, C], job B gets place 2.
        long place = 1;
        for (const auto& j : queue) {
            if (j->id == job.id) break;
            place++;
        }
        v["place"] = place;
    }
    // finished is kept for expiry in add and is not shown to pages.
    v.erase("finished");
    return v;
}

bool Jobs::view(const std::string& id, const std::string& owner, long after, int waitSeconds,
                json& out) {
    std::unique_lock<std::mutex> hold(lock);
    auto it = all.find(id);
    // An unknown id and another owner's job both return false alike.
    if (it == all.end() || it->second->owner != owner) return false;
    auto job = it->second;
    // Long poll: returns once the version passes after, on stop, or after waitSeconds regardless.
    // A page that saw version 3 passes after=3 and wakes at version 4; the predicate is checked
    // first, so an older after returns at once.
    changed.wait_for(hold, std::chrono::seconds(waitSeconds),
                     [&] { return job->version > after || stopping; });
    out = placed(*job);
    return true;
}

void Jobs::publish(Job& job, const json& part) {
    {
        std::lock_guard<std::mutex> hold(lock);
        // update merges part's top-level keys into the view, replacing ones already there, so
        // build, run and check sections build up over the job's life.
        job.view.update(part);
        job.version++;
    }
    changed.notify_all();
}

void Jobs::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(lock);
            // A worker wakes only when some queued job's owner has nothing running; busy's
            // operator[] adds a false entry for an owner not seen yet.
            changed.wait(hold, [&] {
                if (stopping) return true;
                for (const auto& j : queue)
                    if (!busy[j->owner]) return true;
                return false;
            });
            // Stopping wins over queued jobs, which are left unrun.
            if (stopping) return;
            // The predicate above guarantees a match, so job is set when this loop ends.
            for (auto it = queue.begin(); it != queue.end(); ++it)
                if (!busy[(*it)->owner]) {
                    job = *it;
                    queue.erase(it);
                    break;
                }
            busy[job->owner] = true;
            job->state = "running";
            job->version++;
            movedUp(queue);
        }
        changed.notify_all();
        // A failure inside run becomes an error entry in the job's view instead of ending the
        // worker; the job is still marked done below.
        try {
            run(*job);
        } catch (const std::exception& e) {
            publish(*job,
                    {{"error", std::string("the server could not finish this job: ") + e.what()}});
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            // Clearing busy lets this owner's next queued job be taken; the notify below wakes
            // idle workers for it.
            busy.erase(job->owner);
            job->state = "done";
            job->view["finished"] = Store::now();
            job->version++;
        }
        changed.notify_all();
    }
}

// =============================================================================
// The compiler's messages and the run's report

json diagnosticsOf(const std::string& log, const std::string& file) {
    json list = json::array();
    const std::regex line("^(?:\\./|/lab/)?" + std::regex_replace(file, std::regex("\\."), "\\.") +
                          ":([0-9]+):([0-9]+): (fatal error|error|warning|note): (.*)$");
    std::istringstream lines(log);
    std::string text;
    std::smatch m;
    while (std::getline(lines, text))
        if (std::regex_match(text, m, line)) {
            const std::string severity = m[3] == "fatal error" ? "error" : std::string(m[3]);
            list.push_back({{"line", std::stol(m[1])},
                            {"column", std::stol(m[2])},
                            {"severity", severity},
                            {"message", std::string(m[4])}});
        }
    return list;
}

long expectationsIn(const std::string& script) {
    // Counts lines of a number, whitespace, expect and whitespace: '  10 expect out 1' counts,
    // 'expect x' does not. outcomeOf compares this count with the report's tests total.
    static const std::regex expect("^[[:space:]]*[0-9]+[[:space:]]+expect[[:space:]].*");
    std::istringstream lines(script);
    std::string line;
    long n = 0;
    while (std::getline(lines, line)) n += std::regex_match(line, expect) ? 1 : 0;
    return n;
}

static std::string unescapeXml(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); i++) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        // An & with no later ; is copied as it is; an unknown name is copied whole with its & and
        // ;.
        const std::size_t end = s.find(';', i);
        if (end == std::string::npos) {
            out += s[i];
            continue;
        }
        const std::string entity = s.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (!entity.empty() && entity[0] == '#') {
            // Numeric references decode only from 1 to 127, others become '?': '&#x41;' gives 'A',
            // '&#233;' gives '?'.
            const long code = entity.size() > 1 && entity[1] == 'x'
                                  ? std::strtol(entity.c_str() + 2, nullptr, 16)
                                  : std::strtol(entity.c_str() + 1, nullptr, 10);
            out += code > 0 && code < 128 ? static_cast<char>(code) : '?';
        } else {
            out += s.substr(i, end - i + 1);
        }
        i = end;
    }
    return out;
}

static std::string attribute(const std::string& line, const std::string& name) {
    // Matches name=" after a space and returns the unescaped value up to the next quote; a missing
    // or unterminated attribute gives the empty string.
    const std::string key = " " + name + "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size(), to = line.find('"', from);
    return to == std::string::npos ? "" : unescapeXml(line.substr(from, to - from));
}

// With a prefix, returns the first line starting with it, minus the prefix, any digits and a
// following ': '; with prefix lab.test:, the line lab.test:7: unknown signal gives unknown signal.
// With no prefix or no such line, returns the first line that is not blank.
static std::string firstLine(const std::string& text, const std::string& prefix = "") {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!prefix.empty()) {
            if (line.rfind(prefix, 0) != 0) continue;
            line = line.substr(prefix.size());
            std::size_t digits = 0;
            while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
                digits++;
            if (line.compare(digits, 2, ": ") == 0) line = line.substr(digits + 2);
            return line;
        }
        if (line.find_first_not_of(" \t\r") != std::string::npos) return line;
    }
    return prefix.empty() ? "" : firstLine(text);
}

CheckOutcome outcomeOf(int status, bool timedOut, const std::string& errors,
                       const std::string& report, const std::string& nonce,
                       const std::string& scriptName, long expectations) {
    CheckOutcome o;
    long tests = 0, fails = 0;
    bool hasReport = false;
    {
        std::istringstream lines(report);
        std::string line;
        // The first line is skipped; the second must be the testsuites element with counts of at
        // most nine digits each, and failures may not exceed tests for the report to count.
        std::getline(lines, line);
        if (std::getline(lines, line)) {
            static const std::regex head(
                "^<testsuites tests=\"([0-9]{1,9})\" failures=\"([0-9]{1,9})\"[ >].*");
            std::smatch m;
            if (std::regex_match(line, m, head)) {
                tests = std::stol(m[1]);
                fails = std::stol(m[2]);
                hasReport = fails <= tests;
            }
        }
        json* last = nullptr;
        while (std::getline(lines, line)) {
            // Each testcase line becomes one expectation, passed when it closes itself with /> on
            // that line; a later failure or error line gives the latest testcase its message.
            if (line.find("<testcase ") != std::string::npos) {
                o.expectations.push_back({{"name", attribute(line, "name")},
                                          {"passed", line.find("/>") != std::string::npos},
                                          {"message", ""}});
                last = &o.expectations.back();
            } else if (last && (line.find("<failure ") != std::string::npos ||
                                line.find("<error ") != std::string::npos)) {
                (*last)["message"] = attribute(line, "message");
            }
        }
    }
    // Only exit statuses 0 and 3 are checked against the report below.
    const bool ran = status == 0 || status == 3;
    Result& r = o.result;
    r.exitStatus = status;
    // A run-time diagnostic line in the error output takes priority over a plain status 1.
    static const std::regex runTime("^(NEGATIVE DELAY|TIME OVERFLOW)( .*)?$");
    std::string diagnostic;
    {
        std::istringstream lines(errors);
        std::string line;
        while (std::getline(lines, line))
            if (std::regex_match(line, runTime)) {
                diagnostic = line;
                break;
            }
    }
    // The first matching case wins. A timeout drops the exit status; 129 to 191 is read as 128
    // plus a signal number, so 139 gives crashed (SIGSEGV). Statuses 0 and 3 count as passed or
    // failed only with a valid report of exactly `expectations` tests carrying this run's nonce.
    if (timedOut) {
        r.result = "timeout";
        r.exitStatus.reset();
    } else if (status > 128 && status < 192) {
        const char* name = sigabbrev_np(status - 128);
        r.result = std::string("crashed (SIG") + (name ? name : std::to_string(status - 128)) + ")";
    } else if (status == 1 && !diagnostic.empty()) {
        r.result = "run-time error: " + diagnostic;
    } else if (status == 1) {
        r.result = "description error: " + firstLine(errors);
    } else if (status == 2) {
        r.result = "script error: " + firstLine(errors, scriptName + ":");
    } else if (ran && !hasReport) {
        r.result = "no report";
    } else if (ran && tests != expectations) {
        r.result = "report of " + std::to_string(tests) + " expectations, not " +
                   std::to_string(expectations);
    } else if (ran && report.find("<property name=\"nonce\" value=\"" + nonce + "\"/>") ==
                          std::string::npos) {
        r.result = "report without this run's nonce";
    } else if (status == 0) {
        r.result = "passed";
    } else if (status == 3) {
        r.result = "failed";
    } else if (status == 4) {
        r.result = "display lost";
    } else {
        r.result = "exit status " + std::to_string(status);
    }
    // Counts and per-expectation entries are kept only for passed or failed; any other result
    // empties the list.
    if (r.result == "passed" || r.result == "failed") {
        r.failed = fails;
        r.passed = tests - fails;
    } else {
        o.expectations = json::array();
    }
    return o;
}

json resultJson(const Result& r) {
    // exit_status is JSON null when absent, as after a timeout.
    return {{"passed", r.passed},
            {"failed", r.failed},
            {"result", r.result},
            {"exit_status", r.exitStatus ? json(*r.exitStatus) : json(nullptr)},
            {"output_cut", r.outputCut}};
}

// =============================================================================
// One job

// Writes `text` as a new file that nothing else has opened or linked.
static bool writeNew(const std::string& path, const std::string& text) {
    // O_EXCL with O_NOFOLLOW fails when anything, a symbolic link included, is already at the
    // path.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    // Short writes are continued; a write of 0 bytes or an error fails the file after closing it,
    // and close's own result decides success.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return close(fd) == 0;
}

static std::string readAll(int fd) {
    std::string text;
    char buffer[65536];
    // Rewinds first, since the run's writes through the shared descriptor left the offset at the
    // end.
    lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Reading stops once past 8 MiB, so the text can exceed that by at most one 64 KiB buffer.
        if (text.size() > (8u << 20)) break;
    }
    return text;
}

// A file the server reads back after a run: unlinked at once, so that only
// the descriptor the run writes through leads to it.
static int scratchFile(const std::string& folder) {
    // O_TMPFILE gives a file with no name in the folder; where that fails, a mkostemp file is
    // unlinked right after opening, with the same nameless result, or -1 when neither works.
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string path = folder + "/scratch.XXXXXX";
    fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) unlink(path.c_str());
    return fd;
}

void Jobs::run(Job& job) {
    const Lab* lab = course.lab(job.lab);
    const std::string folder = runs + "/" + job.id;
    const std::string work = folder + "/build";
    // The job's folder is the server's; only build/ is the sandbox's. The
    // sandbox's user must pass through the job's folder to reach it.
    if (mkdir(folder.c_str(), 0711) != 0 || mkdir(work.c_str(), 0700) != 0 ||
        !writeNew(work + "/" + sourceName, job.source) ||
        (sandbox.worker() != static_cast<uid_t>(-1) &&
         lchown(work.c_str(), sandbox.worker(), sandbox.workerGroup()) != 0)) {
        // Any failed step (folder, build folder, fresh source file, or handing build/ to the
        // sandbox's user when it has one) removes the folder and becomes the job's error.
        removeTree(folder);
        throw std::runtime_error("cannot prepare its working folder");
    }
    const Limits& limits = sandbox.limits();
    std::vector<std::pair<std::string, std::string>> data;
    // Each lab data file is paired with its last path component, so data/in.txt is given as
    // in.txt.
    for (const auto& path : lab->data) data.push_back({path, path.substr(path.rfind('/') + 1)});

    Confinement build;
    // --quick: a shared library and the precompiled header, a fraction of a
    // second of CPU a build; the program runs where it was built.
    build.command = {builder, "--quick", "-o", programName, sourceName};
    build.workFolder = work;
    build.files = data;
    build.seconds = limits.buildSeconds;
    // The teacher's choice of compiler and options reaches the build; the
    // rest of the server's environment does not.
    for (const char* name : {"TESSAREL_BUILD_DIR", "CXX", "CXXFLAGS", "LDFLAGS"})
        if (const char* value = std::getenv(name)) build.environment.push_back({name, value});
    // started false means the sandbox could not run the build at all, a server error; a failed
    // compile is reported in the view instead.
    const Ended built = runConfined(sandbox, build, limits.buildSeconds, true);
    if (!built.started) {
        removeTree(folder);
        throw std::runtime_error(built.why);
    }
    const bool ok = !built.timedOut && built.status == 0;
    // The build result is published at once, so the page shows compiler messages while a check is
    // still running.
    publish(job, {{"build",
                   {{"ok", ok},
                    {"log", built.out},
                    {"timedOut", built.timedOut},
                    {"diagnostics", diagnosticsOf(built.out, sourceName)}}}});

    // A build job ends here, and so does a run job whose build failed.
    if (job.kind == "build" || (job.kind == "run" && !ok)) {
        removeTree(folder);
        return;
    }
    if (job.kind == "run") {
        std::string why;
        // The live run takes over the folder; the job ends once the run's id and address are
        // published, while the run itself goes on.
        const std::string runId =
            live.start(job.owner, folder, work + "/" + programName, data, why);
        if (runId.empty()) throw std::runtime_error(why);
        publish(job, {{"run", {{"run", runId}, {"live", live.address(runId)}}}});
        return;  // the live run removes its folder when it ends
    }

    CheckOutcome outcome;
    json check;
    // A failed build still gives a check result, so a submit job stores a submission even when it
    // does not compile.
    if (!ok) {
        outcome.result.result = built.timedOut ? "build timeout" : "build failed";
        check = {{"output", ""}, {"errors", built.out}, {"timing", nullptr}};
    } else {
        // Report and timing are nameless scratch files passed to the run as descriptors 3 and 4;
        // one that could not be made stays -1 and is skipped when reading back.
        const int report = scratchFile(folder), timing = scratchFile(folder);
        // The run opens them again by /dev/fd/N, as the sandbox's user.
        if (sandbox.worker() != static_cast<uid_t>(-1))
            for (int fd : {report, timing})
                if (fd >= 0 && fchown(fd, sandbox.worker(), sandbox.workerGroup()) != 0)
                    throw std::runtime_error("cannot hand its report file over");
        std::string nonce;
        // A fresh nonce each run must appear in the report's properties, or outcomeOf rejects the
        // report.
        randomHex(16, nonce);
        const std::string scriptName = lab->name + ".test";
        Confinement run;
        run.command = {std::string("/lab/") + programName,
                       "-X",
                       "--test=" + scriptName,
                       "--report=/dev/fd/3",
                       "--report-nonce=" + nonce,
                       "--timing-svg=/dev/fd/4"};
        run.files = data;
        run.files.push_back({work + "/" + programName, programName});
        // The run gets the data files, the built program and the lab's script, named after the lab
        // as NAME.test.
        run.files.push_back({lab->folder + "/" + scriptName, scriptName});
        run.descriptors = {{report, 3}, {timing, 4}};
        run.seconds = limits.runSeconds;
        const Ended ran = runConfined(sandbox, run, limits.runSeconds, false);
        const std::string reportText = report >= 0 ? readAll(report) : "";
        const std::string svg = timing >= 0 ? readAll(timing) : "";
        if (report >= 0) close(report);
        if (timing >= 0) close(timing);
        if (!ran.started) {
            removeTree(folder);
            throw std::runtime_error(ran.why);
        }
        outcome = outcomeOf(ran.status, ran.timedOut, ran.err, reportText, nonce, scriptName,
                            expectationsIn(lab->script));
        outcome.result.outputCut = ran.outCut || ran.errCut;
        check = {{"output", ran.out},
                 {"errors", ran.err},
                 {"timing", svg.rfind("<svg", 0) == 0 || svg.rfind("<?xml", 0) == 0
                                ? json(svg)
                                : json(nullptr)}};
    }
    // The folder is removed whatever the outcome, before the result is stored.
    removeTree(folder);
    check["result"] = resultJson(outcome.result);
    check["expectations"] = outcome.expectations;
    json part = {{"check", check}};
    if (job.kind == "submit") {
        // The owner's first two characters are dropped to give the student passed to the store.
        const std::string student = job.owner.substr(2);
        part["submission"] =
            store.submit(student, lab->name, job.source, outcome.result, check.dump());
    }
    // One publish carries the check and, for submissions, what store.submit returned, so a page
    // sees both at the same version.
    publish(job, part);
}

}  // namespace tessarel
