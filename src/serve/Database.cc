/*
 * Implements the locked entry points both backends share, and the two backends. query and
 * transaction take the recursive mutex and pass each statement to the backend's run, so a
 * transaction's body can call query on the same thread while other threads wait for its COMMIT or
 * ROLLBACK. SqliteDatabase rewrites $N placeholders to ?N and binds each parameter as text or
 * NULL; PostgresDatabase hands them straight to libpq. Both return every column as text, with SQL
 * NULL as an empty optional. openSqlite and openPostgres connect, set up the session and give the
 * handle to a wrapper whose destructor closes it.
 */
#include "serve/Database.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cctype>

namespace tessarel {

std::vector<DbRow> Database::query(const std::string& sql, const std::vector<DbValue>& params) {
    // The mutex is recursive because a transaction's body, already holding it, calls query again
    // on the same thread.
    std::lock_guard<std::recursive_mutex> hold(turn);
    return run(sql, params);
}

void Database::transaction(const std::function<void()>& body) {
    std::lock_guard<std::recursive_mutex> hold(turn);
    // BEGIN runs under the same lock, so no other thread's statement can slip into this
    // transaction on the shared connection.
    run("BEGIN", {});
    try {
        body();
    } catch (...) {
        // A failing ROLLBACK is swallowed so that the caller sees the body's own exception, not
        // the rollback's.
        try {
            run("ROLLBACK", {});
        } catch (const DatabaseError&) {
        }
        throw;
    }
    // Reached only when the body returned normally; the bare rethrow above keeps the original
    // exception's type.
    run("COMMIT", {});
}

// =============================================================================
// SQLite

namespace {

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(sqlite3* db) : db(db) {}
    ~SqliteDatabase() override { sqlite3_close(db); }
    const char* name() const override { return "SQLite"; }

protected:
    std::vector<DbRow> run(const std::string& sql, const std::vector<DbValue>& params) override {
        // "$N" is PostgreSQL's form; SQLite reads "?N" as the same numbered
        // parameter. A '$' inside a quoted literal is left alone.
        std::string text;
        text.reserve(sql.size());
        char quote = 0;
        // One quote character is tracked at a time: a single quote opens a literal that only the
        // next single quote closes, so a double quote inside it is plain text, and the reverse.
        // Example: SELECT '$1', $2 becomes SELECT '$1', ?2.
        for (std::size_t i = 0; i < sql.size(); i++) {
            const char c = sql[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '$' && i + 1 < sql.size() &&
                       std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
                // Only the '$' is replaced; the digits after it are copied by the next iterations,
                // so the parameter keeps its number.
                text += '?';
                continue;
            }
            text += c;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &statement,
                               nullptr) != SQLITE_OK)
            throw DatabaseError(sqlite3_errmsg(db));
        // Parameters bind by position from 1, so params[0] fills ?1; SQLITE_TRANSIENT makes SQLite
        // take its own copy of each string.
        for (std::size_t i = 0; i < params.size(); i++) {
            const int at = static_cast<int>(i + 1);
            if (params[i])
                sqlite3_bind_text(statement, at, params[i]->data(),
                                  static_cast<int>(params[i]->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, at);
        }
        std::vector<DbRow> rows;
        for (;;) {
            // Any step result other than a row or done finalizes the statement before throwing, so
            // the prepared statement is not left open.
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                const std::string why = sqlite3_errmsg(db);
                sqlite3_finalize(statement);
                throw DatabaseError(why);
            }
            DbRow row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; c++) {
                // NULL is checked by type first, since sqlite3_column_text gives a null pointer
                // for it; values of other types come back converted to text by SQLite.
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    const auto* bytes =
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    // The byte count is read after the text call, as SQLite requires, and keeps
                    // any embedded zero bytes.
                    row.emplace_back(std::string(bytes, sqlite3_column_bytes(statement, c)));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db;
};

// =============================================================================
// PostgreSQL

class PostgresDatabase : public Database {
public:
    explicit PostgresDatabase(PGconn* connection) : connection(connection) {}
    ~PostgresDatabase() override { PQfinish(connection); }
    const char* name() const override { return "PostgreSQL"; }

protected:
    std::vector<DbRow> run(const std::string& sql, const std::vector<DbValue>& params) override {
        // A connection the database server dropped (restarted, say) is
        // opened again once before the statement counts as failed.
        if (PQstatus(connection) != CONNECTION_OK) PQreset(connection);
        std::vector<const char*> values;
        // A null pointer is how libpq receives SQL NULL; the pointers stay valid because params
        // lives through the call.
        for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
        // Null type, length and format arrays send every parameter as text and let the server
        // infer its type; result format 0 asks for text back, matching the SQLite side.
        PGresult* result = PQexecParams(connection, sql.c_str(), static_cast<int>(values.size()),
                                        nullptr, values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        // COMMAND_OK covers statements without rows and TUPLES_OK those with rows; anything else
        // throws, using the connection's message when the result's own is empty.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string why = PQresultErrorMessage(result);
            PQclear(result);
            throw DatabaseError(why.empty() ? PQerrorMessage(connection) : why);
        }
        std::vector<DbRow> rows;
        const int n = PQntuples(result), columns = PQnfields(result);
        for (int r = 0; r < n; r++) {
            DbRow row;
            for (int c = 0; c < columns; c++) {
                // PQgetvalue gives an empty string for NULL, so only the null flag tells NULL from
                // ''; the length keeps embedded zero bytes.
                if (PQgetisnull(result, r, c))
                    row.emplace_back();
                else
                    row.emplace_back(
                        std::string(PQgetvalue(result, r, c),
                                    static_cast<std::size_t>(PQgetlength(result, r, c))));
            }
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

private:
    PGconn* connection;
};

}  // namespace

std::unique_ptr<Database> openSqlite(const std::string& path) {
    sqlite3* db = nullptr;
    // FULLMUTEX serializes use of the handle inside SQLite as well as under the class's lock;
    // NOFOLLOW refuses a path that is a symbolic link.
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX |
                            SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 normally returns a handle even on failure, carrying the message; db is
        // null only when none could be allocated, and sqlite3_close accepts null.
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw DatabaseError(path + ": " + why);
    }
    // Writers wait for each other instead of failing at once; WAL lets the
    // pages read while a submission is written.
    sqlite3_busy_timeout(db, 5000);
    auto database = std::make_unique<SqliteDatabase>(db);
    database->query("PRAGMA journal_mode=WAL");
    database->query("PRAGMA foreign_keys=ON");
    return database;
}

std::unique_ptr<Database> openPostgres(const std::string& conninfo) {
    PGconn* connection = PQconnectdb(conninfo.c_str());
    // PQconnectdb returns a connection object even on failure, so its message is copied before
    // PQfinish frees it.
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(connection);
        PQfinish(connection);
        throw DatabaseError("PostgreSQL: " + why);
    }
    // Notices (a table that exists already) are not the class's business.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return std::make_unique<PostgresDatabase>(connection);
}

}  // namespace tessarel
