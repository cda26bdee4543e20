#pragma once

/// The road library's start-up registration: makes the stored road records known to the
/// scene reader and fills the content loader's road hooks (set up the library when a loader
/// wakes, load the scene's saved network, drop the road system root with the loader). Called
/// once by the application's start-up (and by tests that drive a real scene start-up).
class RoadsModule {
 public:
  static void Register();
  /// Undoes Register and puts every static of the road library back to its start (tests).
  static void ResetForTests();
};
