#pragma once

#include <cstdint>

namespace DataType {

/// Subject of a session; only Subject2 and Subject3 are stored by the session start.
enum class SubjectType : std::uint8_t {
  Basics = 0,  // beginner lessons
  Subject1 = 1,
  Subject2 = 2,  // field manoeuvre test
  Subject3 = 3,  // road test (also the light-use exam)
  Subject4 = 4,
};

}  // namespace DataType
