#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/serialization/AnyObject.h"
#include "persistence/serialization/NrbfDocument.h"
#include "persistence/serialization/NrbfLimits.h"
#include "persistence/serialization/SerializationError.h"
#include "persistence/serialization/SerializationFwd.h"
#include "persistence/serialization/SurrogateSet.h"
#include "persistence/serialization/TypeInfo.h"
#include "persistence/serialization/TypeName.h"

/// Binds a stored (library, full type name) to a registry entry; null when unknown.
using TypeBinder = const TypeInfo* (*)(std::string_view library, std::string_view full_name);

/// State of one typed read: builds the C++ object graph from a parsed document, node by node
/// from the root. Value records are built afresh wherever they are referenced; reference
/// records once per node and shared. A reference cycle, a node nested deeper than the limit
/// or a graph that expands far beyond the stream's size fails the read. Failures throw
/// `SerializationError`; `BinarySerializer` catches them.
class ReadContext {
 public:
  /// How the type of one stored class metadata is read; computed once per metadata.
  struct Binding {
    const TypeInfo* stored = nullptr;
    const SurrogateBase* surrogate = nullptr;
    /// The C++ type the node becomes: the surrogate's product, else the stored type.
    const TypeInfo* product = nullptr;
    /// Member-wise reading: stored member index -> accessor of `mapped_for` (null: ignored).
    const TypeInfo* mapped_for = nullptr;
    std::vector<const MemberAccessor*> members;
    bool bound = false;
  };

  ReadContext(const NrbfDocument& document, const SurrogateSet& selector, const NrbfLimits& limits,
              TypeBinder binder);
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  [[nodiscard]] const NrbfDocument& Document() const { return document_; }
  [[nodiscard]] const NrbfObject& Object(std::uint32_t node) const { return document_.objects[node]; }

  /// Node a value refers to; fails for null and primitives, naming what was `expected`.
  [[nodiscard]] std::uint32_t NodeOf(const NrbfValue& value, std::string_view expected) const;
  /// The primitive a value holds: itself, or the single member of a boxed primitive
  /// ("m_value") or enum ("value__") record it refers to.
  [[nodiscard]] NrbfValue PrimitiveOf(const NrbfValue& value) const {
    return value.kind == NrbfValueKind::kReference ? UnboxedPrimitiveOf(value) : value;
  }
  /// The stored member of class node `node` by name; none when it has no such member.
  [[nodiscard]] std::optional<NrbfValue> FindMember(std::uint32_t node, std::string_view name) const;
  /// Index of the first stored member of class node `node` named `name`; its member count when
  /// it has none (and 0 for a node that is no class).
  [[nodiscard]] std::size_t MemberIndex(std::uint32_t node, std::string_view name) const;
  /// No two members of class metadata `meta` share a name (so the first match is any match).
  [[nodiscard]] bool HasUniqueNames(std::uint32_t meta) const;
  /// Member names mostly differ in length or first letter, which settles them without a call.
  [[nodiscard]] static bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() <= 1) return a.empty() || a[0] == b[0];
    return a[0] == b[0] && std::memcmp(a.data() + 1, b.data() + 1, a.size() - 1) == 0;
  }
  [[nodiscard]] std::string_view ClassName(std::uint32_t node) const;
  /// The class node's type name taken apart (cached per metadata); fails for a malformed name.
  [[nodiscard]] const TypeName& ParsedName(std::uint32_t node);
  /// Fails unless class node `node` is an instance of the generic `definition` whose type
  /// arguments are all registered.
  void RequireGeneric(std::uint32_t node, std::string_view definition);

  /// The binding of class node `node`; fails for a type that is not registered.
  const Binding& Bind(std::uint32_t node);

  template <class U>
  void ReadValueRecord(std::uint32_t node, U& out);
  template <class U>
  [[nodiscard]] std::shared_ptr<U> ReadSharedRecord(std::uint32_t node);
  /// Reads any value into a boxed object (null stays null).
  [[nodiscard]] AnyObject ReadAny(const NrbfValue& value);
  /// Fills `record` (of `type`, zeroed) from node `node` member-wise, or by its self reader.
  void FillRecord(std::uint32_t node, const TypeInfo& type, void* record);

  /// Slot count of array node `node`; fails for anything but a one-dimensional array.
  [[nodiscard]] std::uint32_t ArrayLength(std::uint32_t node, std::string_view expected) const;
  /// Calls visit(index, value) for the first `count` slots of array node `node`, null runs
  /// expanded and raw primitives decoded.
  template <class F>
  void ForEachElement(std::uint32_t node, std::uint32_t count, F&& visit) const;

  /// Counts `items` built objects and elements, taking `bytes` of storage, against the read's
  /// budget (NrbfLimits).
  void Charge(std::uint64_t items, std::uint64_t bytes);
  [[noreturn]] void Fail(const std::string& message) const;

  /// Marks a node as being built for the scope's lifetime: a node met again while being built
  /// is a reference cycle; the nesting depth is capped.
  class NodeScope {
   public:
    NodeScope(ReadContext& context, std::uint32_t node);
    ~NodeScope();
    NodeScope(const NodeScope&) = delete;
    NodeScope& operator=(const NodeScope&) = delete;

   private:
    ReadContext& context_;
    std::uint32_t node_;
  };

 private:
  /// A node's state; from kShared up, built as the reference record shared_[state - kShared].
  enum NodeState : std::uint32_t { kUntouched, kBuilding, kBuilt, kShared };

  void BuildRecord(std::uint32_t node, const Binding& binding, void* record, std::size_t size);
  void CheckProduct(const Binding& binding, const TypeInfo& wanted, std::uint32_t node) const;
  [[nodiscard]] AnyObject BoxPrimitive(const NrbfValue& value) const;
  [[nodiscard]] std::string ArrayKey(std::uint32_t node) const;
  [[nodiscard]] NrbfValue UnboxedPrimitiveOf(const NrbfValue& reference) const;

  const NrbfDocument& document_;
  const SurrogateSet& selector_;
  const NrbfLimits& limits_;
  TypeBinder binder_;
  std::vector<Binding> bindings_;
  std::vector<std::unique_ptr<TypeName>> parsed_names_;
  std::vector<std::uint32_t> states_;
  /// Per class metadata: 0 not yet known, 1 unique member names, 2 a name repeats.
  mutable std::vector<std::uint8_t> unique_names_;
  /// Reference records built so far, found through their nodes' states: no map, so no
  /// allocation per record.
  std::vector<AnyObject> shared_;
  std::uint64_t item_budget_ = 0;
  std::uint64_t byte_budget_ = 0;
  int depth_ = 0;
};

template <class F>
void ReadContext::ForEachElement(std::uint32_t node, std::uint32_t count, F&& visit) const {
  const NrbfObject& object = document_.objects[node];
  count = std::min(count, object.count);
  if (object.kind == NrbfObjectKind::kPrimitiveArray) {
    const NrbfPrimitiveType type = document_.arrays[object.meta].element.primitive;
    const std::size_t size = PrimitiveSize(type);
    for (std::uint32_t i = 0; i < count; ++i) visit(i, document_.Raw(object.first + i * size, type));
    return;
  }
  // The slots hold exactly the array's elements, null runs packed.
  const NrbfValue null_value{};
  const NrbfSlot* slot = document_.slots.data() + object.first;
  std::uint32_t index = 0;
  while (index < count) {
    const NrbfValue value = document_.Element(object, *slot++);
    if (value.kind == NrbfValueKind::kNullRun) {
      for (std::uint32_t i = 0; i < value.count && index < count; ++i) visit(index++, null_value);
    } else {
      visit(index++, value);
    }
  }
}
