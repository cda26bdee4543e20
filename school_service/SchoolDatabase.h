#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "school_service/SchoolRecords.h"

struct sqlite3;

namespace school {

/// The school's records in one SQLite file: learners with their salted password hashes, the
/// digests of their access tokens, every binding to a school and every uploaded result. Each
/// change is one transaction in a write-ahead log with full syncs, so a process killed at any
/// point leaves the file as it was before or after that change. Safe from any thread (one
/// connection behind a mutex).
class SchoolDatabase {
 public:
  /// A result's score from which it counts as passed.
  static constexpr std::int32_t kPassScore = 80;
  static constexpr std::size_t kMaxNameBytes = 64;
  static constexpr std::size_t kMinPasswordBytes = 8;
  static constexpr std::size_t kMaxPasswordBytes = 1024;

  enum class AddStatus { kAdded, kExists, kBadName, kBadPassword, kFailed };

  /// Opens or creates the file; null with `error` set when it cannot be opened or read.
  /// iterations: the PBKDF2 cost of passwords set from now on.
  [[nodiscard]] static std::unique_ptr<SchoolDatabase> Open(const std::filesystem::path& path,
                                                            std::string& error, int iterations = 600000);
  ~SchoolDatabase();
  SchoolDatabase(const SchoolDatabase&) = delete;
  SchoolDatabase& operator=(const SchoolDatabase&) = delete;

  /// Whether name can name a learner: 1 to kMaxNameBytes of letters, digits, '.', '_', '-'
  /// and '@' (the name travels in host messages and queries, where ',' '&' '=' would split it).
  [[nodiscard]] static bool ValidName(std::string_view name);

  /// Adds a learner with the hash of password (kMinPasswordBytes to kMaxPasswordBytes).
  [[nodiscard]] AddStatus AddLearner(std::string_view name, std::string_view password);
  [[nodiscard]] std::optional<Learner> FindLearner(std::string_view name);
  /// The learner when name and password match; none otherwise.
  [[nodiscard]] std::optional<Learner> CheckPassword(std::string_view name, std::string_view password);
  /// Keeps the digest of token for the learner until expires_at (Unix seconds); expired
  /// tokens of every learner are dropped on the way.
  [[nodiscard]] bool StoreToken(std::int64_t learner_id, std::string_view token, std::int64_t expires_at,
                                std::int64_t now);
  /// The learner named name when token is one of theirs and not expired at now.
  [[nodiscard]] std::optional<Learner> LearnerByToken(std::string_view name, std::string_view token,
                                                      std::int64_t now);
  /// Records a binding and makes school_id the learner's school, in one transaction.
  [[nodiscard]] bool Bind(std::int64_t learner_id, std::int32_t school_id, std::int64_t now);
  /// The learner's bindings, oldest first (school ids).
  [[nodiscard]] std::vector<std::int32_t> Bindings(std::int64_t learner_id);
  [[nodiscard]] bool AddResult(std::int64_t learner_id, const ExamResult& result);
  /// The learner's results of room_id, newest first.
  [[nodiscard]] std::vector<ExamResult> Results(std::int64_t learner_id, std::int32_t room_id);
  /// Every result of the learner, oldest first.
  [[nodiscard]] std::vector<ExamResult> AllResults(std::int64_t learner_id);
  [[nodiscard]] ExamSummary Summarize(std::int64_t learner_id, std::int32_t room_id);
  /// Every stored result of every learner and room.
  [[nodiscard]] std::int64_t CountResults();
  /// SQLite's own check of the file ("ok" when sound).
  [[nodiscard]] std::string IntegrityCheck();

 private:
  explicit SchoolDatabase(sqlite3* handle, int iterations);
  [[nodiscard]] bool Execute(const char* sql);
  [[nodiscard]] std::optional<Learner> LearnerWhere(const char* sql, std::string_view key);

  sqlite3* db_;
  int iterations_;
  std::mutex mutex_;
};

}  // namespace school
