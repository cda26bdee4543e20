/* The mesh baker of the road library: records in, meshes out.
 *
 * A bake is one baker handle: CreateMeshBaker, then optionally SetTerrains, SetCrossNodes and
 * SetAllRoads (the blocks are only remembered; they are read inside StartBake and must stay valid
 * until ReleaseMeshBaker), SetBakerCallBack, SetFinishCallBack, StartBake, ReleaseMeshBaker.
 * StartBake is synchronous: every progress, finish and terrain callback runs on the calling
 * thread before it returns. A MeshResult's pointers belong to the baker and are valid only
 * during the finish callback; every block the baker allocated is freed when StartBake returns.
 *
 * Coordinates: y is up. Node ends carry their offsets from the section's `position`; a section's
 * curve spline (and a node's patch spline) is in world coordinates. Section results are relative to
 * the section's position, corner patches (part head or tail) to their node's position, crossing
 * results to the crossing's position. UVs are in metres (u across, v along), scaled by
 * the record's UV parameters, so materials tile.
 *
 * Bad input never crashes the baker: a null block or a count below zero or above the limits
 * below is ignored as an empty list, a 0 or unknown baker handle is ignored, an unknown spline
 * handle is treated as no spline.
 *
 * The layouts are those of this build: the fields keep the order of the wire format and their
 * natural alignment (8-byte pointers on 64-bit builds); every size and offset is pinned below.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "native/pavio/pavio.h"

#ifdef __cplusplus
namespace pavio {
extern "C" {
#endif

typedef uint8_t PavioBool8;

typedef struct PavioVector2 {
  float x, y;
} PavioVector2;

typedef struct PavioRect {
  float x, y, width, height;
} PavioRect;

/* Request bits, read unchanged from the callers. */
enum PavioUpdateFlag { PAVIO_UPDATE_ROUTE = 1, PAVIO_UPDATE_TERRAIN = 2, PAVIO_UPDATE_INTER = 4 };

/* Parts of a road's cross-section. */
enum PavioSideId {
  PAVIO_SIDE_LEFT_LANE = 0,
  PAVIO_MID_LEFT_LANE = 1,
  PAVIO_MID_RIGHT_LANE = 2,
  PAVIO_SIDE_RIGHT_LANE = 3,
  PAVIO_DEFAULT_ROAD = 4,
  PAVIO_LEFT_SIDEWALK = 5,
  PAVIO_LEFT_BELT = 6,
  PAVIO_MID_BELT = 7,
  PAVIO_RIGHT_BELT = 8,
  PAVIO_RIGHT_SIDEWALK = 9
};

/* Edges of a road's cross-section that can carry edge shapes. */
enum PavioLaneEdgeType {
  PAVIO_EDGE_LEFT_OUTER = 0,
  PAVIO_EDGE_RIGHT_OUTER = 1,
  PAVIO_EDGE_MID_BELT_LEFT = 2,
  PAVIO_EDGE_MID_BELT_RIGHT = 3,
  PAVIO_EDGE_LEFT_WALK_RIGHT = 4,
  PAVIO_EDGE_LEFT_BELT_LEFT = 5,
  PAVIO_EDGE_LEFT_BELT_RIGHT = 6,
  PAVIO_EDGE_RIGHT_BELT_LEFT = 7,
  PAVIO_EDGE_RIGHT_BELT_RIGHT = 8,
  PAVIO_EDGE_RIGHT_WALK_LEFT = 9
};

enum PavioMeshKind {
  PAVIO_MESH_ROAD = 0,
  PAVIO_MESH_BELT = 1,
  PAVIO_MESH_WALK = 2,
  PAVIO_MESH_KERB = 3,
  PAVIO_MESH_BED = 4,
  PAVIO_MESH_LINES = 5,
  PAVIO_MESH_CROSS_ZEBRA = 6,
  PAVIO_MESH_CROSS_ROAD = 7,
  PAVIO_MESH_CROSS_WALK = 8,
  PAVIO_MESH_CROSS_LINES = 9,
  PAVIO_MESH_ROUND_KERB = 10
};

enum PavioNodePart { PAVIO_PART_NONE = 0, PAVIO_PART_HEAD = 1, PAVIO_PART_TAIL = 2, PAVIO_PART_CROSS = 3 };

enum PavioCrossType { PAVIO_CROSS_N = 0, PAVIO_CROSS_T = 1, PAVIO_CROSS_R = 2 };

/* Limits on what one bake accepts; larger counts are refused as bad input. */
#define PAVIO_MAX_BAKE_ROUTES 100000
#define PAVIO_MAX_BAKE_SECTIONS 100000 /* per route */
#define PAVIO_MAX_BAKE_LIST 4096       /* lane paras, splits, sides, edges, shapes, UVs, terrain ids */
#define PAVIO_MAX_BAKE_CROSSINGS 100000
#define PAVIO_MAX_BAKE_TERRAINS 1024
#define PAVIO_MAX_TERRAIN_CELLS (8192 * 8192)

typedef void (*PavioTerrainHeightsCallback)(int32_t terrain_id, int32_t x_base, int32_t y_base,
                                            float* heights, int32_t rows, int32_t cols, int32_t route_index);

typedef struct BakeSettings {
  float height_offset;
  PavioVector2 kerb_size;
  PavioTerrainHeightsCallback terrain_heights_callback;
} BakeSettings;

typedef struct LaneUVParam {
  float rotation;
  PavioVector2 tex_ratio;
  PavioVector2 tex_offset;
} LaneUVParam;

typedef struct SplitPara {
  PavioBool8 build_mesh;
  PavioBool8 ignore_terrain;
  uint8_t pad[2];
  float start_dis;
  float end_dis;
  float start_time;
  float end_time;
  float definition;
} SplitPara;

typedef struct RoadLanePara {
  int32_t ID;
  PavioBool8 rail_belt;
  uint8_t pad[3];
  float side_offset;
  float side_width;
} RoadLanePara;

/* One strip along a lane edge: its cross-section runs from start_off to end_off, each (metres to
   the road's right of the edge, metres above the road surface), bowed towards the point tension
   away from its middle; it faces up when it runs from left to right. */
typedef struct EdgeShape {
  int64_t material;
  PavioVector2 start_off;
  PavioVector2 end_off;
  PavioVector2 tension;
} EdgeShape;

typedef struct BakeEdgeRecord {
  int32_t edge_type;
  EdgeShape* shapes;
  int32_t shape_count;
} BakeEdgeRecord;

typedef struct BakeSideRecord {
  int32_t side;
  LaneUVParam kerb_uv;
  LaneUVParam surface_uv;
  SplitPara* splits;
  int32_t split_count;
} BakeSideRecord;

typedef struct BakeNodeEnd {
  PavioBool8 curve_start;
  PavioBool8 curve_end;
  PavioBool8 has_prev;
  PavioBool8 has_next;
  PavioBool8 weld_corner;
  PavioBool8 tail_extend;
  PavioBool8 dirty;
  uint8_t pad;
  float line_indent;
  float line_angle;
  float definition;
  int32_t cross_index;
  int32_t bind_node_index;
  int32_t bind_route_index;
  int32_t node_id;
  PavioVector3 offset;
  PavioVector3 prev_position;
  PavioVector3 next_position;
  void* patch_spline;
} BakeNodeEnd;

typedef struct BakeSectionRecord {
  PavioBool8 is_curve;
  PavioBool8 reserved0;
  PavioBool8 dirty;
  PavioBool8 is_inter_seg;
  float length;
  PavioVector3 position;
  PavioVector2 kerb_uv_scale;
  PavioVector2 kerb_uv_offset;
  PavioVector2 belt_kerb_uv_scale;
  PavioVector2 belt_kerb_uv_offset;
  BakeNodeEnd head;
  BakeNodeEnd tail;
  void* curve_spline;
  SplitPara* splits;
  int32_t split_count;
  BakeSideRecord* sides;
  int32_t side_count;
  BakeEdgeRecord* lane_edges;
  int32_t lane_edge_count;
  LaneUVParam* side_uvs;
  int32_t side_uv_count;
  void* reserved1;
  int32_t reserved2;
} BakeSectionRecord;

typedef struct BakeRouteRecord {
  PavioBool8 dirty;
  PavioBool8 is_line;
  PavioBool8 ignore_terrain;
  PavioBool8 build_kerb;
  PavioBool8 double_side;
  PavioBool8 thruway;
  uint8_t pad[2];
  int32_t route_index;
  float total_width;
  float definition;
  float height_offset;
  float base_height_offset;
  float match_heights_distance;
  float terrain_subtract;
  float bed_slope;
  float bed_delay;
  PavioVector2 side_kerb_size;
  PavioVector2 belt_kerb_size;
  PavioVector2 bed_uv_scale;
  PavioVector2 bed_uv_offset;
  PavioVector2 bed_extend;
  PavioVector2 thruway_extend;
  BakeSectionRecord* sections;
  int32_t section_count;
  RoadLanePara* lane_paras;
  int32_t lane_para_count;
  int32_t* terrain_ids;
  int32_t terrain_id_count;
} BakeRouteRecord;

typedef struct BakeCrossLineTargetRecord {
  PavioBool dash_line;
  float radius;
  float texture_offset;
  void* spline;
} BakeCrossLineTargetRecord;

typedef struct BakeCrossArmShape {
  PavioBool8 at_section_end;
  uint8_t pad0[3];
  int32_t route_index;
  int32_t section_index;
  float prev_tension;
  float next_tension;
  PavioBool8 create_walks;
  PavioBool8 create_zebra;
  uint8_t pad1[2];
  float zebra_indent;
  float zebra_width;
  float left_offset;
  float right_offset;
  float texture_offset;
  float texture_tiling;
  float height_offset;
  BakeNodeEnd node;
} BakeCrossArmShape;

typedef struct BakeCrossRecord {
  int32_t cross_index;
  int32_t arm_count;
  int32_t line_target_count;
  float terrain_subtract;
  float inner_radius;
  float inner_indent;
  float ground_rotation;
  PavioVector3 position;
  PavioVector2 kerb_size;
  PavioVector2 kerb_uv_scale;
  PavioVector2 walk_uv_scale;
  PavioVector2 ground_uv_scale;
  PavioVector2 ground_uv_offset;
  void* kerb_spline;
  void* height_spline;
  int32_t cross_type;
  int32_t dirty_flags;
  BakeCrossLineTargetRecord line_targets[4];
  BakeCrossArmShape arms[4];
} BakeCrossRecord;

typedef struct BakeTerrainRecord {
  float* heights;
  int32_t height_rows;
  int32_t height_cols;
  uint8_t* fit_mask;
  int32_t mask_rows;
  int32_t mask_cols;
  uint16_t* work_a;
  int32_t work_a_count;
  uint16_t* work_b;
  int32_t work_b_count;
  float* work_c;
  int32_t work_c_count;
  float* work_d;
  int32_t work_d_count;
  int32_t reserved;
  int32_t terrain_id;
  int32_t heightmap_width;
  int32_t heightmap_height;
  int32_t fit_resolution;
  PavioVector3 terrain_size;
  PavioVector3 terrain_position;
  PavioRect terrain_rect;
} BakeTerrainRecord;

typedef struct NativeBuffer {
  int32_t* data;
  int32_t count;
  int32_t side;
  float unused;
} NativeBuffer;

typedef struct MeshResult {
  int32_t kind;
  int32_t part;
  PavioVector3* vertices;
  PavioVector3* normals;
  PavioVector2* uvs;
  NativeBuffer* index_buffers;
  int32_t vertex_count;
  int32_t submesh_count;
  int32_t route_index;
  int32_t section_index;
  int32_t cross_index;
  int32_t piece_index;
  float piece_start;
  float piece_length;
  PavioBool8 is_cross;
  uint8_t reserved[16];
} MeshResult;

typedef void (*PavioBakeProgressCallback)(const char* text, PavioVector3 value);
typedef void (*PavioMeshResultCallback)(MeshResult result);

/* Desktop start-up; the path is remembered and not used to open anything. */
PAVIO_API void EnterNativeLib(const char* data_path);
/* A new baker (0 when settings is null). */
PAVIO_API void* CreateMeshBaker(const BakeSettings* settings, int32_t flags);
PAVIO_API void SetTerrains(void* baker, BakeTerrainRecord* block, int32_t count);
PAVIO_API void SetCrossNodes(void* baker, BakeCrossRecord* block, int32_t count);
PAVIO_API void SetAllRoads(void* baker, BakeRouteRecord* block, int32_t count);
PAVIO_API void SetBakerCallBack(void* baker, PavioBakeProgressCallback callback);
PAVIO_API void SetFinishCallBack(void* baker, PavioMeshResultCallback callback);
/* Bakes the dirty routes (with PAVIO_UPDATE_ROUTE) and the crossings (with PAVIO_UPDATE_INTER). */
PAVIO_API void StartBake(void* baker, int32_t flags);
PAVIO_API void ReleaseMeshBaker(void* baker);
/* Extrusion along a spline: accepted and ignored. */
PAVIO_API void StartExtrude(void* baker, void* spline, void* data, int32_t count);

/* Test hooks: bakers alive; result blocks alive; result blocks allocated since the start. */
PAVIO_API int32_t PavioLiveBakerCount(void);
PAVIO_API int32_t PavioLiveBakeBlockCount(void);
PAVIO_API int64_t PavioBakeBlocksAllocated(void);

#ifdef __cplusplus
}  // extern "C"

#define PAVIO_PIN(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "." #field)
static_assert(sizeof(void*) == 8, "the pinned layouts are those of a 64-bit build");
static_assert(sizeof(PavioVector2) == 8 && sizeof(PavioRect) == 16);
PAVIO_PIN(BakeSettings, kerb_size, 4);
PAVIO_PIN(BakeSettings, terrain_heights_callback, 16);
static_assert(sizeof(BakeSettings) == 24);
PAVIO_PIN(LaneUVParam, tex_ratio, 4);
PAVIO_PIN(LaneUVParam, tex_offset, 12);
static_assert(sizeof(LaneUVParam) == 20);
PAVIO_PIN(SplitPara, ignore_terrain, 1);
PAVIO_PIN(SplitPara, start_dis, 4);
PAVIO_PIN(SplitPara, definition, 20);
static_assert(sizeof(SplitPara) == 24);
PAVIO_PIN(RoadLanePara, rail_belt, 4);
PAVIO_PIN(RoadLanePara, side_offset, 8);
PAVIO_PIN(RoadLanePara, side_width, 12);
static_assert(sizeof(RoadLanePara) == 16);
PAVIO_PIN(EdgeShape, start_off, 8);
PAVIO_PIN(EdgeShape, end_off, 16);
PAVIO_PIN(EdgeShape, tension, 24);
static_assert(sizeof(EdgeShape) == 32);
PAVIO_PIN(BakeEdgeRecord, shapes, 8);
PAVIO_PIN(BakeEdgeRecord, shape_count, 16);
static_assert(sizeof(BakeEdgeRecord) == 24);
PAVIO_PIN(BakeSideRecord, kerb_uv, 4);
PAVIO_PIN(BakeSideRecord, surface_uv, 24);
PAVIO_PIN(BakeSideRecord, splits, 48);
PAVIO_PIN(BakeSideRecord, split_count, 56);
static_assert(sizeof(BakeSideRecord) == 64);
PAVIO_PIN(BakeNodeEnd, dirty, 6);
PAVIO_PIN(BakeNodeEnd, line_indent, 8);
PAVIO_PIN(BakeNodeEnd, cross_index, 20);
PAVIO_PIN(BakeNodeEnd, node_id, 32);
PAVIO_PIN(BakeNodeEnd, offset, 36);
PAVIO_PIN(BakeNodeEnd, prev_position, 48);
PAVIO_PIN(BakeNodeEnd, next_position, 60);
PAVIO_PIN(BakeNodeEnd, patch_spline, 72);
static_assert(sizeof(BakeNodeEnd) == 80);
PAVIO_PIN(BakeSectionRecord, dirty, 2);
PAVIO_PIN(BakeSectionRecord, is_inter_seg, 3);
PAVIO_PIN(BakeSectionRecord, length, 4);
PAVIO_PIN(BakeSectionRecord, position, 8);
PAVIO_PIN(BakeSectionRecord, kerb_uv_scale, 20);
PAVIO_PIN(BakeSectionRecord, belt_kerb_uv_offset, 44);
PAVIO_PIN(BakeSectionRecord, head, 56);
PAVIO_PIN(BakeSectionRecord, tail, 136);
PAVIO_PIN(BakeSectionRecord, curve_spline, 216);
PAVIO_PIN(BakeSectionRecord, splits, 224);
PAVIO_PIN(BakeSectionRecord, split_count, 232);
PAVIO_PIN(BakeSectionRecord, sides, 240);
PAVIO_PIN(BakeSectionRecord, side_count, 248);
PAVIO_PIN(BakeSectionRecord, lane_edges, 256);
PAVIO_PIN(BakeSectionRecord, lane_edge_count, 264);
PAVIO_PIN(BakeSectionRecord, side_uvs, 272);
PAVIO_PIN(BakeSectionRecord, side_uv_count, 280);
PAVIO_PIN(BakeSectionRecord, reserved1, 288);
PAVIO_PIN(BakeSectionRecord, reserved2, 296);
static_assert(sizeof(BakeSectionRecord) == 304);
PAVIO_PIN(BakeRouteRecord, route_index, 8);
PAVIO_PIN(BakeRouteRecord, total_width, 12);
PAVIO_PIN(BakeRouteRecord, bed_delay, 40);
PAVIO_PIN(BakeRouteRecord, side_kerb_size, 44);
PAVIO_PIN(BakeRouteRecord, thruway_extend, 84);
PAVIO_PIN(BakeRouteRecord, sections, 96);
PAVIO_PIN(BakeRouteRecord, section_count, 104);
PAVIO_PIN(BakeRouteRecord, lane_paras, 112);
PAVIO_PIN(BakeRouteRecord, lane_para_count, 120);
PAVIO_PIN(BakeRouteRecord, terrain_ids, 128);
PAVIO_PIN(BakeRouteRecord, terrain_id_count, 136);
static_assert(sizeof(BakeRouteRecord) == 144);
PAVIO_PIN(BakeCrossLineTargetRecord, radius, 4);
PAVIO_PIN(BakeCrossLineTargetRecord, texture_offset, 8);
PAVIO_PIN(BakeCrossLineTargetRecord, spline, 16);
static_assert(sizeof(BakeCrossLineTargetRecord) == 24);
PAVIO_PIN(BakeCrossArmShape, route_index, 4);
PAVIO_PIN(BakeCrossArmShape, section_index, 8);
PAVIO_PIN(BakeCrossArmShape, prev_tension, 12);
PAVIO_PIN(BakeCrossArmShape, create_walks, 20);
PAVIO_PIN(BakeCrossArmShape, create_zebra, 21);
PAVIO_PIN(BakeCrossArmShape, zebra_indent, 24);
PAVIO_PIN(BakeCrossArmShape, height_offset, 48);
PAVIO_PIN(BakeCrossArmShape, node, 56);
static_assert(sizeof(BakeCrossArmShape) == 136);
PAVIO_PIN(BakeCrossRecord, arm_count, 4);
PAVIO_PIN(BakeCrossRecord, ground_rotation, 24);
PAVIO_PIN(BakeCrossRecord, position, 28);
PAVIO_PIN(BakeCrossRecord, kerb_size, 40);
PAVIO_PIN(BakeCrossRecord, ground_uv_offset, 72);
PAVIO_PIN(BakeCrossRecord, kerb_spline, 80);
PAVIO_PIN(BakeCrossRecord, height_spline, 88);
PAVIO_PIN(BakeCrossRecord, cross_type, 96);
PAVIO_PIN(BakeCrossRecord, dirty_flags, 100);
PAVIO_PIN(BakeCrossRecord, line_targets, 104);
PAVIO_PIN(BakeCrossRecord, arms, 200);
static_assert(sizeof(BakeCrossRecord) == 744);
PAVIO_PIN(BakeTerrainRecord, height_rows, 8);
PAVIO_PIN(BakeTerrainRecord, fit_mask, 16);
PAVIO_PIN(BakeTerrainRecord, work_a, 32);
PAVIO_PIN(BakeTerrainRecord, work_b, 48);
PAVIO_PIN(BakeTerrainRecord, work_c, 64);
PAVIO_PIN(BakeTerrainRecord, work_d, 80);
PAVIO_PIN(BakeTerrainRecord, work_d_count, 88);
PAVIO_PIN(BakeTerrainRecord, reserved, 92);
PAVIO_PIN(BakeTerrainRecord, terrain_id, 96);
PAVIO_PIN(BakeTerrainRecord, fit_resolution, 108);
PAVIO_PIN(BakeTerrainRecord, terrain_size, 112);
PAVIO_PIN(BakeTerrainRecord, terrain_position, 124);
PAVIO_PIN(BakeTerrainRecord, terrain_rect, 136);
static_assert(sizeof(BakeTerrainRecord) == 152);
PAVIO_PIN(NativeBuffer, count, 8);
PAVIO_PIN(NativeBuffer, side, 12);
PAVIO_PIN(NativeBuffer, unused, 16);
static_assert(sizeof(NativeBuffer) == 24);
PAVIO_PIN(MeshResult, vertices, 8);
PAVIO_PIN(MeshResult, normals, 16);
PAVIO_PIN(MeshResult, uvs, 24);
PAVIO_PIN(MeshResult, index_buffers, 32);
PAVIO_PIN(MeshResult, vertex_count, 40);
PAVIO_PIN(MeshResult, submesh_count, 44);
PAVIO_PIN(MeshResult, route_index, 48);
PAVIO_PIN(MeshResult, section_index, 52);
PAVIO_PIN(MeshResult, cross_index, 56);
PAVIO_PIN(MeshResult, piece_index, 60);
PAVIO_PIN(MeshResult, piece_start, 64);
PAVIO_PIN(MeshResult, piece_length, 68);
PAVIO_PIN(MeshResult, is_cross, 72);
PAVIO_PIN(MeshResult, reserved, 73);
static_assert(sizeof(MeshResult) == 96);
#undef PAVIO_PIN

}  // namespace pavio
#endif
