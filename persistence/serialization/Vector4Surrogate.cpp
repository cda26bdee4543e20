#include "persistence/serialization/Vector4Surrogate.h"

void Vector4Surrogate::GetObjectData(const engine::Vector4& value, MemberStore& store) const {
  store.Add("x", value.x);
  store.Add("y", value.y);
  store.Add("z", value.z);
  store.Add("w", value.w);
}

void Vector4Surrogate::SetObjectData(engine::Vector4& value, MemberReader& members) const {
  value = engine::Vector4(members.Get<float>("x"), members.Get<float>("y"), members.Get<float>("z"),
                          members.Get<float>("w"));
}
