#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "roads/model/PageObjectType.h"

/// One square page of the page index: its bounds in the ground plane (y is world z), up to
/// four children, and the objects filed in it by route-type key and kind. Pages are owned by
/// the index; objects refer to theirs weakly, so a dropped index leaves no dangling page.
class XPage {
 public:
  static constexpr float kContainMargin = 2.0f;

  explicit XPage(const engine::Rect& rect) : bounds(rect) { paged_objs.reserve(5); }

  /// Whether rect lies inside the bounds grown by 2 on every side (edges included).
  [[nodiscard]] bool ContainsRect(const engine::Rect& rect) const;
  /// Files object under key and kind; false when it is already there.
  bool AddPaged(std::int32_t key, const engine::Object* object, PageObjectType kind);
  /// Takes object out; true also when nothing is filed under key.
  bool RemovePaged(std::int32_t key, const engine::Object* object, PageObjectType kind);
  /// Whether object is filed here under key and kind.
  [[nodiscard]] bool Holds(std::int32_t key, const engine::Object* object, PageObjectType kind) const;

  engine::Rect bounds;
  std::shared_ptr<XPage> page_tl;
  std::shared_ptr<XPage> page_tr;
  std::shared_ptr<XPage> page_bl;
  std::shared_ptr<XPage> page_br;
  XPage* parent = nullptr;
  using Lists = std::array<std::unique_ptr<std::vector<const engine::Object*>>, 2>;
  std::unordered_map<std::int32_t, Lists> paged_objs;
};
