#pragma once

#include "platform/core/Ref.h"
#include "roads/model/SectionHit.h"
#include "roads/records/SideId.h"

class PavioNode;
class PavioRoute;

/// The state of an interactive road editor, one set for the process. Without an editor the
/// switches keep their start values; the loader alone writes `disable_build`. References may
/// point at destroyed objects after a scene ends: they read as none.
class EditorState {
 public:
  static inline SideId selected_side = SideId::DefaultRoad;
  static inline SectionHit mouse_hover_seg;
  static inline SectionHit pending_insert_hit;
  static inline engine::Ref<PavioRoute> last_active_route;
  static inline engine::Ref<PavioNode> mouse_hover_node;
  static inline engine::Ref<PavioNode> last_active_node;
  static inline engine::Ref<PavioNode> lock_moving_node;
  static inline engine::Ref<PavioNode> held_node;
  static inline engine::Ref<PavioNode> last_created_node;
  static inline bool bPreviewEditing = false;
  static inline bool bAddCurveMode = true;
  static inline bool bLockMovedTension = false;
  static inline bool split_marking = false;
  static inline bool split_editing = false;
  static inline bool shift_down = false;
  static inline bool preview_keep_curve = false;
  static inline bool suppress_road_bake = false;
  static inline bool lock_auto_indent = false;
  static inline bool disable_build = false;

  /// Back to the start values (tests).
  static void Reset();
};
