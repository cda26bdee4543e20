/*
 * Builds a tree of ground pages and files nodes and sections in it. Nodes are placed by position
 * through FindPageAt and sections by bounds through FindPageFor; both walk down from the root and
 * stop at the page where no child takes over. The page's list and the object's own page link are
 * changed together, so the link tells whether the object is filed. The route calls pass their
 * objects to the single-object calls, and Init has to build a root before anything can be filed.
 */
#include "roads/model/XPageManager.h"

#include <cmath>
#include <functional>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSection.h"

namespace {

// An object without a route is filed as a road, so adding and removing it agree on a key.
std::int32_t KeyOf(const PavioRoute* route) {
  return route != nullptr ? static_cast<std::int32_t>(route->route_type)
                          : static_cast<std::int32_t>(RouteType::Road);
}

}  // namespace

void XPageManager::Init(int enable, int depth, const engine::Rect& region, const engine::Rect& root_rect) {
  // Returns before touching root, so a tree built earlier stays in place.
  if (enable <= 0) return;
  root = std::make_shared<XPage>(root_rect);
  BuildLevels(root, depth, depth, region);
}

void XPageManager::BuildLevels(const std::shared_ptr<XPage>& page, int depth, int top,
                               const engine::Rect& region) {
  // depth counts the levels still to add, so 0 leaves the page as a leaf. A null page is a quarter
  // that MakeChild left out.
  if (!page || depth <= 0) return;
  const engine::Rect b = page->bounds;
  const float hw = b.width * 0.5f;
  const float hh = b.height * 0.5f;
  // Top means larger world z. A page at (0, 0) sized 100 by 100 gets its bottom right child at
  // (50, 0) and its top left at (0, 50), both 50 by 50.
  page->page_bl = MakeChild(*page, {b.x, b.y, hw, hh}, region);
  page->page_br = MakeChild(*page, {b.x + hw, b.y, hw, hh}, region);
  page->page_tl = MakeChild(*page, {b.x, b.y + hh, hw, hh}, region);
  page->page_tr = MakeChild(*page, {b.x + hw, b.y + hh, hw, hh}, region);
  BuildLevels(page->page_bl, depth - 1, top, region);
  if (depth != top) return;
  BuildLevels(page->page_br, depth - 1, depth, region);
  BuildLevels(page->page_tl, depth - 1, depth, region);
  BuildLevels(page->page_tr, depth - 1, depth, region);
}

std::shared_ptr<XPage> XPageManager::MakeChild(XPage& parent, const engine::Rect& rect,
                                               const engine::Rect& region) {
  // Quarters outside the region are not made; searches that would enter one stop at the parent.
  if (!rect.Overlaps(region)) return nullptr;
  auto page = std::make_shared<XPage>(rect);
  // A plain pointer, because the parent owns the child and a shared one back would form a cycle
  // that is never freed.
  page->parent = &parent;
  return page;
}

std::shared_ptr<XPage> XPageManager::FindPageAt(const engine::Vector2& p) const {
  if (!root || !root->bounds.Contains(p)) return nullptr;
  std::shared_ptr<XPage> page = root;
  while (true) {
    const float cx = page->bounds.x + page->bounds.width * 0.5f;
    const float cy = page->bounds.y + page->bounds.height * 0.5f;
    // A point close to either centre line stays in this page instead of going to a child, so small
    // moves across the line do not change its page.
    if (std::fabs(p.x - cx) < kCentreBand || std::fabs(p.y - cy) < kCentreBand) return page;
    const bool right = p.x > cx;
    const bool upper = p.y > cy;
    const std::shared_ptr<XPage>& child =
        right ? (upper ? page->page_tr : page->page_br) : (upper ? page->page_tl : page->page_bl);
    if (!child) return page;
    page = child;
  }
}

std::shared_ptr<XPage> XPageManager::FindPageFor(const engine::Rect& rect) const {
  if (!root || !root->ContainsRect(rect)) return nullptr;
  std::shared_ptr<XPage> page = root;
  while (true) {
    // The root has already passed the containment test, so a rect thinner than kThinRect in either
    // direction is filed there.
    if (page->ContainsRect(rect) && (rect.height < kThinRect || rect.width < kThinRect)) return page;
    std::shared_ptr<XPage> next;
    // The margin lets neighbouring children both accept a rect: where they meet at x = 50, one
    // spanning x 48 to 52 fits left and right. The first in this order wins.
    for (const auto* child : {&page->page_bl, &page->page_br, &page->page_tl, &page->page_tr}) {
      if (*child && (*child)->ContainsRect(rect)) {
        next = *child;
        break;
      }
    }
    if (!next) return page;
    page = next;
  }
}

std::shared_ptr<XPage> XPageManager::AddObject(PavioNode& node) {
  // A node that still has a page is refused, so it has to be removed before it can be filed at a
  // new position.
  if (node.ignore_paged || node.Page()) return nullptr;
  const engine::Vector3 pos = node.Position();
  std::shared_ptr<XPage> page = FindPageAt({pos.x, pos.z});
  if (!page) {
    engine::Log::Warning("Add!!! No Page Find For " + node.Owner().Name());
    return nullptr;
  }
  const PavioRoute* route = node.target_route.Get();
  if (route == nullptr && !node.bIntersection) {
    engine::Log::Warning("Get RouteType Failed For Node : " + node.Owner().Name());
  }
  if (page->AddPaged(KeyOf(route), &node, PageObjectType::TYPE_FOR_NODE)) {
    // Linked only after the page took the node; RemoveObject relies on this link to find the page.
    node.page = page;
  } else {
    engine::Log::Warning("Add Node Failed " + node.Owner().Name());
  }
  return page;
}

std::shared_ptr<XPage> XPageManager::AddObject(PavioSection* section) {
  // The section's bounds must be up to date before this call, as they alone choose the page.
  if (section == nullptr || section->ignore_page || section->Page()) return nullptr;
  std::shared_ptr<XPage> page = FindPageFor(section->bounds);
  if (page && page->AddPaged(KeyOf(section->route.Get()), section, PageObjectType::TYPE_FOR_MESH)) {
    section->page = page;
  } else {
    engine::Log::Warning((page ? "Add Section Failed " : "Add!!! No Page Find For ") +
                         section->Owner().Name());
  }
  return page;
}

void XPageManager::RemoveObject(PavioNode* node) {
  if (node == nullptr || node->ignore_paged) return;
  const std::shared_ptr<XPage> page = node->Page();
  if (!page) return;
  const std::int32_t key =
      node->bIntersection ? static_cast<std::int32_t>(RouteType::Road) : KeyOf(node->target_route.Get());
  if (page->RemovePaged(key, node, PageObjectType::TYPE_FOR_NODE)) {
    node->page.reset();
  } else {
    engine::Log::Warning("Remove Node Failed " + node->Owner().Name());
  }
}

void XPageManager::RemoveObject(PavioSection* section) {
  if (section == nullptr || section->ignore_page) return;
  const std::shared_ptr<XPage> page = section->Page();
  if (!page) return;
  // The key is worked out again from the current route, so take a section out before changing its
  // route or that route's type.
  if (page->RemovePaged(KeyOf(section->route.Get()), section, PageObjectType::TYPE_FOR_MESH)) {
    section->page.reset();
  } else {
    engine::Log::Warning("Remove Section Failed " + section->Owner().Name());
  }
}

void XPageManager::AddRouteObjects(const PavioRoute& route, PageObjectType kind) {
  if (kind == PageObjectType::TYPE_FOR_NODE || kind == PageObjectType::TYPE_FOR_ALL) {
    for (PavioNode* node : route.GetCachedNodes()) {
      if (!node->ignore_paged) AddObject(*node);
    }
  }
  if (kind == PageObjectType::TYPE_FOR_MESH || kind == PageObjectType::TYPE_FOR_ALL) {
    for (PavioSection* section : route.GetSections()) {
      if (!section->ignore_page) AddObject(section);
    }
  }
}

void XPageManager::RemoveRouteObjects(const PavioRoute& route, PageObjectType kind) {
  if (kind == PageObjectType::TYPE_FOR_NODE || kind == PageObjectType::TYPE_FOR_ALL) {
    // Kept in a local so that both reverse iterators come from one container. Going backwards
    // takes objects filed in route order from the tail of a page's list, where erasing shifts
    // little.
    const auto nodes = route.GetCachedNodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) RemoveObject(*it);
  }
  if (kind == PageObjectType::TYPE_FOR_MESH || kind == PageObjectType::TYPE_FOR_ALL) {
    const auto sections = route.GetSections();
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
      if (!(*it)->ignore_page) RemoveObject(*it);
    }
  }
}

int XPageManager::PageCount() const {
  // The lambda calls itself, which needs a named std::function captured by reference. A root with
  // four leaf children counts as 5, and no root as 0.
  const std::function<int(const XPage*)> count = [&count](const XPage* page) {
    if (page == nullptr) return 0;
    return 1 + count(page->page_bl.get()) + count(page->page_br.get()) + count(page->page_tl.get()) +
           count(page->page_tr.get());
  };
  return count(root.get());
}
