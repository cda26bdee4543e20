#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// Process-wide log. Lines go to standard error unless a sink is installed; standard output
/// is reserved for the host bridge's line protocol.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  /// Lines below this level are dropped before reaching any sink. Default: Info.
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();

  /// Replaces the sink; an empty function restores standard error. Returns the previous sink.
  static Sink SetSink(Sink sink);
};

/// Captures every log line (all levels) for the lifetime of the object; restores the
/// previous sink and level on destruction. Captures nest.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// True when any captured line contains `text`.
  [[nodiscard]] bool Contains(std::string_view text) const;
  /// Number of captured lines that contain `text`.
  [[nodiscard]] int Count(std::string_view text) const;
  [[nodiscard]] const std::vector<Line>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_sink_;
  LogLevel previous_level_;
};

}  // namespace engine
