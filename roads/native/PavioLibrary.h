#pragma once

#include <memory>
#include <string>

class DllInvoker;

/// Where the native road library comes from and the one invoker that keeps it loaded for the
/// process: the setting "roads.pavio_library" when set, else the library built with this
/// program. Every spline handle the road network holds stays valid while the process runs.
class PavioLibrary {
 public:
  /// The absolute path the library is (or would be) loaded from.
  [[nodiscard]] static std::string LibraryPath();
  /// The process-wide invoker of LibraryPath(); the first call loads the library (a failure
  /// is logged, and the invoker then resolves nothing).
  [[nodiscard]] static std::shared_ptr<DllInvoker> Invoker();
};
