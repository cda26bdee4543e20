#include "persistence/serialization/Vector4Surrogate.h"

void Vector4Surrogate::GetObjectData(const engine::Vector4& value, MemberStore& store) const {
  store.Add("x", value.x);
  store.Add("y", value.y);
  store.Add("z", value.z);
  store.Add("w", value.w);
}

void Vector4Surrogate::SetObjectData(engine::Vector4& value, MemberReader& members) const {
  const auto x = members.Get<float>("x");  // in stored order, as for Vector3
  const auto y = members.Get<float>("y");
  const auto z = members.Get<float>("z");
  const auto w = members.Get<float>("w");
  value = engine::Vector4(x, y, z, w);
}
