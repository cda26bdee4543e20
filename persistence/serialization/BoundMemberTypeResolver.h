#pragma once

#include "persistence/serialization/NrbfParser.h"

/// Gives the parser the member types of records stored without them, from the registry entry
/// the type binder finds: a primitive member is read raw in its declared width, anything else
/// as a record. Self-reading and surrogate-read records need `Schema` entries for this.
class BoundMemberTypeResolver final : public NrbfMemberTypeResolver {
 public:
  void ResolveMemberTypes(std::string_view class_name, std::string_view library,
                          std::span<const std::string_view> member_names,
                          std::vector<NrbfMemberType>& out) const override;
};
