/*
 * Puts the process-wide editing state back to its start values: references and hits become empty,
 * and every switch is off except bAddCurveMode. The values repeat the header's initialisers, so
 * change both together.
 */
#include "roads/model/EditorState.h"

void EditorState::Reset() {
  selected_side = SideId::DefaultRoad;
  mouse_hover_seg = {};
  pending_insert_hit = {};
  last_active_route = nullptr;
  mouse_hover_node = nullptr;
  last_active_node = nullptr;
  lock_moving_node = nullptr;
  held_node = nullptr;
  last_created_node = nullptr;
  bPreviewEditing = false;
  bAddCurveMode = true;
  bLockMovedTension = false;
  split_marking = false;
  split_editing = false;
  shift_down = false;
  preview_keep_curve = false;
  suppress_road_bake = false;
  lock_auto_indent = false;
  disable_build = false;
}
