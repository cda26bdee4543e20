#include "platform/archive/FolderSwap.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStagingInfix = ".staging-";
constexpr std::string_view kAsideInfix = ".previous-";

std::string Prefix(const fs::path& root, std::string_view infix) {
  // Appended piece by piece: "." + string inlines into a false -Wrestrict warning.
  std::string prefix(1, '.');
  prefix += root.filename().string();
  prefix += infix;
  return prefix;
}

// Whether a folder named `name` with `prefix` belongs to a process that has ended.
bool OwnerEnded(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  pid_t pid = 0;
  try {
    pid = static_cast<pid_t>(std::stol(rest.substr(0, rest.find('-'))));
  } catch (const std::exception&) {
    return false;
  }
  return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

FolderSwap::Failure WriteFailure(std::string text) {
  return {ZipResult::kWriteFailed, std::move(text)};
}

// One item of the old folder that the staged one lacks: folders are made (and walked), links
// copied as links, everything else hard-linked, or copied where no link can be made.
std::optional<FolderSwap::Failure> CarryItem(const fs::directory_entry& item, const fs::path& target) {
  std::error_code error;
  const fs::file_status old_status = item.symlink_status(error);
  if (fs::is_directory(old_status)) {
    fs::create_directory(target, item.path(), error);
  } else if (fs::is_symlink(old_status)) {
    fs::copy_symlink(item.path(), target, error);
  } else if (::link(item.path().c_str(), target.c_str()) != 0) {
    if (fs::is_regular_file(old_status)) {
      fs::copy_file(item.path(), target, error);
    } else {
      error = std::error_code(errno, std::generic_category());
    }
  }
  if (error) return WriteFailure("cannot keep " + item.path().string() + ": " + error.message());
  return std::nullopt;
}

// Completes `staged` with what `root` has and the archive does not name. Where both have a
// path, the staged file wins over an old file or link; other pairings are refused, since they
// would remove a folder or let an entry stand where a link led.
std::optional<FolderSwap::Failure> CarryOver(const fs::path& root, const fs::path& staged) {
  std::error_code error;
  fs::recursive_directory_iterator it(root, error);
  if (error) return WriteFailure("cannot read " + root.string() + ": " + error.message());
  for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) return WriteFailure("cannot read " + root.string() + ": " + error.message());
    const fs::path target = staged / it->path().lexically_relative(root);
    const fs::file_status old_status = it->symlink_status(error);
    const fs::file_status new_status = fs::symlink_status(target, error);
    if (!fs::exists(new_status)) {
      if (auto failure = CarryItem(*it, target)) return failure;
      continue;
    }
    const bool new_folder = fs::is_directory(new_status);
    if (new_folder && fs::is_symlink(old_status)) {
      return FolderSwap::Failure{ZipResult::kUnsafeEntry,
                                 it->path().string() + " is a link where the archive has a folder"};
    }
    if (new_folder && !fs::is_directory(old_status)) {
      return WriteFailure(it->path().string() + " is a file where the archive has a folder");
    }
    if (!new_folder && fs::is_directory(old_status)) {
      return WriteFailure(it->path().string() + " is a folder where the archive has a file");
    }
    if (!new_folder) it.disable_recursion_pending();
  }
  return std::nullopt;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  static_cast<void>(::fsync(fd));
  ::close(fd);
}

void Notify(const FolderSwap::StepHook& hook, FolderSwap::Step step) {
  if (hook) hook(step);
}

// The old folder is renamed aside and the new one takes its name. For the moment between the
// two renames there is no destination; Repair puts the old one back after a kill there.
std::optional<FolderSwap::Failure> SwapByRenames(const fs::path& staged, const fs::path& root,
                                                 const FolderSwap::StepHook& hook) {
  const std::string staged_name = staged.filename().string();
  const std::string staging_prefix = Prefix(root, kStagingInfix);
  const fs::path aside =
      root.parent_path() / (Prefix(root, kAsideInfix) + staged_name.substr(staging_prefix.size()));
  if (::rename(root.c_str(), aside.c_str()) != 0) {
    return WriteFailure("cannot set " + root.string() + " aside: " + std::strerror(errno));
  }
  Notify(hook, FolderSwap::Step::kOldSetAside);
  if (::rename(staged.c_str(), root.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    static_cast<void>(::rename(aside.c_str(), root.c_str()));
    return WriteFailure("cannot move the new " + root.string() + " into place: " + why);
  }
  SyncFolder(root.parent_path());
  Notify(hook, FolderSwap::Step::kNewInPlace);
  std::error_code ignored;
  fs::remove_all(aside, ignored);
  Notify(hook, FolderSwap::Step::kOldRemoved);
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> FolderSwap::MakeStaging(const fs::path& root, std::string& reason) {
  std::string pattern =
      (root.parent_path() / (Prefix(root, kStagingInfix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    reason = "cannot create a staging folder beside " + root.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return fs::path(pattern);
}

std::optional<FolderSwap::Failure> FolderSwap::Replace(const fs::path& staged, const fs::path& root,
                                                       bool exchange, const StepHook& hook) {
  if (auto failure = CarryOver(root, staged)) return failure;
  std::error_code error;
  fs::permissions(staged, fs::status(root, error).permissions(), error);
  Notify(hook, Step::kStaged);
  if (!exchange) return SwapByRenames(staged, root, hook);
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, root.c_str(), RENAME_EXCHANGE) != 0) {
    // Filesystems without the exchange refuse it; they take the two renames.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return SwapByRenames(staged, root, hook);
    return WriteFailure("cannot move the new " + root.string() + " into place: " + std::strerror(errno));
  }
  SyncFolder(root.parent_path());
  Notify(hook, Step::kExchanged);
  fs::remove_all(staged, error);
  Notify(hook, Step::kOldRemoved);
  return std::nullopt;
}

void FolderSwap::Repair(const fs::path& root) {
  const std::string aside_prefix = Prefix(root, kAsideInfix);
  const std::string staging_prefix = Prefix(root, kStagingInfix);
  // Listed first: the loop renames and removes entries of the folder it reads.
  std::vector<fs::path> leftovers;
  std::error_code error;
  for (fs::directory_iterator it(root.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (OwnerEnded(name, aside_prefix) || OwnerEnded(name, staging_prefix)) leftovers.push_back(it->path());
  }
  for (const fs::path& leftover : leftovers) {
    std::error_code ignored;
    // Cut off between the two renames: the old folder is whole, the new one may not be.
    const bool aside = leftover.filename().string().starts_with(aside_prefix);
    if (aside && !fs::exists(fs::symlink_status(root, ignored)) &&
        ::rename(leftover.c_str(), root.c_str()) == 0) {
      continue;
    }
    fs::remove_all(leftover, ignored);
  }
}

}  // namespace engine
