#pragma once

#include "persistence/serialization/SurrogateSet.h"

/// The reader sets of old data files.
class LegacyReaders {
 public:
  /// The eleven readers of old teaching files, in their fixed order.
  [[nodiscard]] static SurrogateSet Teaching();
  /// The readers of the school data of old scene files (also used for their nested global-data text).
  [[nodiscard]] static SurrogateSet School();
};
