#pragma once

#include <array>
#include <string>
#include <vector>

/// Log kinds of the road-test log sink.
struct LOG_TYPE {
  static constexpr int LOG_LIGHT_EDIT = 0;
  static constexpr int LOG_LIGHT_PRACTICE = 1;
  static constexpr int LOG_ERROR = 2;
  static constexpr int LOG_DEBUG = 3;
  static constexpr int LOG_MAX_NUM = 4;
};

/// The road-test log sink: one list of lines per log kind. It keeps nothing; written lines
/// go to the ordinary log at debug level so set-up faults can still be traced.
class LightLogManager {
 public:
  /// The process-wide sink, created on first use.
  [[nodiscard]] static LightLogManager& GetInstance();

  /// Empties the sink and creates the lists of every kind.
  void Init();
  /// Discards the line (after logging it at debug level).
  void WriteToLog(int logID, const std::string& text);

  [[nodiscard]] const std::vector<std::string>& Lines(int logID) const;

 private:
  std::array<std::vector<std::string>, LOG_TYPE::LOG_MAX_NUM> lists_;
};
