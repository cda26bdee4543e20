#pragma once

#include <memory>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "roads/model/PageObjectType.h"
#include "roads/model/XPage.h"

class PavioNode;
class PavioRoute;
class PavioSection;

/// The spatial page index of the road network: a loose quadtree over the work area. Nodes
/// are filed by position, sections by bounds; each object remembers its page. Only
/// membership is kept. Failures are logged and otherwise ignored.
class XPageManager {
 public:
  /// Points within this distance of a page's centre lines stay in that page.
  static constexpr float kCentreBand = 1.25f;
  /// Rectangles thinner than this stop at the first page that contains them.
  static constexpr float kThinRect = 0.5f;

  /// Builds the tree over root_rect down to depth, leaving out pages that do not overlap
  /// region; nothing when enable <= 0.
  void Init(int enable, int depth, const engine::Rect& region, const engine::Rect& root_rect);

  std::shared_ptr<XPage> AddObject(PavioNode& node);
  std::shared_ptr<XPage> AddObject(PavioSection* section);
  void RemoveObject(PavioNode* node);
  void RemoveObject(PavioSection* section);
  void AddRouteObjects(const PavioRoute& route, PageObjectType kind);
  void RemoveRouteObjects(const PavioRoute& route, PageObjectType kind);

  /// The deepest page for a ground point (x, world z); none outside the root.
  [[nodiscard]] std::shared_ptr<XPage> FindPageAt(const engine::Vector2& point) const;
  /// The deepest page that holds rect (with the margin); none outside the root.
  [[nodiscard]] std::shared_ptr<XPage> FindPageFor(const engine::Rect& rect) const;
  /// How many pages the tree has (tests).
  [[nodiscard]] int PageCount() const;

  std::shared_ptr<XPage> root;

 private:
  static void BuildLevels(const std::shared_ptr<XPage>& page, int depth, int top, const engine::Rect& region);
  static std::shared_ptr<XPage> MakeChild(XPage& parent, const engine::Rect& rect,
                                          const engine::Rect& region);
};
