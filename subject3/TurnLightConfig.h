#pragma once

#include <cstdint>
#include <string>

/// Whole-course indicator rules: minimum time on before a manoeuvre, longest distance and
/// time it may stay on.
class TurnLightConfig {
 public:
  TurnLightConfig() { Clear(); }

  std::uint32_t m_MinTime{};
  std::uint32_t m_MaxDist{};
  std::uint32_t m_MaxTime{};
  std::int32_t m_MinTimeErrMarks{};
  std::int32_t m_MaxDistErrMarks{};
  std::int32_t m_MaxTimeErrMarks{};
  std::string m_MinTimeErrText;
  std::string m_MaxDistErrText;
  std::string m_MaxTimeErrText;

  /// Numbers 0, texts empty.
  void Clear();
};
