// Store -- the course's records: who may come in (the links' tokens and
// the sessions), the drafts, the submissions and their results, and a
// version of the class table that every change to it raises, so that a
// teacher's page on any server learns of a submission on another.
//
// A secret (a link's token, a session) is a selector, by which its record is
// found, followed by a verifier, compared in constant time: looking a secret
// up by the whole of it would let the time of the lookup tell how much of a
// guess was right.
#ifndef TESSAREL_SERVE_STORE_H
#define TESSAREL_SERVE_STORE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "serve/Course.h"
#include "serve/Database.h"

namespace tessarel {

// A check's result in the columns grade.sh writes.
struct Result {
    long passed = 0, failed = 0;
    std::string result;             // "passed", "failed", "build failed", ...
    std::optional<int> exitStatus;  // none for a build failure or a timeout
    bool outputCut = false;
};

struct Submission {
    long n = 0;
    std::int64_t at = 0;
    std::string source;
    Result result;
    std::string checkJson;  // the whole check, as the pages show it
};

// Who a session or a token belongs to: a student's id, or the teacher.
struct Caller {
    bool teacher = false;
    std::string student;  // empty for the teacher
    std::string name;
};

struct Draft {
    std::string source;
    std::int64_t saved = 0;
};

class Store {
public:
    explicit Store(Database& db) : db(db) {}

    // Creates the tables when they are not there (both databases).
    void createTables();
    // Gives every student of the roster a record and a token (those known
    // keep theirs; a changed name is taken), and the teacher a token.
    void enrol(const std::vector<RosterEntry>& roster);
    // The links' tokens: the teacher's, then each student's (roster order).
    std::string teacherToken();
    std::string studentToken(const std::string& id);
    // A new token for a student; the old one and its sessions stop working.
    std::string reissue(const std::string& id);

    // Who a token (from a link or a Bearer header) is; none when nobody.
    std::optional<Caller> byToken(const std::string& token);
    // A new session for a caller; its cookie value.
    std::string openSession(const Caller& who, std::int64_t lifetime);
    std::optional<Caller> bySession(const std::string& cookie);

    std::optional<Draft> draft(const std::string& student, const std::string& lab);
    std::int64_t saveDraft(const std::string& student, const std::string& lab,
                           const std::string& source);

    // Keeps a submission as the next number for the student and the lab.
    long submit(const std::string& student, const std::string& lab, const std::string& source,
                const Result& result, const std::string& checkJson);
    std::vector<Submission> submissions(const std::string& student, const std::string& lab,
                                        bool withSources = false);
    std::optional<Submission> submission(const std::string& student, const std::string& lab,
                                         long n);

    std::int64_t classVersion();
    std::vector<RosterEntry> students();

    static std::int64_t now();

private:
    Database& db;
    std::string newToken(std::string& selector, std::string& verifier);
    void raiseVersion();
};

// The best of a list of submissions: most expectations held, then fewest
// failed, then the later. None when the list is empty.
const Submission* bestOf(const std::vector<Submission>& list);

}  // namespace tessarel

#endif
