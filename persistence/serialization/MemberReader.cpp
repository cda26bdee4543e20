#include "persistence/serialization/MemberReader.h"

#include "persistence/serialization/ReadContext.h"

MemberReader::MemberReader(ReadContext& context, std::uint32_t node) : context_(context), node_(node) {}

std::size_t MemberReader::Count() const {
  return context_.Object(node_).count;
}

std::string_view MemberReader::NameAt(std::size_t index) const {
  const NrbfObject& object = context_.Object(node_);
  if (index >= object.count) context_.Fail("member index " + std::to_string(index) + " out of range");
  return context_.Document().classes[object.meta].member_names[index];
}

std::optional<NrbfValue> MemberReader::Find(std::string_view name) const {
  return context_.FindMember(node_, name, hint_);
}

bool MemberReader::Has(std::string_view name) const {
  return Find(name).has_value();
}

bool MemberReader::IsNull(std::string_view name) const {
  const auto slot = Find(name);
  return slot && slot->IsNull();
}

bool MemberReader::IsString(std::string_view name) const {
  const auto slot = Find(name);
  return slot && slot->kind == NrbfValueKind::kReference &&
         context_.Object(slot->node).kind == NrbfObjectKind::kString;
}

std::string_view MemberReader::StoredTypeName() const {
  return context_.ClassName(node_);
}
