#include "persistence/serialization/Vector2Surrogate.h"

void Vector2Surrogate::GetObjectData(const engine::Vector2& value, MemberStore& store) const {
  store.Add("x", value.x);
  store.Add("y", value.y);
}

void Vector2Surrogate::SetObjectData(engine::Vector2& value, MemberReader& members) const {
  const auto x = members.Get<float>("x");  // in stored order, as for Vector3
  const auto y = members.Get<float>("y");
  value = engine::Vector2(x, y);
}
