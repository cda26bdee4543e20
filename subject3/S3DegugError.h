#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

class NormalConfig;
class S3MissionNormal;
namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// Developer's overlay of one item: its distance, failed sub-checks and failed
/// whole-course rows. Nothing in the session drives it.
class S3DegugError : public engine::Behaviour {
 public:
  S3DegugError() = default;
  S3DegugError(const S3DegugError&) = default;

  engine::Ref<engine::Text> m_MissionTitle;
  engine::Ref<engine::Text> m_RunDistance;
  engine::Ref<engine::Text> m_ErrorText1;
  engine::Ref<engine::Text> m_ErrorText2;
  engine::Ref<engine::Text> m_DebugMessage;

  void Init(const std::string& name, float maxDistance, const NormalConfig& config);
  void ShowMessage(const std::string& message);
  void OnUpdate(float distance);
  void MissionSuccess(const std::string& message);
  void MissionFailed(const std::string& message, const std::vector<float>& curState,
                     const S3MissionNormal* tipNormal);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;

 private:
  [[nodiscard]] bool Shown() const;
  /// The four texts other than the debug message.
  void Colour(const engine::Color& colour);
};
