#pragma once

/// Panel layers: panels of one layer exclude each other; panels of different layers may be
/// visible together. The values are compared for equality only.
enum class UIPanelLayerRelevs : int {
  DefaultLayer = 10,
  MaskLayer = 40,
  PopupLayer = 50,
  LoadingLayer = 80,
};
