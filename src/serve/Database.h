// Database -- the course's records in SQL, over SQLite (one machine, the
// file in the course folder) or PostgreSQL (several servers sharing it).
// Every statement is written once, with $1, $2, ... for its parameters,
// and runs unchanged on both; values travel as text both ways, and a NULL
// as an empty optional.
#ifndef TESSAREL_SERVE_DATABASE_H
#define TESSAREL_SERVE_DATABASE_H

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarel {

using DbValue = std::optional<std::string>;
using DbRow = std::vector<DbValue>;

// What a failed statement throws: the database's own message.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Database {
public:
    virtual ~Database() = default;
    // Runs one statement; the rows it returns, every column as text.
    std::vector<DbRow> query(const std::string& sql, const std::vector<DbValue>& params = {});
    // Runs `body` between BEGIN and COMMIT, with no other statement of this
    // process in between; a throw rolls back and passes on.
    void transaction(const std::function<void()>& body);
    // "SQLite" or "PostgreSQL", for the start-up line.
    virtual const char* name() const = 0;

protected:
    virtual std::vector<DbRow> run(const std::string& sql, const std::vector<DbValue>& params) = 0;

private:
    // One connection, used by one thread at a time: the server's request
    // threads take turns, and a transaction holds its turn throughout.
    std::recursive_mutex turn;
};

// Opens (and creates) the SQLite file at `path` in WAL mode; throws
// DatabaseError with the reason when it cannot.
std::unique_ptr<Database> openSqlite(const std::string& path);
// Connects to PostgreSQL with a libpq connection string ("postgresql://…"
// or "host=… dbname=…"); throws DatabaseError when it cannot.
std::unique_ptr<Database> openPostgres(const std::string& conninfo);

}  // namespace tessarel

#endif
