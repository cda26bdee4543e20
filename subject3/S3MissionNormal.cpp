/*
 * Stacks failed rows downwards, one for each new error kind, from a fixed pool. Init must come
 * first, since MissionFailed does nothing without the settings. A kind that finds no free row is
 * neither shown nor passed to the judging logic.
 */
#include "subject3/S3MissionNormal.h"

#include <algorithm>

#include "platform/core/CloneMap.h"
#include "platform/core/Transform.h"
#include "subject3/NormalConfig.h"

namespace {

constexpr float kTallRow = 30.0f;
constexpr float kTallRowGap = 15.0f;
constexpr float kRowSpacing = 5.0f;

}  // namespace

void S3MissionNormal::RemapReferences(const engine::CloneMap& map) {
  for (auto& row : m_MissionList) map.Remap(row);
}

void S3MissionNormal::Init(const NormalConfig& config, int step_type) {
  static_cast<void>(step_type);
  // Keeps the address, not a copy, so the settings must outlive their use here.
  normal_config = &config;
  for (const auto& handle : m_MissionList) {
    if (S3MissionComp* row = handle.Get()) {
      row->Init();
      row->SetTipsActive(config.m_ActiveTips);
    }
  }
  m_MissionIds.clear();
  m_CurrIndex = 0;
  m_LastPosY = m_BeginPos.y;
  m_LastHeight = 0.0f;
}

void S3MissionNormal::MissionFailed(int error_kind) {
  if (m_CurrIndex < 0 || static_cast<std::size_t>(m_CurrIndex) >= m_MissionList.size()) return;
  if (normal_config == nullptr) return;
  if (std::find(m_MissionIds.begin(), m_MissionIds.end(), error_kind) != m_MissionIds.end()) return;
  S3MissionComp* row = m_MissionList[static_cast<std::size_t>(m_CurrIndex)].Get();
  if (row == nullptr) return;
  // The row must be in use before its MissionFailed below, which ignores inactive rows.
  row->SetActive(true);
  // After a row of height 40 the next one sits at -40 + 15 - 5, so 30 lower; after one of height
  // 20 it sits 25 lower.
  float y = m_LastPosY - m_LastHeight;
  if (m_LastHeight > kTallRow) y += kTallRowGap;
  if (m_CurrIndex >= 1) y -= kRowSpacing;
  row->GetTransform().SetLocalPosition({m_BeginPos.x, y, m_BeginPos.z});
  row->MissionFailed(true);
  m_MissionIds.push_back(error_kind);
  m_LastPosY = y;
  m_LastHeight = row->GetTextHeight();
  ++m_CurrIndex;
}
