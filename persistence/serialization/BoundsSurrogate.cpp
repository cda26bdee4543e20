/*
 * Stores a box as five overlapping vectors and rebuilds it by applying them in turn.
 */
#include "persistence/serialization/BoundsSurrogate.h"

void BoundsSurrogate::GetObjectData(const engine::Bounds& value, MemberStore& store) const {
  store.Add("center", value.center);
  store.Add("size", value.Size());
  store.Add("extents", value.extents);
  store.Add("min", value.Min());
  store.Add("max", value.Max());
}

void BoundsSurrogate::SetObjectData(engine::Bounds& value, MemberReader& members) const {
  const auto center = members.Get<engine::Vector3>("center");
  const auto size = members.Get<engine::Vector3>("size");
  const auto extents = members.Get<engine::Vector3>("extents");
  const auto min = members.Get<engine::Vector3>("min");
  const auto max = members.Get<engine::Vector3>("max");
  // Each setter keeps what the previous ones left, so the last two decide the box.
  value.center = center;
  value.SetSize(size);
  value.extents = extents;
  // Moves one corner and passes the other as it stands. With min (-1, -2, -3) and max (1, 2, 3)
  // the box ends centred on 0, whatever centre was stored.
  value.SetMinMax(min, value.Max());
  value.SetMinMax(value.Min(), max);
}
