// Fuzz target of the data-file reader: arbitrary bytes as an object stream (read as any
// record and as a typed root), and as envelope text. A graph that reads must write and read
// back again.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "platform/base/Log.h"
#include "tests/csharp/FixtureRecords.h"

namespace {

bool Initialise() {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  // Every fixture type is known, so the reader gets past binding into the records.
  static_cast<void>(TypeOf<fixture::KindsSample>());
  static_cast<void>(TypeOf<fixture::ValueSample>());
  static_cast<void>(TypeOf<fixture::EngineSample>());
  static_cast<void>(TypeOf<fixture::PlacementSample>());
  static_cast<void>(TypeOf<fixture::GridSample>());
  static_cast<void>(TypeOf<bench::Scene>());
  return true;
}

void RewriteAndReadBack(const AnyObject& root) {
  const TypeInfo* type = root.Type();
  if (type == nullptr || !type->IsRecord()) return;
  const auto bytes =
      BinarySerializer::EncodeGraph(*type, root.Raw(), type->kind == TypeKind::kReferenceRecord);
  if (!bytes) __builtin_trap();
  if (!BinarySerializer::DecodeGraph(*bytes, *type, std::nullopt).HasValue()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool initialised = Initialise();
  static_cast<void>(initialised);
  const std::vector<std::uint8_t> bytes(data, data + size);
  const auto any = BinarySerializer::DeserializeFromBytes<AnyObject>(bytes);
  if (any.HasValue()) RewriteAndReadBack(any.Get());
  static_cast<void>(BinarySerializer::DeserializeFromBytes<fixture::KindsSample>(bytes));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto body = RuntimeSaveLoadData::StripVersionHeader(text);
  if (body.HasValue() && body.Get().size() != size) {
    static_cast<void>(BinarySerializer::DeserializeFromString<AnyObject>(body.Get()));
  }
  return 0;
}
