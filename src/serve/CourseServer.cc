/*
 * Serves the course over HTTP through civetweb: the embedded student and teacher pages, personal
 * links that are exchanged for a session cookie, a JSON API under /api/v1, and a WebSocket for
 * each live run. Every plain request enters request(), which routes by path segments, finds the
 * caller from a Bearer token or the session cookie, and passes /api/v1 calls to api(). api() reads
 * and writes the Store, queues jobs and asks LiveRuns about runs. Every page and JSON answer goes
 * out through send(), which adds the security headers and a Content-Security-Policy. start() must
 * succeed before any handler runs, and stop() does nothing once the server is stopped.
 */
#include "serve/CourseServer.h"

#include <civetweb.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include "serve/CourseFiles.h"
#include "web/WebPage.h"

namespace tessarel {

using nlohmann::json;

// The largest request body taken: a description is a few KiB.
static const long bodyLimit = 1 << 20;
// Builds, checks and runs a student may ask for in a minute.
static const std::size_t jobsPerMinute = 30;
// How long a session lasts: a term.
static const std::int64_t sessionSeconds = 120 * 24 * 3600;

// The pages' policy allows resources only from this server, with no inline script and no form
// posts, and lets only this site frame the pages.
static const char* const pagePolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
    "frame-src 'self'; connect-src 'self'; frame-ancestors 'self'; base-uri 'none'; "
    "form-action 'none'";
// The live view's page is the run's own, its script inline; it holds no
// text of a student's (their labels travel as drawing commands).
static const char* const livePolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
    "connect-src 'self'; img-src 'self' data:; frame-ancestors 'self'; base-uri 'none'; "
    "form-action 'none'";

// Each response carries no-store, nosniff, no-referrer and same-origin framing. The extra headers
// are placed directly before the Connection header, so each must end in CRLF. Content-Length is
// always set, so keep-alive can reuse the connection.
static void send(mg_connection* c, int status, const char* type, const std::string& body,
                 const std::string& extra = "", const char* policy = pagePolicy) {
    mg_printf(c,
              "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %zu\r\n"
              "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
              "Referrer-Policy: no-referrer\r\nX-Frame-Options: SAMEORIGIN\r\n"
              "Content-Security-Policy: %s\r\n%sConnection: keep-alive\r\n\r\n",
              status, mg_get_response_code_text(c, status), type, body.size(), policy,
              extra.c_str());
    mg_write(c, body.data(), body.size());
}

static int sendJson(mg_connection* c, int status, const json& body) {
    // The replace handler turns invalid UTF-8 in a student's text into replacement characters, so
    // dump does not throw.
    send(c, status, "application/json; charset=utf-8",
         body.dump(-1, ' ', false, json::error_handler_t::replace));
    // The status is returned so a handler can end with return sendJson(...), and civetweb takes a
    // nonzero return as handled.
    return status;
}

static int sendError(mg_connection* c, int status, const std::string& why) {
    return sendJson(c, status, {{"error", why}});
}

static int notFound(mg_connection* c) { return sendError(c, 404, "no such thing"); }

// Empty segments are dropped, so "//api///v1/" gives api and v1, and "/" gives none.
static std::vector<std::string> segments(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char ch : path) {
        if (ch == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += ch;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// A cookie that is absent, empty or too long for the 256-byte buffer gives an empty string, and
// the caller then has no session.
static std::string cookieOf(mg_connection* c) {
    char value[256];
    const char* header = mg_get_header(c, "Cookie");
    if (!header || mg_get_cookie(header, "tessarel_session", value, sizeof value) <= 0) return "";
    return value;
}

// A missing parameter, or one too long for the buffer, gives an empty string, the same as an empty
// value.
static std::string queryValue(const std::string& query, const char* name) {
    char value[256];
    if (query.empty() || mg_get_var(query.c_str(), query.size(), name, value, sizeof value) < 0)
        return "";
    return value;
}

CourseServer::CourseServer(const Course& course, Store& store, Jobs& jobs, LiveRuns& live)
    : course(course), store(store), jobs(jobs), live(live) {}

CourseServer::~CourseServer() { stop(); }

// civetweb's callbacks are plain functions; each one casts the user pointer given at registration
// back to the server.
static int onRequest(mg_connection* c, void* self) {
    return static_cast<CourseServer*>(self)->request(c);
}
static int onConnect(const mg_connection* c, void* self) {
    return static_cast<CourseServer*>(self)->socketConnect(const_cast<mg_connection*>(c));
}
static void onReady(mg_connection* c, void* self) {
    static_cast<CourseServer*>(self)->socketReady(c);
}
static int onData(mg_connection* c, int bits, char* data, size_t length, void* self) {
    return static_cast<CourseServer*>(self)->socketData(c, bits, data, length);
}
static void onClose(const mg_connection* c, void* self) {
    static_cast<CourseServer*>(self)->socketClose(c);
}
// A nonzero return from log_message stops civetweb from writing the message itself, so nothing is
// logged.
static int quiet(const mg_connection*, const char*) { return 1; }

// The only check is that a colon follows at least one character; the whole HOST:PORT string goes
// to civetweb unchanged.
bool CourseServer::start(const std::string& listen, std::string& why) {
    const std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        why = "--listen takes HOST:PORT, not '" + listen + "'";
        return false;
    }
    // civetweb writes "HOST:PORT" for an address, with no log of requests:
    // a link's token never reaches a log.
    const std::string ports = listen;
    const char* options[] = {"listening_ports",
                             ports.c_str(),
                             "num_threads",
                             "64",
                             "request_timeout_ms",
                             "30000",
                             "enable_keep_alive",
                             "yes",
                             "tcp_nodelay",
                             "1",
                             nullptr};
    mg_callbacks callbacks;
    // Any callback left as zero is one civetweb does not call.
    std::memset(&callbacks, 0, sizeof callbacks);
    callbacks.log_message = quiet;
    mg_init_library(0);
    context = mg_start(&callbacks, this, options);
    if (!context) {
        why = "cannot listen on " + listen + " (the port is taken, or HOST is no address here)";
        mg_exit_library();
        return false;
    }
    // WebSocket upgrades to /live/NAME/RUN/socket go to the socket callbacks; every other URI
    // falls under "/" and reaches request().
    mg_set_request_handler(context, "/", onRequest, this);
    mg_set_websocket_handler(context, "/live/*/*/socket$", onConnect, onReady, onData, onClose,
                             this);
    mg_server_port bound[4];
    // boundPort is 0 when civetweb reports no listening port.
    boundPort = mg_get_server_ports(context, 4, bound) > 0 ? bound[0].port : 0;
    return true;
}

// context is reset to null, so a second call, such as the destructor's after an explicit stop,
// does nothing.
void CourseServer::stop() {
    if (!context) return;
    mg_stop(context);
    mg_exit_library();
    context = nullptr;
}

// Keeps, for each owner, the times of jobs accepted in the last 60 seconds; when 30 are already in
// the window, the job is refused and not recorded. For example, 30 jobs between 0 s and 29 s fill
// the window, and the next one is allowed at 60 s, when the first drops out.
bool CourseServer::allowJob(const std::string& owner) {
    std::lock_guard<std::mutex> hold(rateLock);
    auto& times = recentJobs[owner];
    const auto now = Store::now();
    while (!times.empty() && now - times.front() >= 60) times.erase(times.begin());
    if (times.size() >= jobsPerMinute) return false;
    times.push_back(now);
    return true;
}

// A session from the cookie or a Bearer token.
static std::optional<Caller> callerOf(mg_connection* c, Store& store) {
    // An Authorization header that is not a Bearer token refuses the caller outright instead of
    // falling back to the cookie.
    if (const char* auth = mg_get_header(c, "Authorization")) {
        if (std::strncmp(auth, "Bearer ", 7) == 0) return store.byToken(auth + 7);
        return std::nullopt;
    }
    const std::string cookie = cookieOf(c);
    return cookie.empty() ? std::nullopt : store.bySession(cookie);
}

// A state change must come as JSON (which a form of another site cannot
// send) and, when the browser names its origin, from this one.
static bool sameSiteJson(mg_connection* c) {
    const char* type = mg_get_header(c, "Content-Type");
    if (!type || std::strncmp(type, "application/json", 16) != 0) return false;
    const char* origin = mg_get_header(c, "Origin");
    const char* host = mg_get_header(c, "Host");
    // A request without an Origin header is accepted; one with Origin must equal Host under http
    // or https exactly, port included.
    if (!origin) return true;
    if (!host) return false;
    const std::string o = origin;
    return o == std::string("http://") + host || o == std::string("https://") + host;
}

int CourseServer::request(mg_connection* c) {
    const mg_request_info* r = mg_get_request_info(c);
    const std::string method = r->request_method, uri = r->local_uri ? r->local_uri : "";
    const std::string query = r->query_string ? r->query_string : "";
    const auto path = segments(uri);
    const bool get = method == "GET" || method == "HEAD";
    try {
        // The declared length is checked before routing; bodyOf enforces the same limit on a body
        // sent without a declared length.
        if (r->content_length > bodyLimit) return sendError(c, 413, "the request is too large");
        // "/" serves the student page and "/teacher" the teacher page, both from the embedded
        // files; HEAD is accepted as well as GET.
        if (path.empty() || (path.size() == 1 && path[0] == "teacher")) {
            if (!get) return sendError(c, 405, "GET only");
            for (std::size_t i = 0; i < courseFileCount; i++)
                if (path.empty() ? std::strcmp(courseFiles[i].name, "student.html") == 0
                                 : std::strcmp(courseFiles[i].name, "teacher.html") == 0) {
                    send(c, 200, courseFiles[i].type,
                         std::string(reinterpret_cast<const char*>(courseFiles[i].bytes),
                                     courseFiles[i].size));
                    return 200;
                }
            return notFound(c);
        }
        if (path.size() == 1 && path[0] == "favicon.ico") {
            mg_printf(c, "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
            return 204;
        }
        // The name is the rest of the URI after /course/, and only an exact embedded name is
        // served: nothing is read from disk here.
        if (path[0] == "course" && path.size() >= 2 && get) {
            std::string name = uri.substr(std::strlen("/course/"));
            for (std::size_t i = 0; i < courseFileCount; i++)
                if (name == courseFiles[i].name) {
                    send(c, 200, courseFiles[i].type,
                         std::string(reinterpret_cast<const char*>(courseFiles[i].bytes),
                                     courseFiles[i].size));
                    return 200;
                }
            return notFound(c);
        }
        // /s/TOKEN and /t/TOKEN exchange a link's token for a session cookie. A student's token on
        // /t, or the teacher's on /s, is refused just like an unknown token. The redirect moves
        // the browser to a URL without the token, and no-referrer keeps the token out of the
        // Referer header.
        if ((path[0] == "s" || path[0] == "t") && path.size() == 2 && get) {
            auto who = store.byToken(path[1]);
            if (!who || who->teacher != (path[0] == "t"))
                return sendError(
                    c, 403,
                    "This link is not (or no longer) valid: ask your teacher for a new one.");
            // The session lasts sessionSeconds, and the cookie's Max-Age carries the same number.
            const std::string cookie = store.openSession(*who, sessionSeconds);
            mg_printf(c,
                      "HTTP/1.1 303 See Other\r\nLocation: %s\r\nContent-Length: 0\r\n"
                      "Set-Cookie: tessarel_session=%s; Path=/; HttpOnly; SameSite=Strict; "
                      "Max-Age=%lld\r\n"
                      "Referrer-Policy: no-referrer\r\nCache-Control: no-store\r\n\r\n",
                      who->teacher ? "/teacher" : "/", cookie.c_str(),
                      static_cast<long long>(sessionSeconds));
            return 303;
        }
        auto who = callerOf(c, store);
        if (path[0] == "live" && path.size() == 3 && get) {
            // The owner string is "t:" for the teacher and "s:" followed by the id for a student,
            // the same form api() and socketConnect use. A run on another server, or one with
            // another owner, gets 404 and not 403.
            const std::string owner = who ? (who->teacher ? "t:" : "s:" + who->student) : "";
            if (!who || path[1] != live.serverName() || !live.owns(path[2], owner))
                return notFound(c);
            // Without a trailing slash, the client is redirected to the same path with one added,
            // so relative URLs from the page resolve inside the run's folder.
            if (uri.back() != '/') {
                mg_printf(c, "HTTP/1.1 303 See Other\r\nLocation: %s/\r\nContent-Length: 0\r\n\r\n",
                          uri.c_str());
                return 303;
            }
            send(c, 200, "text/html; charset=utf-8",
                 std::string(reinterpret_cast<const char*>(webPage), webPageSize), "", livePolicy);
            return 200;
        }
        // Everything under /api/v1 needs a caller, and any request that is not GET or HEAD must
        // also pass sameSiteJson. api() receives the segments after v1.
        if (path.size() >= 2 && path[0] == "api" && path[1] == "v1") {
            if (!who) return sendError(c, 401, "open your personal link first");
            if (!get && !sameSiteJson(c))
                return sendError(c, 403,
                                 "a change must be sent as application/json from this site");
            return api(c, *who, method, std::vector<std::string>(path.begin() + 2, path.end()),
                       query);
        }
        return notFound(c);
    } catch (const std::exception& e) {
        return sendError(c, 500, std::string("the server failed: ") + e.what());
    }
}

// Reads until mg_read returns zero or an error, and throws once more than bodyLimit bytes have
// arrived; by then up to one buffer past the limit may be held.
static std::string bodyOf(mg_connection* c) {
    std::string body;
    char buffer[8192];
    for (;;) {
        const int n = mg_read(c, buffer, sizeof buffer);
        if (n <= 0) break;
        body.append(buffer, static_cast<std::size_t>(n));
        if (body.size() > static_cast<std::size_t>(bodyLimit)) throw std::length_error("too large");
    }
    return body;
}

// Each entry has only the number, the time and the result; the source and the check are left to
// submissionJson.
static json submissionList(const std::vector<Submission>& list) {
    json out = json::array();
    for (const auto& s : list)
        out.push_back({{"n", s.n}, {"at", s.at}, {"result", resultJson(s.result)}});
    return out;
}

static json submissionJson(const Submission& s) {
    // A check text that is not valid JSON is sent as null, and the response still succeeds.
    json check = json::parse(s.checkJson, nullptr, false);
    return {{"n", s.n},
            {"at", s.at},
            {"source", s.source},
            {"result", resultJson(s.result)},
            {"check", check.is_discarded() ? json(nullptr) : check}};
}

int CourseServer::api(mg_connection* c, const Caller& who, const std::string& method,
                      const std::vector<std::string>& p, const std::string& query) {
    const std::string owner = who.teacher ? "t:" : "s:" + who.student;
    const bool get = method == "GET";
    const auto n = p.size();
    if (n == 1 && p[0] == "me" && get) {
        if (who.teacher) return sendJson(c, 200, {{"role", "teacher"}});
        return sendJson(c, 200, {{"role", "student"}, {"id", who.student}, {"name", who.name}});
    }
    // For a student, each lab also shows whether a draft exists, how many submissions there are,
    // and the best and the last result (null when there are none). The teacher sees only names and
    // titles.
    if (n == 1 && p[0] == "labs" && get) {
        json labs = json::array();
        for (const auto& lab : course.labs) {
            json entry = {{"name", lab.name}, {"title", lab.title}};
            if (!who.teacher) {
                auto list = store.submissions(who.student, lab.name);
                const Submission* best = bestOf(list);
                entry["draft"] = store.draft(who.student, lab.name).has_value();
                entry["submissions"] = list.size();
                entry["best"] = best ? resultJson(best->result) : json(nullptr);
                entry["last"] = list.empty() ? json(nullptr) : resultJson(list.back().result);
            }
            labs.push_back(entry);
        }
        return sendJson(c, 200, {{"labs", labs}});
    }
    if (n >= 2 && p[0] == "labs") {
        const Lab* lab = course.lab(p[1]);
        if (!lab) return notFound(c);
        // The script goes out only to the teacher or when lab.conf shows it. draft and saved stay
        // null for the teacher, and for a student with no draft.
        if (n == 2 && get) {
            json out = {
                {"name", lab->name},
                {"title", lab->title},
                {"handout", lab->handout},
                {"starter", lab->starter},
                {"script", lab->showScript || who.teacher ? json(lab->script) : json(nullptr)},
                {"draft", nullptr},
                {"saved", nullptr}};
            if (!who.teacher)
                if (auto d = store.draft(who.student, lab->name)) {
                    out["draft"] = d->source;
                    out["saved"] = d->saved;
                }
            return sendJson(c, 200, out);
        }
        if (n == 3 && p[2] == "draft" && method == "PUT") {
            if (who.teacher) return sendError(c, 403, "the teacher keeps no drafts");
            // A body that does not parse, or whose source is not a string, gets a 400; otherwise
            // the value saveDraft returns is sent back as saved.
            json body = json::parse(bodyOf(c), nullptr, false);
            if (body.is_discarded() || !body.contains("source") || !body["source"].is_string())
                return sendError(c, 400, "expected {\"source\": TEXT}");
            return sendJson(c, 200,
                            {{"saved", store.saveDraft(who.student, lab->name, body["source"])}});
        }
        if (n == 3 && p[2] == "jobs" && method == "POST") {
            // The body's shape, the kind and the teacher rule are checked before allowJob, so a
            // refused request uses none of the minute's allowance. A queued job is answered with
            // 202 and its id.
            json body = json::parse(bodyOf(c), nullptr, false);
            if (body.is_discarded() || !body.contains("source") || !body["source"].is_string() ||
                !body.contains("kind") || !body["kind"].is_string())
                return sendError(c, 400, "expected {\"kind\": KIND, \"source\": TEXT}");
            const std::string kind = body["kind"];
            if (kind != "build" && kind != "run" && kind != "check" && kind != "submit")
                return sendError(c, 400, "a job's kind is build, run, check or submit");
            if (kind == "submit" && who.teacher)
                return sendError(c, 403, "the teacher does not submit");
            if (!allowJob(owner))
                return sendError(c, 429, "too many builds in a minute: wait a little");
            const std::string id = jobs.add(owner, who.name, *lab, kind, body["source"]);
            if (id.empty()) return sendError(c, 500, "no randomness for a job's name");
            return sendJson(c, 202, {{"job", id}});
        }
        if (n == 3 && p[2] == "submissions" && get && !who.teacher)
            return sendJson(
                c, 200,
                {{"submissions", submissionList(store.submissions(who.student, lab->name))}});
        if (n == 4 && p[2] == "submissions" && get && !who.teacher) {
            char* end = nullptr;
            // strtol must consume the whole segment: "3x" leaves end on 'x' and gives 404. An
            // empty segment cannot occur, because segments drops empty ones.
            const long number = std::strtol(p[3].c_str(), &end, 10);
            auto s = *end ? std::nullopt : store.submission(who.student, lab->name, number);
            return s ? sendJson(c, 200, submissionJson(*s)) : notFound(c);
        }
        return notFound(c);
    }
    if (n == 2 && p[0] == "jobs" && get) {
        // Without after, view gets 0 and 0; with after=N, it gets N and 20.
        const std::string after = queryValue(query, "after");
        json out;
        if (!jobs.view(p[1], owner, after.empty() ? 0 : std::atol(after.c_str()),
                       after.empty() ? 0 : 20, out))
            return notFound(c);
        return sendJson(c, 200, out);
    }
    if (n == 2 && p[0] == "runs") {
        // GET shows a run and DELETE ends it; both answer 404 unless the caller owns the run, and
        // other methods get 404 too.
        json out;
        if (get) return live.view(p[1], owner, out) ? sendJson(c, 200, out) : notFound(c);
        if (method == "DELETE")
            return live.end(p[1], owner) ? sendJson(c, 200, {{"state", "ended"}}) : notFound(c);
        return notFound(c);
    }
    // Every route below belongs to the teacher; a student who reaches this point gets 404.
    if (!who.teacher) return notFound(c);

    // The teacher's calls.
    if (n == 1 && (p[0] == "class" || p[0] == "class.csv") && get) {
        const bool csv = p[0] == "class.csv";
        // The JSON form long-polls: it waits in 500 ms rounds, for at most 40 rounds, until
        // classVersion is above after, then answers even if nothing changed. Without after, since
        // is 0, so it waits only while the version is not above 0.
        if (!csv) {
            const std::string after = queryValue(query, "after");
            const long since = after.empty() ? 0 : std::atol(after.c_str());
            // Another server may take the submission: the version is read
            // from the database, twice a second, for at most 20 s.
            for (int i = 0; i < 40 && store.classVersion() <= since; i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        const auto version = store.classVersion();
        const auto students = store.students();
        const std::string only = queryValue(query, "lab");
        // The CSV export covers exactly one lab, named by ?lab=, and an unknown or missing name
        // gets a 400. Because lab names passed plainName when read, the filename in the header
        // holds only letters, digits, '_' and '-'.
        if (csv && !course.lab(only)) return sendError(c, 400, "name a lab: class.csv?lab=NAME");
        std::ostringstream table;
        // Lines end in CRLF; there is one row per student, taken from the last submission rather
        // than the best.
        table << "student,passed,failed,result,exit_status,output_cut\r\n";
        json rows = json::array();
        for (const auto& s : students) {
            json labs = json::object();
            for (const auto& lab : course.labs) {
                if (csv && lab.name != only) continue;
                auto list = store.submissions(s.id, lab.name);
                if (csv) {
                    if (list.empty()) {
                        // A student with no submission gets zeros and "not submitted"; exit_status
                        // is left empty when a result has none.
                        table << csvCell(s.id) << ",0,0,not submitted,,no\r\n";
                    } else {
                        const Result& r = list.back().result;
                        table << csvCell(s.id) << "," << r.passed << "," << r.failed << ","
                              << csvCell(r.result) << ","
                              << (r.exitStatus ? std::to_string(*r.exitStatus) : "") << ","
                              << (r.outputCut ? "yes" : "no") << "\r\n";
                    }
                    continue;
                }
                // In the JSON form, a lab without submissions does not appear in that student's
                // labs object.
                if (list.empty()) continue;
                labs[lab.name] = {{"best", resultJson(bestOf(list)->result)},
                                  {"last", resultJson(list.back().result)},
                                  {"at", list.back().at},
                                  {"count", list.size()}};
            }
            rows.push_back({{"id", s.id}, {"name", s.name}, {"labs", labs}});
        }
        if (csv) {
            send(c, 200, "text/csv; charset=utf-8", table.str(),
                 "Content-Disposition: attachment; filename=\"" + only + ".csv\"\r\n");
            return 200;
        }
        json labNames = json::array();
        for (const auto& lab : course.labs) labNames.push_back(lab.name);
        return sendJson(c, 200, {{"version", version}, {"labs", labNames}, {"students", rows}});
    }
    if (n >= 2 && p[0] == "students") {
        const auto students = store.students();
        bool known = false;
        // The id must belong to a student the store lists; any other id gets 404 before any route
        // below is tried.
        for (const auto& s : students) known |= s.id == p[1];
        if (!known) return notFound(c);
        if (n == 3 && p[2] == "link" && method == "POST") {
            // reissue gives a new token; the link is built with http and the request's Host
            // header, or localhost when there is none.
            const std::string token = store.reissue(p[1]);
            const char* host = mg_get_header(c, "Host");
            return sendJson(
                c, 200,
                {{"link", std::string("http://") + (host ? host : "localhost") + "/s/" + token}});
        }
        // Only GET is served here: four segments give the draft and the submission list, and six
        // segments with "submissions" give one submission by number.
        if (n >= 4 && p[2] == "labs" && get) {
            const Lab* lab = course.lab(p[3]);
            if (!lab) return notFound(c);
            if (n == 4) {
                auto d = store.draft(p[1], lab->name);
                return sendJson(
                    c, 200,
                    {{"draft", d ? json(d->source) : json(nullptr)},
                     {"saved", d ? json(d->saved) : json(nullptr)},
                     {"submissions", submissionList(store.submissions(p[1], lab->name))}});
            }
            if (n == 6 && p[4] == "submissions") {
                char* end = nullptr;
                const long number = std::strtol(p[5].c_str(), &end, 10);
                auto s = *end ? std::nullopt : store.submission(p[1], lab->name, number);
                return s ? sendJson(c, 200, submissionJson(*s)) : notFound(c);
            }
        }
    }
    return notFound(c);
}

// =============================================================================
// The WebSocket of a live run's page

static std::string runOfSocket(const mg_connection* c) {
    const mg_request_info* r = mg_get_request_info(c);
    auto parts = segments(r->local_uri ? r->local_uri : "");
    // The run's name is the third segment of /live/NAME/RUN/socket; a path of any other shape
    // gives an empty string.
    return parts.size() == 4 ? parts[2] : "";
}

// A nonzero return makes civetweb refuse the upgrade. The caller, the path's shape and server
// name, the same Origin rule as sameSiteJson, and ownership of the run must all pass.
int CourseServer::socketConnect(mg_connection* c) {
    auto who = callerOf(c, store);
    const mg_request_info* r = mg_get_request_info(c);
    auto parts = segments(r->local_uri ? r->local_uri : "");
    if (!who || parts.size() != 4 || parts[1] != live.serverName()) return 1;
    const char* origin = mg_get_header(c, "Origin");
    const char* host = mg_get_header(c, "Host");
    if (origin && (!host || (std::string(origin) != std::string("http://") + host &&
                             std::string(origin) != std::string("https://") + host)))
        return 1;
    return live.owns(parts[2], who->teacher ? "t:" : "s:" + who->student) ? 0 : 1;
}

void CourseServer::socketReady(mg_connection* c) {
    // When live does not take the socket, a close frame is sent straight away.
    if (!live.opened(runOfSocket(c), c))
        mg_websocket_write(c, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "", 0);
}

int CourseServer::socketData(mg_connection* c, int bits, char* data, std::size_t length) {
    // The low four bits are the opcode. Returning 0 on a close frame tells civetweb to close; text
    // goes to live, and any other opcode is passed over with the connection kept open.
    const int opcode = bits & 0x0f;
    if (opcode == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE) return 0;
    if (opcode == MG_WEBSOCKET_OPCODE_TEXT) live.message(c, data, length);
    return 1;
}

void CourseServer::socketClose(const mg_connection* c) {
    // live is given the connection so that it can forget it.
    live.closed(const_cast<mg_connection*>(c));
}

}  // namespace tessarel
