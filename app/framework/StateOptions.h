#pragma once

namespace DataType {

/// Three option flags of the road-test item state machines.
struct StateOptions {
  bool option1 = false;
  bool option2 = false;
  bool option3 = false;

  StateOptions() = default;
  StateOptions(bool o1, bool o2, bool o3) : option1(o1), option2(o2), option3(o3) {}

  /// Clears all three flags.
  void Reset() { option1 = option2 = option3 = false; }
};

}  // namespace DataType
