#pragma once

// C++ mirrors of the records in FixtureRecords.cs: the stream fixtures' records (namespace
// Fixture) and the decode benchmark's scene-like records (namespace Bench). Same type names,
// same members; the tests, the fuzz target and the benchmark share them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/serialization/FloatRange.h"
#include "persistence/serialization/IntPair.h"
#include "persistence/serialization/LocalTransform.h"
#include "persistence/serialization/PersistentColor.h"
#include "persistence/serialization/PersistentVector2.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/TilingValue.h"
#include "persistence/serialization/UVParam.h"
#include "persistence/serialization/UVPrefers.h"

namespace fixture {

inline constexpr std::string_view kLibrary =
    "FixtureRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

enum class Mode : std::int32_t { kIdle = 0, kDrive = 3, kPark = -2 };

struct ValueSample {
  PersistentColor colorPlain;
  PersistentColor colorSerialized;
  PersistentVector2 vector2;
  FloatRange range;
  TilingValue tiling;
  UVParam uv;
  IntPair pair;
  UVPrefers prefers;
  UVPrefers emptyPrefers;
  LocalTransform local;
  RecordList<IntPair> pairs;
  RecordList<PersistentColor> colors;
};

struct EngineSample {
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion rotation;
  engine::Color color;
  engine::Rect rect;
  engine::Matrix4x4 matrix;
  engine::Bounds box;
  RecordList<engine::Vector3> path;
  std::vector<engine::Vector3> points;
};

/// `placement` is stored as the engine's placement component.
struct PlacementSample {
  LocalTransform stored;
  LocalTransform placement;
};

struct Node {
  std::optional<std::string> name;
  std::int32_t value = 0;
  std::shared_ptr<Node> next;
};

struct KindsSample {
  bool flag = false;
  std::uint8_t b8 = 0;
  std::int8_t s8 = 0;
  char16_t letter = 0;
  std::int16_t s16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t s32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t s64 = 0;
  std::uint64_t u64 = 0;
  float f32 = 0;
  double f64 = 0;
  NetDecimal money;
  NetDateTime when;
  NetTimeSpan span;
  std::string text;
  std::optional<std::string> nothing;
  std::string repeated;
  Mode mode = Mode::kIdle;
  AnyObject boxedInt;
  AnyObject boxedText;
  AnyObject boxedValue;
  AnyObject boxedNull;
  std::vector<std::int32_t> numbers;
  std::vector<std::optional<std::string>> words;
  std::vector<AnyObject> mixed;
  std::vector<IntPair> pairArray;
  std::vector<std::shared_ptr<Node>> nodeArray;
  std::vector<std::optional<std::vector<std::int32_t>>> jagged;
  RecordList<std::int32_t> intList;
  RecordList<std::optional<std::string>> stringList;
  RecordList<std::shared_ptr<Node>> nodes;
  std::map<std::int32_t, std::optional<std::string>> names;
  std::map<std::string, std::shared_ptr<Node>> nodeMap;
  std::shared_ptr<Node> first;
};

/// Sequences of objects stored as a List`1, an ArrayList and an object[].
struct SequenceSample {
  RecordList<AnyObject> asList;
  RecordList<AnyObject> asArrayList;
  RecordList<AnyObject> asArray;
  RecordList<AnyObject> emptyArrayList;
  RecordList<AnyObject> nullArray;
};

/// Its two-dimensional `grid` has no C++ member and is skipped.
struct GridSample {
  std::optional<std::string> label;
};

}  // namespace fixture

namespace bench {

struct Entity {
  std::int32_t instanceId = 0;
  std::int32_t instanceTag = 0;
  std::int32_t parentId = 0;
  std::int64_t prefabId = 0;
  bool visible = false;
  bool text_board = false;
  float heightoffset = 0;
  std::string name;
  engine::Bounds bounds;
  engine::Color color;
  UVPrefers uvs_prefer;
  LocalTransform transform;
};

struct Scene {
  std::string version;
  RecordList<std::shared_ptr<Entity>> entities;
  bool mobile_compat = false;
};

}  // namespace bench

template <>
struct RecordType<fixture::Mode> {
  static void Describe(EnumBuilder<fixture::Mode>& b) { b.Name("Fixture.Mode", fixture::kLibrary); }
};

template <>
struct RecordType<fixture::ValueSample> {
  using T = fixture::ValueSample;
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<T>& b) {
    b.Name("Fixture.ValueSample", fixture::kLibrary)
        .Member("colorPlain", &T::colorPlain)
        .Member("colorSerialized", &T::colorSerialized)
        .Member("vector2", &T::vector2)
        .Member("range", &T::range)
        .Member("tiling", &T::tiling)
        .Member("uv", &T::uv)
        .Member("pair", &T::pair)
        .Member("prefers", &T::prefers)
        .Member("emptyPrefers", &T::emptyPrefers)
        .Member("local", &T::local)
        .Member("pairs", &T::pairs)
        .Member("colors", &T::colors);
  }
};

template <>
struct RecordType<fixture::EngineSample> {
  using T = fixture::EngineSample;
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<T>& b) {
    b.Name("Fixture.EngineSample", fixture::kLibrary)
        .Member("v2", &T::v2)
        .Member("v3", &T::v3)
        .Member("v4", &T::v4)
        .Member("rotation", &T::rotation)
        .Member("color", &T::color)
        .Member("rect", &T::rect)
        .Member("matrix", &T::matrix)
        .Member("box", &T::box)
        .Member("path", &T::path)
        .Member("points", &T::points);
  }
};

template <>
struct RecordType<fixture::PlacementSample> {
  using T = fixture::PlacementSample;
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<T>& b) {
    b.Name("Fixture.PlacementSample", fixture::kLibrary)
        .Member("stored", &T::stored)
        .Member("placement", &T::placement);
  }
};

template <>
struct RecordType<fixture::Node> {
  using T = fixture::Node;
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<T>& b) {
    b.Name("Fixture.Node", fixture::kLibrary)
        .Member("name", &T::name)
        .Member("value", &T::value)
        .Member("next", &T::next);
  }
};

template <>
struct RecordType<fixture::KindsSample> {
  using T = fixture::KindsSample;
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<T>& b) {
    b.Name("Fixture.KindsSample", fixture::kLibrary)
        .Member("flag", &T::flag)
        .Member("b8", &T::b8)
        .Member("s8", &T::s8)
        .Member("letter", &T::letter)
        .Member("s16", &T::s16)
        .Member("u16", &T::u16)
        .Member("s32", &T::s32)
        .Member("u32", &T::u32)
        .Member("s64", &T::s64)
        .Member("u64", &T::u64)
        .Member("f32", &T::f32)
        .Member("f64", &T::f64)
        .Member("money", &T::money)
        .Member("when", &T::when)
        .Member("span", &T::span)
        .Member("text", &T::text)
        .Member("nothing", &T::nothing)
        .Member("repeated", &T::repeated)
        .Member("mode", &T::mode)
        .Member("boxedInt", &T::boxedInt)
        .Member("boxedText", &T::boxedText)
        .Member("boxedValue", &T::boxedValue)
        .Member("boxedNull", &T::boxedNull)
        .Member("numbers", &T::numbers)
        .Member("words", &T::words)
        .Member("mixed", &T::mixed)
        .Member("pairArray", &T::pairArray)
        .Member("nodeArray", &T::nodeArray)
        .Member("jagged", &T::jagged)
        .Member("intList", &T::intList)
        .Member("stringList", &T::stringList)
        .Member("nodes", &T::nodes)
        .Member("names", &T::names)
        .Member("nodeMap", &T::nodeMap)
        .Member("first", &T::first)
        .Knows<IntPair>();
  }
};

template <>
struct RecordType<fixture::SequenceSample> {
  using T = fixture::SequenceSample;
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<T>& b) {
    b.Name("Fixture.SequenceSample", fixture::kLibrary)
        .Member("asList", &T::asList)
        .Member("asArrayList", &T::asArrayList)
        .Member("asArray", &T::asArray)
        .Member("emptyArrayList", &T::emptyArrayList)
        .Member("nullArray", &T::nullArray)
        .Knows<fixture::Node>();
  }
};

template <>
struct RecordType<fixture::GridSample> {
  using T = fixture::GridSample;
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<T>& b) {
    b.Name("Fixture.GridSample", fixture::kLibrary).Member("label", &T::label).Schema<AnyObject>("grid");
  }
};

template <>
struct RecordType<bench::Entity> {
  using T = bench::Entity;
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<T>& b) {
    b.Name("Bench.Entity", fixture::kLibrary)
        .Member("instanceId", &T::instanceId)
        .Member("instanceTag", &T::instanceTag)
        .Member("parentId", &T::parentId)
        .Member("prefabId", &T::prefabId)
        .Member("visible", &T::visible)
        .Member("text_board", &T::text_board)
        .Member("heightoffset", &T::heightoffset)
        .Member("name", &T::name)
        .Member("bounds", &T::bounds)
        .Member("color", &T::color)
        .Member("uvs_prefer", &T::uvs_prefer)
        .Member("transform", &T::transform);
  }
};

template <>
struct RecordType<bench::Scene> {
  using T = bench::Scene;
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<T>& b) {
    b.Name("Bench.Scene", fixture::kLibrary)
        .Member("version", &T::version)
        .Member("entities", &T::entities)
        .Member("mobile_compat", &T::mobile_compat);
  }
};
