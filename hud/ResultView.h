#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CloneMap;
class Text;
}  // namespace engine

/// One row of the learner's exam record list: date, score, duration, pass mark and a
/// detail button that opens the record's description.
class ResultView : public engine::Behaviour {
 public:
  /// Lowest passing score.
  static constexpr int kPassScore = 80;

  ResultView() = default;
  ResultView(const ResultView& other);

  /// Fills the row; a date text that does not parse is shown as it stands.
  void Show(const std::string& date_text, int points, int when_s, std::string descriptions);
  /// "yyyy年MM月dd日 HH:mm" of a date and time text ("2022-05-09 14:03:27", "2022/5/9 14:03",
  /// "2022-05-09T14:03:27", a date alone); none when it does not parse.
  [[nodiscard]] static std::optional<std::string> FormatDate(std::string_view text);
  /// "MM:SS" of a duration in seconds (whole minutes, then the seconds left).
  [[nodiscard]] static std::string FormatDuration(int when_s);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> date;
  engine::Ref<engine::Text> score;
  engine::Ref<engine::Text> when;
  engine::Ref<engine::Text> isPass;
  engine::Ref<engine::Button> dec;
  std::string decs;

 protected:
  void Awake() override;
};
