#pragma once

#include <cstdint>

/// The work one read of "ResourceMapping.txt" may do, over the whole file: every key a line
/// names or a range expands counts one, and so does every listed bundle an added dependency is
/// compared with (a dependency is never listed twice). Each range line has its own cap too
/// (CompatUtility::kMaxRangeKeys); this one keeps many such lines from adding up. Renewed by
/// CompatUtility::ClearRepairs, which starts every read. Main thread only.
class MappingBudget {
 public:
  /// Two and a half full-size range lines: far beyond the shipped map, a few tens of MB at most.
  static constexpr std::int64_t kMaxFileWork = 250000;

  /// The budget of the read in progress.
  static MappingBudget& Current();

  void Renew();
  /// Takes `units` of work; false, taking nothing, when fewer are left. Once refused, the
  /// budget is spent: it refuses everything until renewed, so the rest of the file is skipped.
  [[nodiscard]] bool Take(std::int64_t units);
  [[nodiscard]] bool Spent() const { return spent_; }
  /// True the first time it is asked after a refusal: one warning per read, not one per line.
  [[nodiscard]] bool FirstRefusal();

 private:
  std::int64_t left_ = kMaxFileWork;
  bool spent_ = false;
  bool reported_ = false;
};
