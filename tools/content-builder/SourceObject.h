#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Json.h"
#include "platform/math/Vector3.h"

/// One JSON object of a content source, read member by member with its place in the file
/// ("field.json: entities[3]") for the messages. A member of the wrong type, and at the end
/// (Finish) a member nobody asked for, is an error: a typing mistake in a source must fail
/// the build instead of leaving a field at zero. Errors are logged and shared by the object
/// and the objects taken from it, so one check at the end tells whether the whole file read.
class SourceObject {
 public:
  /// The object read from a file (at most 4 MiB); an error when it is not a JSON object.
  static SourceObject Load(const std::filesystem::path& file);
  SourceObject(engine::Json value, std::string where);

  [[nodiscard]] bool Has(const std::string& key) const;
  float Float(const std::string& key, float fallback = 0.0f);
  std::int32_t Int(const std::string& key, std::int32_t fallback = 0);
  bool Bool(const std::string& key, bool fallback = false);
  std::string String(const std::string& key, const std::string& fallback = {});
  /// [x, y, z]
  engine::Vector3 Vector(const std::string& key, engine::Vector3 fallback = {});
  /// The array's objects; none when the member is absent.
  std::vector<SourceObject> Objects(const std::string& key);
  /// A member object; an empty one when absent.
  SourceObject Object(const std::string& key);
  std::vector<std::int32_t> Ints(const std::string& key);
  std::vector<float> Floats(const std::string& key);
  std::vector<std::string> Strings(const std::string& key);
  /// Points given as [x, z] pairs on the ground (y 0) or [x, y, z].
  std::vector<engine::Vector3> Points(const std::string& key);

  /// Reports the members that were never asked for; true when this file read without error.
  bool Finish();
  [[nodiscard]] bool Ok() const { return *ok_; }
  void Fail(const std::string& message);
  [[nodiscard]] const std::string& Where() const { return state_->where; }

 private:
  /// The array member key, each item checked by fits; a wrong item fails the source.
  template <class T>
  std::vector<T> Items(const std::string& key, bool (*fits)(const engine::Json&), const char* kind);
  struct State {
    engine::Json value;
    std::string where;
    std::set<std::string> asked;
    std::vector<std::shared_ptr<State>> children;
  };
  SourceObject(std::shared_ptr<State> state, std::shared_ptr<bool> ok);
  SourceObject Child(engine::Json value, std::string where);
  const engine::Json* Member(const std::string& key);
  static void ReportUnasked(const State& state, bool& ok);

  std::shared_ptr<State> state_;
  std::shared_ptr<bool> ok_;
};
