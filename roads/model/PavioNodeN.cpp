/*
 * Loads stored route nodes, links new ones into a chain and removes baked bottom copies. Awake
 * runs as the component is made and, during preview editing, ties the node to the last active one.
 * Deserialize comes later and overwrites plain values only, so links made before it survive.
 */
#include "roads/model/PavioNodeN.h"

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/records/NodeData.h"

void PavioNodeN::Deserialize(const NodeData& record) {
  mesh_dirty = true;
  bIntersection = false;
  ignore_paged = record.ignore_paged;
  inTangent = record.inTangent;
  outTangent = record.outTangent;
  Id = record.nodeId;
  inn_strenth = record.innLength;
  out_strenth = record.outLength;
  next_node_dis = record.next_node_dis;
  bSharpCurvy = record.sharpCurvy;
  bCurveStart = record.bCurveStart;
  bCurveEnd = record.bCurveEnd;
  bKeepHidden = record.bKeepHidden;
  height = record.height;
  line_angle = record.line_angle;
  line_indent = record.line_indent;
  definition = record.definition;
  curve_tesion = record.curve_tesion;
  tail_extend = record.tail_extend;
  weld_corner = record.weld_corner;
  use_auto_indent = record.use_auto_indent;
  start_binding = record.start_binding;
  end_binding = record.end_binding;
}

void PavioNodeN::ClearBottoms() {
  engine::Transform* group = bottoms_group.Get();
  if (group == nullptr) return;
  // Works on a copy of the child list, because DestroyImmediate takes each child out of the group
  // while the loop runs.
  const std::vector<engine::Transform*> children(group->Children().begin(), group->Children().end());
  for (engine::Transform* child : children) engine::Object::DestroyImmediate(&child->Owner());
}

void PavioNodeN::Awake() {
  bIntersection = false;
  if (EditorState::bPreviewEditing) {
    // The old active node must be linked before last_active_node is replaced below. The first node
    // of a chain finds none and keeps prev_node empty.
    if (PavioNode* last = EditorState::last_active_node.Get()) last->next_node = this;
    prev_node = EditorState::last_active_node;
    EditorState::last_active_node = this;
    time_stamp = static_cast<float>(engine::Time::RealtimeSinceStartup());
  }
  EditorState::last_created_node = this;
}
