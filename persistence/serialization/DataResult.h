#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

/// The three outcomes of reading a data file.
enum class DataStatus : std::uint8_t {
  kValue,  // the record was read
  kNone,   // no record: the file is missing, or the stream could not be read (already logged)
  kError,  // raised to the caller, nothing logged: malformed envelope, bad Base64, wrong root type
};

/// Result of a data-file read: a value, none, or an error the caller must handle itself.
template <class T>
class [[nodiscard]] DataResult {
 public:
  static DataResult Ok(T value) { return DataResult(DataStatus::kValue, std::move(value), {}); }
  static DataResult None() { return DataResult(DataStatus::kNone, std::nullopt, {}); }
  static DataResult Error(std::string message) {
    return DataResult(DataStatus::kError, std::nullopt, std::move(message));
  }

  [[nodiscard]] DataStatus Status() const { return status_; }
  [[nodiscard]] bool HasValue() const { return status_ == DataStatus::kValue; }
  [[nodiscard]] bool IsNone() const { return status_ == DataStatus::kNone; }
  [[nodiscard]] bool IsError() const { return status_ == DataStatus::kError; }
  explicit operator bool() const { return HasValue(); }

  /// The value; only when `HasValue()`.
  [[nodiscard]] T& Get() & { return *value_; }
  [[nodiscard]] const T& Get() const& { return *value_; }
  [[nodiscard]] T Take() && { return std::move(*value_); }
  /// The raised error's message; empty unless `IsError()`.
  [[nodiscard]] const std::string& ErrorMessage() const { return error_; }

  /// The same outcome carrying another type: none and errors pass through.
  template <class U>
  [[nodiscard]] DataResult<U> Forward() const {
    return status_ == DataStatus::kError ? DataResult<U>::Error(error_) : DataResult<U>::None();
  }

 private:
  DataResult(DataStatus status, std::optional<T> value, std::string error)
      : status_(status), value_(std::move(value)), error_(std::move(error)) {}

  DataStatus status_;
  std::optional<T> value_;
  std::string error_;
};
