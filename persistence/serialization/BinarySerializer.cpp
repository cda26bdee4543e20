/*
 * Turns stream bytes into a boxed object graph and a record back into bytes, without knowing the
 * record's C++ type. A read parses the whole stream into a document and then builds objects from
 * its root; a write reserves the root's id, names it in the header and writes the record under it.
 * Failures thrown in either are logged and become an empty result.
 */
#include "persistence/serialization/BinarySerializer.h"

#include <new>

#include "persistence/serialization/BoundMemberTypeResolver.h"
#include "persistence/serialization/NrbfParser.h"
#include "persistence/serialization/ReadContext.h"
#include "persistence/serialization/SceneTypeBinder.h"
#include "persistence/serialization/WriteContext.h"

namespace {

void LogReadFailure(const std::string& message, const std::string& trace) {
  engine::Log::Error("Deserialize Error : " + message + "-" + trace);
}

}  // namespace

DataResult<AnyObject> BinarySerializer::DecodeGraph(std::vector<std::uint8_t> bytes, const TypeInfo& root,
                                                    const std::optional<SurrogateSet>& extra,
                                                    const NrbfLimits& limits) {
  const SurrogateSet selector =
      SerializationSurrogates::CreateSelector(SerializationSurrogates::ChooseExtraReaders(root, extra));
  // Declared outside the try so the handlers can name the root; it stays empty when parsing itself
  // fails.
  std::string root_name;
  try {
    const BoundMemberTypeResolver resolver;
    const NrbfDocument document = NrbfParser::Parse(std::move(bytes), limits, &resolver);
    const NrbfObject& root_object = document.objects[document.root];
    if (root_object.kind == NrbfObjectKind::kClass) root_name = document.classes[root_object.meta].name;
    ReadContext context(document, selector, limits, &SceneTypeBinder::Bind);
    // The root is wrapped as a reference so that it is read like any member holding an object. Its
    // type is not compared with the requested one here; DeserializeFromBytes does that.
    NrbfValue reference;
    reference.kind = NrbfValueKind::kReference;
    reference.node = document.root;
    return DataResult<AnyObject>::Ok(context.ReadAny(reference));
  } catch (SerializationError& error) {
    if (!root_name.empty()) error.PrependPath(root_name);
    LogReadFailure(error.what(), error.Trace());
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, which would otherwise take it.
    LogReadFailure("out of memory", "at " + root_name);
  } catch (const std::exception& error) {
    LogReadFailure(error.what(), "at " + root_name);
  }
  return DataResult<AnyObject>::None();
}

std::optional<std::vector<std::uint8_t>> BinarySerializer::EncodeGraph(const TypeInfo& type,
                                                                       const void* record, bool shared) {
  try {
    const SurrogateSet selector =
        SerializationSurrogates::CreateSelector(SerializationSurrogates::ChooseWriteReaders(type));
    WriteContext context(selector);
    const std::int32_t root = context.NewId();
    context.WriteHeader(root);
    // Must come before the record is written, so that a reference back to the root finds its id.
    if (shared) context.ShareRoot(record, type, root);
    context.WriteRecordWithId(type, record, root);
    context.Finish();
    return context.TakeBytes();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Serialize Error : ") + error.what());
  }
  return std::nullopt;
}
