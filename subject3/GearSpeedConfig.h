#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Clutch and gear-against-speed rules of the whole course. Gear lists are indexed by gear
/// slot (0 first gear .. 4 fifth); shift row j is the speed range for a change between
/// gears j + 2 and j + 3.
class GearSpeedConfig {
 public:
  GearSpeedConfig() { Clear(); }

  std::int32_t m_ResetClutchMarks{};
  std::string m_ResetClutchErrText;
  std::int32_t m_NullClutchGearMarks{};
  std::string m_NullClutchGearErrText;
  std::uint32_t m_ClutchMaxTime{};
  std::int32_t m_ClutchMaxTimeMarks{};
  std::string m_ClutchMaxTimeErrText;
  std::uint32_t m_ClutchMaxDist{};
  std::int32_t m_ClutchMaxDistMarks{};
  std::string m_ClutchMaxDistErrText;

  std::vector<float> m_MinGearSpeed;
  std::vector<float> m_MaxGearSpeed;
  std::vector<float> m_GearSpeedTime;  // seconds allowed outside the range
  std::vector<bool> m_IsExistGearSpeed;
  std::vector<std::int32_t> m_GearSpeedMarks;
  std::vector<std::string> m_GearSpeedErrText;

  std::vector<float> m_MinGearShiftSpeed;
  std::vector<float> m_MaxGearShiftSpeed;
  std::vector<bool> m_IsExistGearShiftSpeed;

  /// False for a negative id, one past the rows, or a row that is off.
  bool GetGearShiftSpeedRange(int id, float& min_speed, float& max_speed) const;
  /// True without a range for id; otherwise whether the car's speed (km/h) lies inside it.
  [[nodiscard]] bool CheckGearShiftSpeed(int id) const;
  /// The same against a given speed in km/h.
  [[nodiscard]] bool CheckGearShiftSpeedAt(int id, float speed_kmh) const;

  /// Marks 0, texts empty, clutch limits 0, lists empty.
  void Clear();
};
