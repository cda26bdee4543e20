#include "persistence/serialization/ColorSurrogate.h"

void ColorSurrogate::GetObjectData(const engine::Color& value, MemberStore& store) const {
  store.Add("r", value.r);
  store.Add("g", value.g);
  store.Add("b", value.b);
  store.Add("a", value.a);
}

void ColorSurrogate::SetObjectData(engine::Color& value, MemberReader& members) const {
  value = engine::Color(members.Get<float>("r"), members.Get<float>("g"), members.Get<float>("b"),
                        members.Get<float>("a"));
}
