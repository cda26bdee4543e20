/*
 * Drives the parser, and the reader built on it, with two sources of bytes: Base64 fixture text,
 * and streams put together record by record with StreamBuilder. The good inputs check record
 * coverage, forward references, offset arrays and boxed roots. The bad ones sit in one table of
 * name, bytes and expected log fragment, which a single test runs through BinarySerializer. Called
 * directly, the parser reports bad input by throwing SerializationError; through BinarySerializer
 * such input gives an empty result and a log line. Fixture types have to be registered before a
 * stream naming them is read, hence the bare TypeOf calls.
 */
#include "persistence/serialization/NrbfParser.h"

#include <gtest/gtest.h>

#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/BoundMemberTypeResolver.h"
#include "persistence/serialization/StreamBuilder_test.h"
#include "platform/base/Base64.h"
#include "platform/base/Log.h"
#include "tests/csharp/FixtureFiles.h"
#include "tests/csharp/FixtureRecords.h"

namespace {

using B = NrbfBinaryType;
using P = NrbfPrimitiveType;
using R = NrbfRecordType;
using M = StreamBuilder::Member;

// A failed decode gives an empty vector instead of an error, so a test that loops over the bytes
// has to check for emptiness first.
std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
  return engine::Base64::Decode(fixture::FixtureText(name)).value_or(std::vector<std::uint8_t>{});
}

NrbfDocument ParseFixture(const std::string& name) {
  const BoundMemberTypeResolver resolver;
  // Called for its side effect of registering the fixture types. Untyped class records carry
  // member names but no member types, so the parser has to get those from the resolver.
  static_cast<void>(TypeOf<fixture::KindsSample>());
  return NrbfParser::Parse(FixtureBytes(name), NrbfLimits{}, &resolver);
}

TEST(NrbfParser, TheProducerFixturesHoldEveryRecordKindTheReaderTakes) {
  // One counter per record kind value, 0 to 22, the last being MethodReturn.
  std::array<std::uint32_t, 23> counts{};
  for (const char* name : {"kinds.txt", "kinds_untyped.txt", "grid.txt"}) {
    const NrbfDocument document = ParseFixture(name);
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] += document.record_counts[i];
  }
  // The counts are summed over the three fixtures, so a kind needs to occur in just one of them.
  // MethodCall and MethodReturn are absent from the list because the parser refuses both, as two
  // of the malformed streams show.
  for (const R kind :
       {R::kSerializedStreamHeader, R::kClassWithId, R::kSystemClassWithMembers, R::kClassWithMembers,
        R::kSystemClassWithMembersAndTypes, R::kClassWithMembersAndTypes, R::kBinaryObjectString,
        R::kBinaryArray, R::kMemberPrimitiveTyped, R::kMemberReference, R::kObjectNull, R::kMessageEnd,
        R::kBinaryLibrary, R::kObjectNullMultiple256, R::kObjectNullMultiple, R::kArraySinglePrimitive,
        R::kArraySingleObject, R::kArraySingleString}) {
    EXPECT_GT(counts[static_cast<std::size_t>(kind)], 0u) << RecordTypeName(kind);
  }
}

TEST(NrbfParser, ResolvesForwardReferencesToNodes) {
  // The root refers to its list before the list's record appears.
  const NrbfDocument document = ParseFixture("kinds.txt");
  const NrbfObject& root = document.objects[document.root];
  ASSERT_EQ(root.kind, NrbfObjectKind::kClass);
  bool forward = false;
  for (std::size_t i = 0; i < root.count; ++i) {
    const NrbfValue member = document.Member(root, i);
    // Nodes are indexes into the object table, so a member whose node is above the root's points
    // at a record taken in after the root.
    if (member.kind == NrbfValueKind::kReference && member.node > document.root) forward = true;
  }
  EXPECT_TRUE(forward);
}

/// A Fixture.Node class record (name, value, next) whose values follow.
StreamBuilder NodeClass(StreamBuilder stream, std::int32_t id) {
  // The builder is taken by value, so the caller's stream stays as it was. The trailing 2 is a
  // library id, which Start() declares; a stream built without Start() has to declare it first.
  // The caller then appends a string or null, a raw Int32 and a node, reference or null, in that
  // order.
  return stream.Class(id, "Fixture.Node",
                      {{"name", B::kString},
                       {"value", B::kPrimitive, P::kInt32},
                       {"next", B::kClass, P::kNone, "Fixture.Node", 2}},
                      2);
}

StreamBuilder Start() {
  StreamBuilder stream;
  stream.Header().Library(2, fixture::kLibrary);
  return stream;
}

TEST(NrbfParser, ReadsOffsetArraysAndBoxedPrimitiveRoots) {
  // A one-dimensional array with a lower bound, and an untyped class holding it.
  StreamBuilder offset = Start();
  // The array has length 3 and lower bound 5. Its record stands inline as the value of "numbers",
  // so the three integers after it are elements and the fourth, -4, is already "s32". The lower
  // bound leaves no trace in the vector, which starts at index 0.
  offset.UntypedClass(1, "Fixture.KindsSample", {"numbers", "s32"}, 2)
      .BinaryArray(2, NrbfArrayType::kSingleOffset, {3}, B::kPrimitive, P::kInt32, {5})
      .I32(7)
      .I32(8)
      .I32(9)
      .I32(-4)
      .End();
  auto sample = BinarySerializer::DeserializeFromBytes<fixture::KindsSample>(offset.Bytes());
  ASSERT_TRUE(sample.HasValue());
  EXPECT_EQ(sample.Get()->numbers, (std::vector<std::int32_t>{7, 8, 9}));
  EXPECT_EQ(sample.Get()->s32, -4);

  // A boxed primitive as the root is a one-member system record.
  StreamBuilder boxed;
  // Library id 0 marks a system class, so no library record is needed before it.
  boxed.Header().Class(1, "System.Int32", {{"m_value", B::kPrimitive, P::kInt32}}, 0).I32(77).End();
  auto value = BinarySerializer::DeserializeFromBytes<AnyObject>(boxed.Bytes());
  ASSERT_TRUE(value.HasValue());
  ASSERT_TRUE(value.Get().As<std::int32_t>());
  EXPECT_EQ(*value.Get().As<std::int32_t>(), 77);
}

// `name` labels the case in a failure report, and `message` is a fragment that the logged line has
// to contain, not the whole line.
struct Malformed {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* message;
};

std::vector<Malformed> MalformedStreams() {
  std::vector<Malformed> cases;
  // Takes the bytes as they are at the time of the call, so a builder has to be complete before it
  // is added.
  const auto add = [&cases](const char* name, const StreamBuilder& stream, const char* message) {
    cases.push_back({name, stream.Bytes(), message});
  };
  cases.push_back({"empty stream", {}, "empty stream"});
  add("no header", StreamBuilder().String(1, "x").End(), "does not start with a header");
  add("stream version 2.0", StreamBuilder().Header(1, 2, 0).End(), "unsupported stream version");
  // All three members are there, yet the stream stops where another record or the end marker must
  // follow.
  add("no message end", NodeClass(Start(), 1).Null().I32(1).Null(), "truncated");
  add("unknown record kind", Start().U8(99), "kind 99");
  // Kinds 21 and 22 are known to the format and so are refused by name, unlike 99 above, which can
  // only be reported as a number.
  add("method call", Start().U8(21).I32(0), "MethodCall");
  add("method return", Start().U8(22).I32(0), "MethodReturn");
  // The length prefix holds seven bits per byte, lowest first: four bytes of 0xFF give 28 one bits
  // and 0x07 adds three more, making 0x7FFFFFFF characters of which none follow.
  add("string longer than the stream", Start().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07),
      "truncated");
  // Five bytes of seven bits already cover a 32-bit length, so a fifth byte that still has its
  // continuation bit set is an error whatever the sixth one holds.
  add("length prefix of six bytes",
      Start().U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x01), "string length");
  // The length must be checked against the remaining bytes before memory is set aside for the
  // elements.
  add("huge primitive array", Start().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).End(), "beyond the stream's end");
  add("huge member count", Start().U8(5).I32(1).Text("Fixture.Node").I32(0x7FFFFFFF), "member count");
  add("negative array length", Start().U8(16).I32(1).I32(-5), "negative array length");
  add("null run past its array", Start().ObjectArray(1, 2).Nulls256(3).End(), "null run passes the end");
  // Here the run fits its array exactly, so the slot count itself has to be refused: a handful of
  // bytes asks for 2,147,483,647 slots. The next case does the same with 1,048,576.
  add("null runs beyond the budget", Start().ObjectArray(1, 0x7FFFFFFF).Nulls(0x7FFFFFFF).End(),
      "more slots than the stream");
  add("null run the size does not back", Start().ObjectArray(1, 1 << 20).Nulls(1 << 20).End(),
      "more slots than the stream");
  // A run that fills no slot would let a stream repeat records without getting any further in the
  // array.
  add("null run of length zero", Start().ObjectArray(1, 1).Nulls(0).End(), "length 0");
  {
    // The parser lets through the null slots a padded stream backs, but entries holding them
    // take 24 bytes each: far more than the stream's size allows.
    const std::int32_t nulls = 1'200'000;
    // The long string is the padding. Entries for 1,200,000 nulls at 24 bytes come to 28,800,000
    // bytes, from a stream of little more than 300,000.
    StreamBuilder padded = Start();
    padded.Class(1, "Fixture.KindsSample", {{"text", B::kString}, {"mixed", B::kObjectArray}}, 2)
        .String(2, std::string(300'000, 'p'))
        .ObjectArray(3, nulls)
        .Nulls(nulls)
        .End();
    add("null run read into entries", padded, "expands far beyond");
  }
  {
    // One long string referenced many times is copied each time.
    const std::int32_t copies = 20'000;
    StreamBuilder repeated = Start();
    repeated.Class(1, "Fixture.KindsSample", {{"text", B::kString}, {"words", B::kStringArray}}, 2)
        .String(2, std::string(1000, 's'))
        .ObjectArray(3, copies, true);
    // A reference record takes five bytes, a kind and an id, but yields a fresh copy of 1000
    // characters: about 100,000 bytes of references ask for 20,000,000 characters.
    for (std::int32_t i = 0; i < copies; ++i) repeated.Reference(2);
    add("a string copied far beyond the stream", repeated.End(), "expands far beyond");
  }
  add("null run in a member", NodeClass(Start(), 1).Nulls256(2).I32(1).Null().End(), "outside an array");
  // The string reuses id 1, which the enclosing node already holds although its members are still
  // being read.
  add("object id used twice", NodeClass(Start(), 1).String(1, "x").I32(1).Null().End(), "used twice");
  // Ids beyond the dense tables are kept in a map, negative ones in a table of their own.
  for (const auto& [name, id] :
       {std::pair{"huge object id used twice", 0x7FFFFFF0}, std::pair{"negative object id used twice", -3},
        std::pair{"huge negative object id used twice", -0x7FFFFFF0}}) {
    // The first string fills "name" and the second stands in "next". The second does not fit that
    // member's class type either, but the repeated id is what has to be reported.
    add(name, NodeClass(Start(), 1).String(id, "x").I32(1).String(id, "y").End(), "used twice");
  }
  // References may point forward, so an unknown id can be told from a later one only once the
  // whole stream has been read.
  add("dangling reference", NodeClass(Start(), 1).Null().I32(1).Reference(99).End(), "does not hold");
  // The header names object 5 as the root while the stream holds object 1 alone.
  add("root not in the stream",
      NodeClass(StreamBuilder().Header(5).Library(2, fixture::kLibrary), 1).Null().I32(1).Null().End(),
      "root object 5");
  add("metadata id unknown", Start().ClassWithId(1, 77).End(), "unknown class metadata");
  // Object 2 exists, but a string has no class layout that a later record could borrow.
  add("metadata id of a string", Start().String(2, "x").ClassWithId(1, 2).End(), "unknown class metadata");
  add("library id unknown", StreamBuilder().Header().Class(1, "Fixture.Node", {}, 9).End(),
      "unknown library");
  // The stream itself is well formed; what fails is looking up the class name.
  add("type not registered", Start().Class(1, "Nowhere.Type", {}, 2).End(), "'Nowhere.Type'");
  add("primitive code 4", Start().Class(1, "Fixture.Node", {{"value", B::kPrimitive, P{4}}}, 2),
      "primitive type code");
  add("member type code 9", Start().U8(5).I32(1).Text("Fixture.Node").I32(1).Text("v").U8(9),
      "member type code");
  add("array rank 0", Start().BinaryArray(1, NrbfArrayType::kSingle, {}, B::kObject).End(), "rank 0");
  add("array rank 40", Start().U8(7).I32(1).U8(0).I32(40), "rank 40");
  add("array shape 9", Start().U8(7).I32(1).U8(9), "shape 9");
  // The stream is consistent, since it declares "value" as a string and stores one. The clash is
  // with the registered Fixture.Node, whose member is an integer, and the text "7" is not
  // converted.
  add("string in an int member",
      Start().Class(1, "Fixture.Node", {{"value", B::kString}}, 2).String(2, "7").End(),
      "cannot read a string as System.Int32");
  {
    // Node 1 points to node 2 and node 2 back to node 1. The second record borrows the layout of
    // the first, and the cycle shows when node 1 is entered again while still being built.
    StreamBuilder cycle = NodeClass(Start(), 1);
    cycle.Null().I32(1).Reference(2);
    cycle.ClassWithId(2, 1).Null().I32(2).Reference(1).End();
    add("reference cycle", cycle, "reference cycle");
  }
  add("object array holding itself", Start().ObjectArray(1, 1).Reference(1).End(), "reference cycle");
  {
    // Forty arrays each holding the next twice describe 2^40 elements in a few hundred bytes.
    StreamBuilder doubling = Start();
    // Array 1 is read once, array 2 twice, array 3 four times, and so on up to 2^40 reads of the
    // empty array 41. No array contains itself, so the cycle check stays silent and the budget has
    // to stop the read.
    for (std::int32_t id = 1; id <= 40; ++id) doubling.ObjectArray(id, 2).Reference(id + 1).Reference(id + 1);
    doubling.ObjectArray(41, 0).End();
    add("exponential sharing", doubling, "expands far beyond");
  }
  {
    StreamBuilder deep = Start();
    // Each array is written inside the single slot of the one before it. No end marker follows,
    // because the depth error has to come before the parser gets that far.
    for (std::int32_t id = 1; id <= 300; ++id) deep.ObjectArray(id, 1);
    deep.Null();
    add("inline records nested 300 deep", deep, "nested deeper than");
  }
  // Gives a KindsSample with one declared member whose value is still owed; the caller appends it.
  const auto kinds_with = [](const M& member) {
    StreamBuilder stream = Start();
    stream.Class(1, "Fixture.KindsSample", {member}, 2);
    return stream;
  };
  const std::string int_list = "System.Collections.Generic.List`1[[System.Int32, mscorlib]]";
  // The backing array holds two integers while "_size" claims five, so trusting the size would
  // read past the items.
  add("list size beyond its items",
      kinds_with({"intList", B::kSystemClass, P::kNone, int_list})
          .Class(2, int_list,
                 {{"_items", B::kPrimitiveArray, P::kInt32},
                  {"_size", B::kPrimitive, P::kInt32},
                  {"_version", B::kPrimitive, P::kInt32}},
                 0)
          .IntArray(3, {1, 2})
          .I32(5)
          .I32(0)
          .End(),
      "size exceeds");
  {
    const std::string map =
        "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.String, mscorlib]]";
    const std::string pair =
        "System.Collections.Generic.KeyValuePair`2[[System.Int32, mscorlib],[System.String, mscorlib]]";
    StreamBuilder stream = kinds_with({"names", B::kSystemClass, P::kNone, map});
    // Values follow the declared member order: version 0, a null comparer, hash size 3, then the
    // array of pairs. Its two slots are filled by records 4 and 5, both with key 1, the second
    // borrowing the layout of the first.
    stream
        .Class(2, map,
               {{"Version", B::kPrimitive, P::kInt32},
                {"Comparer", B::kObject},
                {"HashSize", B::kPrimitive, P::kInt32},
                {"KeyValuePairs", B::kObject}},
               0)
        .I32(0)
        .Null()
        .I32(3)
        .ObjectArray(3, 2);
    stream.Class(4, pair, {{"key", B::kPrimitive, P::kInt32}, {"value", B::kString}}, 0).I32(1).Null();
    stream.ClassWithId(5, 4).I32(1).Null().End();
    add("dictionary with a key twice", stream, "key twice");
  }
  // IntPair is stored by value, so null cannot stand for it and must not turn into a zeroed pair.
  add("null for a value record",
      Start().Class(1, "Fixture.ValueSample", {{"pair", B::kObject}}, 2).Null().End(),
      "null stored where a DataType.IntPair value");
  // The byte 0xFF occurs nowhere in valid UTF-8.
  add("invalid UTF-8 character", kinds_with({"letter", B::kPrimitive, P::kChar}).U8(0xFF).End(), "UTF-8");
  // All four elements are present, so parsing succeeds and it is the rank that
  // ReadContext::ArrayLength refuses.
  add("two-dimensional array for a vector",
      kinds_with({"numbers", B::kObject})
          .BinaryArray(2, NrbfArrayType::kRectangular, {2, 2}, B::kPrimitive, P::kInt32)
          .I32(1)
          .I32(2)
          .I32(3)
          .I32(4)
          .End(),
      "multi-dimensional");
  add("surrogate member missing",
      StreamBuilder()
          .Header()
          .Library(2, kEngineLibrary)
          .Class(1, "Engine.Vector3", {{"x", B::kPrimitive, P::kSingle}, {"y", B::kPrimitive, P::kSingle}}, 2)
          .F32(1)
          .F32(2)
          .End(),
      "member 'z' not found in Engine.Vector3");
  // The text "3" would convert to a number, but a surrogate's members are read by stored kind,
  // without parsing strings.
  add("surrogate member of the wrong kind",
      StreamBuilder()
          .Header()
          .Library(2, kEngineLibrary)
          .Class(1, "Engine.Vector3",
                 {{"x", B::kPrimitive, P::kSingle}, {"y", B::kPrimitive, P::kSingle}, {"z", B::kString}}, 2)
          .F32(1)
          .F32(2)
          .String(2, "3")
          .End(),
      "cannot read a string as System.Single");
  // Both types are known, and Vector2 even has two members as IntPair does.
  // ReadContext::CheckProduct compares types, not layouts, so the record is still refused.
  add("record of another type in a member",
      Start()
          .Library(3, kEngineLibrary)
          .Class(1, "Fixture.ValueSample", {{"pair", B::kObject}}, 2)
          .Class(2, "Engine.Vector2", {{"x", B::kPrimitive, P::kSingle}, {"y", B::kPrimitive, P::kSingle}}, 3)
          .F32(1)
          .F32(2)
          .End(),
      "stored Engine.Vector2 cannot be read as DataType.IntPair");
  return cases;
}

TEST(NrbfParser, MalformedStreamsFailWithTheLogLineAndNoRecord) {
  // Registers the fixture types, System.Object[] among them.
  static_cast<void>(TypeOf<fixture::KindsSample>());
  static_cast<void>(TypeOf<fixture::ValueSample>());
  for (const Malformed& bad : MalformedStreams()) {
    SCOPED_TRACE(bad.name);
    engine::LogCapture capture;
    // Reading as AnyObject leaves the root type to the stream, so one call serves all the cases.
    const auto result = BinarySerializer::DeserializeFromBytes<AnyObject>(bad.bytes);
    EXPECT_TRUE(result.IsNone());
    // Exactly one line must be logged per failed read. The check is an ASSERT because the next
    // statement takes the last captured line, which an empty log does not have.
    ASSERT_EQ(capture.Count("Deserialize Error : "), 1);
    EXPECT_TRUE(capture.Contains(bad.message)) << capture.Lines().back().text;
  }
}

TEST(NrbfParser, EveryTruncationOfAFixtureFailsCleanly) {
  const BoundMemberTypeResolver resolver;
  for (const char* name : {"kinds.txt", "kinds_untyped.txt"}) {
    const auto bytes = FixtureBytes(name);
    // Without this, a fixture that failed to decode would pass the loop below with nothing tested.
    ASSERT_FALSE(bytes.empty());
    // Covers the lengths from 0 up to one byte short of the whole; the full length is left out
    // because it parses. Each pass hands over its own copy, since the parser takes the vector.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_THROW(static_cast<void>(NrbfParser::Parse(std::move(prefix), NrbfLimits{}, &resolver)),
                   SerializationError)
          << name << " " << length;
    }
    engine::LogCapture capture;
    const std::vector<std::uint8_t> half(bytes.begin(),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    // The same kind of cut made through BinarySerializer: the exception must not escape but end as
    // an empty result and a log line.
    EXPECT_TRUE(BinarySerializer::DeserializeFromBytes<fixture::KindsSample>(half).IsNone());
    EXPECT_TRUE(capture.Contains("Deserialize Error : truncated stream"));
  }
}

TEST(NrbfParser, LimitsApplyToObjectsDepthAndSize) {
  const auto bytes = FixtureBytes("kinds.txt");
  struct Case {
    const char* name;
    NrbfLimits limits;
    const char* message;
  };
  // Each case changes one field and keeps the defaults for the rest. The same fixture parses under
  // the default limits in other tests, so a failure here comes from the changed field.
  NrbfLimits few_objects;
  few_objects.max_objects = 10;
  NrbfLimits shallow;
  shallow.max_depth = 2;
  NrbfLimits small;
  small.max_stream_bytes = 100;
  for (const Case& c :
       {Case{"objects", few_objects, "more than 10 objects"}, Case{"depth", shallow, "nested deeper than 2"},
        Case{"size", small, "exceeds the limit of 100"}}) {
    SCOPED_TRACE(c.name);
    engine::LogCapture capture;
    EXPECT_TRUE(BinarySerializer::DeserializeFromBytes<fixture::KindsSample>(bytes, {}, c.limits).IsNone());
    EXPECT_TRUE(capture.Contains(c.message));
  }
}

}  // namespace
