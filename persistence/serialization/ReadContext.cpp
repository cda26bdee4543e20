/*
 * Turns the nodes of a parsed document into typed objects. A value is first resolved to a node,
 * the node's class is bound to a registered type and perhaps a surrogate, and the record is then
 * filled member by member, which may lead back here for nested records. Bindings, parsed names and
 * member tables are cached per class metadata, so records sharing a layout pay for the lookup
 * once. Charge() limits the total built, while NodeScope limits depth and catches cycles. Errors
 * leave as SerializationError, thrown through Fail().
 */
#include "persistence/serialization/ReadContext.h"

#include <algorithm>

#include "persistence/serialization/MemberReader.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/TypeRegistry.h"

namespace {

// Puts a stored value into words for error messages. For a reference the node decides, so a class
// record is described by its stored type name, not by what it would become.
std::string Describe(const NrbfDocument& document, const NrbfValue& value) {
  switch (value.kind) {
    case NrbfValueKind::kNull:
    case NrbfValueKind::kNullRun:
      return "null";
    case NrbfValueKind::kPrimitive:
      return "a " + std::string(PrimitiveTypeName(value.primitive));
    case NrbfValueKind::kReference: {
      const NrbfObject& object = document.objects[value.node];
      switch (object.kind) {
        case NrbfObjectKind::kClass:
          return "a " + std::string(document.classes[object.meta].name);
        case NrbfObjectKind::kString:
          return "a string";
        default:
          return "an array";
      }
    }
  }
  return "a value";
}

}  // namespace

namespace codec_detail {

// Lets code outside the class raise the standard mismatch message, such as "cannot read a string
// as System.Int32". Like Fail(), it does not return.
void FailConversion(ReadContext& context, const NrbfValue& value, std::string_view target) {
  context.Fail("cannot read " + Describe(context.Document(), value) + " as " + std::string(target));
}

}  // namespace codec_detail

ReadContext::ReadContext(const NrbfDocument& document, const SurrogateSet& selector, const NrbfLimits& limits,
                         TypeBinder binder)
    : document_(document),
      selector_(selector),
      limits_(limits),
      binder_(binder),
      bindings_(document.classes.size()),
      parsed_names_(document.classes.size()),
      states_(document.objects.size(), kUntouched),
      unique_names_(document.classes.size(), 0) {
  // Null runs and value records built once per reference let a small stream describe a huge
  // graph; the budget keeps the result proportional to the stream's size.
  const std::uint64_t size = document.bytes.size();
  // The factor is widened to 64 bits before multiplying, so a large stream cannot overflow the
  // product. The flat allowance keeps tiny streams readable: with an allowance of 1000 and 4 items
  // per byte, for example, 50 bytes could yield 1200 items.
  item_budget_ = limits.built_item_allowance + std::uint64_t{limits.built_items_per_byte} * size;
  byte_budget_ = limits.built_byte_allowance + std::uint64_t{limits.built_bytes_per_byte} * size;
}

// Null is refused here as well, so a caller that accepts null has to test for it first.
std::uint32_t ReadContext::NodeOf(const NrbfValue& value, std::string_view expected) const {
  if (value.kind != NrbfValueKind::kReference) {
    Fail("cannot read " + Describe(document_, value) + " as " + std::string(expected));
  }
  return value.node;
}

// Expects a reference, since the node is used as an index at once. A class record with one member
// called "m_value" (a boxed primitive) or "value__" (an enum) is replaced by the primitive inside:
// a System.Int32 record holding 77 yields the plain 77. Anything else comes back unchanged, so the
// caller can go on with the result either way.
NrbfValue ReadContext::UnboxedPrimitiveOf(const NrbfValue& value) const {
  const NrbfObject& object = document_.objects[value.node];
  if (object.kind != NrbfObjectKind::kClass || object.count != 1) return value;
  const std::string_view name = document_.classes[object.meta].member_names[0];
  if (name != "m_value" && name != "value__") return value;
  const NrbfValue inner = document_.Member(object, 0);
  return inner.kind == NrbfValueKind::kPrimitive ? inner : value;
}

std::optional<NrbfValue> ReadContext::FindMember(std::uint32_t node, std::string_view name) const {
  const NrbfObject& object = document_.objects[node];
  const std::size_t index = MemberIndex(node, name);
  // MemberIndex() returns 0 for a node that is not a class, which an array of three elements would
  // pass as a valid index; the kind test rejects it.
  if (index >= object.count || object.kind != NrbfObjectKind::kClass) return std::nullopt;
  return document_.Member(object, index);
}

// Returns the first match, or the number of names when there is none, so callers compare the
// result with the member count.
std::size_t ReadContext::MemberIndex(std::uint32_t node, std::string_view name) const {
  const NrbfObject& object = document_.objects[node];
  if (object.kind != NrbfObjectKind::kClass) return 0;
  const auto& names = document_.classes[object.meta].member_names;
  std::size_t index = 0;
  while (index < names.size() && !SameName(names[index], name)) ++index;
  return index;
}

bool ReadContext::HasUniqueNames(std::uint32_t meta) const {
  // Three states: 0 is not examined yet, 1 means the names are unique, 2 means some name repeats.
  std::uint8_t& known = unique_names_[meta];
  if (known == 0) {
    // Sorts a copy, because the order of the original names ties them to the stored values.
    // Sorting brings repeats together, so one pass over neighbours finds them.
    std::vector<std::string_view> names = document_.classes[meta].member_names;
    std::sort(names.begin(), names.end());
    known = std::adjacent_find(names.begin(), names.end()) == names.end() ? 1 : 2;
  }
  return known == 1;
}

std::string_view ReadContext::ClassName(std::uint32_t node) const {
  const NrbfObject& object = document_.objects[node];
  return object.kind == NrbfObjectKind::kClass ? document_.classes[object.meta].name
                                               : std::string_view("(array)");
}

const TypeName& ReadContext::ParsedName(std::uint32_t node) {
  const NrbfObject& object = document_.objects[node];
  if (object.kind != NrbfObjectKind::kClass)
    Fail("a class record is expected, the stream holds " +
         Describe(document_, codec_detail::ReferenceTo(node)));
  // Held by pointer, so the returned reference stays valid while other names are parsed. A
  // malformed name throws and leaves the slot empty.
  auto& parsed = parsed_names_[object.meta];
  if (!parsed) {
    auto name = TypeName::Parse(document_.classes[object.meta].name);
    if (!name) Fail("malformed type name '" + std::string(document_.classes[object.meta].name) + "'");
    parsed = std::make_unique<TypeName>(std::move(*name));
  }
  return *parsed;
}

// Checks that a record is an instance of the given generic, whatever its arguments. The definition
// is compared on each call, the arguments once per metadata.
void ReadContext::RequireGeneric(std::uint32_t node, std::string_view definition) {
  const TypeName& name = ParsedName(node);
  // An array of lists has the list's definition too; the suffix is what tells it apart.
  if (name.definition != definition || !name.array_suffix.empty()) {
    Fail("stored " + std::string(ClassName(node)) + " is not a " + std::string(definition));
  }
  Binding& binding = bindings_[document_.objects[node].meta];
  if (binding.bound) return;
  // Instances of generics are checked once per metadata: their arguments must be known types.
  for (const auto& argument : name.arguments) {
    if (binder_(kSystemLibrary, argument) == nullptr) {
      Fail("type '" + argument + "' (a type argument of " + std::string(definition) + ") is not registered");
    }
  }
  binding.bound = true;
  // This may be null: the arguments are known, but the closed generic itself need not be
  // registered. Bind() therefore tests `stored` as well as `bound`.
  binding.stored = binder_(kSystemLibrary, name.Canonical());
  binding.product = binding.stored;
}

// Finds the registered type for a record's class and what reading it produces. The answer is
// cached per metadata; a failed lookup throws and is not cached.
const ReadContext::Binding& ReadContext::Bind(std::uint32_t node) {
  const NrbfObject& object = document_.objects[node];
  if (object.kind != NrbfObjectKind::kClass)
    Fail("a record is expected, the stream holds " + Describe(document_, codec_detail::ReferenceTo(node)));
  Binding& binding = bindings_[object.meta];
  // A binding left by RequireGeneric() can be marked as bound without a type; it is looked up
  // again here so that the error names the missing type.
  if (binding.bound && binding.stored != nullptr) return binding;
  const NrbfClassMeta& meta = document_.classes[object.meta];
  const TypeInfo* stored = binder_(meta.library, meta.name);
  if (stored == nullptr) {
    Fail("type '" + std::string(meta.name) + "' from library '" +
         std::string(meta.system ? kSystemLibrary : meta.library) + "' is not registered");
  }
  binding.bound = true;
  binding.stored = stored;
  binding.surrogate = selector_.Find(*stored);
  // A surrogate may build a type other than the stored one, so callers compare and dispatch on
  // `product`.
  binding.product = binding.surrogate != nullptr ? &binding.surrogate->Product() : stored;
  return binding;
}

void ReadContext::CheckProduct(const Binding& binding, const TypeInfo& wanted, std::uint32_t) const {
  if (binding.product != &wanted) {
    Fail("stored " + binding.stored->full_name + " cannot be read as " + wanted.full_name);
  }
}

void ReadContext::BuildRecord(std::uint32_t node, const Binding& binding, void* record, std::size_t size) {
  // Paid before any work is done and on each build, so a value record reached through many
  // references is charged once per reference.
  Charge(1, size);
  try {
    if (binding.surrogate != nullptr) {
      MemberReader members(*this, node);
      binding.surrogate->ReadInto(record, members);
    } else {
      FillRecord(node, *binding.stored, record);
    }
  } catch (SerializationError&) {
    // Passed on untouched to keep its message and the member path gathered so far; other
    // exceptions are wrapped below.
    throw;
  } catch (const std::exception& error) {
    // A record reader of a later subsystem failed in its own way: still a failed read.
    throw SerializationError("reader of " + binding.stored->full_name + " failed: " + error.what());
  }
}

void ReadContext::FillRecord(std::uint32_t node, const TypeInfo& type, void* record) {
  // A type with its own reader takes over completely, and the member table below is not used.
  if (type.self_read) {
    MemberReader members(*this, node);
    type.self_read(record, members);
    return;
  }
  const NrbfObject& object = document_.objects[node];
  if (object.kind != NrbfObjectKind::kClass) Fail("a record is expected for " + type.full_name);
  const NrbfClassMeta& meta = document_.classes[object.meta];
  Binding& binding = bindings_[object.meta];
  // The table maps stored member positions to accessors. It is built for the first record of a
  // layout and reused for the rest, then rebuilt if the same layout is read into another type.
  if (binding.mapped_for != &type) {
    binding.members.assign(meta.member_names.size(), nullptr);
    for (std::size_t i = 0; i < meta.member_names.size(); ++i) {
      const MemberDescriptor* member = type.FindMember(meta.member_names[i]);
      // A known member without a field keeps its null entry and is skipped like an unknown one.
      if (member != nullptr && member->accessor->HasField()) binding.members[i] = member->accessor.get();
    }
    binding.mapped_for = &type;
  }
  // Members the type does not know are skipped; members the stream lacks stay zero.
  const MemberAccessor* const* accessors = binding.members.data();
  for (std::uint32_t i = 0; i < object.count; ++i) {
    if (accessors[i] == nullptr) continue;
    try {
      accessors[i]->Read(*this, document_.Member(object, i), record);
    } catch (SerializationError& error) {
      // Each level adds its own name in front while the error travels outwards, so a fault in
      // "value" inside "next" names "next" before "value".
      error.PrependPath(meta.member_names[i]);
      throw;
    }
  }
}

// Narrows the widened stored number back to its exact type, so that a later As<std::int32_t>()
// finds an Int32 and not a 64-bit integer.
AnyObject ReadContext::BoxPrimitive(const NrbfValue& value) const {
  using P = NrbfPrimitiveType;
  switch (value.primitive) {
    case P::kBoolean:
      return AnyObject::Box(value.i != 0);
    case P::kByte:
      return AnyObject::Box(static_cast<std::uint8_t>(value.u));
    case P::kSByte:
      return AnyObject::Box(static_cast<std::int8_t>(value.i));
    case P::kChar:
      // The cast to char16_t would silently drop the upper bits: 0x1F600 would turn into 0xF600.
      if (value.u > 0xFFFF) Fail("character outside the 16-bit range");
      return AnyObject::Box(static_cast<char16_t>(value.u));
    case P::kInt16:
      return AnyObject::Box(static_cast<std::int16_t>(value.i));
    case P::kUInt16:
      return AnyObject::Box(static_cast<std::uint16_t>(value.u));
    case P::kInt32:
      return AnyObject::Box(static_cast<std::int32_t>(value.i));
    case P::kUInt32:
      return AnyObject::Box(static_cast<std::uint32_t>(value.u));
    case P::kInt64:
      return AnyObject::Box(static_cast<std::int64_t>(value.i));
    case P::kUInt64:
      return AnyObject::Box(static_cast<std::uint64_t>(value.u));
    case P::kSingle:
      return AnyObject::Box(value.f);
    case P::kDouble:
      return AnyObject::Box(value.d);
    case P::kDateTime:
      return AnyObject::Box(NetDateTime{value.i});
    case P::kTimeSpan:
      return AnyObject::Box(NetTimeSpan{value.i});
    case P::kDecimal:
      return AnyObject::Box(NetDecimal{std::string(document_.DecimalText(value))});
    default:
      Fail("primitive type " + std::to_string(static_cast<int>(value.primitive)) + " holds no value");
  }
}

// Builds the registry key of an array from its element type and rank; the node has to be an array.
// Strings of rank 2 give "System.String[,]", and a vector of string arrays gives
// "System.String[][]".
std::string ReadContext::ArrayKey(std::uint32_t node) const {
  const NrbfArrayMeta& meta = document_.arrays[document_.objects[node].meta];
  std::string element;
  switch (meta.element.type) {
    case NrbfBinaryType::kPrimitive:
      element = PrimitiveTypeName(meta.element.primitive);
      break;
    case NrbfBinaryType::kPrimitiveArray:
      element = std::string(PrimitiveTypeName(meta.element.primitive)) + "[]";
      break;
    case NrbfBinaryType::kString:
      element = "System.String";
      break;
    case NrbfBinaryType::kStringArray:
      element = "System.String[]";
      break;
    case NrbfBinaryType::kObject:
      element = "System.Object";
      break;
    case NrbfBinaryType::kObjectArray:
      element = "System.Object[]";
      break;
    default: {
      const TypeInfo* bound = binder_(meta.element_library, meta.element.class_name);
      if (bound == nullptr) Fail("array of unregistered type '" + std::string(meta.element.class_name) + "'");
      // Uses the registered key instead of the stream's spelling of the name, so the result
      // matches what the registry holds.
      element = bound->key;
    }
  }
  std::string key = element + "[";
  // One comma fewer than the rank, so a vector gets plain brackets.
  for (std::size_t i = 1; i < meta.rank; ++i) key += ',';
  return key + "]";
}

// Reads a value whose type is decided by the stream alone. Null gives an empty object, primitives
// and strings are boxed directly, and class records and arrays go through the `read_any` function
// of their registered type.
AnyObject ReadContext::ReadAny(const NrbfValue& value) {
  switch (value.kind) {
    case NrbfValueKind::kNull:
      return {};
    case NrbfValueKind::kNullRun:
      Fail("null run outside an array");
    case NrbfValueKind::kPrimitive:
      return BoxPrimitive(value);
    case NrbfValueKind::kReference:
      break;
  }
  const NrbfObject& object = document_.objects[value.node];
  if (object.kind == NrbfObjectKind::kString) {
    // Each reference to a string makes a new copy, so the full length is charged each time.
    Charge(1, sizeof(std::string) + object.count);
    return AnyObject::Box(std::string(document_.StringOf(object)));
  }
  const TypeInfo* type = nullptr;
  if (object.kind == NrbfObjectKind::kClass) {
    type = Bind(value.node).product;
  } else {
    const std::string key = ArrayKey(value.node);
    type = TypeRegistry::Global().FindByKey(key);
    if (type == nullptr) Fail("array type '" + key + "' is not registered");
  }
  if (type->read_any == nullptr) Fail("type " + type->full_name + " cannot be read as an object");
  return type->read_any(*this, value.node);
}

std::uint32_t ReadContext::ArrayLength(std::uint32_t node, std::string_view expected) const {
  const NrbfObject& object = document_.objects[node];
  // The kind must be tested before `meta` is used, because it indexes the array table only for
  // these two kinds.
  if (object.kind != NrbfObjectKind::kArray && object.kind != NrbfObjectKind::kPrimitiveArray) {
    Fail("cannot read " + Describe(document_, codec_detail::ReferenceTo(node)) + " as " +
         std::string(expected));
  }
  // A 2 by 2 array is refused here even though its four elements would fit a vector.
  if (document_.arrays[object.meta].rank != 1)
    Fail("a multi-dimensional array cannot be read as " + std::string(expected));
  return object.count;
}

void ReadContext::Charge(std::uint64_t items, std::uint64_t bytes) {
  // Compares before subtracting, since the unsigned budgets would otherwise wrap round to huge
  // values. Neither is reduced unless both suffice, and nothing is ever paid back.
  if (items > item_budget_ || bytes > byte_budget_) Fail("object graph expands far beyond the stream's size");
  item_budget_ -= items;
  byte_budget_ -= bytes;
}

// Throws without exception; callers depend on that and carry on after the call as if the check had
// passed.
void ReadContext::Fail(const std::string& message) const {
  throw SerializationError(message);
}

// Marks a node as being built for the lifetime of the scope. Both checks come before any change,
// because a constructor that throws gets no destructor call to undo its work.
ReadContext::NodeScope::NodeScope(ReadContext& context, std::uint32_t node) : context_(context), node_(node) {
  if (context.depth_ >= context.limits_.max_depth) {
    context.Fail("records nested deeper than " + std::to_string(context.limits_.max_depth));
  }
  // A node still marked as building is an ancestor of the current one, so entering it again would
  // never end. A finished node may be entered again.
  if (context.states_[node] == kBuilding) {
    context.Fail("reference cycle through object " + std::to_string(context.Object(node).id) + " (" +
                 std::string(context.ClassName(node)) + ")");
  }
  context.states_[node] = kBuilding;
  ++context.depth_;
}

// Runs on errors too, so depth and state are restored while an exception unwinds.
ReadContext::NodeScope::~NodeScope() {
  // A shared record's state already names it.
  if (context_.states_[node_] == kBuilding) context_.states_[node_] = kBuilt;
  --context_.depth_;
}
