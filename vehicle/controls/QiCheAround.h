#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Transform;
}

/// The home screen's car showcase rig on its pivot: one finger orbits (yaw and pitch within
/// -5..75 degrees), two fingers zoom the camera on the pivot's first child between 290 and
/// 700 units, 18 a step; every frame the pivot, the camera and the floor circle ease toward
/// their targets. The screens lock it (isLock, and isLock2 while the tutorial runs).
class QiCheAround : public engine::Behaviour {
 public:
  /// The first rig created.
  static inline engine::Ref<QiCheAround> instance;
  /// Units a two-finger step moves the camera.
  static constexpr float kZoomStep = 18.0f;

  QiCheAround() = default;
  QiCheAround(const QiCheAround& other) = default;

  /// Locks the rig (isOn) and hides the light and circle, or unlocks and shows them.
  void isShow(bool isOn);
  void OffisLock2(bool isOn) { isLock2 = isOn; }
  /// The new finger pair is farther apart than the old one.
  [[nodiscard]] static bool isEnlargc(const engine::Vector2& oP1, const engine::Vector2& oP2,
                                      const engine::Vector2& nP1, const engine::Vector2& nP2);
  /// Keeps pitch and camera distance within their limits.
  void GentleTransition();

  engine::Ref<engine::Transform> Circle;
  engine::Ref<engine::Transform> Point;
  float SliderFloat = 0.2f;
  float stdDis = 400.0f;
  float stdDis2 = 500.0f;
  float fdjcDis = 220.0f;
  /// Nearest and farthest camera distance.
  float forward = 290.0f;
  float backward = 700.0f;
  float initY = 10.0f;
  float centerY = 18.0f;
  float yMinLimit = -5.0f;
  float yMaxLimit = 75.0f;
  engine::Vector2 oldops1;
  engine::Vector2 oldops2;
  bool isLock = false;
  float cameraView = 50.0f;
  float zxxDelayTime = 0.5f;
  float mSpeed = 280.0f;
  float xSpeed = 0.05f;
  float ySpeed = 0.05f;
  float x = 0.0f;
  float y = 0.0f;
  /// The circle's yaw, degrees.
  float targetX = 45.0f;
  float chdDis = 0.0f;
  float minus = 0.001f;
  bool repair1 = true;
  float backTime = 1.2f;
  engine::Vector3 eulerAngle;
  float tempX = 0.0f;
  float tempY = 0.0f;
  bool isLock2 = false;
  std::string nowAnima;
  engine::Ref<engine::SceneObject> lamplight;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ReadTouches();
  [[nodiscard]] engine::Transform* CameraChild() const;
};
