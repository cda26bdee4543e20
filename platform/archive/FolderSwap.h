#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/archive/ZipResult.h"

namespace engine {

/// Replaces a folder by a staged one in a single step, so that whatever moment the process
/// ends at, the folder holds either all of its old contents or all of the new ones. The staged
/// folder lies beside the destination (same disk) under a name that records the owning process,
/// so that the folders a killed process leaves behind are recognised and cleared by Repair.
class FolderSwap {
 public:
  /// Points of a replacement after which a test may end the process as a kill would.
  enum class Step {
    kStaged,       ///< The staged folder is complete; the destination is untouched.
    kExchanged,    ///< The destination holds the new contents, the staged path the old ones.
    kOldSetAside,  ///< Without an atomic exchange: the old folder is renamed aside, no destination.
    kNewInPlace,   ///< Without an atomic exchange: the new folder stands, the old one still aside.
    kOldRemoved,   ///< Done.
  };
  using StepHook = std::function<void(Step)>;

  struct Failure {
    ZipResult code;
    std::string reason;
  };

  /// Creates an empty staging folder beside `root` (an existing canonical folder), owned by
  /// this process; none with `reason` filled when it cannot be made.
  [[nodiscard]] static std::optional<std::filesystem::path> MakeStaging(const std::filesystem::path& root,
                                                                        std::string& reason);

  /// Completes `staged` with every file, link and folder of `root` it does not have itself (hard
  /// links, copies where a link cannot be made), then puts it in the place of `root` and removes
  /// the old contents. A file of `root` where `staged` has a folder, a folder where it has a
  /// file, or a link where it has a folder fail before `root` is touched. `exchange` false forces
  /// the two-rename path that filesystems without an atomic exchange take. `hook` (tests) is
  /// called after each step.
  [[nodiscard]] static std::optional<Failure> Replace(const std::filesystem::path& staged,
                                                      const std::filesystem::path& root, bool exchange = true,
                                                      const StepHook& hook = {});

  /// Undoes what a replacement cut off by the end of its process left: a destination missing
  /// while its old folder stands aside gets it back; staged and set-aside folders of ended
  /// processes are removed. Folders of live processes are left alone.
  static void Repair(const std::filesystem::path& root);
};

}  // namespace engine
