/*
 * Looks up the registered type for a stored class name and tells the parser how to read each of
 * its untyped members. Primitives keep their exact type, because their raw width must be known to
 * find the next value; all else becomes kObject. An unknown member raises an error, since its
 * length can't be guessed.
 */
#include "persistence/serialization/BoundMemberTypeResolver.h"

#include <string>

#include "persistence/serialization/SceneTypeBinder.h"
#include "persistence/serialization/SerializationError.h"

void BoundMemberTypeResolver::ResolveMemberTypes(std::string_view class_name, std::string_view library,
                                                 std::span<const std::string_view> member_names,
                                                 std::vector<NrbfMemberType>& out) const {
  const TypeInfo* type = SceneTypeBinder::Bind(library, class_name);
  // An unregistered type without members passes: the loop below then doesn't run, so the null
  // entry isn't dereferenced.
  if (type == nullptr && !member_names.empty()) {
    throw SerializationError("type '" + std::string(class_name) +
                             "' is stored without member types and is not registered");
  }
  out.clear();
  for (const std::string_view name : member_names) {
    const MemberDescriptor* member = type->FindMember(name);
    if (member == nullptr) {
      throw SerializationError("member '" + std::string(name) + "' of " + type->full_name +
                               " is stored without its type and is not known");
    }
    const MemberType declared = member->accessor->Declared();
    NrbfMemberType resolved;
    if (declared.type == NrbfBinaryType::kPrimitive) {
      resolved.type = NrbfBinaryType::kPrimitive;
      resolved.primitive = declared.primitive;
    } else {
      resolved.type = NrbfBinaryType::kObject;
    }
    out.push_back(resolved);
  }
}
