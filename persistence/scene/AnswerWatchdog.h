#pragma once

#include "platform/core/World.h"

/// A World service that ends scene loads and material batches whose asset answers never
/// came: once armed, it gives up on them when the deadline in real time has passed. Made on
/// first use by the scene loader; checks once per frame, after the frame updates.
class AnswerWatchdog {
 public:
  explicit AnswerWatchdog(engine::World& world);
  ~AnswerWatchdog();
  AnswerWatchdog(const AnswerWatchdog&) = delete;
  AnswerWatchdog& operator=(const AnswerWatchdog&) = delete;

  /// Starts (or restarts) the wait of the current scene load.
  void ArmEntities(double timeout_s);
  /// Starts (or restarts) the wait of the current material batch.
  void ArmMaterials(double timeout_s);
  /// The timeout of the setting "persistence.asset_answer_timeout_s" (seconds, default 10).
  [[nodiscard]] static double TimeoutSeconds();

 private:
  void Check();

  engine::World& world_;
  engine::HookId hook_;
  double entities_deadline_ = -1.0;
  double materials_deadline_ = -1.0;
};
