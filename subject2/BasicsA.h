#pragma once

#include "platform/core/Ref.h"
#include "subject2/BasicsBase.h"

/// Lesson A (headline "起步停车倒车"): move off, stop with the bonnet over the blue line,
/// reverse, stop at the red line; with the first-run tutorial on it then ends with the
/// parking steps, otherwise it goes round again.
class BasicsA : public BasicsBase {
 public:
  /// The built-in sound announcing the lesson.
  static constexpr const char* kIntroSound = "50059";

  BasicsA() = default;
  BasicsA(const BasicsA& other) = default;

  /// Called once by the manager when it installs the lesson.
  void LifeBegan();
  /// Installs the lesson's own 14 steps (the continuation of the start-up steps).
  void ResumeBasicsA();

  void Step00();
  void Step01();
  void Step02();
  void Step03();
  void Step04();
  void Step05();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<TriggerCheck> T1;
  engine::Ref<TriggerCheck> T2;
  engine::Ref<TriggerCheck> T3;
  engine::Ref<TriggerCheck> T4;
  engine::Ref<TriggerCheck> T5;
};
