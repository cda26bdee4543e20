#include "school_service/SchoolDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "school_service/Secrets.h"
#include "school_service/ServiceLog.h"

namespace school {
namespace {

// Runs on every Open, so each statement has to tolerate objects that already exist.
// learners.school_id holds the current school, 0 until Bind sets it, while bindings keeps the
// whole history. The index serves lookups by learner and room, and through its first column also
// those by learner alone.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS learners(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, password TEXT NOT NULL,
  school_id INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens(
  digest TEXT PRIMARY KEY, learner_id INTEGER NOT NULL REFERENCES learners(id),
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS bindings(
  id INTEGER PRIMARY KEY, learner_id INTEGER NOT NULL REFERENCES learners(id),
  school_id INTEGER NOT NULL, bound_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS results(
  id INTEGER PRIMARY KEY, learner_id INTEGER NOT NULL REFERENCES learners(id),
  room_id INTEGER NOT NULL, start_time INTEGER NOT NULL, end_time INTEGER NOT NULL,
  score INTEGER NOT NULL, description TEXT NOT NULL, received_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS results_by_room ON results(learner_id, room_id);
)sql";

/// One prepared statement; finalized on destruction.
class Statement {
 public:
  // A failed prepare leaves statement_ null rather than throwing. Bind, Row and Done all accept
  // that state, so callers can chain binds and check only the final step.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
      ServiceLog::Error(std::string("school database: ") + sqlite3_errmsg(db));
      statement_ = nullptr;
    }
  }
  // Finalizing null does nothing, so a failed prepare needs no special case. A statement left open
  // would make sqlite3_close refuse to close the connection.
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  [[nodiscard]] bool Ok() const { return statement_ != nullptr; }
  // Parameter indexes start at 1, matching ?1 in the SQL, whereas the column indexes of Int, Real
  // and Text start at 0.
  Statement& Bind(int index, std::int64_t value) {
    if (statement_) sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. Callers rely on it when they
  // bind a temporary such as the result of Secrets::Digest, which is gone before the statement is
  // stepped.
  Statement& Bind(int index, std::string_view value) {
    if (statement_)
      sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  /// True while a row is there to read.
  [[nodiscard]] bool Row() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
  /// Runs a statement that returns no rows.
  [[nodiscard]] bool Done() {
    if (!statement_) return false;
    const int code = sqlite3_step(statement_);
    if (code != SQLITE_DONE) ServiceLog::Error(std::string("school database: ") + sqlite3_errmsg(db_));
    return code == SQLITE_DONE;
  }
  // The column readers are valid only after Row returned true, and only until the next step.
  [[nodiscard]] std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  [[nodiscard]] double Real(int column) const { return sqlite3_column_double(statement_, column); }
  // The length comes from SQLite, not from a terminator, so text with embedded zero bytes is kept
  // whole. The text is fetched before its size because fetching may convert the value and change
  // its byte count. NULL becomes an empty string.
  [[nodiscard]] std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// SQLite integers have 64 bits but the records hold 32. Saturating keeps the sign and order of an
// oversized value: 3000000000 becomes 2147483647 instead of wrapping to a negative number.
std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::unique_ptr<SchoolDatabase> SchoolDatabase::Open(const std::filesystem::path& path, std::string& error,
                                                     int iterations) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(path.c_str(), &handle,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails. The message belongs to that handle,
    // so it is copied before the close; closing null does nothing.
    error = "cannot open " + path.string() + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory");
    sqlite3_close(handle);
    return nullptr;
  }
  sqlite3_busy_timeout(handle, 5000);
  // From here the object owns the handle, so the early return below closes it through the
  // destructor. The constructor is private, which rules out make_unique.
  std::unique_ptr<SchoolDatabase> database(new SchoolDatabase(handle, iterations));
  // WAL with full syncs: a committed change survives a kill or a power cut, an unfinished
  // one is rolled back on the next open.
  if (!database->Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;") ||
      !database->Execute(kSchema)) {
    // The text is built while database still holds the connection open; the return then destroys
    // both.
    error = path.string() + " is not a school database: " + sqlite3_errmsg(handle);
    return nullptr;
  }
  return database;
}

SchoolDatabase::SchoolDatabase(sqlite3* handle, int iterations) : db_(handle), iterations_(iterations) {}

SchoolDatabase::~SchoolDatabase() {
  sqlite3_close(db_);
}

// Takes no lock itself. The methods that call it for transactions already hold mutex_, and Open
// calls it before the object is shared.
bool SchoolDatabase::Execute(const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    ServiceLog::Error(std::string("school database: ") + (message ? message : sqlite3_errstr(code)));
  }
  // The message is allocated by SQLite and must go back through its own free, which accepts null.
  sqlite3_free(message);
  return code == SQLITE_OK;
}

bool SchoolDatabase::ValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  for (const char c : name) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    const bool allowed =
        std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '@';
    if (!allowed) return false;
  }
  return true;
}

SchoolDatabase::AddStatus SchoolDatabase::AddLearner(std::string_view name, std::string_view password) {
  if (!ValidName(name)) return AddStatus::kBadName;
  if (password.size() < kMinPasswordBytes || password.size() > kMaxPasswordBytes)
    return AddStatus::kBadPassword;
  // Spares the hashing cost for a name already taken. It is only a shortcut: FindLearner releases
  // the mutex on return, so the UNIQUE constraint on name still decides at the insert.
  if (FindLearner(name)) return AddStatus::kExists;
  // Hashed before taking the lock: the cost is meant for guessers, not for other requests.
  const std::optional<std::string> hash = Secrets::HashPassword(password, iterations_);
  if (!hash) return AddStatus::kFailed;
  const std::lock_guard lock(mutex_);
  Statement insert(db_, "INSERT INTO learners(name, password) VALUES(?1, ?2)");
  insert.Bind(1, name).Bind(2, *hash);
  if (insert.Done()) return AddStatus::kAdded;
  // Two calls with the same new name can both pass the check above; the later insert then violates
  // UNIQUE and is reported as kExists. The error code belongs to the connection, so it is read
  // while the lock is held.
  return sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ? AddStatus::kExists : AddStatus::kFailed;
}

// The caller must hold mutex_, which is not recursive, so locking here would deadlock FindLearner.
// The SQL must select id, name and school_id in that order.
std::optional<Learner> SchoolDatabase::LearnerWhere(const char* sql, std::string_view key) {
  Statement query(db_, sql);
  query.Bind(1, key);
  if (!query.Row()) return std::nullopt;
  return Learner{query.Int(0), query.Text(1), Clamped(query.Int(2))};
}

std::optional<Learner> SchoolDatabase::FindLearner(std::string_view name) {
  const std::lock_guard lock(mutex_);
  return LearnerWhere("SELECT id, name, school_id FROM learners WHERE name = ?1", name);
}

// Copies the learner and the stored hash under the lock, then verifies after the block ends, so a
// slow verification does not hold up other requests. An overlong password is refused before any
// hashing.
std::optional<Learner> SchoolDatabase::CheckPassword(std::string_view name, std::string_view password) {
  std::string stored;
  std::optional<Learner> learner;
  {
    const std::lock_guard lock(mutex_);
    Statement query(db_, "SELECT id, name, school_id, password FROM learners WHERE name = ?1");
    query.Bind(1, name);
    if (query.Row()) {
      learner = Learner{query.Int(0), query.Text(1), Clamped(query.Int(2))};
      stored = query.Text(3);
    }
  }
  if (!learner || password.size() > kMaxPasswordBytes || !Secrets::VerifyPassword(password, stored))
    return std::nullopt;
  return learner;
}

bool SchoolDatabase::StoreToken(std::int64_t learner_id, std::string_view token, std::int64_t expires_at,
                                std::int64_t now) {
  const std::lock_guard lock(mutex_);
  // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
  // between the two statements.
  if (!Execute("BEGIN IMMEDIATE")) return false;
  // The bound mirrors LearnerByToken: a token expiring at 2000 is accepted at 1999, and at 2000 it
  // is both refused there and removable here.
  Statement purge(db_, "DELETE FROM tokens WHERE expires_at <= ?1");
  purge.Bind(1, now);
  // Storing the same token again replaces its row, and with it the owner and the expiry.
  Statement insert(db_, "INSERT OR REPLACE INTO tokens(digest, learner_id, expires_at) VALUES(?1, ?2, ?3)");
  insert.Bind(1, Secrets::Digest(token)).Bind(2, learner_id).Bind(3, expires_at);
  if (!purge.Done() || !insert.Done()) {
    (void)Execute("ROLLBACK");
    return false;
  }
  return Execute("COMMIT");
}

std::optional<Learner> SchoolDatabase::LearnerByToken(std::string_view name, std::string_view token,
                                                      std::int64_t now) {
  if (token.empty()) return std::nullopt;
  const std::lock_guard lock(mutex_);
  Statement query(db_,
                  "SELECT l.id, l.name, l.school_id FROM tokens t JOIN learners l ON l.id = t.learner_id "
                  "WHERE t.digest = ?1 AND l.name = ?2 AND t.expires_at > ?3");
  query.Bind(1, Secrets::Digest(token)).Bind(2, name).Bind(3, now);
  if (!query.Row()) return std::nullopt;
  return Learner{query.Int(0), query.Text(1), Clamped(query.Int(2))};
}

bool SchoolDatabase::Bind(std::int64_t learner_id, std::int32_t school_id, std::int64_t now) {
  const std::lock_guard lock(mutex_);
  if (!Execute("BEGIN IMMEDIATE")) return false;
  // With foreign keys on, an unknown learner makes this insert fail and the binding roll back. The
  // update alone would change no row and still succeed.
  Statement record(db_, "INSERT INTO bindings(learner_id, school_id, bound_at) VALUES(?1, ?2, ?3)");
  record.Bind(1, learner_id).Bind(2, school_id).Bind(3, now);
  Statement update(db_, "UPDATE learners SET school_id = ?2 WHERE id = ?1");
  update.Bind(1, learner_id).Bind(2, school_id);
  if (!record.Done() || !update.Done()) {
    (void)Execute("ROLLBACK");
    return false;
  }
  return Execute("COMMIT");
}

// Binding to the same school twice yields its id twice, since each Bind adds a row.
std::vector<std::int32_t> SchoolDatabase::Bindings(std::int64_t learner_id) {
  const std::lock_guard lock(mutex_);
  Statement query(db_, "SELECT school_id FROM bindings WHERE learner_id = ?1 ORDER BY id");
  query.Bind(1, learner_id);
  std::vector<std::int32_t> schools;
  while (query.Row()) schools.push_back(Clamped(query.Int(0)));
  return schools;
}

// A single INSERT is its own transaction, so no BEGIN is needed. Nothing in the table marks a
// repeated upload, so sending a result twice stores two rows.
bool SchoolDatabase::AddResult(std::int64_t learner_id, const ExamResult& result) {
  const std::lock_guard lock(mutex_);
  Statement insert(
      db_,
      "INSERT INTO results(learner_id, room_id, start_time, end_time, score, description, received_at) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  insert.Bind(1, learner_id)
      .Bind(2, result.room_id)
      .Bind(3, result.start_time)
      .Bind(4, result.end_time)
      .Bind(5, result.score)
      .Bind(6, result.desc)
      .Bind(7, result.received_at);
  return insert.Done();
}

std::vector<ExamResult> SchoolDatabase::Results(std::int64_t learner_id, std::int32_t room_id) {
  const std::lock_guard lock(mutex_);
  Statement query(db_,
                  "SELECT start_time, end_time, score, description, received_at FROM results "
                  "WHERE learner_id = ?1 AND room_id = ?2 ORDER BY id DESC");
  query.Bind(1, learner_id).Bind(2, room_id);
  std::vector<ExamResult> results;
  while (query.Row()) {
    // room_id is fixed by the query and filled from the argument. AllResults selects it as column
    // 0, which shifts its other columns by one.
    results.push_back(ExamResult{room_id, Clamped(query.Int(0)), Clamped(query.Int(1)), Clamped(query.Int(2)),
                                 query.Text(3), query.Int(4)});
  }
  return results;
}

std::vector<ExamResult> SchoolDatabase::AllResults(std::int64_t learner_id) {
  const std::lock_guard lock(mutex_);
  Statement query(db_,
                  "SELECT room_id, start_time, end_time, score, description, received_at FROM results "
                  "WHERE learner_id = ?1 ORDER BY id");
  query.Bind(1, learner_id);
  std::vector<ExamResult> results;
  while (query.Row()) {
    results.push_back(ExamResult{Clamped(query.Int(0)), Clamped(query.Int(1)), Clamped(query.Int(2)),
                                 Clamped(query.Int(3)), query.Text(4), query.Int(5)});
  }
  return results;
}

// With scores 90 in 600 seconds and 70 in 500, the summary is completed 2, passed 1, topscore 90,
// toptime 600 and passrate 50. The faster attempt does not count for toptime because the CASE
// gives NULL below kPassScore and MIN skips NULL.
ExamSummary SchoolDatabase::Summarize(std::int64_t learner_id, std::int32_t room_id) {
  const std::lock_guard lock(mutex_);
  Statement query(db_,
                  "SELECT COUNT(*), COALESCE(SUM(score >= ?3), 0), COALESCE(MAX(score), 0), "
                  "COALESCE(MIN(CASE WHEN score >= ?3 THEN end_time - start_time END), 0) "
                  "FROM results WHERE learner_id = ?1 AND room_id = ?2");
  query.Bind(1, learner_id).Bind(2, room_id).Bind(3, kPassScore);
  ExamSummary summary;
  // An aggregate without GROUP BY returns one row even when nothing matches, and COALESCE turns
  // its NULLs into 0. No row therefore means that the query itself failed.
  if (!query.Row()) return summary;
  summary.completed = Clamped(query.Int(0));
  summary.passed = Clamped(query.Int(1));
  summary.topscore = Clamped(query.Int(2));
  // A result whose end_time precedes its start_time would give a negative duration, so the floor
  // is 0.
  summary.toptime = Clamped(std::max<std::int64_t>(0, query.Int(3)));
  if (summary.completed > 0) summary.passrate = 100.0 * summary.passed / summary.completed;
  return summary;
}

std::int64_t SchoolDatabase::CountResults() {
  const std::lock_guard lock(mutex_);
  Statement query(db_, "SELECT COUNT(*) FROM results");
  return query.Row() ? query.Int(0) : 0;
}

// Returns only the first row, which is "ok" or the first problem reported. The lock is held
// throughout, so other calls wait while a large file is read.
std::string SchoolDatabase::IntegrityCheck() {
  const std::lock_guard lock(mutex_);
  Statement query(db_, "PRAGMA integrity_check");
  return query.Row() ? query.Text(0) : std::string("no answer");
}

}  // namespace school
