#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

// The enumerations of the teaching model, stored as 32-bit integers under their own names.

/// Which field manoeuvre a subject is.
enum class SubjectType : std::int32_t {
  未指定 = 0,    // not set
  侧方停车 = 1,  // side parking
  坡道起步 = 2,  // hill start
  直角转弯 = 3,  // right-angle turn
  曲线行驶 = 4,  // curve driving
  倒车入库 = 5,  // reversing into a bay
  基础训练 = 6,  // basic training
};

/// The enumerator's name ("侧方停车"); the number in decimal for values outside the list.
[[nodiscard]] std::string SubjectTypeName(SubjectType type);

enum class StepType : std::int32_t {
  SpeechStep = 0,
  UserStep = 1,
  LightStep = 2,
  LinePark = 3,
  BoxePark = 4,
  EndStep = 5
};

enum class TriggerFunc : std::int32_t { BiggerThan = 0, LessThan = 1, Contact = 2, Contain = 3, Near = 4 };

/// The car part a trigger condition tests.
enum class TriggerPart : std::int32_t {
  车头 = 0,    // car front
  车左 = 1,    // left side
  车右 = 2,    // right side
  车尾 = 3,    // rear
  车身 = 4,    // whole body
  前轮 = 5,    // front wheels
  后轮 = 6,    // rear wheels
  任意轮 = 7,  // any wheel
};

enum class LightEvent : std::int32_t {
  打开 = 0,  // switch on
  关闭 = 1,  // switch off
};

enum class SubjectMode : std::int32_t { Practice = 0, Exam = 1 };

template <>
struct RecordType<SubjectType> {
  static void Describe(EnumBuilder<SubjectType>& b) { b.Name("Plintor.SubjectType", kSceneEditorLibrary); }
};
template <>
struct RecordType<StepType> {
  static void Describe(EnumBuilder<StepType>& b) { b.Name("Plintor.StepType", kSceneEditorLibrary); }
};
template <>
struct RecordType<TriggerFunc> {
  static void Describe(EnumBuilder<TriggerFunc>& b) { b.Name("Plintor.TriggerFunc", kSceneEditorLibrary); }
};
template <>
struct RecordType<TriggerPart> {
  static void Describe(EnumBuilder<TriggerPart>& b) { b.Name("Plintor.TriggerPart", kSceneEditorLibrary); }
};
template <>
struct RecordType<LightEvent> {
  static void Describe(EnumBuilder<LightEvent>& b) { b.Name("Plintor.LightEvent", kSceneEditorLibrary); }
};
template <>
struct RecordType<SubjectMode> {
  static void Describe(EnumBuilder<SubjectMode>& b) { b.Name("Plintor.SubjectMode", kSceneEditorLibrary); }
};
