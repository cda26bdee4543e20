#include "persistence/serialization/Vector3Surrogate.h"

void Vector3Surrogate::GetObjectData(const engine::Vector3& value, MemberStore& store) const {
  store.Add("x", value.x);
  store.Add("y", value.y);
  store.Add("z", value.z);
}

void Vector3Surrogate::SetObjectData(engine::Vector3& value, MemberReader& members) const {
  value = engine::Vector3(members.Get<float>("x"), members.Get<float>("y"), members.Get<float>("z"));
}
