/*
 * Records deductions in order of arrival and renders them as text; the user's score is not changed
 * here, so callers must set it themselves.
 */
#include "hud/SummaryPanel.h"

#include "platform/core/SceneObject.h"

namespace Common {

int SummaryPanel::countLocalError(const std::string& error, int score_minus, const std::string& /*summary*/) {
  // Repeated errors are kept as separate entries, not merged.
  errorScores.push_back({error, score_minus});
  return score_minus;
}

std::string SummaryPanel::GetErrorScoreList() const {
  std::string text;
  for (const ErrorScore& entry : errorScores) {
    text += entry.error + " -- 扣 " + std::to_string(entry.score) + " 分  \n";
  }
  return text;
}

void SummaryPanel::showPanel(bool /*time_over*/, int /*exam_times*/) {}

void SummaryPanel::OnRetry() {
  Owner().SetActive(false);
}

}  // namespace Common
