// Mirrors of the saved road network's records (namespace Pavio.DataType, assembly Pavio):
// every member in declaration order, as the road editor stores them.
using System;
using System.Collections.Generic;
using Engine;
using Plintor;

namespace Pavio.DataType
{
    public enum SideId { Side_LeftLane = 0, Mid_LeftLane, Mid_RightLane, Side_RightLane, DefaultRoad, Left_SideWalk,
                         Left_Belt, Mid_Belt, Right_Belt, Right_SideWalk, Side_Count }
    public enum CrossType { CROSS_N = 0, CROSS_T = 1, CROSS_R = 2 }

    [Serializable] public struct RoadMaterial
    {
        public long material_id; public PersistentColor color; public float brightness; public float rotation;
        public TilingValue tex_scale; public FloatRange tex_offset;
    }

    [Serializable] public struct SplitData
    {
        public bool build_mesh, ignore_terrain; public float start_dis, end_dis, start_time, end_time, definition;
    }

    [Serializable] public struct RoadSidePara
    {
        public SideId ID; public long material_id; public float rotate_angle, side_offset, side_width, brightness;
        public Vector2 tex_ratio, uvh_range;
    }

    [Serializable] public struct RoadBeltPara { public SideId ID; public float side_offset, side_width; }

    [Serializable] public struct LineTarget
    {
        public bool dash_line; public float radius, texture_offset, height_offset; public long material_id;
    }

    [Serializable] public struct RoadEndPara
    {
        public bool create_walks, create_zebra;
        public float prev_tension, next_tension, zebra_indent, zebra_width, left_offset, right_offset, texutre_offset,
                     texutre_tiling, height_offset;
    }

    [Serializable] public struct NodeData
    {
        public Vector3 pos, inTangent, outTangent;
        public int nodeId, bind_route_id, bind_node_id, prev_node_id, next_node_id;
        public float next_node_dis, innLength, outLength;
        public bool sharpCurvy, bIntersection, bCurveStart, bCurveEnd, bKeepHidden;
        public float height, line_angle, line_indent, definition, curve_tesion;
        public bool weld_corner, tail_extend, ignore_paged, use_auto_indent, start_binding, end_binding;
    }

    [Serializable] public struct SectionData
    {
        public Vector3 local_pos; public bool ignore_page, inter_seg; public int startNodeID, endNodeID;
        public List<SplitData>[] splits_data;
    }

    [Serializable] public struct LayoutParam
    {
        public long prefab_id; public int target_type, along_axis, axis_pivot;
        public float start_dis, end_dis, side_offset, height_offset, target_space, min_scale, max_scale, min_angle, max_angle;
        public Vector3 axis_scale; public List<LocalTransform> builded_targets;
    }

    [Serializable] public struct RoadProperty
    {
        public RoadMaterial DefaultMat, MBCoverMat, SBCoverMat, RoadKerbMat, RoadBedMat, InverSideMat, BeltsKerbMat;
        public float SimpleRoadWidth, RoadDefinition, TotalRoadWidth, LeftBeltWidth, MidBeltWidth, RightBeltWidth,
                     LeftRoadWidth, MidRoadWidth, RightRoadWidth;
        public bool IgnoreTerrain, bLeftBelt, bMidBelt, bRightBelt, bLeftBeltRailMode, bMidBeltRailMode, bRightBeltRailMode,
                    bLeftSideWalk, bRightSideWalk;
        public float LeftWalkWidth, RightWalkWidth;
        public bool bBuildKerb, bThruwayRoad, bRoadDouble, bBedsDouble, HeightModEnabled, TreeModEnabled, DetailModEnabled,
                    OverideSubMat;
        public float MatchHeightsDistance, ClearDetailsDistance, TerrainSubtract, RoadBedSlope, RoadBedDelay, RoadCurvyness;
        public Vector2 SideBedExtend, ThruwayExtend, SideKerbSize, BeltKerbSize;
    }

    [Serializable] public struct RouteData { public List<SectionData> sections; public List<NodeData> node_list; }

    [Serializable] public struct RoadData
    {
        public RoadProperty properties; public List<SectionData> sections; public List<NodeData> node_list;
        public List<LayoutParam> layouts; public List<RoadSidePara> side_edge_paras; public List<RoadBeltPara> belts_paras;
        public List<RoadMaterial> belts_materials;
    }

    [Serializable] public struct CrossData
    {
        public CrossType cross_type; public Vector3 pos; public bool ignore_zebra; public long inner_mat_id;
        public float inner_radius, outter_indent, inner_indent, terrain_subtract;
        public RoadMaterial ground_material, walks_material, kerbs_material, beds_material, invert_material;
        public List<global::DataType.IntPair> connect_nodes; public List<LineTarget> line_targets; public List<RoadEndPara> entry_params;
    }

    [Serializable] public struct LineData
    {
        public int line_type, road_id, color_option, node_option; public bool override_mat;
        public float node_dis, road_offset, line_width, height_off, definition, curvyness;
        public RoadMaterial material; public RouteData route_data;
    }

    [Serializable] public struct FieldData { public bool buildKerb; public float height, textureTiling; public RouteData route; }

    [Serializable] public struct FreeLayout { public int prefab_id, usage; public LayoutParam layout_param; public RouteData route; }

    [Serializable] public class RoadSystem
    {
        public List<FreeLayout> layouts; public List<FieldData> fields; public List<CrossData> cross_list;
        public List<RoadData> road_list; public List<LineData> line_list;
    }
}
