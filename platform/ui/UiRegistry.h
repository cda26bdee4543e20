#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace engine {

class Canvas;
class Graphic;

/// Per-world lists of the enabled canvases and graphics, so pointer routing never walks
/// the whole scene. Entries join on enable and leave on disable (which also runs before
/// destruction), so every listed pointer is live.
class UiRegistry {
 public:
  void AddCanvas(Canvas& canvas) { Add(canvases_, &canvas); }
  void RemoveCanvas(Canvas& canvas) { Remove(canvases_, &canvas); }
  void AddGraphic(Graphic& graphic) { Add(graphics_, &graphic); }
  void RemoveGraphic(Graphic& graphic) { Remove(graphics_, &graphic); }

  [[nodiscard]] std::span<Canvas* const> Canvases() const { return canvases_; }
  [[nodiscard]] std::span<Graphic* const> Graphics() const { return graphics_; }

 private:
  template <class T>
  static void Add(std::vector<T*>& list, T* item) {
    for (T* existing : list) {
      if (existing == item) return;
    }
    list.push_back(item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }

  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> graphics_;
};

}  // namespace engine
