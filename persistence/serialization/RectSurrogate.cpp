#include "persistence/serialization/RectSurrogate.h"

void RectSurrogate::GetObjectData(const engine::Rect& value, MemberStore& store) const {
  store.Add("x", value.x);
  store.Add("y", value.y);
  store.Add("width", value.width);
  store.Add("height", value.height);
}

void RectSurrogate::SetObjectData(engine::Rect& value, MemberReader& members) const {
  value = engine::Rect(members.Get<float>("x"), members.Get<float>("y"), members.Get<float>("width"),
                       members.Get<float>("height"));
}
