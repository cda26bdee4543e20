#include "persistence/serialization/TypeInfo.h"

bool TypeInfo::IsSystem() const {
  return library == kSystemLibrary;
}

const MemberDescriptor* TypeInfo::FindMember(std::string_view name) const {
  for (const auto& member : members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

std::string TypeInfo::QualifiedName() const {
  return full_name + ", " + library;
}
