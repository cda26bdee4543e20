#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "subject3/S3MissionComp.h"

class NormalConfig;
namespace engine {
class CloneMap;
}  // namespace engine

/// The whole-course error list beside the checklist: each whole-course error kind reported
/// for the first time since Init shows one more failed row under the previous one.
class S3MissionNormal : public engine::Behaviour {
 public:
  S3MissionNormal() = default;
  S3MissionNormal(const S3MissionNormal&) = default;

  engine::Vector3 m_BeginPos;
  std::vector<engine::Ref<S3MissionComp>> m_MissionList;
  std::vector<int> m_MissionIds;
  /// Nothing is shown while unset; the settings are owned by the judging logic.
  const NormalConfig* normal_config = nullptr;
  int m_CurrIndex{};
  float m_LastPosY{};
  float m_LastHeight{};

  void Init(const NormalConfig& config, int step_type);
  void MissionFailed(int error_kind);
  void UpdateMissionText(int error_kind) { static_cast<void>(error_kind); }

  void RemapReferences(const engine::CloneMap& map) override;
};
