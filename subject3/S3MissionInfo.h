#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The rows an item puts on the checklist, as six parallel lists in row order.
class S3MissionInfo {
 public:
  std::vector<std::string> m_TextList;
  std::vector<bool> m_ActiveList;  // the row is shown and judged
  std::vector<std::int32_t> m_DeductMarks;
  std::vector<std::string> m_ErrorList;
  std::vector<std::int32_t> speechIDC;  // prompt speech id of each row
  std::vector<std::int32_t> speechIDE;  // error speech id; carried, not used by the checklist

  /// Appends one row to all six lists.
  void Add(std::string text, bool active, std::int32_t marks, std::string error, std::int32_t tip_speech,
           std::int32_t err_speech);
  void Clear();
};
