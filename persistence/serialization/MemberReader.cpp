/*
 * Looks up a record's members by name or position. Has, IsNull and IsString go through Find, which
 * turns a name into an index and lets the document decode the slot; a hint kept between calls
 * makes in-order lookups cheap.
 */
#include "persistence/serialization/MemberReader.h"

#include "persistence/serialization/ReadContext.h"

MemberReader::MemberReader(ReadContext& context, std::uint32_t node)
    : context_(context), node_(node), object_(context.Object(node)) {
  // A node that is no class keeps an empty name list, so Find reports every name as absent.
  if (object_.kind != NrbfObjectKind::kClass) return;
  names_ = context.Document().classes[object_.meta].member_names;
  unique_names_ = context.HasUniqueNames(object_.meta);
}

std::size_t MemberReader::Count() const {
  return context_.Object(node_).count;
}

std::string_view MemberReader::NameAt(std::size_t index) const {
  const NrbfObject& object = context_.Object(node_);
  if (index >= object.count) context_.Fail("member index " + std::to_string(index) + " out of range");
  return context_.Document().classes[object.meta].member_names[index];
}

std::optional<NrbfValue> MemberReader::Find(std::string_view name) const {
  // Readers mostly ask for the members in their stored order: the one after the last found
  // settles most lookups with one comparison.
  std::size_t found = hint_;
  // The hint needs unique names: with duplicates it could settle on another member than
  // MemberIndex does.
  if (found >= names_.size() || !unique_names_ || !ReadContext::SameName(names_[found], name)) {
    found = context_.MemberIndex(node_, name);
    if (found >= names_.size()) return std::nullopt;
  }
  // After member 2 the next try is member 3; a failed lookup leaves the hint as it was.
  hint_ = found + 1;
  return context_.Document().Member(object_, found);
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
