/*
 * Judges whether a gear change happens at an allowed speed: the car's speed, or one passed in, is
 * held against the range of the shift row, and a row that is off or absent allows any speed.
 */
#include "subject3/GearSpeedConfig.h"

#include "vehicle/CarStateInfo.h"

bool GearSpeedConfig::GetGearShiftSpeedRange(int id, float& min_speed, float& max_speed) const {
  if (id < 0) return false;
  const auto row = static_cast<std::size_t>(id);
  // The three lists are separate and may differ in length, so the index is checked against each;
  // on false the outputs stay untouched.
  if (row >= m_IsExistGearShiftSpeed.size() || row >= m_MinGearShiftSpeed.size() ||
      row >= m_MaxGearShiftSpeed.size() || !m_IsExistGearShiftSpeed[row]) {
    return false;
  }
  min_speed = m_MinGearShiftSpeed[row];
  max_speed = m_MaxGearShiftSpeed[row];
  return true;
}

bool GearSpeedConfig::CheckGearShiftSpeed(int id) const {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  // Metres per second become km/h: 10 m/s gives 36. Without a car the speed counts as 0.
  return CheckGearShiftSpeedAt(id, car ? car->StateVeloMs() * 3.6f : 0.0f);
}

bool GearSpeedConfig::CheckGearShiftSpeedAt(int id, float speed_kmh) const {
  float min_speed = 0.0f;
  float max_speed = 0.0f;
  if (!GetGearShiftSpeedRange(id, min_speed, max_speed)) return true;
  // Both ends belong to the range.
  return min_speed <= speed_kmh && speed_kmh <= max_speed;
}

void GearSpeedConfig::Clear() {
  m_ResetClutchMarks = m_NullClutchGearMarks = m_ClutchMaxTimeMarks = m_ClutchMaxDistMarks = 0;
  m_ResetClutchErrText.clear();
  m_NullClutchGearErrText.clear();
  m_ClutchMaxTimeErrText.clear();
  m_ClutchMaxDistErrText.clear();
  m_ClutchMaxTime = m_ClutchMaxDist = 0;
  m_MinGearSpeed.clear();
  m_MaxGearSpeed.clear();
  m_GearSpeedTime.clear();
  m_IsExistGearSpeed.clear();
  m_GearSpeedMarks.clear();
  m_GearSpeedErrText.clear();
  m_MinGearShiftSpeed.clear();
  m_MaxGearShiftSpeed.clear();
  m_IsExistGearShiftSpeed.clear();
}
