#include "persistence/serialization/TransformSurrogate.h"

void TransformSurrogate::GetObjectData(const LocalTransform& value, MemberStore& store) const {
  store.Add("position", value.position);
  store.Add("rotation", value.rotation);
  store.Add("scale", value.scale);
}

void TransformSurrogate::SetObjectData(LocalTransform& value, MemberReader& members) const {
  value.position = members.Get<engine::Vector3>("position");
  value.rotation = members.Get<engine::Vector3>("rotation");
  value.scale = members.Get<engine::Vector3>("scale");
}
