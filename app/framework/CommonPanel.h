#pragma once

#include "platform/core/Behaviour.h"

/// A light component base whose lifecycle hooks forward to its own virtual operations.
class CommonPanel : public engine::Behaviour {
 protected:
  CommonPanel() = default;
  CommonPanel(const CommonPanel& other) = default;

  virtual void Enablend() {}
  virtual void Awakend() = 0;
  virtual void Startnd() = 0;
  virtual void Updatend() {}
  virtual void Disablend() {}
  virtual void Destroynd() {}

  void OnEnable() final { Enablend(); }
  void Awake() final { Awakend(); }
  void Start() final { Startnd(); }
  void Update() final { Updatend(); }
  void OnDisable() final { Disablend(); }
  void OnDestroy() final { Destroynd(); }
};
