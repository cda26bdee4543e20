/*
 * Maps an engine rectangle to four stored members and back; both directions use the same names, so
 * a rename must change both methods.
 */
#include "persistence/serialization/RectSurrogate.h"

void RectSurrogate::GetObjectData(const engine::Rect& value, MemberStore& store) const {
  store.Add("x", value.x);
  store.Add("y", value.y);
  store.Add("width", value.width);
  store.Add("height", value.height);
}

void RectSurrogate::SetObjectData(engine::Rect& value, MemberReader& members) const {
  const auto x = members.Get<float>("x");  // in stored order, as for Vector3
  const auto y = members.Get<float>("y");
  const auto width = members.Get<float>("width");
  const auto height = members.Get<float>("height");
  // Replaces the whole rectangle, keeping nothing it held before.
  value = engine::Rect(x, y, width, height);
}
