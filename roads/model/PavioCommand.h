#pragma once

#include "persistence/context/Multicast.h"

class PavioNode;
class PavioNodeO;
class PavioSection;

/// The road network's change events for an editor: multicast, called in subscription order
/// on the firing thread. Nothing subscribes in the app; raising an empty event does nothing.
class PavioCommand {
 public:
  static inline Multicast<void()> NodeChangeEvent;
  static inline Multicast<void(PavioNode*)> NodePosChanged;
  static inline Multicast<void(PavioNodeO*, bool)> CrossChangeEvent;
  static inline Multicast<void(bool)> RouteChangeEvent;
  static inline Multicast<void(bool)> SectionsDirtyEvent;
  static inline Multicast<void(PavioSection*, bool)> SplitDirtyEvent;

  /// Drops every subscriber (tests).
  static void Reset();
};
