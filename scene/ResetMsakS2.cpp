#include "scene/ResetMsakS2.h"

#include <utility>

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

ResetMsakS2::ResetMsakS2() {
  UILayer = UIPanelLayerRelevs::PopupLayer;
}

ResetMsakS2::ResetMsakS2(const ResetMsakS2& other) : UIPanelBaseView(other), m_Image(other.m_Image) {}

void ResetMsakS2::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_Image);
}

void ResetMsakS2::OnEnable() {
  m_Image = GetComponent<engine::Image>();
  if (!m_Image) m_Image = GetComponentInChildren<engine::Image>(true);
  SetAlpha(0.0f);
}

void ResetMsakS2::SetAlpha(float alpha) {
  if (engine::Image* image = m_Image.Get()) image->SetColor({0.0f, 0.0f, 0.0f, alpha});
}

void ResetMsakS2::StartEffect(std::function<void()> black, std::function<void()> recover,
                              std::function<void()> all) {
  GetTransform().SetAsLastSibling();
  whenBlack = std::move(black);
  whenRecover = std::move(recover);
  whenAll = std::move(all);
  black_pending_ = true;
  m_StartEffect = true;
}

void ResetMsakS2::Stop() {
  m_EffectTimer = 0.0f;
  m_StartEffect = false;
  black_pending_ = false;
  Owner().SetActive(false);
}

void ResetMsakS2::Update() {
  if (!m_StartEffect) return;
  const float now = m_EffectTimer + engine::Time::DeltaTime();
  m_EffectTimer = now;
  if (now <= kBlackAt) {
    SetAlpha(2.0f * now);
    return;
  }
  // The caller moves the car in its black callback, so it must run before the recover one
  // even when a long frame jumps past the black phase or a second fade arrived late.
  if (black_pending_) {
    black_pending_ = false;
    if (whenBlack) {
      const std::function<void()> black = whenBlack;
      black();
      if (!m_StartEffect) return;  // the callback stopped the fade
      SetAlpha(1.0f);
    }
  }
  if (now <= kRecoverAt) return;
  if (now <= kEndAt) {
    SetAlpha(1.0f - (now - kRecoverAt));
    if (whenAll) {
      const std::function<void()> all = whenAll;
      all();
    }
    return;
  }
  const std::function<void()> recover = std::move(whenRecover);
  whenRecover = nullptr;
  m_EffectTimer = 0.0f;
  m_StartEffect = false;
  if (recover) recover();
  // The recover callback may have started the next fade; only a finished one hides the panel.
  if (!m_StartEffect) Owner().SetActive(false);
}
