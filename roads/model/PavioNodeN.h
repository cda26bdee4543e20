#pragma once

#include "platform/core/Ref.h"
#include "roads/model/PavioNode.h"

class PavioNodeO;
struct NodeData;
namespace engine {
class Transform;
}  // namespace engine

/// The ordinary control point of a road or marking line: a node with a back link to the
/// crossing it is a road end of, its corner tension and editor flags.
class PavioNodeN : public PavioNode {
 public:
  PavioNodeN() = default;

  /// Takes over one stored node: flags, tangents, strengths, corner values and binding flags.
  /// The position, the record's intersection flag and the links are not taken (the readers
  /// resolve the links once every node exists); a route node is never an intersection.
  void Deserialize(const NodeData& record);
  [[nodiscard]] PavioNodeO* GetCrossNode() const { return cross_node.Get(); }
  /// Destroys the flipped bottom copies, when there are any.
  void ClearBottoms();

  /// The crossing this node is a connected road end of; none otherwise.
  engine::Ref<PavioNodeO> cross_node;
  bool tension_edit_mode = false;
  bool tension_managed = true;
  bool tension_editing = false;
  bool indent_editing = false;
  /// Scales the corner patch's key-frame tangents.
  float curve_tesion = 1.0f;
  engine::Ref<engine::Transform> bottoms_group;

 protected:
  void Awake() override;
};
