/*
 * Turns records, enums, strings and nulls into an NRBF byte stream; the order of calls is the
 * order of the bytes. A write starts with WriteHeader, goes on with the root and ends with Finish.
 * Record bodies pass through BeginClass, which emits class metadata or points back to metadata
 * already written, and the member values must follow it directly. Objects met by reference wait in
 * a queue that Finish drains, while strings and libraries are written on first sight. Objects,
 * strings and libraries draw their ids from one counter, so no two of them share an id.
 */
#include "persistence/serialization/WriteContext.h"

#include "persistence/serialization/MemberStore.h"
#include "persistence/serialization/SerializationError.h"

// The set is held by reference, so it must outlive this context.
WriteContext::WriteContext(const SurrogateSet& selector) : selector_(selector) {}

// After the root id come the header id -1 and format version 1.0, the fixed values of an NRBF
// stream header.
void WriteContext::WriteHeader(std::int32_t root_id) {
  out_.Record(NrbfRecordType::kSerializedStreamHeader);
  out_.I32(root_id);
  out_.I32(-1);
  out_.I32(1);
  out_.I32(0);
}

void WriteContext::Finish() {
  while (!pending_.empty()) {
    // The entry is moved out and popped before its writer runs, because the writer may queue
    // further objects. The loop picks those up too, so objects come out in the order they were
    // first referred to.
    auto [id, writer] = std::move(pending_.front());
    pending_.pop_front();
    writer(*this, id);
  }
  out_.Record(NrbfRecordType::kMessageEnd);
}

void WriteContext::WriteNull() {
  out_.Record(NrbfRecordType::kObjectNull);
}

// A count of 255 still fits the one-byte form; 256 takes the four-byte one.
void WriteContext::WriteNulls(std::uint32_t count) {
  if (count == 1) {
    WriteNull();
  } else if (count < 256) {
    out_.Record(NrbfRecordType::kObjectNullMultiple256);
    out_.U8(static_cast<std::uint8_t>(count));
  } else {
    out_.Record(NrbfRecordType::kObjectNullMultiple);
    out_.I32(static_cast<std::int32_t>(count));
  }
}

void WriteContext::WriteString(std::string_view text) {
  // Checked before the table is touched, so a refused string leaves no entry behind.
  if (text.size() > 0x7FFFFFFF) throw SerializationError("string of more than 2^31-1 bytes");
  // The 0 is a placeholder: an id is drawn just for a new string, so repeats use up no number.
  const auto [found, inserted] = string_ids_.try_emplace(std::string(text), 0);
  if (!inserted) {
    out_.Record(NrbfRecordType::kMemberReference);
    out_.I32(found->second);
    return;
  }
  found->second = NewId();
  out_.Record(NrbfRecordType::kBinaryObjectString);
  out_.I32(found->second);
  out_.String(text);
}

void WriteContext::WriteShared(const void* address, const TypeInfo& type,
                               std::function<void(WriteContext&, std::int32_t)> writer) {
  const auto [found, inserted] = shared_ids_.try_emplace(Key{address, &type}, 0);
  // For an object already known, the root included once ShareRoot has run, the new writer is
  // dropped and a reference alone is written. That also ends cycles.
  if (inserted) {
    found->second = NewId();
    pending_.emplace_back(found->second, std::move(writer));
  }
  out_.Record(NrbfRecordType::kMemberReference);
  out_.I32(found->second);
}

void WriteContext::WriteAny(const AnyObject& value) {
  if (value.IsNull()) {
    WriteNull();
    return;
  }
  // A type without a write_any function has no way to be written from an AnyObject, so the write
  // stops with an error.
  if (value.Type()->write_any == nullptr) {
    throw SerializationError("type " + value.Type()->full_name + " cannot be written as an object");
  }
  value.Type()->write_any(*this, value);
}

// May emit a record as a side effect, so a library must be registered before the record that uses
// its id is begun.
std::int32_t WriteContext::LibraryId(std::string_view library) {
  const auto [found, inserted] = library_ids_.try_emplace(std::string(library), 0);
  if (inserted) {
    found->second = NewId();
    out_.Record(NrbfRecordType::kBinaryLibrary);
    out_.I32(found->second);
    out_.String(library);
  }
  return found->second;
}

// Joins the type's key with each member's name and type in order, so the same members in another
// order count as another layout.
std::string WriteContext::LayoutSignature(const TypeInfo& type, std::span<const MemberHeader> members) {
  std::string signature = type.key;
  for (const auto& member : members) {
    signature += '\n';
    signature += member.name;
    signature += '\t';
    signature += static_cast<char>('0' + static_cast<int>(member.type.type));
    signature += static_cast<char>('A' + static_cast<int>(member.type.primitive));
    if (member.type.info != nullptr) signature += member.type.info->key;
  }
  return signature;
}

void WriteContext::BeginClass(std::int32_t id, const TypeInfo& type, std::span<const MemberHeader> members,
                              const void* layout) {
  std::int32_t* metadata_id = nullptr;
  std::string signature;
  if (layout != nullptr) {
    // The pointer into the map stays good during the calls below: they add no layouts, and
    // unordered_map keeps its elements in place.
    metadata_id = &fixed_layouts_.try_emplace(layout, 0).first->second;
  } else {
    signature = LayoutSignature(type, members);
    metadata_id = &layouts_.try_emplace(signature, 0).first->second;
  }
  // Ids start at 1, so 0 means no metadata yet. If object 5 is the first of its layout, it writes
  // the full metadata and stores 5; a later object 9 writes just ClassWithId, 9, 5.
  if (*metadata_id != 0) {
    out_.Record(NrbfRecordType::kClassWithId);
    out_.I32(id);
    out_.I32(*metadata_id);
    return;
  }
  *metadata_id = id;
  // Library records must precede the class record that names them.
  const bool system = type.IsSystem();
  const std::int32_t library = system ? 0 : LibraryId(type.library);
  // Registering member libraries here means that LibraryId, called again from WriteMemberTypeInfo,
  // finds them and puts no library record into the middle of this one.
  for (const auto& member : members) {
    if (member.type.type == NrbfBinaryType::kClass) LibraryId(member.type.info->library);
  }
  out_.Record(system ? NrbfRecordType::kSystemClassWithMembersAndTypes
                     : NrbfRecordType::kClassWithMembersAndTypes);
  out_.I32(id);
  out_.String(type.full_name);
  out_.I32(static_cast<std::int32_t>(members.size()));
  // Names, type bytes and extra type details form three separate runs over all members, not one
  // group per member.
  for (const auto& member : members) out_.String(member.name);
  for (const auto& member : members) out_.U8(static_cast<std::uint8_t>(member.type.type));
  for (const auto& member : members) WriteMemberTypeInfo(member.type);
  if (!system) out_.I32(library);
}

// Kinds that reach the default carry no extra details and add no bytes.
void WriteContext::WriteMemberTypeInfo(const MemberType& type) {
  switch (type.type) {
    case NrbfBinaryType::kPrimitive:
    case NrbfBinaryType::kPrimitiveArray:
      out_.U8(static_cast<std::uint8_t>(type.primitive));
      break;
    case NrbfBinaryType::kSystemClass:
      out_.String(type.info->full_name);
      break;
    case NrbfBinaryType::kClass:
      out_.String(type.info->full_name);
      out_.I32(LibraryId(type.info->library));
      break;
    default:
      break;
  }
}

void WriteContext::WriteRecordWithId(const TypeInfo& type, const void* value, std::int32_t id) {
  if (const SurrogateBase* surrogate = selector_.Find(type);
      surrogate != nullptr && &surrogate->Product() == &type) {
    MemberStore store;
    surrogate->WriteFrom(value, store);
    WriteStoreMembers(id, type, store);
    return;
  }
  if (type.self_write) {
    MemberStore store;
    type.self_write(value, store);
    WriteStoreMembers(id, type, store);
    return;
  }
  std::vector<MemberHeader> headers;
  std::vector<const MemberAccessor*> accessors;
  headers.reserve(type.members.size());
  accessors.reserve(type.members.size());
  for (const auto& member : type.members) {
    // Headers and accessors are filled together, so the values written below line up with the
    // names in the metadata.
    if (!member.accessor->HasField()) continue;
    headers.push_back({member.name, member.accessor->Declared()});
    accessors.push_back(member.accessor.get());
  }
  BeginClass(id, type, headers, &type);
  for (const MemberAccessor* accessor : accessors) accessor->Write(*this, value);
}

void WriteContext::WriteStoreMembers(std::int32_t id, const TypeInfo& type, const MemberStore& store) {
  std::vector<MemberHeader> headers;
  headers.reserve(store.Entries().size());
  for (const auto& entry : store.Entries()) headers.push_back({entry.name, entry.type});
  // The entries can differ from one value to the next, so the layout is compared by signature
  // instead of by the type's address.
  BeginClass(id, type, headers, nullptr);
  for (const auto& entry : store.Entries()) entry.emit(*this);
}

void WriteContext::WriteEnum(const TypeInfo& type, std::int64_t value) {
  const MemberHeader header{"value__", {NrbfBinaryType::kPrimitive, type.primitive, nullptr}};
  BeginClass(NewId(), type, std::span(&header, 1), &type);
  // Narrowing keeps the low bytes, so negative values survive: -1 in a one-byte enum is written as
  // 0xFF.
  switch (PrimitiveSize(type.primitive)) {
    case 1:
      out_.U8(static_cast<std::uint8_t>(value));
      break;
    case 2:
      out_.U16(static_cast<std::uint16_t>(value));
      break;
    case 4:
      out_.U32(static_cast<std::uint32_t>(value));
      break;
    default:
      out_.U64(static_cast<std::uint64_t>(value));
      break;
  }
}
