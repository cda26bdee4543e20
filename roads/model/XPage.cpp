/*
 * Files objects in a page under a route-type key and one of two kinds, with lists made on first
 * use.
 */
#include "roads/model/XPage.h"

#include <algorithm>

bool XPage::ContainsRect(const engine::Rect& rect) const {
  // With bounds from 0 to 100, a rect from -2 to 102 still fits.
  return rect.XMin() >= bounds.XMin() - kContainMargin && rect.YMin() >= bounds.YMin() - kContainMargin &&
         rect.XMax() <= bounds.XMax() + kContainMargin && rect.YMax() <= bounds.YMax() + kContainMargin;
}

bool XPage::AddPaged(std::int32_t key, const engine::Object* object, PageObjectType kind) {
  const auto slot = static_cast<std::size_t>(kind);
  // Checked before the map is touched, so a kind without a list of its own leaves no empty key
  // behind.
  if (slot > 1) return false;
  auto& list = paged_objs[key][slot];
  if (!list) {
    list = std::make_unique<std::vector<const engine::Object*>>();
    list->reserve(5);
  }
  if (std::find(list->begin(), list->end(), object) != list->end()) return false;
  list->push_back(object);
  return true;
}

bool XPage::RemovePaged(std::int32_t key, const engine::Object* object, PageObjectType kind) {
  // An unknown key counts as success. A known key without the object is a failure, and keys
  // outlive their last object.
  const auto it = paged_objs.find(key);
  if (it == paged_objs.end()) return true;
  const auto slot = static_cast<std::size_t>(kind);
  if (slot > 1 || !it->second[slot]) return false;
  auto& list = *it->second[slot];
  const auto found = std::find(list.begin(), list.end(), object);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

bool XPage::Holds(std::int32_t key, const engine::Object* object, PageObjectType kind) const {
  const auto it = paged_objs.find(key);
  const auto slot = static_cast<std::size_t>(kind);
  if (it == paged_objs.end() || slot > 1 || !it->second[slot]) return false;
  const auto& list = *it->second[slot];
  return std::find(list.begin(), list.end(), object) != list.end();
}
