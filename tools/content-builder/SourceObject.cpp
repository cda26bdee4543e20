/*
 * Reads a JSON source through typed getters that log a problem and carry on with a fallback, so
 * one run can report several mistakes. An object is a handle on a shared state, which holds the
 * value, its place in the file, the keys asked for and the children taken from it. Children share
 * the root's ok flag, so a failure deep in the tree is seen at the root. Getters look a key up
 * through Member, which records it, and Finish later walks the tree for keys that were not
 * recorded. Finish therefore belongs after the last read.
 */
#include "tools/content-builder/SourceObject.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include "platform/base/Log.h"

namespace {

// 4 * 1048576 = 4194304 bytes. The comparison is strict, so a file of exactly this size is still
// read.
constexpr std::uintmax_t kMaxSourceBytes = 4u << 20;

}  // namespace

// Starts a new tree with its own flag, initially true. The object check sits in the body because
// Fail needs both state_ and ok_ to be set.
SourceObject::SourceObject(engine::Json value, std::string where)
    : SourceObject(std::make_shared<State>(State{std::move(value), std::move(where), {}, {}}),
                   std::make_shared<bool>(true)) {
  if (!state_->value.is_object()) Fail("is not a JSON object");
}

SourceObject::SourceObject(std::shared_ptr<State> state, std::shared_ptr<bool> ok)
    : state_(std::move(state)), ok_(std::move(ok)) {}

// A failure to read or parse yields an empty object whose flag is already false. Callers can go on
// reading and get fallbacks, then learn of the failure from Finish or Ok. The size is tested
// before the content is loaded into memory.
SourceObject SourceObject::Load(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxSourceBytes) {
    SourceObject failed(engine::Json::object(), name);
    // On an error file_size returns the largest value, which would also pass for too large, so the
    // error decides the message.
    failed.Fail(error ? "cannot be read" : "is larger than 4 MiB");
    return failed;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::Json value = engine::ParseJsonBounded(text);
  if (value.is_discarded()) {
    SourceObject failed(engine::Json::object(), name);
    failed.Fail("is not valid JSON");
    return failed;
  }
  return SourceObject(std::move(value), name);
}

// Nothing sets the flag back to true, so one failure anywhere in the tree is final for all objects
// that share it.
void SourceObject::Fail(const std::string& message) {
  engine::Log::Error(state_->where + ": " + message);
  *ok_ = false;
}

// Unlike Member, this does not record the key. A member that is merely tested for is still
// reported by Finish.
bool SourceObject::Has(const std::string& key) const {
  return state_->value.is_object() && state_->value.contains(key);
}

// The pointer leads into the state's own value and is valid while that state lives. A member that
// is present but null is not absent: it is returned, and a typed getter then fails it instead of
// using the fallback.
const engine::Json* SourceObject::Member(const std::string& key) {
  state_->asked.insert(key);
  if (!state_->value.is_object()) return nullptr;
  const auto found = state_->value.find(key);
  return found == state_->value.end() ? nullptr : &*found;
}

SourceObject SourceObject::Child(engine::Json value, std::string where) {
  auto state = std::make_shared<State>(State{std::move(value), std::move(where), {}, {}});
  // The parent keeps the child's state, so Finish reaches it even after the caller has dropped the
  // child object.
  state_->children.push_back(state);
  SourceObject child(state, ok_);
  if (!state->value.is_object()) child.Fail("is not a JSON object");
  return child;
}

float SourceObject::Float(const std::string& key, float fallback) {
  const engine::Json* value = Member(key);
  if (value == nullptr) return fallback;
  if (!value->is_number()) {
    Fail(key + " is not a number");
    return fallback;
  }
  return value->get<float>();
}

std::int32_t SourceObject::Int(const std::string& key, std::int32_t fallback) {
  const engine::Json* value = Member(key);
  if (value == nullptr) return fallback;
  // The integer test comes first, so 3.0 is refused although its value is whole.
  if (!value->is_number_integer() || value->get<std::int64_t>() < INT32_MIN ||
      value->get<std::int64_t>() > INT32_MAX) {
    Fail(key + " is not a 32-bit whole number");
    return fallback;
  }
  return value->get<std::int32_t>();
}

bool SourceObject::Bool(const std::string& key, bool fallback) {
  const engine::Json* value = Member(key);
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) {
    Fail(key + " is not true or false");
    return fallback;
  }
  return value->get<bool>();
}

std::string SourceObject::String(const std::string& key, const std::string& fallback) {
  const engine::Json* value = Member(key);
  if (value == nullptr) return fallback;
  if (!value->is_string()) {
    Fail(key + " is not a text");
    return fallback;
  }
  return value->get<std::string>();
}

// One wrong item empties the whole result, so a caller never gets a shortened list with shifted
// positions. fits is a plain function pointer, hence the lambdas passed below capture nothing.
template <class T>
std::vector<T> SourceObject::Items(const std::string& key, bool (*fits)(const engine::Json&),
                                   const char* kind) {
  std::vector<T> items;
  const engine::Json* value = Member(key);
  if (value == nullptr) return items;
  if (!value->is_array()) {
    Fail(key + " is not an array");
    return items;
  }
  for (const engine::Json& item : *value) {
    if (!fits(item)) {
      Fail(key + " holds something that is not " + kind);
      return {};
    }
    items.push_back(item.get<T>());
  }
  return items;
}

std::vector<float> SourceObject::Floats(const std::string& key) {
  return Items<float>(
      key, [](const engine::Json& item) { return item.is_number(); }, "a number");
}

std::vector<std::int32_t> SourceObject::Ints(const std::string& key) {
  return Items<std::int32_t>(
      key, [](const engine::Json& item) { return item.is_number_integer(); }, "a whole number");
}

std::vector<std::string> SourceObject::Strings(const std::string& key) {
  return Items<std::string>(
      key, [](const engine::Json& item) { return item.is_string(); }, "a text");
}

engine::Vector3 SourceObject::Vector(const std::string& key, engine::Vector3 fallback) {
  // Absence has to be settled before Floats, which returns an empty list for a missing key; the
  // size check would then turn an optional member into an error.
  if (!Has(key)) {
    Member(key);
    return fallback;
  }
  const std::vector<float> xyz = Floats(key);
  if (xyz.size() != 3) {
    Fail(key + " is not [x, y, z]");
    return fallback;
  }
  return {xyz[0], xyz[1], xyz[2]};
}

std::vector<engine::Vector3> SourceObject::Points(const std::string& key) {
  std::vector<engine::Vector3> points;
  const engine::Json* value = Member(key);
  if (value == nullptr) return points;
  if (!value->is_array()) {
    Fail(key + " is not an array");
    return points;
  }
  for (const engine::Json& item : *value) {
    const bool numbers = item.is_array() && std::all_of(item.begin(), item.end(),
                                                        [](const engine::Json& n) { return n.is_number(); });
    // all_of is true for an empty array, so it is the size test that refuses [].
    if (!numbers || (item.size() != 2 && item.size() != 3)) {
      Fail(key + " holds a point that is not [x, z] or [x, y, z]");
      return {};
    }
    // With two numbers the second is z, not y: [3, 7] becomes (3, 0, 7).
    if (item.size() == 2) {
      points.emplace_back(item[0].get<float>(), 0.0f, item[1].get<float>());
    } else {
      points.emplace_back(item[0].get<float>(), item[1].get<float>(), item[2].get<float>());
    }
  }
  return points;
}

std::vector<SourceObject> SourceObject::Objects(const std::string& key) {
  std::vector<SourceObject> objects;
  const engine::Json* value = Member(key);
  if (value == nullptr) return objects;
  if (!value->is_array()) {
    Fail(key + " is not an array");
    return objects;
  }
  for (std::size_t i = 0; i < value->size(); ++i) {
    // An item that is not an object still gets a place in the list. It has failed the source, and
    // its getters return fallbacks.
    objects.push_back(Child((*value)[i], state_->where + ": " + key + "[" + std::to_string(i) + "]"));
  }
  return objects;
}

// Each call makes a new child with its own record of asked keys. Taking the same member twice
// means reading it fully both times, or Finish reports the keys that the second reading left out.
SourceObject SourceObject::Object(const std::string& key) {
  const engine::Json* value = Member(key);
  return Child(value != nullptr ? *value : engine::Json::object(), state_->where + ": " + key);
}

void SourceObject::ReportUnasked(const State& state, bool& ok) {
  if (state.value.is_object()) {
    for (const auto& [key, value] : state.value.items()) {
      // Members starting with "_" are notes for the reader.
      if (key.starts_with("_") || state.asked.contains(key)) continue;
      engine::Log::Error(state.where + ": unknown member \"" + key + "\"");
      ok = false;
    }
  }
  // Nested objects are checked through the children taken from them, each against its own record.
  // The content of a member that was not taken as a child is not examined here.
  for (const auto& child : state.children) ReportUnasked(*child, ok);
}

bool SourceObject::Finish() {
  ReportUnasked(*state_, *ok_);
  return *ok_;
}
