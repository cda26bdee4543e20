#pragma once

#include <array>

#include "platform/math/Vector3.h"

/// A box that may be turned: three axes, a centre and a size along the axes (x along right,
/// y along up, z along forward). The axes are used as given, neither normalised nor checked.
/// Points on a face count as inside.
class AnyBounds {
 public:
  /// Up = forward x right; centre (0, 0, 0), size (1, 1, 1).
  AnyBounds(const engine::Vector3& forward, const engine::Vector3& right);

  [[nodiscard]] const engine::Vector3& Size() const { return size_; }
  void SetSize(const engine::Vector3& size) { size_ = size; }
  [[nodiscard]] const engine::Vector3& Center() const { return center_; }
  void SetCenter(const engine::Vector3& center) { center_ = center; }
  [[nodiscard]] const engine::Vector3& Forward() const { return m_Forward; }
  [[nodiscard]] const engine::Vector3& Right() const { return m_Right; }
  [[nodiscard]] const engine::Vector3& Up() const { return m_Up; }

  /// The four corners at the centre's height: front left, front right, back right, back left.
  [[nodiscard]] std::array<engine::Vector3, 4> GetCenterCorners() const;
  /// The same four raised by half the height along up.
  [[nodiscard]] std::array<engine::Vector3, 4> GetTopCorners() const;
  /// The same four lowered by half the height.
  [[nodiscard]] std::array<engine::Vector3, 4> GetBottomCorners() const;

  /// Inside the box in the ground plane, and along up too when include_up.
  [[nodiscard]] bool Contains(const engine::Vector3& point, bool include_up) const;
  /// other's centre and four centre corners lie inside in the ground plane (heights ignored).
  [[nodiscard]] bool Contains(const AnyBounds& other) const;

 private:
  engine::Vector3 m_Forward;
  engine::Vector3 m_Right;
  engine::Vector3 size_{1.0f, 1.0f, 1.0f};
  engine::Vector3 center_;
  engine::Vector3 m_Up;
};
