#pragma once

#include <string>
#include <vector>

#include "app/framework/SingletonMono.h"
#include "hud/ErrorScore.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Common {

/// The session's list of mistakes and their deductions, one per session scene (reached
/// through Instance()). The judging appends to it; the result screens show it and the
/// result upload sends it as text. Main thread only.
class SummaryPanel : public ManagerTools::SingletonMono<SummaryPanel> {
 public:
  SummaryPanel() = default;
  SummaryPanel(const SummaryPanel& other) = default;

  /// Appends {error, score_minus} and returns score_minus; summary is not kept.
  int countLocalError(const std::string& error, int score_minus, const std::string& summary);
  /// The list itself, in the order of the deductions (shared, not copied).
  [[nodiscard]] std::vector<ErrorScore>& GetErrorScore() { return errorScores; }
  /// Each entry as "<error> -- 扣 <n> 分  " and a line break; empty for an empty list.
  [[nodiscard]] std::string GetErrorScoreList() const;
  /// Empties the list (at every restart).
  void ResetSummary() { errorScores.clear(); }
  void SetTotalScore(int score) { totalScore = score; }
  void SetPassScore(int score) { passScore = score; }
  /// Stores the score, a negative one as 0.
  void SetUserScore(int score) { userScore = score < 0 ? 0 : score; }
  /// Kept for its callers; has no effect.
  void showPanel(bool time_over, int exam_times);
  /// Hides this component's own object.
  void OnRetry();
  /// Kept for its callers; always 0.
  template <class T>
  [[nodiscard]] int countDataMinus(const T& /*data*/) const {
    return 0;
  }

  engine::Ref<engine::Text> oneRow;
  engine::Ref<engine::Image> winTitle;
  engine::Ref<engine::Image> failTitle;
  int totalScore = 100;
  int passScore = 90;
  int userScore = 0;
  std::vector<ErrorScore> errorScores;

 protected:
  void Awaken() override { errorScores.clear(); }
};

}  // namespace Common
