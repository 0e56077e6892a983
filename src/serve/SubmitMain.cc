// tessarel-submit LAB FILE: submits a description to the course server from
// a terminal, through the same API as the student's page, and prints its
// result. The student's personal link comes from TESSAREL_LINK (or --link,
// which other users of the machine can see in the process list).
#include <civetweb.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

using nlohmann::json;

// Lists the same exit statuses main returns: 0 when the result is "passed", 3 when it is "failed",
// 1 for any other result, and 2 for bad arguments, an unreadable file or a failed exchange with
// the server.
static const char* const usage =
    "usage: tessarel-submit [--link URL] LAB FILE\n"
    "       tessarel-submit --help\n"
    "\n"
    "Submits FILE as your description for the lab LAB to the course server, waits\n"
    "for its check and prints the result. Your personal link comes from the\n"
    "environment variable TESSAREL_LINK, or --link. Exit status: 0 passed, 3 an\n"
    "expectation failed, 1 it did not build or run, 2 a bad argument or no answer.\n";

// Where requests go: `path` is whatever came before "/s/" in the link and is put in front of every
// API path; the port is 80 unless the link is https (443) or names one.
struct Address {
    std::string host, path;
    int port = 80;
    bool tls = false;
};

static bool parseLink(const std::string& link, Address& a, std::string& token) {
    std::string rest;
    if (link.rfind("http://", 0) == 0) {
        rest = link.substr(7);
    } else if (link.rfind("https://", 0) == 0) {
        rest = link.substr(8);
        a.tls = true;
        a.port = 443;
    } else {
        return false;
    }
    const std::size_t slash = rest.find('/');
    // A link with nothing after the host has no "/s/" either, so it is refused here.
    if (slash == std::string::npos) return false;
    std::string hostPort = rest.substr(0, slash);
    const std::string path = rest.substr(slash);
    // The last "/s/" splits the link, so a path prefix may itself contain "/s/"; everything after
    // it becomes the token.
    const std::size_t at = path.rfind("/s/");
    if (at == std::string::npos) return false;
    a.path = path.substr(0, at);  // a server behind a proxy may live under a path
    token = path.substr(at + 3);
    const std::size_t colon = hostPort.rfind(':');
    // When the host part contains ']', its colons are not read as a port, so a bracketed IPv6 host
    // keeps the scheme's default port; text after the colon that is not a number gives port 0,
    // which the check below refuses.
    if (colon != std::string::npos && hostPort.find(']') == std::string::npos) {
        a.port = std::atoi(hostPort.c_str() + colon + 1);
        hostPort = hostPort.substr(0, colon);
    }
    a.host = hostPort;
    return !a.host.empty() && !token.empty() && a.port > 0;
}

// One request; the status, or -1 with `body` saying why.
static int call(const Address& a, const std::string& token, const char* method,
                const std::string& path, const std::string& payload, std::string& body) {
    char error[256] = "";
    mg_connection* c =
        mg_connect_client(a.host.c_str(), a.port, a.tls ? 1 : 0, error, sizeof error);
    if (!c) {
        body = std::string("cannot reach ") + a.host + ": " + error;
        return -1;
    }
    mg_printf(c,
              "%s %s%s HTTP/1.1\r\nHost: %s\r\nAuthorization: Bearer %s\r\n"
              "Content-Type: application/json\r\nContent-Length: %zu\r\nConnection: close\r\n\r\n",
              method, a.path.c_str(), path.c_str(), a.host.c_str(), token.c_str(), payload.size());
    mg_write(c, payload.data(), payload.size());
    // Waits up to 120000 ms for the response headers; a failure closes the connection before
    // reporting.
    if (mg_get_response(c, error, sizeof error, 120000) < 0) {
        mg_close_connection(c);
        body = std::string("no answer from ") + a.host + ": " + error;
        return -1;
    }
    const int status = mg_get_response_info(c)->status_code;
    body.clear();
    char buffer[8192];
    int n;
    // Reads until mg_read returns 0 or less, and keeps whatever arrived up to then as the body.
    while ((n = mg_read(c, buffer, sizeof buffer)) > 0)
        body.append(buffer, static_cast<std::size_t>(n));
    mg_close_connection(c);
    return status;
}

int main(int argc, char** argv) {
    // The environment supplies the link first; --link, parsed below, overrides it.
    std::string link = std::getenv("TESSAREL_LINK") ? std::getenv("TESSAREL_LINK") : "";
    std::string lab, file;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else if (a == "--link" && i + 1 < argc) {
            link = argv[++i];
        } else if (a.rfind("--link=", 0) == 0) {
            link = a.substr(7);
        } else if (a.rfind("-", 0) == 0) {
            std::cerr << "tessarel-submit: unknown option " << a << "\n" << usage;
            return 2;
        } else if (lab.empty()) {
            lab = a;
        } else if (file.empty()) {
            file = a;
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    if (lab.empty() || file.empty()) {
        std::cerr << usage;
        return 2;
    }
    Address address;
    std::string token;
    if (!parseLink(link, address, token)) {
        std::cerr << "tessarel-submit: "
                  << (link.empty()
                          ? "no link: set TESSAREL_LINK to your personal link"
                          : "'" + link + "' is not a personal link (http://HOST:PORT/s/TOKEN)")
                  << "\n";
        return 2;
    }
    // Binary mode, so the source reaches the server byte for byte.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "tessarel-submit: " << file << ": cannot be read\n";
        return 2;
    }
    std::ostringstream source;
    source << in.rdbuf();
    // TLS is asked for only for https links, and a library built without it is refused before any
    // request is made.
    mg_init_library(address.tls ? MG_FEATURES_TLS : 0);
    if (address.tls && !mg_check_feature(MG_FEATURES_TLS)) {
        std::cerr << "tessarel-submit: this civetweb has no TLS: use an http:// link\n";
        return 2;
    }
    std::string body;
    int status = call(address, token, "POST", "/api/v1/labs/" + lab + "/jobs",
                      json{{"kind", "submit"}, {"source", source.str()}}.dump(), body);
    json answer = json::parse(body, nullptr, false);
    // Only 202 with a JSON body counts as accepted; otherwise the server's "error" field is quoted
    // when the body is an object that has one.
    if (status != 202 || answer.is_discarded()) {
        std::cerr << "tessarel-submit: "
                  << (status < 0 ? body
                                 : "the server answered " + std::to_string(status) +
                                       (answer.is_object() && answer.contains("error")
                                            ? ": " + answer["error"].get<std::string>()
                                            : ""))
                  << "\n";
        return 2;
    }
    const std::string job = answer["job"];
    // Each poll passes back the last version received as ?after=, starting at 0; a reply without
    // "version" keeps the previous one.
    long version = 0;
    for (;;) {
        status = call(address, token, "GET",
                      "/api/v1/jobs/" + job + "?after=" + std::to_string(version), "", body);
        answer = json::parse(body, nullptr, false);
        if (status != 200 || answer.is_discarded()) {
            std::cerr << "tessarel-submit: lost the job: "
                      << (status < 0 ? body : std::to_string(status)) << "\n";
            return 2;
        }
        version = answer.value("version", version);
        const std::string state = answer.value("state", "");
        // Queue places go to standard error, so standard output carries only the result.
        if (state == "queued") std::cerr << "waiting: place " << answer.value("place", 0) << "\n";
        // Only "done" and "replaced" end the loop; any other state polls again.
        if (state == "done" || state == "replaced") break;
    }
    // A finished job without a check is reported with the server's "error" or a fixed text, status
    // 2.
    if (!answer.contains("check")) {
        std::cerr << "tessarel-submit: "
                  << answer.value("error", std::string("the job ended without a result")) << "\n";
        return 2;
    }
    const json& check = answer["check"];
    const json& r = check["result"];
    // One line per expectation, "PASS NAME" or "FAIL NAME", followed by ": MESSAGE" when the
    // message is not empty.
    for (const auto& e : check["expectations"])
        std::cout << (e.value("passed", false) ? "PASS " : "FAIL ")
                  << e.value("name", std::string())
                  << (e.value("message", std::string()).empty()
                          ? ""
                          : ": " + e.value("message", std::string()))
                  << "\n";
    // The build log is printed only when a "build" object is present and its "ok" is explicitly
    // false.
    if (answer.contains("build") && !answer["build"].value("ok", true))
        std::cout << answer["build"].value("log", std::string());
    const std::string result = r.value("result", std::string());
    std::cout << lab << " submission #" << answer.value("submission", 0) << ": " << result << " ("
              << r.value("passed", 0) << " passed, " << r.value("failed", 0) << " failed)\n";
    // For example "build failed" is neither "passed" nor "failed", so it exits with 1.
    return result == "passed" ? 0 : result == "failed" ? 3 : 1;
}
