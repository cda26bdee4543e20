/*
 * Runs a timed black overlay with callbacks. StartEffect stores the callbacks, rewinds the timer
 * and shows the overlay; Update then advances the time and picks one phase per frame until Stop
 * hides the overlay.
 */
#include "vehicle/cameras/CameraBlack.h"

#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kFadeInEnd = 0.5f;
constexpr float kFadeOutStart = 1.5f;
constexpr float kEnd = 2.0f;
}  // namespace

// A copy starts idle: the callbacks belong to whoever started the original's effect.
CameraBlack::CameraBlack(const CameraBlack& other)
    : engine::Behaviour(other), m_CameraBlack(other.m_CameraBlack), m_Image(other.m_Image) {}

void CameraBlack::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_CameraBlack);
  map.Remap(m_Image);
}

void CameraBlack::Awake() {
  // The first instance to wake keeps the role; a later one leaves its overlay as it is.
  if (Instance) return;
  Instance = this;
  m_StartEffect = false;
  m_EffectTimer = 0.0f;
  if (m_CameraBlack) m_CameraBlack->SetActive(false);
}

void CameraBlack::StartEffect(Callback black, Callback recover, Callback all) {
  whenBlack = std::move(black);
  whenRecover = std::move(recover);
  whenAll = std::move(all);
  m_StartEffect = true;
  m_EffectTimer = 0.0f;
  // Rearms the black callback, which runs once per start.
  black_reached_ = false;
  if (m_CameraBlack) m_CameraBlack->SetActive(true);
}

void CameraBlack::Stop() {
  m_StartEffect = false;
  if (!m_CameraBlack) {
    engine::Log::Warning("CameraBlack : Stop ...m_CameraBlack == null");
    return;
  }
  m_CameraBlack->SetActive(false);
}

void CameraBlack::SetAlpha(float alpha) {
  if (engine::Image* image = m_Image.Get()) {
    // Only alpha changes, so the image keeps its own tint.
    engine::Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
  }
}

void CameraBlack::Update() {
  if (!m_StartEffect) return;
  m_EffectTimer += engine::Time::DeltaTime();
  const float t = m_EffectTimer;
  if (t <= kFadeInEnd) {
    // Reaches full black at 0.5 s; 0.25 s gives 0.5.
    SetAlpha(2.0f * t);
  } else if (!black_reached_) {
    // Tested before the later phases, so a long frame that jumps past them still delivers the
    // black callback first.
    black_reached_ = true;
    if (whenBlack) {
      whenBlack();
      SetAlpha(1.0f);
    }
  } else if (t > kFadeOutStart && t <= kEnd) {
    SetAlpha(1.0f - (t - kFadeOutStart));
    if (whenAll) whenAll();
  } else if (t > kEnd) {
    if (whenRecover) whenRecover();
    Stop();
  }
}
