#pragma once

#include <cstdint>
#include <vector>

#include "app/services/FlowDataManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

class SubjectCard;

/// The card list of one subject: fills the cards placed in its layout with the
/// configuration entries that suit the learner's gearbox. Main thread only.
class SubjectCardCtrl : public engine::Behaviour {
 public:
  /// Refills the cards: visibility by package and gearbox, then the entries.
  virtual void FlushInstallCard() = 0;
  /// Clears the entries of every card filled so far.
  void DeleteCardInfo();
  /// True when an entry of gearbox gt suits the learner's gear type (0 automatic, 1 and 2
  /// manual; entries of gearbox 2 suit every learner).
  [[nodiscard]] static bool SuitsGearbox(std::uint8_t gt, std::uint8_t gear_type);
  /// The card that shows entries of card id; null for other ids.
  [[nodiscard]] virtual SubjectCard* CardFor(int id) const = 0;

  /// The cards filled so far (one element per entry taken).
  std::vector<engine::Ref<SubjectCard>> mySubjectCard;
  engine::RoutineHandle _installCard;

 protected:
  SubjectCardCtrl() = default;
  SubjectCardCtrl(const SubjectCardCtrl& other) : engine::Behaviour(other) {}

  /// Clears the cards and starts the fill routine with list.
  void Refill(const FlowDataManager::CardList& list);
  [[nodiscard]] static std::uint8_t GearType();
  [[nodiscard]] static bool SchoolPackagePresent();
  static void SetShown(const engine::Ref<SubjectCard>& card, bool shown);
  /// Narrows or widens a card made by MakeCard and its button.
  static void SetCardWidth(SubjectCard& card, float width);

  /// A card of type Card under parent, with its button and name label, centred at at.
  template <class Card>
  static Card* MakeCard(engine::RectTransform& parent, const char* name, const char* label,
                        const engine::Vector2& at) {
    engine::RectTransform& rect = CardRect(parent, name, at);
    auto& card = rect.Owner().AddComponent<Card>();
    FillCard(card, rect, label);
    return &card;
  }

 private:
  static engine::RectTransform& CardRect(engine::RectTransform& parent, const char* name,
                                         const engine::Vector2& at);
  static void FillCard(SubjectCard& card, engine::RectTransform& rect, const char* label);
  engine::Routine InstallCards(FlowDataManager::CardList list);
};
