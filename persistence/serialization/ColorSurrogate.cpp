/*
 * Stores a colour as four named channels and rebuilds it from them; a name changed in one method
 * must change in the other.
 */
#include "persistence/serialization/ColorSurrogate.h"

void ColorSurrogate::GetObjectData(const engine::Color& value, MemberStore& store) const {
  store.Add("r", value.r);
  store.Add("g", value.g);
  store.Add("b", value.b);
  store.Add("a", value.a);
}

void ColorSurrogate::SetObjectData(engine::Color& value, MemberReader& members) const {
  const auto r = members.Get<float>("r");  // in stored order, as for Vector3
  const auto g = members.Get<float>("g");
  const auto b = members.Get<float>("b");
  const auto a = members.Get<float>("a");
  // Assigned after all four reads, so an exception from one leaves `value` untouched.
  value = engine::Color(r, g, b, a);
}
