/*
 * Turns the bytes of one binary object stream into an NrbfDocument in one forward pass, followed
 * by a fix-up of references. Parse hands the bytes to the document, and ParseStream checks the
 * header and then sends object records to ReadObject. Class and array readers fetch nested values
 * through ReadRecordValue, which calls ReadObject again one level deeper. Values are checked for
 * extent but not decoded: nodes and slots keep byte offsets, node indices or null runs. A
 * reference may name an object that comes later, so its slot is filled in only by
 * ResolveReferences, after MessageEnd.
 */
#include "persistence/serialization/NrbfParser.h"

#include <algorithm>
#include <string>

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text).push_back('\'');
  return quoted;
}

}  // namespace

// Insert comes here when the id lies outside its table, or once the map holds anything. From then
// on each insert must look in both places, since a table may have grown past an id that went to
// the map earlier.
bool NrbfParser::IdTable::InsertSlowly(std::int32_t id, std::uint32_t node, std::size_t objects,
                                       std::size_t stream_bytes) {
  std::uint32_t existing = 0;
  if (Find(id, existing)) return false;
  const std::uint64_t magnitude = Magnitude(id);
  // Writers number objects from 1 up (inline values from -1 down), and may hand out the ids of
  // objects they write later; ids far beyond both the count of objects seen and what the
  // stream could hold go to the map, so a table costs at most half the stream's size.
  const std::uint64_t bound =
      std::max<std::uint64_t>(8 * (std::uint64_t{objects} + 1) + 1024, stream_bytes / 8);
  // For the first object of a small stream the bound is 8 * 1 + 1024 = 1032, so id 1031 gets a
  // table entry and id 1032 goes to the map. The bound never shrinks as objects are added.
  if (magnitude < bound) {
    auto& table = id >= 0 ? positive_ : negative_;
    // Grown as a vector's capacity would grow, but zeroed at once, so the ids that follow in
    // sequence take the quick path.
    if (magnitude >= table.size()) {
      // A full table of 100 entries that meets id 100 grows to 200, unless the bound is lower. The
      // jump to magnitude + 1 covers an empty table and ids that skip ahead.
      table.resize(std::max<std::uint64_t>(magnitude + 1, std::min<std::uint64_t>(2 * table.size(), bound)),
                   0);
    }
    // Stored one up because 0 marks a free entry; node 0 is a valid node.
    table[magnitude] = node + 1;
  } else {
    others_.emplace(id, node);
  }
  return true;
}

bool NrbfParser::IdTable::FindOther(std::int32_t id, std::uint32_t& node) const {
  const auto found = others_.find(id);
  if (found == others_.end()) return false;
  node = found->second;
  return true;
}

NrbfDocument NrbfParser::Parse(std::vector<std::uint8_t> bytes, const NrbfLimits& limits,
                               const NrbfMemberTypeResolver* resolver) {
  // Slots keep byte offsets and node indices in 30 bits.
  const std::size_t max_bytes = std::min<std::size_t>(limits.max_stream_bytes, nrbf_slot::kPayload);
  if (bytes.size() > max_bytes) {
    throw SerializationError("stream of " + std::to_string(bytes.size()) + " bytes exceeds the limit of " +
                             std::to_string(max_bytes));
  }
  NrbfDocument document;
  // The bytes must be in the document before the parser is built: the constructor opens its reader
  // on them and takes the null budget from their size.
  document.bytes = std::move(bytes);
  NrbfParser parser(document, limits, resolver);
  parser.ParseStream();
  return document;
}

NrbfParser::NrbfParser(NrbfDocument& document, const NrbfLimits& limits,
                       const NrbfMemberTypeResolver* resolver)
    : doc_(document), limits_(limits), resolver_(resolver), in_(document.bytes) {
  // With the default limits, a stream of 1000 bytes may declare 65536 + 4 * 1000 = 69536 null
  // slots through runs.
  null_budget_ = limits.null_slot_allowance + limits.null_slots_per_byte * document.bytes.size();
}

// Top-level records start at depth 0, and the node returned for each is dropped: objects are found
// again by id. Libraries may stand between objects, but any other kind that is not an object fails
// the read.
void NrbfParser::ParseStream() {
  if (in_.AtEnd()) in_.Fail("empty stream");
  ReadHeader();
  for (;;) {
    const auto type = ReadRecordType();
    if (type == NrbfRecordType::kMessageEnd) break;
    if (type == NrbfRecordType::kBinaryLibrary) {
      ReadLibrary();
    } else if (IsObjectRecord(type)) {
      ReadObject(type, 0);
    } else {
      in_.Fail("unexpected " + std::string(RecordTypeName(type)) + " record (kind " +
               std::to_string(static_cast<int>(type)) + ") between objects");
    }
  }
  // Has to wait for the last record, because both the root and the target of a reference may be
  // written after the place that names them.
  ResolveReferences();
}

void NrbfParser::ReadHeader() {
  const auto type = ReadRecordType();
  if (type != NrbfRecordType::kSerializedStreamHeader) in_.Fail("stream does not start with a header record");
  // Kept as an id for now; the root's node does not exist until its record has been read.
  root_id_ = in_.I32();
  in_.I32();  // header id: unused by object streams
  const std::int32_t major = in_.I32();
  const std::int32_t minor = in_.I32();
  if (major != 1 || minor != 0) {
    in_.Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
  }
}

void NrbfParser::ReadLibrary() {
  const std::int32_t id = in_.I32();
  const std::string_view name = in_.String();
  // The name is looked up as soon as a class or array names its library, so a library record has
  // to come before its first use.
  if (!libraries_.emplace(id, name).second) in_.Fail("library id " + std::to_string(id) + " defined twice");
}

NrbfRecordType NrbfParser::ReadRecordType() {
  const std::uint8_t code = in_.U8();
  // A code outside the table is left uncounted and still returned. Refusing it is up to the
  // callers, which accept only the kinds they list.
  if (code < doc_.record_counts.size()) ++doc_.record_counts[code];
  return static_cast<NrbfRecordType>(code);
}

// Guards ReadObject, which treats any kind it does not list as a class. A kind added here needs
// its own case there unless it has a class layout.
bool NrbfParser::IsObjectRecord(NrbfRecordType type) {
  switch (type) {
    case NrbfRecordType::kClassWithId:
    case NrbfRecordType::kSystemClassWithMembers:
    case NrbfRecordType::kClassWithMembers:
    case NrbfRecordType::kSystemClassWithMembersAndTypes:
    case NrbfRecordType::kClassWithMembersAndTypes:
    case NrbfRecordType::kBinaryObjectString:
    case NrbfRecordType::kBinaryArray:
    case NrbfRecordType::kArraySinglePrimitive:
    case NrbfRecordType::kArraySingleObject:
    case NrbfRecordType::kArraySingleString:
      return true;
    default:
      return false;
  }
}

std::uint32_t NrbfParser::ReadObject(NrbfRecordType type, int depth) {
  // Depth grows by one for each inline record, so with a limit of 200 a record at depth 200 is
  // read and one at 201 fails. This is what bounds the recursion through classes and arrays.
  if (depth > limits_.max_depth) in_.Fail("records nested deeper than " + std::to_string(limits_.max_depth));
  switch (type) {
    case NrbfRecordType::kBinaryObjectString:
      return ReadString();
    case NrbfRecordType::kArraySinglePrimitive:
      return ReadArraySinglePrimitive();
    case NrbfRecordType::kArraySingleObject:
    case NrbfRecordType::kArraySingleString:
      return ReadArraySingle(type, depth);
    case NrbfRecordType::kBinaryArray:
      return ReadBinaryArray(depth);
    default:
      return ReadClass(type, depth);
  }
}

// Class and array readers call this before they read their contents, so a container's node index
// is lower than those of the records nested in it. Callers keep the index, not a reference, since
// nested records may make the vector reallocate.
std::uint32_t NrbfParser::AddObject(std::int32_t id, NrbfObjectKind kind) {
  // The second cap keeps a node index within a slot's payload, where it shares the word with the
  // kind bits.
  if (doc_.objects.size() >= std::min<std::size_t>(limits_.max_objects, nrbf_slot::kPayload)) {
    in_.Fail("more than " + std::to_string(limits_.max_objects) + " objects");
  }
  const auto index = static_cast<std::uint32_t>(doc_.objects.size());
  if (!nodes_.Insert(id, index, doc_.objects.size(), doc_.bytes.size()))
    in_.Fail("object id " + std::to_string(id) + " used twice");
  NrbfObject object;
  object.id = id;
  object.kind = kind;
  doc_.objects.push_back(object);
  return index;
}

std::string_view NrbfParser::ReadLibraryOf(std::int32_t library_id) {
  const auto found = libraries_.find(library_id);
  if (found == libraries_.end()) in_.Fail("class refers to unknown library id " + std::to_string(library_id));
  return found->second;
}

std::uint32_t NrbfParser::ReadClass(NrbfRecordType type, int depth) {
  std::uint32_t meta_index = 0;
  std::int32_t id = 0;
  if (type == NrbfRecordType::kClassWithId) {
    id = in_.I32();
    const std::int32_t metadata_id = in_.I32();
    std::uint32_t metadata_node = 0;
    // The metadata id is the object id of an earlier class record. The kind must be checked too,
    // because an array's `meta` indexes a different table.
    if (!nodes_.Find(metadata_id, metadata_node) ||
        doc_.objects[metadata_node].kind != NrbfObjectKind::kClass) {
      in_.Fail("ClassWithId refers to unknown class metadata id " + std::to_string(metadata_id));
    }
    // Records of one class share a single metadata entry. A nested record can already name the
    // record around it, since that one is registered before its members are read.
    meta_index = doc_.objects[metadata_node].meta;
  } else {
    const bool typed = type == NrbfRecordType::kClassWithMembersAndTypes ||
                       type == NrbfRecordType::kSystemClassWithMembersAndTypes;
    const bool system = type == NrbfRecordType::kSystemClassWithMembers ||
                        type == NrbfRecordType::kSystemClassWithMembersAndTypes;
    NrbfClassMeta meta;
    meta.system = system;
    id = in_.I32();
    meta.name = in_.String();
    const std::int32_t member_count = in_.Count("member count");
    // Each name takes at least its length byte, so a count above the remaining bytes cannot be
    // met. Testing this first keeps a false count from driving the reservations below.
    if (static_cast<std::size_t>(member_count) > in_.Remaining())
      in_.Fail("member count beyond the stream's end");
    meta.member_names.reserve(member_count);
    for (std::int32_t i = 0; i < member_count; ++i) meta.member_names.push_back(in_.String());
    if (typed) {
      // The stream lists the type codes of all members first and their extra data afterwards in
      // the same order, hence the two passes.
      std::vector<NrbfBinaryType> binary_types(member_count);
      for (auto& binary_type : binary_types) {
        const std::uint8_t code = in_.U8();
        if (code > static_cast<std::uint8_t>(NrbfBinaryType::kPrimitiveArray)) {
          in_.Fail("unknown member type code " + std::to_string(code));
        }
        binary_type = static_cast<NrbfBinaryType>(code);
      }
      meta.member_types.reserve(member_count);
      for (const auto binary_type : binary_types) meta.member_types.push_back(ReadMemberType(binary_type));
    }
    // The library id follows the member types, and must be read before the resolver is asked,
    // which gets the library name.
    if (!system) meta.library = ReadLibraryOf(in_.I32());
    if (!typed) {
      if (resolver_ == nullptr) in_.Fail("class " + Quoted(meta.name) + " is stored without member types");
      resolver_->ResolveMemberTypes(meta.name, meta.library, meta.member_names, meta.member_types);
      // The member loop below takes one type per name by index, so a short list would be read past
      // its end.
      if (meta.member_types.size() != meta.member_names.size()) in_.Fail("member types not resolved");
    }
    // Zero sends the record down the member-by-member path. A class without members gets zero as
    // well and simply ends up with no slots.
    meta.fixed_bytes = FixedBytes(meta.member_types);
    if (meta.fixed_bytes != 0) meta.member_offsets = MemberOffsets(meta.member_types);
    meta_index = static_cast<std::uint32_t>(doc_.classes.size());
    doc_.classes.push_back(std::move(meta));
  }
  const std::uint32_t node = AddObject(id, NrbfObjectKind::kClass);
  // This reference is good only until the first nested record, which may grow `classes`; the loop
  // below therefore uses `meta_index` and the copied count.
  const NrbfClassMeta& meta = doc_.classes[meta_index];
  const auto member_count = static_cast<std::uint32_t>(meta.member_names.size());
  doc_.objects[node].meta = meta_index;
  doc_.objects[node].count = member_count;
  // For a block record `first` is a byte offset into the stream; for the others it is an index
  // into `slots`. The class's `fixed_bytes` tells which.
  if (meta.fixed_bytes != 0 && meta.fixed_bytes <= in_.Remaining()) {
    // Nothing nests in a block record: its members sit at known offsets and need no slots.
    doc_.objects[node].first = static_cast<std::uint32_t>(in_.Position());
    in_.Skip(meta.fixed_bytes);
    return node;
  }
  // A truncated block record goes member by member, to fail where its bytes end; so every
  // record of a block class in a parsed document is a block.
  const auto first = static_cast<std::uint32_t>(doc_.slots.size());
  doc_.objects[node].first = first;
  // All member slots are claimed before any member is read, so they stay side by side. If a record
  // takes slots 10 to 12 and its second member is an inline class with two slots of its own, that
  // class gets 13 and 14.
  doc_.slots.resize(first + member_count);
  for (std::uint32_t i = 0; i < member_count; ++i) {
    // Nested records append to `classes` and `slots`, so both are indexed afresh each time.
    // A primitive is read in place; the reference does not outlive a nested record.
    const NrbfMemberType& member_type = doc_.classes[meta_index].member_types[i];
    const ReadSlot value = member_type.type == NrbfBinaryType::kPrimitive
                               ? ReadSlot{SkipPrimitive(member_type.primitive)}
                               : ReadRecordValue(depth, false);
    doc_.slots[first + i] = value.slot;
    // The slot just stored is a placeholder until ResolveReferences writes the node into it.
    if (value.reference) references_.emplace_back(first + i, value.id);
  }
  return node;
}

// One member of variable size, such as a string, Char or Decimal, makes the whole result 0. Int32,
// Double and Boolean together give 4 + 8 + 1 = 13.
std::uint32_t NrbfParser::FixedBytes(const std::vector<NrbfMemberType>& member_types) {
  std::uint64_t bytes = 0;
  for (const NrbfMemberType& type : member_types) {
    const std::size_t size = type.type == NrbfBinaryType::kPrimitive ? PrimitiveSize(type.primitive) : 0;
    if (size == 0) return 0;
    bytes += size;
  }
  // No stream holds a larger record; the member-wise read then fails it as truncated.
  return bytes <= nrbf_slot::kPayload ? static_cast<std::uint32_t>(bytes) : 0;
}

// Valid only for a list with a nonzero FixedBytes, which also keeps the sum within 32 bits. Int32,
// Double and Boolean give the offsets 0, 4 and 12.
std::vector<std::uint32_t> NrbfParser::MemberOffsets(const std::vector<NrbfMemberType>& member_types) {
  std::vector<std::uint32_t> offsets;
  offsets.reserve(member_types.size());
  std::uint32_t offset = 0;
  for (const NrbfMemberType& type : member_types) {
    offsets.push_back(offset);
    offset += static_cast<std::uint32_t>(PrimitiveSize(type.primitive));
  }
  return offsets;
}

// Consumes exactly the extra data that belongs to the type code. Strings, objects, object arrays
// and string arrays have none; reading too much or too little would put every later field out of
// step.
NrbfMemberType NrbfParser::ReadMemberType(NrbfBinaryType type) {
  NrbfMemberType member;
  member.type = type;
  switch (type) {
    case NrbfBinaryType::kPrimitive:
    case NrbfBinaryType::kPrimitiveArray:
      member.primitive = ReadPrimitiveType();
      break;
    case NrbfBinaryType::kSystemClass:
      member.class_name = in_.String();
      break;
    case NrbfBinaryType::kClass:
      member.class_name = in_.String();
      in_.I32();  // library id of the declared type: not needed to read the value
      break;
    default:
      break;
  }
  return member;
}

NrbfPrimitiveType NrbfParser::ReadPrimitiveType() {
  const auto type = static_cast<NrbfPrimitiveType>(in_.U8());
  if (!IsValuePrimitive(type))
    in_.Fail("unknown primitive type code " + std::to_string(static_cast<int>(type)));
  return type;
}

// Loops only to step over library records; any other kind returns or fails. Class members pass
// false for `allow_null_run`, because a run would span several members while the caller fills one
// slot at a time.
NrbfParser::ReadSlot NrbfParser::ReadRecordValue(int depth, bool allow_null_run) {
  for (;;) {
    const auto type = ReadRecordType();
    ReadSlot value;
    switch (type) {
      case NrbfRecordType::kBinaryLibrary:
        ReadLibrary();  // may precede the record it serves
        continue;
      case NrbfRecordType::kObjectNull:
        // An untouched ReadSlot is a null.
        return value;
      case NrbfRecordType::kObjectNullMultiple:
      case NrbfRecordType::kObjectNullMultiple256: {
        if (!allow_null_run) in_.Fail(std::string(RecordTypeName(type)) + " outside an array");
        const std::uint32_t count = type == NrbfRecordType::kObjectNullMultiple256
                                        ? in_.U8()
                                        : static_cast<std::uint32_t>(in_.Count("null count"));
        // A `null_run` of 0 means "not a run" to ReadArrayElements, which would take an empty run
        // for a single null element.
        if (count == 0) in_.Fail("null run of length 0");
        value.null_run = count;
        return value;
      }
      case NrbfRecordType::kMemberReference:
        value.reference = true;
        value.id = in_.I32();
        // Carries the node tag with no index yet; the id travels beside it for the caller to
        // record.
        value.slot = nrbf_slot::kNode;
        return value;
      case NrbfRecordType::kMemberPrimitiveTyped: {
        // Taken before the type code is read, so a boxed slot points at that code, with the value
        // right behind it.
        const auto offset = static_cast<std::uint32_t>(in_.Position());
        SkipPrimitive(ReadPrimitiveType());
        value.slot = nrbf_slot::kBoxed | offset;
        return value;
      }
      default:
        if (!IsObjectRecord(type)) {
          in_.Fail("unexpected " + std::string(RecordTypeName(type)) + " record (kind " +
                   std::to_string(static_cast<int>(type)) + ") as a value");
        }
        value.slot = nrbf_slot::kNode | ReadObject(type, depth + 1);
        return value;
    }
  }
}

// Char and Decimal have no fixed size and are measured by the reader. The offset returned is where
// the encoding starts, so for a Decimal it includes the length prefix.
std::uint32_t NrbfParser::SkipPrimitive(NrbfPrimitiveType type) {
  const auto offset = static_cast<std::uint32_t>(in_.Position());
  switch (type) {
    case NrbfPrimitiveType::kChar:
      in_.Char();
      break;
    case NrbfPrimitiveType::kDecimal:
      in_.StringSpan();
      break;
    default: {
      const std::size_t size = PrimitiveSize(type);
      if (size == 0)
        in_.Fail("primitive type " + std::to_string(static_cast<int>(type)) + " cannot hold a value");
      in_.Skip(size);
    }
  }
  return offset;
}

std::uint32_t NrbfParser::ReadString() {
  const std::int32_t id = in_.I32();
  const auto [offset, length] = in_.StringSpan();
  const std::uint32_t node = AddObject(id, NrbfObjectKind::kString);
  // Strings are not copied: the node keeps the span of the text within the document's bytes.
  doc_.objects[node].first = static_cast<std::uint32_t>(offset);
  doc_.objects[node].count = static_cast<std::uint32_t>(length);
  return node;
}

std::uint32_t NrbfParser::ReadArraySinglePrimitive() {
  const std::int32_t id = in_.I32();
  const auto length = static_cast<std::uint32_t>(in_.Count("array length"));
  NrbfArrayMeta meta;
  meta.element.type = NrbfBinaryType::kPrimitive;
  meta.element.primitive = ReadPrimitiveType();
  const std::uint32_t node = AddObject(id, NrbfObjectKind::kPrimitiveArray);
  doc_.objects[node].meta = AddArrayMeta(meta);
  // Depth 0 will do, since primitive elements never lead to a nested record. For Char and Decimal
  // this call changes the node's kind to kArray, as their elements need a slot each.
  ReadArrayElements(node, length, meta.element, 0);
  return node;
}

std::uint32_t NrbfParser::ReadArraySingle(NrbfRecordType type, int depth) {
  const std::int32_t id = in_.I32();
  const auto length = static_cast<std::uint32_t>(in_.Count("array length"));
  NrbfArrayMeta meta;
  // The declared type is only recorded here; elements of both kinds are read as general record
  // values.
  meta.element.type =
      type == NrbfRecordType::kArraySingleString ? NrbfBinaryType::kString : NrbfBinaryType::kObject;
  const std::uint32_t node = AddObject(id, NrbfObjectKind::kArray);
  doc_.objects[node].meta = AddArrayMeta(meta);
  ReadArrayElements(node, length, meta.element, depth);
  return node;
}

std::uint32_t NrbfParser::ReadBinaryArray(int depth) {
  const std::int32_t id = in_.I32();
  const std::uint8_t shape_code = in_.U8();
  if (shape_code > static_cast<std::uint8_t>(NrbfArrayType::kRectangularOffset)) {
    in_.Fail("unknown array shape " + std::to_string(shape_code));
  }
  NrbfArrayMeta meta;
  meta.shape = static_cast<NrbfArrayType>(shape_code);
  const std::int32_t rank = in_.Count("array rank");
  if (rank < 1 || rank > 32) in_.Fail("array rank " + std::to_string(rank) + " out of range");
  meta.rank = static_cast<std::uint8_t>(rank);
  std::uint64_t total = 1;
  for (std::int32_t i = 0; i < rank; ++i) {
    const std::int32_t length = in_.Count("array length");
    total *= static_cast<std::uint64_t>(length);
    // Tested after each factor: two lengths below 2^31 multiply safely in 64 bits, while three
    // might not. A 3 by 4 array gives 12 elements, and only this total and the rank are kept.
    if (total > 0x7FFFFFFF) in_.Fail("array of more than 2^31-1 elements");
  }
  if (meta.shape == NrbfArrayType::kSingleOffset || meta.shape == NrbfArrayType::kJaggedOffset ||
      meta.shape == NrbfArrayType::kRectangularOffset) {
    in_.Skip(4 * static_cast<std::size_t>(rank));  // lower bounds: indices start at 0 here
  }
  const std::uint8_t element_code = in_.U8();
  if (element_code > static_cast<std::uint8_t>(NrbfBinaryType::kPrimitiveArray)) {
    in_.Fail("unknown array element type code " + std::to_string(element_code));
  }
  const auto element_type = static_cast<NrbfBinaryType>(element_code);
  meta.element.type = element_type;
  // Takes the same extra data as ReadMemberType, but keeps the library name and so requires its id
  // to be defined already.
  switch (element_type) {
    case NrbfBinaryType::kPrimitive:
    case NrbfBinaryType::kPrimitiveArray:
      meta.element.primitive = ReadPrimitiveType();
      break;
    case NrbfBinaryType::kSystemClass:
      meta.element.class_name = in_.String();
      break;
    case NrbfBinaryType::kClass:
      meta.element.class_name = in_.String();
      meta.element_library = ReadLibraryOf(in_.I32());
      break;
    default:
      break;
  }
  // Matches the choice ReadArrayElements makes, which sets the kind again once it knows the
  // layout.
  const bool raw = element_type == NrbfBinaryType::kPrimitive && PrimitiveSize(meta.element.primitive) != 0;
  const std::uint32_t node = AddObject(id, raw ? NrbfObjectKind::kPrimitiveArray : NrbfObjectKind::kArray);
  doc_.objects[node].meta = AddArrayMeta(meta);
  ReadArrayElements(node, static_cast<std::uint32_t>(total), meta.element, depth);
  return node;
}

// With ten entries stored, only 6 to 9 are compared. An older type that returns gets a second
// entry, so different indices do not imply different types.
std::uint32_t NrbfParser::AddArrayMeta(const NrbfArrayMeta& meta) {
  // A scene holds tens of thousands of arrays of a few types, mostly in runs: arrays share the
  // metadata of a recent array of their type.
  const std::size_t recent = std::min<std::size_t>(doc_.arrays.size(), 4);
  for (std::size_t i = doc_.arrays.size() - recent; i < doc_.arrays.size(); ++i) {
    if (doc_.arrays[i] == meta) return static_cast<std::uint32_t>(i);
  }
  doc_.arrays.push_back(meta);
  return static_cast<std::uint32_t>(doc_.arrays.size() - 1);
}

// Stores elements either as one raw byte range or as slots. `element` must not refer into
// `doc_.arrays`, which nested arrays may grow while it is in use; the callers pass their local
// copy.
void NrbfParser::ReadArrayElements(std::uint32_t object, std::uint32_t length, const NrbfMemberType& element,
                                   int depth) {
  doc_.total_slots += length;
  const std::size_t size = element.type == NrbfBinaryType::kPrimitive ? PrimitiveSize(element.primitive) : 0;
  if (size != 0) {
    // Widened first: 2^31 - 1 elements of 8 bytes would overflow 32 bits.
    const std::uint64_t bytes = std::uint64_t{length} * size;
    if (bytes > in_.Remaining())
      in_.Fail("array of " + std::to_string(length) + " elements beyond the stream's end");
    doc_.objects[object].kind = NrbfObjectKind::kPrimitiveArray;
    doc_.objects[object].first = static_cast<std::uint32_t>(in_.Position());
    doc_.objects[object].count = length;
    in_.Skip(static_cast<std::size_t>(bytes));
    return;
  }
  // Every element takes at least one byte except inside null runs, which are budgeted.
  // Elements gather on a scratch stack shared by nested arrays (an inline array's elements
  // sit above its parent's until it is done), so no array allocates a buffer of its own.
  const std::size_t base = scratch_slots_.size();
  const std::size_t reference_base = scratch_references_.size();
  std::uint32_t filled = 0;
  while (filled < length) {
    // Only Char and Decimal get this far, as fixed-size primitives have returned above. Each slot
    // holds the plain byte offset of its value.
    if (element.type == NrbfBinaryType::kPrimitive) {
      scratch_slots_.push_back(SkipPrimitive(element.primitive));
      ++filled;
      continue;
    }
    const ReadSlot value = ReadRecordValue(depth, true);
    if (value.null_run != 0) {
      // Written as a subtraction because `filled` is below `length` here, so it cannot wrap,
      // whereas adding the run to `filled` could.
      if (value.null_run > length - filled) in_.Fail("null run passes the end of its array");
      ChargeNullSlots(value.null_run);
      filled += value.null_run;
      for (std::uint32_t left = value.null_run; left > 0;) {
        // A run longer than a slot's payload is split: with 30 bits, 2^31 - 1 nulls become two
        // full runs and one of length 1.
        const std::uint32_t run = std::min(left, nrbf_slot::kPayload);
        scratch_slots_.push_back(nrbf_slot::kNullRun | run);
        left -= run;
      }
      continue;
    }
    if (value.reference) {
      // The index is relative to this array's base, since its final place is unknown while nested
      // records still append to `slots`.
      scratch_references_.emplace_back(static_cast<std::uint32_t>(scratch_slots_.size() - base), value.id);
    }
    scratch_slots_.push_back(value.slot);
    ++filled;
  }
  // Taken only now, after nested records have added theirs, so an array's slots follow those of
  // its inline elements, the reverse of ReadClass.
  const auto first = static_cast<std::uint32_t>(doc_.slots.size());
  doc_.objects[object].kind = NrbfObjectKind::kArray;
  doc_.objects[object].first = first;
  // Counts elements, not slots. Ten elements made of a reference, a run of eight nulls and an
  // object fill three slots, so element i is not simply at `first` + i.
  doc_.objects[object].count = length;
  doc_.slots.insert(doc_.slots.end(), scratch_slots_.begin() + static_cast<std::ptrdiff_t>(base),
                    scratch_slots_.end());
  for (std::size_t i = reference_base; i < scratch_references_.size(); ++i) {
    // With `first` at 40, a reference at relative slot 2 is recorded for slot 42.
    references_.emplace_back(first + scratch_references_[i].first, scratch_references_[i].second);
  }
  // Hands the stack back as the parent array left it, so its next element lands right after its
  // earlier ones.
  scratch_slots_.resize(base);
  scratch_references_.resize(reference_base);
}

// The tally runs over the whole stream, so many short runs are held to the same budget as one long
// run.
void NrbfParser::ChargeNullSlots(std::uint64_t slots) {
  null_slots_ += slots;
  if (null_slots_ > null_budget_) in_.Fail("null runs declare more slots than the stream can account for");
}

void NrbfParser::ResolveReferences() {
  // `slots` no longer grows at this point, so the recorded indices are final. Several references
  // to one object all receive the same node, which also allows cycles.
  for (const auto& [slot, id] : references_) {
    std::uint32_t node = 0;
    if (!nodes_.Find(id, node)) {
      throw SerializationError("reference to object " + std::to_string(id) +
                               ", which the stream does not hold");
    }
    doc_.slots[slot] = nrbf_slot::kNode | node;
  }
  // Writes the root's node straight into the document. The root has to be present but may be an
  // object of any kind.
  if (!nodes_.Find(root_id_, doc_.root)) {
    throw SerializationError("root object " + std::to_string(root_id_) + " is not in the stream");
  }
}
