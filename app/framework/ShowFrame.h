#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

/// Frame-rate meter: counts frames and measures their rate about once a second.
class ShowFrame final : public engine::Behaviour {
 public:
  /// The meter that started last; none when it is gone.
  static inline engine::Ref<ShowFrame> Instance;

  int frameNumber = 0;
  /// Seconds of frame time since the last measurement.
  float timer = 0.0f;
  float m_FPS = 0.0f;

  /// The last measured frames per second (0 before the first measurement).
  [[nodiscard]] float GetFPS() const { return m_FPS; }

 protected:
  void Start() override { Instance = engine::Ref<ShowFrame>(this); }
  void Update() override;
};
