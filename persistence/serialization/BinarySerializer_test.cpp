/*
 * Exercises the record format from both ends: fixture texts and hand-built streams are read into
 * C++ records and checked value by value, and several of the records are then written and read
 * again under the same checks. The Expect helpers hold the expected contents once, so that a
 * fixture and its rewritten copy are judged alike. Later tests cover the type registry: zeroed
 * members, records that read themselves, lookup of members by name, and the binding of stored type
 * names. Binding results are compared by the address of the registry entry, which relies on one
 * entry per type.
 */
#include "persistence/serialization/BinarySerializer.h"

#include <gtest/gtest.h>

#include "persistence/serialization/MemberReader.h"
#include "persistence/serialization/NrbfParser.h"
#include "persistence/serialization/ReadContext.h"
#include "persistence/serialization/SceneTypeBinder.h"
#include "persistence/serialization/StreamBuilder_test.h"
#include "platform/base/Base64.h"
#include "platform/base/Log.h"
#include "tests/csharp/FixtureFiles.h"
#include "tests/csharp/FixtureRecords.h"

namespace {

using engine::Vector3;
using fixture::FixtureText;

// Failures are reported with the fixture's name, after which a default Held<T> is returned. For
// records held by pointer that is an empty pointer, which is why callers assert on the result
// before they dereference it.
template <class T>
Held<T> ReadFixture(const std::string& name) {
  auto result = BinarySerializer::DeserializeFromString<T>(FixtureText(name));
  EXPECT_TRUE(result.HasValue()) << name << ": " << result.ErrorMessage();
  if (!result.HasValue()) return Held<T>{};
  return std::move(result).Take();
}

/// Writes with the C++ writer and reads back with the C++ reader.
template <class T>
Held<T> RoundTrip(const Held<T>& record) {
  // Both halves report on their own: after a failed write, value_or hands the reader a plain
  // string instead of taking the value of an empty optional, and the read then adds its own
  // failure.
  const auto text = BinarySerializer::SerializeToString<T>(record);
  EXPECT_TRUE(text.has_value());
  auto result = BinarySerializer::DeserializeFromString<T>(text.value_or(""));
  EXPECT_TRUE(result.HasValue()) << result.ErrorMessage();
  if (!result.HasValue()) return Held<T>{};
  return std::move(result).Take();
}

// The default tolerance of 0 makes EXPECT_NEAR accept exact matches alone, so callers that expect
// rounding must pass a tolerance.
void ExpectVector(const Vector3& v, float x, float y, float z, float tolerance = 0.0f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

void ExpectValuesFixture(const fixture::ValueSample& s) {
  EXPECT_EQ(s.colorPlain.ToColor(), engine::Color(1, 0, 0, 1));
  // The two colours come in different stored forms. The flag remembers which form was met, and
  // because this helper also runs on the rewritten copy, the writer has to preserve it.
  EXPECT_FALSE(s.colorPlain.serialized);
  EXPECT_TRUE(s.colorSerialized.serialized);
  EXPECT_EQ(s.vector2.ToVector2(), engine::Vector2(0.5f, -2.25f));
  EXPECT_EQ(s.range.ToVector2(), engine::Vector2(1.5f, 9.75f));
  EXPECT_EQ(s.tiling.ToVector2(), engine::Vector2(4, 0.125f));
  EXPECT_EQ(s.uv.offset, 0.25f);
  EXPECT_EQ(s.uv.tiling, 2.0f);
  EXPECT_EQ(s.pair, IntPair(7, -11));
  // Both optionals are dereferenced next, so they must hold a value. An ASSERT in a void helper
  // ends this helper, not the test that called it.
  ASSERT_TRUE(s.prefers.scalings && s.prefers.offsets);
  EXPECT_EQ(*s.prefers.scalings, (std::vector<PersistentVector2>{{1, 2}, {3, 4}}));
  EXPECT_EQ(*s.prefers.offsets, (std::vector<PersistentVector2>{{0.5f, 0.75f}}));
  // An absent list has to come back as an empty optional. Reading it as a list without entries
  // would lose the stored null.
  EXPECT_FALSE(s.emptyPrefers.scalings.has_value());
  EXPECT_FALSE(s.emptyPrefers.offsets.has_value());
  EXPECT_EQ(s.local, (LocalTransform{{1, 2, 3}, {0, 90, 0}, {1, 1, 2}}));
  EXPECT_EQ(s.pairs, (RecordList<IntPair>{{1, 2}, {3, 4}, {5, 6}}));
  ASSERT_EQ(s.colors.size(), 1u);
  EXPECT_EQ(s.colors[0].ToColor(), engine::Color(0.25f, 0.5f, 0.75f, 1));
}

void ExpectEngineFixture(const fixture::EngineSample& s) {
  EXPECT_EQ(s.v2, engine::Vector2(1.25f, -3));
  EXPECT_EQ(s.v3, Vector3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(s.v4, engine::Vector4(1, 2, 3, 4));
  // The rotation is rebuilt from Euler angles through trigonometric functions, so it is compared
  // approximately, while the plain stored floats around it must match exactly.
  EXPECT_TRUE(engine::Quaternion::Approximately(s.rotation, engine::Quaternion::Euler(10, 20, 30)));
  EXPECT_EQ(s.color, engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(s.rect, engine::Rect(5, 6, 70, 80));
  // Each element holds its own storage index plus 0.5, so a misplaced element shows where it came
  // from: reading the matrix transposed would put 3.5 instead of 12.5 at m03.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.matrix.m[i], i + 0.5f) << i;
  EXPECT_EQ(s.matrix.m03(), 12.5f);  // m03 is stored 13th: column 3, row 0
  ExpectVector(s.box.Min(), -1, -2, -3);
  ExpectVector(s.box.Max(), 1, 2, 3);
  EXPECT_EQ(s.path, (RecordList<Vector3>{{1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(s.points, (std::vector<Vector3>{{0, 1, 0}, {0, 0, 1}, {5, 5, 5}}));
}

void ExpectKindsFixture(const fixture::KindsSample& s) {
  EXPECT_TRUE(s.flag);
  // The unsigned samples lie above the signed maximum of their width, so a mix-up of signs shows:
  // 200 read as a signed byte would be -56, and 60000 as a signed 16-bit number -5536.
  EXPECT_EQ(s.b8, 200);
  EXPECT_EQ(s.s8, -100);
  // This letter is one UTF-16 unit but two bytes in UTF-8, so a reader that takes one byte per
  // character would also lose its place for the members that follow.
  EXPECT_EQ(s.letter, u'é');
  EXPECT_EQ(s.s16, -30000);
  EXPECT_EQ(s.u16, 60000);
  EXPECT_EQ(s.s32, -2000000000);
  EXPECT_EQ(s.u32, 4000000000u);
  EXPECT_EQ(s.s64, -9000000000000000000LL);
  EXPECT_EQ(s.u64, 18000000000000000000ULL);
  EXPECT_EQ(s.f32, 3.14159274f);
  EXPECT_EQ(s.f64, 2.718281828459045);
  // Compared as text because a decimal is kept in its wire form; a trip through double could
  // change its digits.
  EXPECT_EQ(s.money.text, "1234.5678");
  // Taking off the kind bit, 2^62, leaves 637530498450000000 ticks.
  EXPECT_EQ(s.when.raw, 5249216516877387904);  // 2021-04-03 12:30:45 UTC with the UTC kind bit
  // Ticks are 100 nanoseconds, so this is 1.5 seconds.
  EXPECT_EQ(s.span.ticks, 15000000);
  EXPECT_EQ(s.text, "grüße, 你好");
  EXPECT_FALSE(s.nothing.has_value());
  EXPECT_EQ(s.repeated, s.text);
  EXPECT_EQ(s.mode, fixture::Mode::kPark);

  // As<T>() is tested before each dereference, so that a box holding another type fails the check
  // instead of crashing the test.
  ASSERT_TRUE(s.boxedInt.As<std::int32_t>());
  EXPECT_EQ(*s.boxedInt.As<std::int32_t>(), 17);
  ASSERT_TRUE(s.boxedText.As<std::string>());
  EXPECT_EQ(*s.boxedText.As<std::string>(), "boxed");
  ASSERT_TRUE(s.boxedValue.As<IntPair>());
  EXPECT_EQ(*s.boxedValue.As<IntPair>(), IntPair(8, 9));
  EXPECT_TRUE(s.boxedNull.IsNull());

  EXPECT_EQ(s.numbers, (std::vector<std::int32_t>{3, 1, 4, 1, 5, 9, 2, 6}));
  // Holds a run of three nulls and a text that occurs twice. On writing, the run is packed into
  // one null record, and all six positions must still come back in place.
  const std::vector<std::optional<std::string>> words{"alpha",      std::nullopt, std::nullopt,
                                                      std::nullopt, "alpha",      "beta"};
  EXPECT_EQ(s.words, words);
  ASSERT_EQ(s.mixed.size(), 310u);
  EXPECT_EQ(*s.mixed[0].As<std::int32_t>(), 5);
  EXPECT_EQ(*s.mixed[1].As<std::string>(), "five");
  EXPECT_EQ(*s.mixed[5].As<IntPair>(), IntPair(5, 5));
  EXPECT_EQ(*s.mixed[309].As<double>(), 2.5);
  // The sampled nulls include both ends of the gap from 6 to 308. At 303 entries that gap is
  // longer than the 255 a one-byte run count can express, while the gap from 2 to 4 is a short
  // run.
  for (std::size_t i : {2u, 3u, 4u, 6u, 100u, 308u}) EXPECT_TRUE(s.mixed[i].IsNull()) << i;
  EXPECT_EQ(s.pairArray, (std::vector<IntPair>{{1, 1}, {2, 4}}));

  // References keep their identity across arrays, lists and dictionaries.
  ASSERT_EQ(s.nodeArray.size(), 5u);
  ASSERT_TRUE(s.nodeArray[0]);
  // Comparing shared pointers compares addresses. Two equal copies of the node would fail here,
  // which is the point: one stored object must become one C++ object.
  EXPECT_EQ(s.nodeArray[0], s.nodeArray[2]);
  EXPECT_EQ(s.nodeArray[0]->name, "shared");
  EXPECT_EQ(s.nodeArray[0]->value, 42);
  EXPECT_FALSE(s.nodeArray[1] || s.nodeArray[3] || s.nodeArray[4]);
  ASSERT_EQ(s.nodes.size(), 3u);
  EXPECT_EQ(s.nodes[0], s.nodeArray[0]);
  EXPECT_EQ(s.nodes[2], s.nodeArray[0]);
  // The head of the linked chain is also a list entry, so an object reached through a member and
  // through a list must be the same one.
  EXPECT_EQ(s.nodes[1], s.first);
  ASSERT_TRUE(s.first && s.first->next && s.first->next->next);
  EXPECT_EQ(s.first->name, "first");
  EXPECT_EQ(s.first->next->name, "second");
  EXPECT_EQ(s.first->next->next->value, 3);
  EXPECT_FALSE(s.first->next->next->next);

  ASSERT_EQ(s.jagged.size(), 3u);
  EXPECT_EQ(s.jagged[0], (std::vector<std::int32_t>{1, 2}));
  // A null inner array and an inner array of length 0 are different stored values, and the
  // optional element type keeps them apart.
  EXPECT_FALSE(s.jagged[1].has_value());
  EXPECT_EQ(s.jagged[2], std::vector<std::int32_t>{});
  EXPECT_EQ(s.intList, (RecordList<std::int32_t>{10, 20, 30}));
  EXPECT_EQ(s.stringList, (RecordList<std::optional<std::string>>{"x", std::nullopt, "y"}));
  EXPECT_EQ(s.names,
            (std::map<std::int32_t, std::optional<std::string>>{{1, "one"}, {2, "two"}, {3, std::nullopt}}));
  ASSERT_EQ(s.nodeMap.size(), 2u);
  EXPECT_EQ(s.nodeMap.at("a"), s.nodeArray[0]);
  // The key "b" must exist with a null value; at() would throw if the pair had been dropped.
  EXPECT_EQ(s.nodeMap.at("b"), nullptr);
}

TEST(BinarySerializer, ReadsTheSmallStoredValues) {
  const auto sample = ReadFixture<fixture::ValueSample>("values.txt");
  ASSERT_TRUE(sample);
  ExpectValuesFixture(*sample);
  // The rewritten copy must pass the same checks, which shows that the writer keeps the stored
  // nulls, the pairs and the colour forms.
  ExpectValuesFixture(*RoundTrip<fixture::ValueSample>(sample));
}

TEST(BinarySerializer, ReadsEngineValuesThroughTheirSurrogates) {
  // The stored quaternion's components and the box's centre disagree with its Euler angles and
  // corners: only the Euler angles and the corners count.
  const auto sample = ReadFixture<fixture::EngineSample>("engine.txt");
  ASSERT_TRUE(sample);
  ExpectEngineFixture(*sample);
  // The centre is derived from the corners (-1, -2, -3) and (1, 2, 3), giving 0 on each axis.
  ExpectVector(sample->box.center, 0, 0, 0);
  ExpectEngineFixture(*RoundTrip<fixture::EngineSample>(sample));
}

TEST(BinarySerializer, ReadsAStoredPlacementComponentAsLocalTransform) {
  const auto sample = ReadFixture<fixture::PlacementSample>("placement.txt");
  ASSERT_TRUE(sample);
  // The same record type is filled from two differently stored members, so both must arrive at
  // plain position, angle and scale triples.
  EXPECT_EQ(sample->stored, (LocalTransform{{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}));
  EXPECT_EQ(sample->placement, (LocalTransform{{4, 5, 6}, {0, 45, 0}, {2, 2, 2}}));
}

TEST(BinarySerializer, ReadsEveryRecordKindWithAndWithoutMemberTypes) {
  for (const char* name : {"kinds.txt", "kinds_untyped.txt"}) {
    // Names the text in any failure below, since both passes run the same checks.
    SCOPED_TRACE(name);
    const auto sample = ReadFixture<fixture::KindsSample>(name);
    ASSERT_TRUE(sample);
    ExpectKindsFixture(*sample);
    ExpectKindsFixture(*RoundTrip<fixture::KindsSample>(sample));
  }
}

TEST(BinarySerializer, ReadsASequenceOfObjectsInEachStoredForm) {
  const auto sample = ReadFixture<fixture::SequenceSample>("sequences.txt");
  ASSERT_TRUE(sample);
  // The emptiness check comes first so that a failed read of the list ends in the assertion below
  // and not in an out-of-range access.
  const auto shared = sample->asList.empty() ? nullptr : sample->asList[0].Shared<fixture::Node>();
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->name, "shared");
  for (const auto* sequence : {&sample->asList, &sample->asArrayList, &sample->asArray}) {
    // The untyped list's spare capacity (a trailing null) is not an entry.
    ASSERT_EQ(sequence->size(), 3u);
    // Entry 0 of all three sequences must be the very same node object, whatever container form it
    // was stored in.
    EXPECT_EQ((*sequence)[0].Shared<fixture::Node>(), shared);
    ASSERT_TRUE((*sequence)[1].As<std::string>());
    EXPECT_EQ(*(*sequence)[1].As<std::string>(), "text");
    ASSERT_TRUE((*sequence)[2].As<std::int32_t>());
    EXPECT_EQ(*(*sequence)[2].As<std::int32_t>(), 5);
  }
  EXPECT_TRUE(sample->emptyArrayList.empty());
  // A stored null sequence reads as an empty one, since this member type has no separate null
  // state.
  EXPECT_TRUE(sample->nullArray.empty());
  // The writer keeps one form: every sequence is written as a List`1.
  const auto text = BinarySerializer::SerializeToString<fixture::SequenceSample>(sample);
  ASSERT_TRUE(text);
  // Type names can't be searched for in the Base64 text, as the encoding regroups the bytes. The
  // search therefore runs on the decoded stream.
  const auto bytes = engine::Base64::Decode(*text).value();
  const std::string_view written(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_EQ(written.find("System.Collections.ArrayList"), std::string_view::npos);
  const auto again = RoundTrip<fixture::SequenceSample>(sample);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->asArrayList.size(), 3u);
  EXPECT_EQ(again->asArray.size(), 3u);
}

TEST(BinarySerializer, SkipsMembersTheRecordDoesNotKnow) {
  // The stored two-dimensional array has no member in the C++ record.
  const auto sample = ReadFixture<fixture::GridSample>("grid.txt");
  // The array still has to be parsed in full although nothing takes its value; otherwise the
  // reader would lose its position in the stream.
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->label, "grid");
}

TEST(BinarySerializer, ReadsAnyRootAsAnObject) {
  // A root read as an object can only be one the process registered; ctest runs each test alone.
  (void)TypeOf<fixture::ValueSample>();
  auto result = BinarySerializer::DeserializeFromString<AnyObject>(FixtureText("values.txt"));
  ASSERT_TRUE(result.HasValue());
  // The stored type name decides what the object is, as the caller asks for no particular record
  // type here.
  EXPECT_EQ(result.Get().TypeName(), "Fixture.ValueSample");
  ASSERT_TRUE(result.Get().Shared<fixture::ValueSample>());
  ExpectValuesFixture(*result.Get().Shared<fixture::ValueSample>());
}

TEST(BinarySerializer, RaisesErrorsForBadBase64AndAForeignRoot) {
  (void)TypeOf<fixture::ValueSample>();
  engine::LogCapture capture;
  // The dollar sign is outside the Base64 alphabet, so decoding fails before there is a stream to
  // parse.
  const auto bad_text = BinarySerializer::DeserializeFromString<fixture::ValueSample>("AAEAAAD/////$");
  EXPECT_TRUE(bad_text.IsError());
  const auto foreign =
      BinarySerializer::DeserializeFromString<fixture::EngineSample>(FixtureText("values.txt"));
  ASSERT_TRUE(foreign.IsError());
  // The message has to name the type that was found in the stream, not just the one that was asked
  // for.
  EXPECT_NE(foreign.ErrorMessage().find("Fixture.ValueSample"), std::string::npos);
  // These two failures are handed back as error results and leave no log line. A reference cycle,
  // tested below, behaves the other way round: a log line and a result without a value.
  EXPECT_FALSE(capture.Contains("Deserialize Error"));
}

TEST(BinarySerializer, ARealReferenceCycleFailsWithTheLogLine) {
  engine::LogCapture capture;
  const auto result = BinarySerializer::DeserializeFromString<fixture::Node>(FixtureText("cycle.txt"));
  EXPECT_TRUE(result.IsNone());
  EXPECT_TRUE(capture.Contains("Deserialize Error : reference cycle through object"));
  // The path is put together while the error unwinds: each level prepends its member name, so two
  // levels of next give next.next.
  EXPECT_TRUE(capture.Contains("-at Fixture.Node.next.next"));
}

TEST(BinarySerializer, WritesNoHeaderAndReusesMetadataAndStrings) {
  auto node = std::make_shared<fixture::Node>();
  node->name = "same";
  node->next = std::make_shared<fixture::Node>();
  // Both names are separate std::string objects with equal text, so sharing the string record must
  // go by content and not by address.
  node->next->name = "same";
  const auto bytes = BinarySerializer::SerializeToBytes<fixture::Node>(node);
  ASSERT_TRUE(bytes);
  // The stream header record is the very first byte and the end record the very last, so nothing
  // is wrapped around the stream.
  EXPECT_EQ((*bytes)[0], static_cast<std::uint8_t>(NrbfRecordType::kSerializedStreamHeader));
  EXPECT_EQ(bytes->back(), static_cast<std::uint8_t>(NrbfRecordType::kMessageEnd));
  // Both nodes share one class metadata (ClassWithId) and one string record.
  const NrbfDocument document = NrbfParser::Parse(*bytes, NrbfLimits{}, nullptr);
  // The second node refers back to the class metadata of the first, so the parser collects one
  // class for two objects.
  EXPECT_EQ(document.classes.size(), 1u);
  std::size_t strings = 0;
  for (const auto& object : document.objects) strings += object.kind == NrbfObjectKind::kString ? 1 : 0;
  EXPECT_EQ(strings, 1u);
  const auto text = BinarySerializer::SerializeToString<fixture::Node>(node);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find_first_of("\r\n"), std::string::npos);
  // The text form is nothing but the Base64 of the byte form, on a single line. Writing the same
  // node twice must therefore give the same bytes.
  EXPECT_EQ(*text, engine::Base64::Encode(*bytes));
}

TEST(BinarySerializer, WritingANullRecordFailsWithALogLine) {
  engine::LogCapture capture;
  // A null root gives an empty result and a log line rather than a stream that holds null.
  EXPECT_FALSE(BinarySerializer::SerializeToString<fixture::Node>(nullptr));
  EXPECT_TRUE(capture.Contains("Serialize Error"));
}

// --- Records built by the registry -------------------------------------------------------

/// A record whose constructor sets defaults, as system-created records do.
struct Defaulted {
  Defaulted() : count(5), scale(2.5f), label("made") {}
  // Skips the constructor's defaults and leaves every member at its zero initialiser, so scale is
  // 0 here and 2.5 after the default constructor.
  explicit Defaulted(ZeroInit) {}
  std::int32_t count{};
  float scale{};
  std::optional<std::string> label;
  // Is registered as a member but not put into the hand-built stream, so it shows what a missing
  // member reads as.
  std::int32_t absent{};
};

/// Reads its members itself, in stored order; unknown names are ignored.
struct SelfRead {
  std::int32_t total = 0;
  std::vector<std::string> seen;
  void ReadMembers(MemberReader& members) {
    for (std::size_t i = 0; i < members.Count(); ++i) {
      const std::string_view name = members.NameAt(i);
      seen.emplace_back(name);
      // The value is converted for the two known names alone. Asking for "ignored" as an integer
      // would raise an error, as it is stored as a string.
      if (name == "a" || name == "b") total += members.GetAt<std::int32_t>(i);
    }
  }
  void WriteMembers(MemberStore& store) const {
    // The order of these calls is the stored order, and the unknown name sits between the two
    // numbers on purpose. As "b" is a constant 1, a record written with total 41 reads back with
    // 42.
    store.Add("a", total);
    store.Add("ignored", std::string("x"));
    store.Add("b", std::int32_t{1});
  }
};

}  // namespace

template <>
struct RecordType<Defaulted> {
  // Being a reference record, this type is held through a pointer, so the test dereferences the
  // read result once more than it does for SelfRead.
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<Defaulted>& b) {
    b.Name("Test.Defaulted", fixture::kLibrary)
        .Member("count", &Defaulted::count)
        .Member("scale", &Defaulted::scale)
        .Member("label", &Defaulted::label)
        .Member("absent", &Defaulted::absent);
  }
};

template <>
struct RecordType<SelfRead> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<SelfRead>& b) {
    // No member pointers are described, so the Schema entries are what tells a reader the types of
    // members stored without them.
    b.Name("Test.SelfRead", fixture::kLibrary)
        .SelfReading(&SelfRead::ReadMembers, &SelfRead::WriteMembers)
        .Schema<std::int32_t>("a")
        .Schema<std::int32_t>("b")
        .Schema<std::string>("ignored");
  }
};

namespace {

std::vector<std::uint8_t> DefaultedStream(bool with_label) {
  using M = StreamBuilder::Member;
  // The values appended below must follow the order and types of this list, since the raw stream
  // doesn't repeat them: first the integer, then the null for label.
  std::vector<M> members{{"count", NrbfBinaryType::kPrimitive, NrbfPrimitiveType::kInt32}};
  if (with_label) members.push_back({"label", NrbfBinaryType::kString});
  StreamBuilder stream;
  // The class gets object id 1 and refers to library id 2, so the library has to be introduced
  // before it.
  stream.Header().Library(2, fixture::kLibrary).Class(1, "Test.Defaulted", members, 2).I32(9);
  if (with_label) stream.Null();
  return stream.End().Bytes();
}

TEST(RecordRegistry, RecordsReadFromAStreamGetOnlyTheirStoredMembers) {
  auto read = BinarySerializer::DeserializeFromBytes<Defaulted>(DefaultedStream(true));
  ASSERT_TRUE(read.HasValue());
  const auto& record = *read.Get();
  EXPECT_EQ(record.count, 9);
  EXPECT_EQ(record.scale, 0.0f) << "absent from the stream: zero, not the constructor's 2.5";
  EXPECT_FALSE(record.label.has_value()) << "stored null";
  EXPECT_EQ(record.absent, 0);
  // Confirms that the default constructor still sets 2.5; without this, the zero seen above would
  // prove nothing.
  EXPECT_EQ(Defaulted().scale, 2.5f);
}

TEST(RecordRegistry, SelfReadingRecordsWalkTheirMembersInStoredOrder) {
  SelfRead original;
  original.total = 41;
  const auto bytes = BinarySerializer::SerializeToBytes<SelfRead>(original);
  ASSERT_TRUE(bytes);
  auto read = BinarySerializer::DeserializeFromBytes<SelfRead>(*bytes);
  ASSERT_TRUE(read.HasValue());
  // 41 is stored under "a" and 1 under "b", and the reader adds them up.
  EXPECT_EQ(read.Get().total, 42);
  EXPECT_EQ(read.Get().seen, (std::vector<std::string>{"a", "ignored", "b"}));
}

TEST(RecordRegistry, MembersAskedByNameInAnyOrderGiveTheFirstOfRepeatedNames) {
  using M = StreamBuilder::Member;
  const auto int_member = [](const char* name) {
    return M{name, NrbfBinaryType::kPrimitive, NrbfPrimitiveType::kInt32};
  };
  struct Case {
    std::vector<M> members;
    std::vector<std::pair<const char*, std::int32_t>> asked;  // name, value read (0: absent)
  };
  // The first case asks backwards, asks twice and asks for a missing name. The second stores a, b,
  // a as 1, 2, 3, so "a" must give 1. The third has names that share beginnings, so a lookup has
  // to compare whole names.
  const std::vector<Case> cases = {
      {{int_member("x"), int_member("y"), int_member("z")},
       {{"z", 3}, {"y", 2}, {"x", 1}, {"x", 1}, {"w", 0}}},
      {{int_member("a"), int_member("b"), int_member("a")}, {{"b", 2}, {"a", 1}, {"a", 1}, {"b", 2}}},
      {{int_member("ab"), int_member("ac"), int_member("b")}, {{"ac", 2}, {"b", 3}, {"ab", 1}}},
  };
  for (const Case& c : cases) {
    StreamBuilder stream;
    stream.Header().Library(2, fixture::kLibrary).Class(1, "Test.Any", c.members, 2);
    // Members get the values 1, 2, 3 by position, which tells repeated names apart and leaves 0
    // free to mean absent in the table.
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(c.members.size()); ++i) stream.I32(i);
    const NrbfDocument document = NrbfParser::Parse(stream.End().Bytes(), NrbfLimits{}, nullptr);
    const SurrogateSet surrogates;
    ReadContext context(document, surrogates, NrbfLimits{}, nullptr);
    MemberReader members(context, document.root);
    for (const auto& [name, value] : c.asked) {
      SCOPED_TRACE(name);
      EXPECT_EQ(members.Has(name), value != 0);
      // Get raises an error for a name that isn't stored, so absent names are checked through Has
      // alone.
      if (value != 0) {
        EXPECT_EQ(members.Get<std::int32_t>(name), value);
      }
    }
  }
}

TEST(RecordRegistry, ListsArraysAndDictionariesOfRegisteredTypesBindByGenericName) {
  // The full name spells out the element's library, while the key leaves it out. Keys are what
  // lets names with differing assembly details meet.
  EXPECT_EQ(TypeOf<RecordList<IntPair>>().full_name, "System.Collections.Generic.List`1[[DataType.IntPair, " +
                                                         std::string(kSceneEditorLibrary) + "]]");
  EXPECT_EQ(TypeOf<RecordList<IntPair>>().key, "System.Collections.Generic.List`1[[DataType.IntPair]]");
  // An array has no library of its own: it takes the one of its element type.
  EXPECT_EQ(TypeOf<std::vector<engine::Vector3>>().full_name, "Engine.Vector3[]");
  EXPECT_EQ(TypeOf<std::vector<engine::Vector3>>().library, kEngineLibrary);
  using Map = std::map<std::int32_t, std::string>;
  EXPECT_EQ(TypeOf<Map>().key, "System.Collections.Generic.Dictionary`2[[System.Int32],[System.String]]");
  // A stored generic name binds whatever assembly qualifications it carries.
  const std::string stored =
      "System.Collections.Generic.List`1[[DataType.IntPair, Other, Version=9.9.9.9, Culture=neutral, "
      "PublicKeyToken=null]]";
  // The stored qualifications differ from the registered ones and drop out, so the lookup ends at
  // the key checked above.
  EXPECT_EQ(SceneTypeBinder::Bind("mscorlib", stored), &TypeOf<RecordList<IntPair>>());
}

TEST(RecordRegistry, TheMovedDesignTypeBindsUnderItsCurrentName) {
  // The renaming works on complete type names, also inside generic arguments. The last check uses
  // a name that merely starts with the old one and must stay as it is.
  EXPECT_EQ(SceneTypeBinder::BoundKey("Plintor.Designer.DesignType"), "Plintor.DesignType");
  EXPECT_EQ(
      SceneTypeBinder::BoundKey("System.Collections.Generic.List`1[[Plintor.Designer.DesignType, Plintor]]"),
      "System.Collections.Generic.List`1[[Plintor.DesignType]]");
  EXPECT_EQ(SceneTypeBinder::BoundKey("Plintor.Designer.DesignTypes"), "Plintor.Designer.DesignTypes");
}

TEST(RecordRegistry, AnAliasBindsAnotherStoredName) {
  // The global registry is shared by the whole process, so the alias stays in place after this
  // test.
  TypeRegistry::Global().AddAlias(TypeOf<engine::Vector4>(), "OtherEngine.Vector4");
  EXPECT_EQ(SceneTypeBinder::Bind("OtherEngineLib", "OtherEngine.Vector4"), &TypeOf<engine::Vector4>());
  // Lists and arrays of it, stored under the alias, bind to the instances of the own name.
  const TypeInfo& list = TypeOf<RecordList<engine::Vector4>>();
  const TypeInfo& array = TypeOf<std::vector<engine::Vector4>>();
  EXPECT_EQ(SceneTypeBinder::Bind("mscorlib",
                                  "System.Collections.Generic.List`1[[OtherEngine.Vector4, "
                                  "OtherEngineLib, Version=1.0.0.0]]"),
            &list);
  EXPECT_EQ(SceneTypeBinder::Bind("OtherEngineLib", "OtherEngine.Vector4[]"), &array);
  // An unknown element type makes the whole list name unbound; there is no fallback to a list of
  // something else.
  EXPECT_EQ(SceneTypeBinder::Bind("mscorlib", "System.Collections.Generic.List`1[[OtherEngine.Nothing, X]]"),
            nullptr);
}

}  // namespace
