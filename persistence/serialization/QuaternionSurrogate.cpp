#include "persistence/serialization/QuaternionSurrogate.h"

void QuaternionSurrogate::GetObjectData(const engine::Quaternion& value, MemberStore& store) const {
  store.Add("x", value.x);
  store.Add("y", value.y);
  store.Add("z", value.z);
  store.Add("w", value.w);
  store.Add("eulerAngles", value.EulerAngles());
}

void QuaternionSurrogate::SetObjectData(engine::Quaternion& value, MemberReader& members) const {
  // The components must be present and numeric, but only the Euler angles make the result.
  static_cast<void>(members.Get<float>("x"));
  static_cast<void>(members.Get<float>("y"));
  static_cast<void>(members.Get<float>("z"));
  static_cast<void>(members.Get<float>("w"));
  value = engine::Quaternion::Euler(members.Get<engine::Vector3>("eulerAngles"));
}
