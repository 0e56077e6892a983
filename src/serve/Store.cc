/*
 * Keeps the course's lasting records in one Database: students with their link secrets, the
 * teacher's secret, login sessions, drafts, numbered submissions and a class version. Each secret
 * is a random selector that finds its row, plus a verifier checked with sameToken; it is handed
 * out as the two hex texts joined. createTables must run before the other calls. enrol adds or
 * renames roster students and makes the teacher's secret once. Enrolling and submitting raise the
 * class version, which classVersion reads back.
 */
#include "serve/Store.h"

#include <chrono>

#include "web/WebServer.h"

namespace tessarel {

// The selector finds the record; the verifier, 128 bits from the system's
// random source, is the secret.
static const std::size_t selectorBytes = 8, verifierBytes = 16;

// Seconds since the epoch, kept as text in the BIGINT columns for both when sessions expire and
// when drafts and submissions were made.
std::int64_t Store::now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

static std::string text(std::int64_t n) { return std::to_string(n); }
// A NULL column reads as 0; stoll throws on text that is not a number.
static std::int64_t number(const DbValue& v) { return v ? std::stoll(*v) : 0; }

void Store::createTables() {
    // One text for both databases: BIGINT and TEXT mean the same to each.
    const char* tables[] = {
        "CREATE TABLE IF NOT EXISTS students (id TEXT PRIMARY KEY, name TEXT NOT NULL, "
        "selector TEXT NOT NULL UNIQUE, verifier TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS teacher (one BIGINT PRIMARY KEY, selector TEXT NOT NULL "
        "UNIQUE, verifier TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS sessions (selector TEXT PRIMARY KEY, verifier TEXT NOT NULL, "
        "student TEXT, expires BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS drafts (student TEXT NOT NULL, lab TEXT NOT NULL, "
        "source TEXT NOT NULL, saved BIGINT NOT NULL, PRIMARY KEY (student, lab))",
        "CREATE TABLE IF NOT EXISTS submissions (student TEXT NOT NULL, lab TEXT NOT NULL, "
        "n BIGINT NOT NULL, at BIGINT NOT NULL, source TEXT NOT NULL, passed BIGINT NOT NULL, "
        "failed BIGINT NOT NULL, result TEXT NOT NULL, exit_status BIGINT, "
        "output_cut BIGINT NOT NULL, check_json TEXT NOT NULL, PRIMARY KEY (student, lab, n))",
        "CREATE TABLE IF NOT EXISTS class_version (one BIGINT PRIMARY KEY, version BIGINT NOT "
        "NULL)",
    };
    // IF NOT EXISTS keeps the data of earlier starts. ON CONFLICT DO NOTHING inserts the version
    // row with 1 only the first time, so a restart keeps the count.
    db.transaction([&] {
        for (const char* t : tables) db.query(t);
        db.query(
            "INSERT INTO class_version (one, version) VALUES (1, 1) ON CONFLICT (one) DO NOTHING");
    });
}

std::string Store::newToken(std::string& selector, std::string& verifier) {
    // Neither half may be empty; split later accepts only 48 lowercase hex characters, 16 of
    // selector then 32 of verifier.
    if (!randomHex(selectorBytes, selector) || !randomHex(verifierBytes, verifier))
        throw DatabaseError("the system's random source gives nothing");
    return selector + verifier;
}

void Store::enrol(const std::vector<RosterEntry>& roster) {
    db.transaction([&] {
        for (const auto& entry : roster) {
            auto known = db.query("SELECT name FROM students WHERE id = $1", {entry.id});
            // Only a new id gets a secret, so the links in links.csv stay the same across
            // restarts. A student no longer on the roster is kept, not removed.
            if (known.empty()) {
                std::string selector, verifier;
                newToken(selector, verifier);
                db.query(
                    "INSERT INTO students (id, name, selector, verifier) VALUES ($1, $2, $3, $4)",
                    {entry.id, entry.name, selector, verifier});
            } else if (known[0][0] != entry.name) {
                db.query("UPDATE students SET name = $2 WHERE id = $1", {entry.id, entry.name});
            }
        }
        // The teacher's single row is made once, so the printed teacher link also stays the same.
        if (db.query("SELECT one FROM teacher").empty()) {
            std::string selector, verifier;
            newToken(selector, verifier);
            db.query("INSERT INTO teacher (one, selector, verifier) VALUES (1, $1, $2)",
                     {selector, verifier});
        }
        // Raised on every enrol, even when nothing changed.
        raiseVersion();
    });
}

std::string Store::teacherToken() {
    auto rows = db.query("SELECT selector, verifier FROM teacher");
    // Empty when enrol has not made the row yet.
    return rows.empty() ? "" : *rows[0][0] + *rows[0][1];
}

std::string Store::studentToken(const std::string& id) {
    auto rows = db.query("SELECT selector, verifier FROM students WHERE id = $1", {id});
    return rows.empty() ? "" : *rows[0][0] + *rows[0][1];
}

std::string Store::reissue(const std::string& id) {
    std::string token;
    db.transaction([&] {
        // For an unknown id the lambda ends early and the empty token is returned.
        if (db.query("SELECT id FROM students WHERE id = $1", {id}).empty()) return;
        std::string selector, verifier;
        token = newToken(selector, verifier);
        db.query("UPDATE students SET selector = $2, verifier = $3 WHERE id = $1",
                 {id, selector, verifier});
        // Deleting the student's sessions ends the cookies opened with the old link as well.
        db.query("DELETE FROM sessions WHERE student = $1", {id});
    });
    return token;
}

// Splits a presented secret into its selector and verifier; false when it
// cannot be one of ours.
static bool split(const std::string& secret, std::string& selector, std::string& verifier) {
    // A 48-character text such as sixteen hex digits followed by thirty-two splits into selector
    // and verifier; uppercase or any other length is refused before the database is asked.
    if (secret.size() != 2 * (selectorBytes + verifierBytes)) return false;
    for (char c : secret)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    selector = secret.substr(0, 2 * selectorBytes);
    verifier = secret.substr(2 * selectorBytes);
    return true;
}

std::optional<Caller> Store::byToken(const std::string& token) {
    std::string selector, verifier;
    if (!split(token, selector, verifier)) return std::nullopt;
    // The teacher's table is tried first, then the students'; the selector only finds the row, and
    // the verifier decides.
    auto rows = db.query("SELECT verifier FROM teacher WHERE selector = $1", {selector});
    if (!rows.empty() && sameToken(verifier, *rows[0][0])) return Caller{true, "", ""};
    rows = db.query("SELECT id, name, verifier FROM students WHERE selector = $1", {selector});
    if (!rows.empty() && sameToken(verifier, *rows[0][2]))
        return Caller{false, *rows[0][0], *rows[0][1]};
    return std::nullopt;
}

std::string Store::openSession(const Caller& who, std::int64_t lifetime) {
    std::string selector, verifier;
    const std::string cookie = newToken(selector, verifier);
    const DbValue student = who.teacher ? DbValue() : DbValue(who.student);
    // Expired sessions are purged whenever one opens. A teacher's session stores NULL for the
    // student, which is how bySession tells the two apart.
    db.query("DELETE FROM sessions WHERE expires < $1", {text(now())});
    db.query("INSERT INTO sessions (selector, verifier, student, expires) VALUES ($1, $2, $3, $4)",
             {selector, verifier, student, text(now() + lifetime)});
    return cookie;
}

std::optional<Caller> Store::bySession(const std::string& cookie) {
    std::string selector, verifier;
    if (!split(cookie, selector, verifier)) return std::nullopt;
    // The LEFT JOIN keeps a teacher's session, whose student is NULL, and an expired session is
    // not found at all.
    auto rows =
        db.query("SELECT s.verifier, s.student, st.name FROM sessions s LEFT JOIN students st "
                 "ON st.id = s.student WHERE s.selector = $1 AND s.expires >= $2",
                 {selector, text(now())});
    if (rows.empty() || !sameToken(verifier, *rows[0][0])) return std::nullopt;
    if (!rows[0][1]) return Caller{true, "", ""};
    if (!rows[0][2]) return std::nullopt;  // a student no longer on the roster's records
    return Caller{false, *rows[0][1], *rows[0][2]};
}

std::optional<Draft> Store::draft(const std::string& student, const std::string& lab) {
    auto rows = db.query("SELECT source, saved FROM drafts WHERE student = $1 AND lab = $2",
                         {student, lab});
    if (rows.empty()) return std::nullopt;
    return Draft{*rows[0][0], number(rows[0][1])};
}

std::int64_t Store::saveDraft(const std::string& student, const std::string& lab,
                              const std::string& source) {
    const std::int64_t at = now();
    // One draft per student and lab; saving again replaces its text and time, and that time is
    // returned.
    db.query(
        "INSERT INTO drafts (student, lab, source, saved) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (student, lab) DO UPDATE SET source = excluded.source, saved = excluded.saved",
        {student, lab, source, text(at)});
    return at;
}

void Store::raiseVersion() {
    db.query("UPDATE class_version SET version = version + 1 WHERE one = 1");
}

long Store::submit(const std::string& student, const std::string& lab, const std::string& source,
                   const Result& r, const std::string& checkJson) {
    long n = 0;
    // The number is the next one of this student and lab; two servers
    // submitting for one student at once meet at the primary key, and the
    // one that lost tries the next number.
    for (int attempt = 0; attempt < 5; attempt++) {
        try {
            // COALESCE gives 0 when there are none, so the first submission is 1. The insert and
            // the version raise commit together or not at all.
            db.transaction([&] {
                auto rows = db.query(
                    "SELECT COALESCE(MAX(n), 0) FROM submissions WHERE student = $1 AND lab = $2",
                    {student, lab});
                n = static_cast<long>(number(rows[0][0])) + 1;
                db.query(
                    "INSERT INTO submissions (student, lab, n, at, source, passed, failed, result, "
                    "exit_status, output_cut, check_json) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
                    "$9, $10, $11)",
                    {student, lab, text(n), text(now()), source, text(r.passed), text(r.failed),
                     r.result, r.exitStatus ? DbValue(text(*r.exitStatus)) : DbValue(),
                     text(r.outputCut ? 1 : 0), checkJson});
                raiseVersion();
            });
            return n;
        } catch (const DatabaseError&) {
            // Any DatabaseError is retried, and after the fifth attempt it reaches the caller.
            if (attempt == 4) throw;
        }
    }
    return n;
}

static Submission submissionOf(const DbRow& row, bool withSources) {
    Submission s;
    // Column order must match both SELECTs in submissions and the one in submission; indexes 7 and
    // 8 exist only when the sources are selected.
    s.n = static_cast<long>(number(row[0]));
    s.at = number(row[1]);
    s.result.passed = static_cast<long>(number(row[2]));
    s.result.failed = static_cast<long>(number(row[3]));
    s.result.result = row[4].value_or("");
    if (row[5]) s.result.exitStatus = static_cast<int>(number(row[5]));
    s.result.outputCut = number(row[6]) != 0;
    if (withSources) {
        s.source = row[7].value_or("");
        s.checkJson = row[8].value_or("");
    }
    return s;
}

std::vector<Submission> Store::submissions(const std::string& student, const std::string& lab,
                                           bool withSources) {
    auto rows = db.query(
        withSources ? "SELECT n, at, passed, failed, result, exit_status, output_cut, source, "
                      "check_json FROM submissions WHERE student = $1 AND lab = $2 ORDER BY n"
                    : "SELECT n, at, passed, failed, result, exit_status, output_cut FROM "
                      "submissions WHERE student = $1 AND lab = $2 ORDER BY n",
        {student, lab});
    std::vector<Submission> list;
    for (const auto& row : rows) list.push_back(submissionOf(row, withSources));
    return list;
}

std::optional<Submission> Store::submission(const std::string& student, const std::string& lab,
                                            long n) {
    auto rows = db.query(
        "SELECT n, at, passed, failed, result, exit_status, output_cut, source, check_json FROM "
        "submissions WHERE student = $1 AND lab = $2 AND n = $3",
        {student, lab, text(n)});
    if (rows.empty()) return std::nullopt;
    return submissionOf(rows[0], true);
}

std::int64_t Store::classVersion() {
    auto rows = db.query("SELECT version FROM class_version WHERE one = 1");
    return rows.empty() ? 0 : number(rows[0][0]);
}

std::vector<RosterEntry> Store::students() {
    std::vector<RosterEntry> list;
    for (const auto& row : db.query("SELECT id, name FROM students ORDER BY id"))
        list.push_back({*row[0], *row[1]});
    return list;
}

const Submission* bestOf(const std::vector<Submission>& list) {
    // Most passed wins; on equal passed, fewer failed wins. With <=, a later one equal in both
    // replaces an earlier one, so in a list ordered by n, (3 passed, 1 failed) at n=1 and n=2
    // yields n=2. An empty list gives nullptr.
    const Submission* best = nullptr;
    for (const auto& s : list)
        if (!best || s.result.passed > best->result.passed ||
            (s.result.passed == best->result.passed && s.result.failed <= best->result.failed))
            best = &s;
    return best;
}

}  // namespace tessarel
