#include "persistence/serialization/Vector2Surrogate.h"

void Vector2Surrogate::GetObjectData(const engine::Vector2& value, MemberStore& store) const {
  store.Add("x", value.x);
  store.Add("y", value.y);
}

void Vector2Surrogate::SetObjectData(engine::Vector2& value, MemberReader& members) const {
  value = engine::Vector2(members.Get<float>("x"), members.Get<float>("y"));
}
