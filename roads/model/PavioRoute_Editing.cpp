// The route's editing of its chain: inserting and removing nodes, curve flags, renumbering,
// section re-assignment and picking.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioUtility.h"
#include "roads/model/RoadNodeFactory.h"
#include "roads/model/UpdateReason.h"
#include "roads/model/XPageManager.h"

namespace {

// A curve this long is split in two rather than extended when a node goes in at its head.
constexpr float kLongCurve = 1000.0f;

// A zero vector stays zero, so two nodes at the same place give no direction instead of an invalid
// one.
engine::Vector3 Unit(const engine::Vector3& v) {
  return v.SqrMagnitude() == 0.0f ? engine::Vector3::kZero : v.Normalized();
}

// Drops the height, so that distances and angles are measured on the ground plane.
engine::Vector3 Flat(const engine::Vector3& v) {
  return {v.x, 0.0f, v.z};
}

// The angle lies between 0 and 180 degrees, and a zero-length vector gives 0. The clamp matters
// because rounding can push the cosine just past 1, where acos gives NaN.
float AngleDeg(const engine::Vector3& a, const engine::Vector3& b) {
  const float m = a.Magnitude() * b.Magnitude();
  if (m == 0.0f) return 0.0f;
  return std::acos(std::clamp(engine::Vector3::Dot(a, b) / m, -1.0f, 1.0f)) * 57.29578f;
}

// A null node is fine here, because a dynamic_cast of null gives null. Nodes of another type have
// no crossing.
PavioNodeO* CrossingOf(const PavioNode* node) {
  const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
  return route_node != nullptr ? route_node->cross_node.Get() : nullptr;
}

// The stored position and the scene object must agree, so both are set together.
void MoveNodeTo(PavioNode& node, const engine::Vector3& position) {
  node.pos = position;
  node.GetTransform().SetPosition(position);
}

// Joins two nodes at one place, where one curve ends and the next begins. The plain links on the
// joined sides are cut, so the way across leads through bind_node alone, and it is set in both
// directions.
void Weld(PavioNode& end, PavioNode& start) {
  end.next_node = nullptr;
  end.end_binding = true;
  end.bCurveEnd = true;
  start.prev_node = nullptr;
  start.start_binding = true;
  start.bCurveStart = true;
  end.bind_node = &start;
  start.bind_node = &end;
}

}  // namespace

// Names count from 0 and Ids from 1, so the third entry becomes "Node2" with Id 3. The Ids must be
// right before the sections are assigned, because looking up a section by node compares them.
void PavioRoute::RenumberNodes(NodeChangeKind kind, bool rename) {
  if (rename) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (PavioNode* node = nodes[i].Get()) {
        node->Owner().SetName("Node" + std::to_string(i));
        node->Id = static_cast<int>(i) + 1;
      }
    }
  }
  RebuildSectionNodes(Owner().GetComponentsInChildren<PavioSection>(true), kind);
}

// Walks the chain once and hands out the existing section objects in order, with i as the next
// free one. A straight piece takes one section and a whole curve run takes one. For nodes A, B, C,
// D with a curve from B to D, Section0 gets A-B and Section1 gets B-D. Sections are neither made
// nor destroyed here, so the caller must bring their number into line first.
void PavioRoute::RebuildSectionNodes(const std::vector<PavioSection*>& sections, NodeChangeKind kind) {
  PavioNode* f = GetFirstNode();
  if (f == nullptr) {
    RefreshSections(false);
    return;
  }
  const std::size_t count = sections.size();
  std::size_t i = 0;
  const auto name = [&sections](std::size_t slot) {
    sections[slot]->Owner().SetName("Section" + std::to_string(slot));
  };
  // A curve that starts at the first node already owns slot 0 before the walk begins.
  bool open = f->bCurveStart;
  if (open && count > 0) {
    sections[0]->start_node = f;
    name(0);
  }
  PavioNode* cur = f;
  // The chain is outside input (welds may ring); every node is visited at most a few times.
  const std::size_t max_steps = nodes.size() * 4 + 8;
  for (std::size_t step = 0; step < max_steps && cur != nullptr; ++step) {
    PavioNode* next = PavioNode::NextNode(cur);
    // A curve of just two nodes opens and closes in one step. The walk goes on from the weld
    // partner of its end, if there is one.
    if (cur->bCurveStart && next != nullptr && next->bCurveEnd) {
      if (i >= count) break;
      sections[i]->start_node = cur;
      sections[i]->end_node = next;
      name(i++);
      cur = next->bind_node ? next->bind_node.Get() : next;
      open = false;
      if (cur->target_route != this) break;
    } else {
      bool closed_here = false;
      // Closes the open curve at its end node. The first node is left out, since an end mark on it
      // belongs to a closed route and is handled at the bottom of the loop.
      if (open && cur->bCurveEnd && cur != f) {
        if (i < count) {
          sections[i]->end_node = cur;
          name(i);
        }
        ++i;
        open = false;
        closed_here = true;
        if (PavioNode* b = cur->bind_node.Get(); b != nullptr && b != f) {
          // The next piece begins at the partner, because the node on this side of the weld has no
          // onward link.
          cur = b;
          if (b->end_binding || b->target_route != this) break;
        }
      }
      next = PavioNode::NextNode(cur);
      if (next == nullptr) break;
      // Reaching the first node's successor again means the ring is complete.
      if (cur != f && next == PavioNode::NextNode(f)) break;
      if (next->target_route != this) break;
      if (cur->bCurveStart || open) {
        // A node that closes one curve may open the next one at once.
        if (!open && (!cur->bCurveEnd || closed_here)) {
          if (i >= count) break;
          sections[i]->start_node = cur;
          name(i);
          open = true;
        }
      } else {
        if (i >= count) break;
        sections[i]->start_node = cur;
        sections[i]->end_node = next;
        name(i++);
      }
      cur = next;
      // Crosses a weld, except when an open curve ends at this node: the next step must still see
      // that node to close the curve on it.
      if (PavioNode* b = cur->bind_node.Get(); b != nullptr && b != f && (!open || !cur->bCurveEnd)) {
        cur = b;
        if (b->end_binding || b->target_route != this) break;
      }
      // In a closed route the last curve can end on the very first node.
      if (open && cur == f && f->bCurveEnd) {
        if (i < count) sections[i]->end_node = f;
        break;
      }
    }
    if (cur == f) break;
  }
  RefreshSections(false);
  // The cache is fresh by now, so the tangent update sees the new assignment. It works on the
  // editor's active node, which ToggleSegmentCurve sets for this purpose.
  OnNodeChanged(EditorState::last_active_node.Get(), kind);
  for (PavioSection* section : sections) {
    const PavioNode* a = section->start_node.Get();
    const PavioNode* b = section->end_node.Get();
    if (a == nullptr || b == nullptr) continue;
    // A section whose ends lie at the same place is skipped, unless it is the sole one, as with a
    // single section that closes on itself.
    if (count == 1 || a->pos != b->pos) section->NotifyBoundsDirty(UpdateReason::NodeNew, false);
  }
}

// The node object is not destroyed here; it leaves the list and, unless keep_pages is set, the
// page index.
void PavioRoute::RemoveNode(PavioNode& node, bool keep_pages) {
  const int at = GetNodeIndex(&node);
  if (at >= 0) nodes.erase(nodes.begin() + at);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (PavioNode* n = nodes[i].Get()) n->Id = static_cast<int>(i) + 1;
  }
  if (!keep_pages && PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(&node);
  if (EditorState::last_active_node == &node) {
    // Cleared before the event, so that listeners find no active node instead of the removed one.
    EditorState::last_active_node = nullptr;
    PavioCommand::NodeChangeEvent.Raise();
  }
}

// Changes the flags, brings the number of section objects into line with them, and then lets
// RenumberNodes hand the sections out again. The meshes leave the page index before the change and
// are entered again at the end.
void PavioRoute::ToggleSegmentCurve(PavioNode& node) {
  PavioNode* next = PavioNode::NextNode(&node);
  if (next == nullptr) return;  // no piece after the node
  const std::vector<PavioSection*> sections = Owner().GetComponentsInChildren<PavioSection>(true);
  const auto& index = PavioSystem::page_manager;
  if (index) index->RemoveRouteObjects(*this, PageObjectType::TYPE_FOR_MESH);
  // The piece is part of a curve and becomes straight. Here b is the number of extra sections that
  // this needs.
  if (node.IsCurveNode() && !node.bCurveEnd) {
    int b = 0;
    if (node.bCurveStart) {
      node.bCurveStart = false;
      // A curve of exactly these two nodes turns straight and keeps its one section. Otherwise the
      // curve now starts one node later, and the straight piece needs a section of its own.
      if (next->bCurveEnd) {
        next->bCurveEnd = false;
      } else {
        next->bCurveStart = true;
        b = 1;
      }
    } else if (next->bCurveEnd) {
      next->bCurveEnd = false;
      node.bCurveEnd = true;
      b = 1;
    } else {
      // The piece lies in the middle of a curve: with B-C straightened in a curve A to D, one
      // section becomes three, A-B, B-C and C-D.
      node.bCurveEnd = true;
      next->bCurveStart = true;
      b = 2;
    }
    const bool free_ends = !node.bind_node || (!next->bind_node && PavioNode::NextNode(next) != nullptr);
    const bool room = next->bind_node ? (!node.bind_node && b > 0 && node.PrevNode() != nullptr) : b > 0;
    if (free_ends && room) {
      PavioRoute* owner = node.target_route ? node.target_route.Get() : this;
      for (int k = 0; k < b; ++k) {
        PavioNode* after = PavioNode::NextNode(&node);
        if (after == nullptr) break;
        // The ends given here are placeholders, as RenumberNodes assigns the real ones. The
        // section is created without page entry and then marked for paging, so that the pass at
        // the end of the method can take it in.
        owner->CreateSection(node, *after, true, false).ignore_page = false;
      }
    }
  } else if (node.bCurveEnd || next->bCurveStart || node.bind_node || next->bind_node) {
    // The straight piece joins a neighbouring curve or stands at a weld. Here count is the number
    // of sections that become surplus.
    std::size_t count = 1;
    if (node.bCurveEnd) {
      node.bCurveEnd = false;
      if (next->bCurveStart) {
        next->bCurveStart = false;
        // With a curve on both sides, curve, piece and curve become one, so two of three sections
        // go. If both sides are the same curve, as in a ring, one goes.
        count = GetSectionByNode(node.PrevNode()) != GetSectionByNode(next) ? 2 : 1;
      } else {
        next->bCurveEnd = true;
      }
    } else if (next->bCurveStart) {
      node.bCurveStart = true;
      next->bCurveStart = false;
    } else {
      node.bCurveStart = true;
      next->bCurveEnd = true;
      // No curve is adjacent, so the piece becomes a curve of its own and its section stays.
      count = 0;
    }
    for (PavioNode* n : {&node, node.bind_node.Get(), next, next->bind_node.Get()}) {
      if (n != nullptr) n->ClearCornerPatch(true);
    }
    // It does not matter which objects go, because the remaining ones are handed out along the
    // chain again. They must go at once, since RenumberNodes scans the children right afterwards.
    for (std::size_t k = 0; k < count && k < sections.size(); ++k)
      engine::Object::DestroyImmediate(&sections[k]->Owner());
  } else {
    // A free-standing straight piece turns into a two-node curve with the same section.
    node.bCurveStart = true;
    next->bCurveEnd = true;
  }
  const bool preview = EditorState::bPreviewEditing;
  const engine::Ref<PavioNode> active = EditorState::last_active_node;
  EditorState::bPreviewEditing = false;
  // RebuildSectionNodes passes the active node to OnNodeChanged, so the toggled node takes that
  // place during the renumbering. The editor's own node and preview state are put back afterwards.
  EditorState::last_active_node = &node;
  RenumberNodes(NodeChangeKind::SegCurvyDirty, true);
  if (PavioRoad* road = AsRoad()) road->UpdateInterSegFlags(false);
  // A weld to another route changes the shape at that route's end too. A partner that starts its
  // chain touches the first section there, any other partner the last.
  const auto refresh_partner_end = [](const PavioNode* partner, const PavioRoute* other_than) {
    if (partner == nullptr) return;
    PavioRoute* other = partner->target_route.Get();
    if (other == nullptr || other == other_than) return;
    PavioSection* end = partner->start_binding ? other->GetFirstSection() : other->GetLastSection();
    if (end != nullptr) end->NotifyBoundsDirty(UpdateReason::Other, true);
  };
  refresh_partner_end(node.bind_node.Get(), node.target_route.Get());
  refresh_partner_end(next->bind_node.Get(), node.target_route.Get());
  NotifyMeshDirty(false, false);
  EditorState::last_active_node = active;
  EditorState::bPreviewEditing = preview;
  if (index) index->AddRouteObjects(*this, PageObjectType::TYPE_FOR_MESH);
  // The hovered segment may refer to a section that was just destroyed.
  EditorState::mouse_hover_seg.section = nullptr;
  EditorState::mouse_hover_seg.node = nullptr;
}

// The two halves mirror each other: a node bound at its end looks back to the previous node, any
// other looks ahead to the next. Flags and the number of sections change here, while the sections
// get their nodes at the next re-assignment.
void PavioRoute::ToggleEndCurve(PavioNode& node) {
  PavioRoute* owner = node.target_route ? node.target_route.Get() : this;
  // The last section can go whatever it covered, because re-assignment shares the rest out again.
  const auto destroy_last = [owner] {
    const auto sections = owner->Owner().GetComponentsInChildren<PavioSection>(true);
    if (!sections.empty()) engine::Object::DestroyImmediate(&sections.back()->Owner());
  };
  if (node.end_binding) {
    PavioNode* p = node.PrevNode();
    if (!node.bCurveEnd) {
      node.bCurveEnd = true;
      // If the previous node does not end a curve, the last piece becomes a curve of its own and
      // keeps its section. If it does, that curve grows to the welded node and one section is too
      // many.
      if (p != nullptr && !p->bCurveEnd) {
        p->bCurveStart = true;
      } else {
        destroy_last();
      }
      if (p != nullptr) p->bCurveEnd = false;
      return;
    }
    node.bCurveEnd = false;
    // A two-node curve just turns straight, with no change in the number of sections.
    if (p != nullptr && p->bCurveStart) {
      p->bCurveStart = false;
      return;
    }
    // The longer curve now ends one node earlier. The straight piece left over needs the extra
    // section made below.
    if (p != nullptr) p->bCurveEnd = true;
  } else {
    PavioNode* n = node.NextNode();
    if (!node.bCurveStart) {
      node.bCurveStart = true;
      if (n != nullptr && !n->bCurveStart) {
        n->bCurveEnd = true;
      } else {
        destroy_last();
      }
      if (n != nullptr) n->bCurveStart = false;
      return;
    }
    node.bCurveStart = false;
    if (n != nullptr && n->bCurveEnd) {
      n->bCurveEnd = false;
      return;
    }
    if (n != nullptr) n->bCurveStart = true;
  }
  // An empty section object; the next re-assignment gives it its nodes and name.
  engine::SceneObject& object = engine::SceneObject::Create("Section", owner->GetSectionsGroup());
  object.GetTransform().SetLocalPosition(engine::Vector3::kZero);
  object.AddComponent<PavioSection>().route = owner;
}

// Measures the ground distance from the point to each segment and keeps the nearest one whose span
// contains the point. With a section given, the walk ends at that section's end node; without one
// it covers the chain from the first node.
PavioNode* PavioRoute::PickSegmentNode(const PavioSection* section, const engine::Vector3& point,
                                       float max_distance) const {
  if (nodes.empty()) return nullptr;
  PavioNode* start = section != nullptr ? section->start_node.Get() : GetFirstNode();
  const PavioNode* end = section != nullptr ? section->end_node.Get() : nullptr;
  if (start == nullptr) return nullptr;
  PavioNode* start_next = PavioNode::NextNode(start);
  if (start_next == nullptr) return nullptr;
  const bool no_end_test = EditorState::split_editing || EditorState::split_marking;
  // The margin kept free at both segment ends is half the road width, but at most 0.02.
  const float w = std::min(TotalRoadWidth * 0.5f, 0.02f);
  const engine::Vector3 x = Flat(point);
  float best = 10000.0f;
  PavioNode* best_node = nullptr;
  PavioNode* c = start;
  for (std::size_t step = 0; step <= nodes.size() * 4 + 8 && c != nullptr; ++step) {
    PavioNode* n = PavioNode::NextNode(c);
    if (n == nullptr) break;
    const engine::Vector3 cp = Flat(c->pos);
    const engine::Vector3 np = Flat(n->pos);
    const engine::Vector3 d = Unit(np - cp);
    // Signed distances along the segment from both ends; opposite signs mean that the point lies
    // between them. For a segment from x 0 to 10 and a point at x 4, z 3 they are 4 and -6, with a
    // sideways distance of 3.
    const float from_c = engine::Vector3::Dot(x - cp, d);
    const float from_n = engine::Vector3::Dot(x - np, d);
    const float off = ((x - cp) - d * from_c).Magnitude();
    const bool between = from_c * from_n < 0.0f;
    const bool near = off < best && off < max_distance;
    // The margin at the ends does not apply while the editor is splitting, nor to points more than
    // 10 away to the side.
    const bool clear_of_ends = off > 10.0f || no_end_test || (std::fabs(from_c) > w && std::fabs(from_n) > w);
    if (between && near && clear_of_ends) {
      const PavioNode* nn = PavioNode::NextNode(n);
      bool take = true;
      if (nn != nullptr) {
        engine::Vector3 b = Unit(Unit(Flat(nn->pos) - np) - d);
        // On a straight run the corner has no bisector: its perpendicular divides the segments.
        if (b.SqrMagnitude() == 0.0f) b = engine::Vector3(-d.z, 0.0f, d.x);
        const engine::Vector3 e = Unit(x - np);
        take = !(AngleDeg(d * -1.0f, e) > AngleDeg(b, d));
      }
      if (take) {
        best = off;
        best_node = c;
      }
    }
    // Stops at the section's end, when a ring comes round, or when the next node belongs to
    // another route. The piece leading to that node has been measured by then.
    if (n == end || n == start || (step > 0 && n == start_next) || n->target_route.Get() != this) break;
    c = n;
  }
  return best_node;
}

// The other node can be a crossing itself or belong to one. With a crossing, direction runs from
// it to its first connected node, and distance is measured from the crossing to from.
bool PavioRoute::CrossingApproach(const PavioNode& from, const PavioNode& other, float& distance,
                                  engine::Vector3& direction, bool& found) {
  const PavioNodeO* crossing =
      other.bIntersection ? dynamic_cast<const PavioNodeO*>(&other) : CrossingOf(&other);
  found = true;
  if (crossing == nullptr) {
    // Without a crossing, a node with neighbours on both sides still fills in direction and
    // distance, though the answer is false. At a chain end both stay as the caller set them.
    if (other.NextNode() != nullptr && other.PrevNode() != nullptr) {
      PavioUtility::GetNodeSideDirection(other, from.pos, direction);
      direction = direction * -1.0f;
      distance = engine::Vector3::Distance(other.pos, from.pos);
    }
    return false;
  }
  const PavioNode* end = crossing->GetConnectedNode(0);
  // A crossing without a connected node gives no direction, so the outputs stay untouched.
  if (end == nullptr) return false;
  direction = Unit(end->pos - crossing->pos);
  distance = engine::Vector3::Distance(crossing->pos, from.pos);
  return true;
}

// Three cases: a node ahead of the chain, a node placed without a section, and a node inside a
// section, which is then straight or curved. Each one sets links, flags and section objects
// itself, and a split at the head hands back the node that now stands at the insertion point.
void PavioRoute::InsertNode(PavioSection* section, PavioNode*& node, int index, bool at_head) {
  PavioNode* n_node = node;
  if (n_node == nullptr) return;
  // The new node may already sit in the list (node creation appends it); it is placed at
  // index once the chain around it is known.
  if (const int held = GetNodeIndex(n_node); held >= 0) nodes.erase(nodes.begin() + held);
  // Read after the new node has left the list, so these positions describe the chain without it.
  PavioNode* first = GetNodeByIndex(0);
  PavioNode* second = GetNodeByIndex(1);
  PavioNode* at_index = GetNodeByIndex(index);
  PavioNode* before_index = GetNodeByIndex(index - 1);
  const bool curve_mode = EditorState::bAddCurveMode;
  bool placed = false;
  const auto place = [&] {
    if (placed) return;
    // The index is clamped to the list, so one that is too large appends. A second call does
    // nothing, which lets branches place early and still reach the common call further down.
    const int at = std::clamp(index, 0, GetNodesCount());
    nodes.insert(nodes.begin() + at, engine::Ref<PavioNode>(n_node));
    n_node->target_route = this;
    placed = true;
  };
  // Creates the section without an immediate bounds update or page entry; paged merely clears the
  // flag so that a later paging pass includes it.
  const auto section_to = [this](PavioNode& a, PavioNode& b, bool paged) -> PavioSection& {
    PavioSection& s = CreateSection(a, b, true, false);
    if (paged) s.ignore_page = false;
    return s;
  };
  // A split needs a built curve of more than 1000 in length with over two frames, outside a
  // crossing, on the editor's active route. Other curves are extended instead.
  const auto is_long = [this](const PavioSection* s, bool inter_seg) {
    return s != nullptr && s->isCurve() && !inter_seg && s->length > kLongCurve && s->curve_spline &&
           s->curve_spline->GetRoadFrameCount() > 2 && EditorState::last_active_route == this;
  };
  const auto link = [](PavioNode& a, PavioNode& b) {
    a.next_node = &b;
    b.prev_node = &a;
  };

  if (at_head) {
    // The first node of an empty chain has no piece yet, so no section is made.
    if (first == nullptr) {
      place();
      return;
    }
    // In curve mode the new node and the old first node form a two-node curve of their own.
    if (curve_mode && !first->bCurveStart && !first->HasCrossing()) {
      n_node->bCurveStart = true;
      first->bCurveEnd = true;
      link(*n_node, *first);
      place();
      section_to(*n_node, *first, true);
      return;
    }
    if (first->HasCrossing()) {
      link(*n_node, *first);
      place();
      // A piece that leads into a crossing keeps ignore_page set.
      section_to(*n_node, *first, false);
      return;
    }
    if (second == nullptr) {
      engine::Log::Warning(Owner().Name() + ": a head node needs a chain of two nodes; not inserted");
      return;
    }
    PavioSection* s2 = GetSectionByNode(second);
    PavioSection* first_section = GetFirstSection();
    PavioNode* e = nullptr;
    // No section holds the second node, as in an open chain of two. The curve then runs from the
    // new node through the old first node to the second.
    if (s2 == nullptr) {
      first->bCurveStart = false;
      second->bCurveEnd = true;
      n_node->bCurveStart = true;
      link(*n_node, *first);
      place();
      return;
    }
    if (s2->route != this) {
      first->bCurveStart = false;
      e = n_node;
    } else if (!s2->isCurve()) {
      // The second node begins a straight piece, so the new curve ends there.
      first->bCurveStart = false;
      second->bCurveEnd = true;
      e = n_node;
    } else {
      PavioNode* start = nullptr;
      bool long_curve = false;
      // The curve to test for length is the first section if the chain starts with a curve,
      // otherwise the one that holds the second node.
      if (first->bCurveStart) {
        start = first_section != nullptr ? first_section->start_node.Get() : nullptr;
        long_curve = is_long(first_section, s2->isInterSeg);
      } else {
        start = s2->start_node.Get();
        long_curve = is_long(s2, s2->isInterSeg);
      }
      // The chain starts with a straight piece followed by a curve. A long curve is kept and cut
      // off by a weld; a shorter one is extended over the straight piece up to the new node.
      if (!first->bCurveStart && start != nullptr && start->bCurveStart && first_section != s2) {
        if (long_curve) {
          e = SplitHeadCurve(*n_node, index);
          placed = true;
        } else {
          n_node->next_node_dis = engine::Vector3::Distance(first->pos, n_node->pos);
          // A straight first section inside a crossing is not merged into a curve; the new node
          // gets a section of its own in front of it.
          if (first_section != nullptr && !first_section->isCurve() && first_section->isInterSeg) {
            link(*n_node, *first);
            place();
            CreateSection(*n_node, *first, false, false);
            if (!curve_mode) return;
            first->bCurveEnd = true;
            n_node->bCurveStart = true;
            return;
          }
          // The straight piece becomes part of the extended curve, so its section goes, and the
          // cache is read again to drop the entry.
          if (first_section != nullptr) engine::Object::DestroyImmediate(&first_section->Owner());
          RefreshSections(true);
          start->bCurveStart = false;
          e = n_node;
        }
      } else if (long_curve) {
        e = SplitCurveAtStart(*n_node, index, *s2);
        placed = true;
      } else {
        n_node->next_node_dis = engine::Vector3::Distance(first->pos, n_node->pos);
        // The curve is extended by moving its start mark from the old start to the new node.
        if (start != nullptr) start->bCurveStart = false;
        e = n_node;
      }
    }
    e->bCurveStart = true;
    // Without a split the head node still has to join the chain.
    if (e == n_node) link(*n_node, *first);
    place();
    // On a route that is not the active one the section for the new piece is made right here, with
    // the curve closed on the following node.
    if (EditorState::last_active_route != this) {
      PavioNode* head_first = e == n_node ? first : n_node;
      section_to(*e, *head_first, true);
      head_first->bCurveEnd = true;
    }
    // After a split the caller's node has been moved to the weld, so the caller gets the node that
    // stands at the requested position.
    node = e;
    return;
  }

  if (section == nullptr) {
    if (curve_mode || first == nullptr) return;
    link(*n_node, *first);
    place();
    PavioSection& s = CreateSection(*n_node, *first, true, false);
    // The section cache follows the scan of the children, so the section in front of the chain
    // must also be the first child.
    s.GetTransform().SetAsFirstSibling();
    s.ignore_page = first->HasCrossing();
    RefreshSections(true);
    return;
  }

  if (!section->isCurve()) {
    PavioNode* a = section->start_node.Get();
    PavioNode* z = section->end_node.Get();
    if (a == nullptr || z == nullptr) return;
    const int k = section->GetTransform().SiblingIndex();
    // Counts the section being split; CreateSection below adds one more for the second section at
    // the new node. In curve mode the node lies inside one section and stays at 1.
    n_node->ref_count = 1;
    // The new node goes between the section's ends.
    link(*a, *n_node);
    link(*n_node, *z);
    // The new node must come after the section's start in the list: with the start at index 2, an
    // index of 2 becomes 3.
    if (index <= GetNodeIndex(a)) index = GetNodeIndex(a) + 1;
    place();
    // Removes surplus sections when curves merge, one or two of them. The refresh between the two
    // matters, because the last section is looked up in the cache.
    const auto drop_section = [this, section](bool two) {
      engine::Object::DestroyImmediate(&section->Owner());
      RefreshSections(false);
      if (two) {
        if (PavioSection* last = GetLastSection()) engine::Object::DestroyImmediate(&last->Owner());
        RefreshSections(false);
      }
    };
    PavioNode* b_end = nullptr;
    PavioNode* n_end = nullptr;
    if (EditorState::mouse_hover_seg.section == section) {
      b_end = n_node;
      n_end = at_index != nullptr ? at_index : z;
    } else if (a->bCurveEnd && z->bCurveStart) {
      if (curve_mode) {
        PavioSection* t = GetSectionByNode(z);
        a->bCurveEnd = false;
        z->bCurveStart = false;
        // The following curve ends where this piece starts, so the route becomes one closed curve
        // that starts and ends on the first node. One section goes instead of two.
        if (t != nullptr && t->end_node == a) {
          if (first != nullptr) {
            first->bCurveEnd = true;
            first->bCurveStart = true;
          }
          drop_section(false);
        } else {
          // Two separate curves merge across the piece, so of three sections one remains.
          drop_section(true);
        }
        return;
      }
      b_end = n_node;
      n_end = z;
    } else if (a->bCurveEnd) {
      if (curve_mode) {
        // The curve before the piece now runs through the new node to the far end.
        a->bCurveEnd = false;
        z->bCurveEnd = true;
        drop_section(false);
        return;
      }
      b_end = n_node;
      n_end = z;
    } else if (z->bCurveStart) {
      z->bCurveStart = !curve_mode;
      // In curve mode the start mark of the following curve moves back to the start of this piece;
      // otherwise it stays where it is.
      a->bCurveStart = curve_mode;
      if (curve_mode) {
        drop_section(false);
        return;
      }
      b_end = n_node;
      n_end = z;
    } else {
      if (curve_mode) {
        // No curve on either side: the section itself becomes the curve through the new node, and
        // no further section is needed.
        a->bCurveStart = true;
        z->bCurveEnd = true;
        return;
      }
      b_end = before_index != nullptr ? before_index : a;
      n_end = n_node;
    }
    PavioSection& made = CreateSection(*b_end, *n_end, true, false);
    // The new section goes right behind the one it was split from, since re-assignment hands out
    // sections in child order. It also takes over the side materials, so both halves keep the same
    // look.
    made.GetTransform().SetSiblingIndex(k + 1);
    made.side_materials.CopyFrom(section->side_materials);
    made.ignore_page = false;
    RefreshSections(true);
    return;
  }

  auto* hovered = dynamic_cast<PavioNodeN*>(EditorState::mouse_hover_node.Get());
  // Cutting a curve works on the hovered node, which must lie inside it. A node that already
  // starts or ends a curve is turned down.
  if (hovered == nullptr || hovered->bCurveStart || hovered->bCurveEnd) return;
  place();
  if (hovered->cross_node && hovered->Id == n_node->Id) {
    hovered->bCurveStart = true;
    n_node->bCurveEnd = true;
    // The existing section is shortened to end at the new node, and the part inside the crossing
    // gets its own section, flagged isInterSeg and left with ignore_page set.
    section->end_node = n_node;
    PavioSection& inner = CreateSection(*n_node, *hovered, true, false);
    inner.isInterSeg = true;
    section_to(*hovered, *n_node, true);
    n_node->bCurveStart = true;
  } else if (hovered->cross_node) {
    hovered->bCurveEnd = true;
    // The mirrored order: the curve ends at the hovered node, and the part beyond the crossing
    // goes on from the new node.
    section->end_node = hovered;
    PavioSection& inner = CreateSection(*n_node, *hovered, true, false);
    inner.isInterSeg = true;
    if (PavioNode* after = hovered->NextNode()) section_to(*n_node, *after, true);
    n_node->bCurveStart = true;
  } else {
    section_to(*n_node, *hovered, true);
    if (PavioNode* after = hovered->NextNode()) {
      PavioSection& rest = section_to(*hovered, *after, true);
      // The part beyond the cut takes over the side materials of the section it came from.
      rest.side_materials.CopyFrom(section->side_materials);
    }
    hovered->bCurveStart = true;
    n_node->bCurveEnd = true;
  }
}

// Keeps the long curve as it is and builds a short one in front of it from the old straight piece.
// With the old nodes at 0 and 100 and the new one at -50, the new node moves to 0, the old first
// node moves to 100 and is welded to the second, and a fresh node is made at -50. There were two
// sections before and two are needed after, so none is created.
PavioNode* PavioRoute::SplitHeadCurve(PavioNode& n_node, int index) {
  const int at = std::clamp(index, 0, GetNodesCount());
  nodes.insert(nodes.begin() + at, engine::Ref<PavioNode>(&n_node));
  n_node.target_route = this;
  const engine::Vector3 p0 = n_node.pos;
  PavioNode* one = GetNodeByIndex(1);
  PavioNode* two = GetNodeByIndex(2);
  if (one == nullptr || two == nullptr) {
    engine::Log::Warning(Owner().Name() + ": a long head curve needs three nodes to split; not split");
    return &n_node;
  }
  const bool former_ignore = n_node.ignore_paged;
  // This move must come first, because it reads the old first node's position before the next line
  // changes it.
  MoveNodeTo(n_node, one->pos);
  MoveNodeTo(*one, two->pos);
  one->prev_node = &n_node;
  Weld(*one, *two);
  // This node now lies on the same spot as its weld partner, so it is kept out of the pages.
  one->ignore_paged = true;
  const PavioNode* beyond = two->NextNode();
  const float d = beyond != nullptr ? engine::Vector3::Distance(two->pos, beyond->pos) : 0.0f;
  // Both sides of a weld carry the same distance to the node beyond it, or 0 when there is none.
  one->next_node_dis = d;
  two->next_node_dis = d;
  n_node.next_node_dis = engine::Vector3::Distance(one->pos, n_node.pos);
  n_node.next_node = one;
  EditorState::last_active_node = nullptr;
  PavioNode* e = RoadNodeFactory::CreateNode(p0, false, true, true, false);
  if (e == nullptr) return &n_node;
  if (const int held = GetNodeIndex(e); held >= 0) nodes.erase(nodes.begin() + held);
  // The fresh node stands where the inserted one was placed, so it takes over that node's paging
  // flag.
  e->ignore_paged = former_ignore;
  e->next_node = &n_node;
  n_node.prev_node = e;
  e->next_node_dis = engine::Vector3::Distance(e->pos, n_node.pos);
  return e;
}

// The curve starts at the head of the chain. The given node moves onto that start and is welded to
// it, and a fresh node takes its former place: with the start at 0 and the new node at -50, the
// weld is at 0 and the fresh node at -50.
PavioNode* PavioRoute::SplitCurveAtStart(PavioNode& n_node, int index, PavioSection& s2) {
  PavioNode* start = s2.start_node.Get();
  if (start == nullptr) return &n_node;
  const int at = std::clamp(index, 0, GetNodesCount());
  nodes.insert(nodes.begin() + at, engine::Ref<PavioNode>(&n_node));
  n_node.target_route = this;
  // Position and paging flag are saved before the node is moved and changed, because the fresh
  // node takes both.
  const engine::Vector3 p0 = n_node.pos;
  const bool former_ignore = n_node.ignore_paged;
  MoveNodeTo(n_node, start->pos);
  Weld(n_node, *start);
  n_node.ignore_paged = true;
  const PavioNode* beyond = start->NextNode();
  const float d = beyond != nullptr ? engine::Vector3::Distance(n_node.pos, beyond->pos) : 0.0f;
  n_node.next_node_dis = d;
  start->next_node_dis = d;
  EditorState::last_active_node = nullptr;
  PavioNode* e = RoadNodeFactory::CreateNode(p0, false, true, true, false);
  if (e == nullptr) return &n_node;
  e->next_node_dis = engine::Vector3::Distance(n_node.pos, p0);
  if (const int held = GetNodeIndex(e); held >= 0) nodes.erase(nodes.begin() + held);
  e->next_node = &n_node;
  n_node.prev_node = e;
  e->bCurveStart = true;
  e->ignore_paged = former_ignore;
  // Unlike in SplitHeadCurve there was no straight piece whose section could be used again, so the
  // new curve needs one of its own.
  CreateSection(*e, n_node, true, false).ignore_page = false;
  return e;
}
