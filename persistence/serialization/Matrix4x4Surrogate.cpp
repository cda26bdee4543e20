#include "persistence/serialization/Matrix4x4Surrogate.h"

#include <string>

namespace {

// Stored order runs column by column, which is also the storage order of engine::Matrix4x4.
std::string ElementName(int index) {
  return std::string("m") + static_cast<char>('0' + index % 4) + static_cast<char>('0' + index / 4);
}

}  // namespace

void Matrix4x4Surrogate::GetObjectData(const engine::Matrix4x4& value, MemberStore& store) const {
  for (int i = 0; i < 16; ++i) store.Add(ElementName(i), value.m[i]);
}

void Matrix4x4Surrogate::SetObjectData(engine::Matrix4x4& value, MemberReader& members) const {
  for (int i = 0; i < 16; ++i) value.m[i] = members.Get<float>(ElementName(i));
}
