#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/serialization/DataResult.h"
#include "persistence/serialization/NrbfLimits.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/SerializationSurrogates.h"
#include "platform/base/Base64.h"
#include "platform/base/Log.h"

/// Reads and writes envelope bodies: Base64 text of one binary object stream whose root
/// object is the record. T is a registered record type (or AnyObject for any root); a
/// reference record comes back as std::shared_ptr<T>, a value record by value.
///
/// Outcomes of a read: the record; none, after the log line "Deserialize Error : {message}-
/// {trace}", for any stream the object-stream reader rejects (truncated, unknown types,
/// members missing or of the wrong kind for a surrogate, limits passed, cycles, failures of
/// record readers); or an error raised to the caller, not logged, for text that is not Base64
/// and for a root object that is not a T.
class BinarySerializer {
 public:
  /// Decodes an envelope body (no header). `extra` is the caller's extra readers: none, or a
  /// set (an empty set counts as passed); the legacy table may replace it.
  template <class T>
  [[nodiscard]] static DataResult<Held<T>> DeserializeFromString(
      std::string_view text, const std::optional<SurrogateSet>& extra = {}) {
    auto bytes = engine::Base64::Decode(text);
    if (!bytes) return DataResult<Held<T>>::Error("the data text is not valid Base64");
    return DeserializeFromBytes<T>(std::move(*bytes), extra);
  }

  /// Encodes a record as an envelope body without header (standard Base64, no line breaks);
  /// none, after logging the failure, when it cannot be written.
  template <class T>
  [[nodiscard]] static std::optional<std::string> SerializeToString(const Held<T>& record) {
    auto bytes = SerializeToBytes<T>(record);
    if (!bytes) return std::nullopt;
    return engine::Base64::Encode(*bytes);
  }

  /// The same read from the stream's bytes.
  template <class T>
  [[nodiscard]] static DataResult<Held<T>> DeserializeFromBytes(std::vector<std::uint8_t> bytes,
                                                                const std::optional<SurrogateSet>& extra = {},
                                                                const NrbfLimits& limits = {}) {
    const TypeInfo& root = TypeOf<T>();
    DataResult<AnyObject> graph = DecodeGraph(std::move(bytes), root, extra, limits);
    if (!graph) return graph.template Forward<Held<T>>();
    AnyObject object = std::move(graph).Take();
    if constexpr (std::is_same_v<T, AnyObject>) {
      return DataResult<Held<T>>::Ok(std::move(object));
    } else if constexpr (IsReferenceRecord<T>()) {
      if (auto record = object.Shared<T>()) return DataResult<Held<T>>::Ok(std::move(record));
    } else {
      if (const T* value = object.As<T>()) return DataResult<Held<T>>::Ok(*value);
    }
    return DataResult<Held<T>>::Error("the root object is a " + std::string(object.TypeName()) + ", not a " +
                                      root.full_name);
  }

  /// The same write, giving the stream's bytes.
  template <class T>
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> SerializeToBytes(const Held<T>& record) {
    static_assert(DescribedRecord<T>, "the root of a stream is a registered record");
    if constexpr (IsReferenceRecord<T>()) {
      if (!record) {
        engine::Log::Error("Serialize Error : cannot write a null record");
        return std::nullopt;
      }
      return EncodeGraph(TypeOf<T>(), record.get(), true);
    } else {
      return EncodeGraph(TypeOf<T>(), &record, false);
    }
  }

  /// Reads the object graph of a stream as a boxed root; the type-erased core of the reads.
  [[nodiscard]] static DataResult<AnyObject> DecodeGraph(std::vector<std::uint8_t> bytes,
                                                         const TypeInfo& root,
                                                         const std::optional<SurrogateSet>& extra,
                                                         const NrbfLimits& limits = {});
  /// Writes a record of registered type `type` at `record` as a stream; `shared` marks a
  /// reference record (so references back to the root resolve).
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> EncodeGraph(const TypeInfo& type,
                                                                            const void* record, bool shared);
};
