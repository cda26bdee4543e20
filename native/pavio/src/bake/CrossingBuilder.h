#pragma once

#include <functional>
#include <string>
#include <vector>

#include "native/pavio/pavio_bake.h"
#include "native/pavio/src/bake/MeshBuilder.h"
#include "native/pavio/src/bake/ResultSink.h"
#include "native/pavio/src/bake/RouteBuilder.h"

namespace pavio::bake {

/// Builds one crossing: the ground joining its arms' end cross-sections with rounded corners
/// (around the island for a round crossing), corner kerbs and walks, zebras on the arms, the
/// island's kerb, its line targets and the beds under its corners. The ground takes every arm's end
/// cross-section vertex for vertex from the road it joins, so the two meet without a gap.
class CrossingBuilder {
 public:
  using RouteLookup = std::function<const RouteBuilder*(std::int32_t route_index)>;

  CrossingBuilder(const BakeCrossRecord& crossing, RouteLookup routes);

  /// Emits the crossing's pieces; false (nothing emitted, why in `Problem`) when it cannot be built.
  bool Build(ResultSink& sink);
  [[nodiscard]] const std::string& Problem() const { return problem_; }

 private:
  struct Arm {
    const BakeCrossArmShape* shape = nullptr;
    const RouteBuilder* route = nullptr;
    PathRow row;
    V3 outward;
    std::vector<V3> edge;  // the arm's end cross-section, in the crossing's turning order
    double angle = 0;
  };

  bool PlaceArms();
  void BuildGround(ResultSink& sink, MeshResult& header);
  void BuildCorners(ResultSink& sink, MeshResult& header);
  void BuildZebras(ResultSink& sink, MeshResult& header);
  void BuildIsland(ResultSink& sink, MeshResult& header);
  void BuildLines(ResultSink& sink, MeshResult& header);
  void BuildBeds(ResultSink& sink, MeshResult& header);
  /// The corner from arm i's last edge point to arm i + 1's first one (both ends included).
  [[nodiscard]] std::vector<V3> Corner(std::size_t i) const;
  [[nodiscard]] bool Wants(std::int32_t flag) const;
  /// The corner walks' width: the arm's road's walk, else a default.
  [[nodiscard]] static double WalkWidth(const Arm& arm);

  const BakeCrossRecord& crossing_;
  RouteLookup routes_;
  V3 origin_;
  V3 centre_;
  std::vector<Arm> arms_;
  std::string problem_;
  MeshBuilder mesh_;
};

}  // namespace pavio::bake
