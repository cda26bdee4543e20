#include "persistence/serialization/Vector3Surrogate.h"

void Vector3Surrogate::GetObjectData(const engine::Vector3& value, MemberStore& store) const {
  store.Add("x", value.x);
  store.Add("y", value.y);
  store.Add("z", value.z);
}

void Vector3Surrogate::SetObjectData(engine::Vector3& value, MemberReader& members) const {
  // Read in stored order, not in the compiler's order of arguments: each lookup then hits the
  // member the last one left next.
  const auto x = members.Get<float>("x");
  const auto y = members.Get<float>("y");
  const auto z = members.Get<float>("z");
  value = engine::Vector3(x, y, z);
}
