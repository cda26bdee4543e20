#pragma once

// The engine's value types as stored records. The editor's own names for them are not known
// to us, so they are stored under neutral names of ours, in namespace "Engine" of library
// `kEngineLibrary`:
//
//   Engine.Vector2, Engine.Vector3, Engine.Vector4, Engine.Quaternion, Engine.Color,
//   Engine.Rect, Engine.Matrix4x4, Engine.Bounds, and Engine.Transform (the placement
//   component of a scene object, read as a LocalTransform).
//
// Every read and write of these goes through the fixed surrogates (`SerializationSurrogates`);
// the member lists below are their stored members, which the parser also needs for records
// stored without member types. Further stored names bind with `TypeRegistry::AddAlias`.

#include "persistence/serialization/RecordBuilder.h"
#include "persistence/serialization/StoredLibraries.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

/// Stands for the engine's placement component in the stream; never built itself (its
/// surrogate produces a LocalTransform).
struct StoredPlacementComponent {};

template <>
struct RecordType<engine::Vector2> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<engine::Vector2>& b) {
    b.Name("Engine.Vector2", kEngineLibrary)
        .Member("x", &engine::Vector2::x)
        .Member("y", &engine::Vector2::y);
  }
};

template <>
struct RecordType<engine::Vector3> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<engine::Vector3>& b) {
    b.Name("Engine.Vector3", kEngineLibrary)
        .Member("x", &engine::Vector3::x)
        .Member("y", &engine::Vector3::y)
        .Member("z", &engine::Vector3::z);
  }
};

template <>
struct RecordType<engine::Vector4> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<engine::Vector4>& b) {
    b.Name("Engine.Vector4", kEngineLibrary)
        .Member("x", &engine::Vector4::x)
        .Member("y", &engine::Vector4::y)
        .Member("z", &engine::Vector4::z)
        .Member("w", &engine::Vector4::w);
  }
};

template <>
struct RecordType<engine::Quaternion> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  /// A quaternion record read without its stored members is all zero, not the identity.
  static engine::Quaternion Zeroed() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static void Describe(RecordBuilder<engine::Quaternion>& b) {
    b.Name("Engine.Quaternion", kEngineLibrary)
        .Member("x", &engine::Quaternion::x)
        .Member("y", &engine::Quaternion::y)
        .Member("z", &engine::Quaternion::z)
        .Member("w", &engine::Quaternion::w)
        .Schema<engine::Vector3>("eulerAngles");
  }
};

template <>
struct RecordType<engine::Color> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<engine::Color>& b) {
    b.Name("Engine.Color", kEngineLibrary)
        .Member("r", &engine::Color::r)
        .Member("g", &engine::Color::g)
        .Member("b", &engine::Color::b)
        .Member("a", &engine::Color::a);
  }
};

template <>
struct RecordType<engine::Rect> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<engine::Rect>& b) {
    b.Name("Engine.Rect", kEngineLibrary)
        .Member("x", &engine::Rect::x)
        .Member("y", &engine::Rect::y)
        .Member("width", &engine::Rect::width)
        .Member("height", &engine::Rect::height);
  }
};

template <>
struct RecordType<engine::Matrix4x4> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<engine::Matrix4x4>& b) {
    b.Name("Engine.Matrix4x4", kEngineLibrary);
    // Column by column: "m" + row + column.
    for (const char* name : {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31", "m02", "m12", "m22",
                             "m32", "m03", "m13", "m23", "m33"}) {
      b.Schema<float>(name);
    }
  }
};

template <>
struct RecordType<engine::Bounds> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<engine::Bounds>& b) {
    b.Name("Engine.Bounds", kEngineLibrary)
        .Schema<engine::Vector3>("center")
        .Schema<engine::Vector3>("size")
        .Schema<engine::Vector3>("extents")
        .Schema<engine::Vector3>("min")
        .Schema<engine::Vector3>("max");
  }
};

template <>
struct RecordType<StoredPlacementComponent> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<StoredPlacementComponent>& b) {
    b.Name("Engine.Transform", kEngineLibrary)
        .Schema<engine::Vector3>("position")
        .Schema<engine::Vector3>("rotation")
        .Schema<engine::Vector3>("scale");
  }
};
