#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/services/SubjectInformation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CloneMap;
class RawImage;
class RectTransform;
class Text;
class Texture;
}  // namespace engine

/// One practice or exam mode card of a subject menu, holding the configuration entries
/// that suit the learner's gearbox. Its press opens the guide of its only entry, the group
/// list of several, or says that the mode is not available yet. Main thread only.
class SubjectCard : public engine::Behaviour {
 public:
  using Entry = std::shared_ptr<SubjectInformation>;
  static constexpr const char* kComingSoonText = "敬请期待！";
  static constexpr const char* kNoRightText = "无权限请联系管理员";

  /// Takes the entry into the card.
  virtual void Show(const Entry& entry) = 0;
  /// Sets the card's name; the picture is not used.
  virtual void AddShow(const std::string& name, const std::shared_ptr<engine::Texture>& picture);
  virtual void DeleteCardInformationList();
  /// Server check, then the guide for entry.
  virtual void EnterGuideBit(const Entry& entry);
  /// The group list of the card's entries.
  virtual void EnteSelectBit(const std::string& name, const std::vector<Entry>& entries);

  /// The card's press.
  void SiftThroughPlaces2Arrive();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Button> enterPanelBit;
  engine::Ref<engine::RawImage> cardBackground;
  engine::Ref<engine::Text> CardName;
  engine::Ref<engine::RectTransform> myTransform;
  std::vector<Entry> cardInformationList;

 protected:
  SubjectCard() = default;
  SubjectCard(const SubjectCard& other) = default;

  void Awake() override;
  void OnDisable() override;
};
