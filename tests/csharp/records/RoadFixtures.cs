// Writes the road network fixtures of the road tests (tests/fixtures/roads) with the .NET
// BinaryFormatter: a scene carrying a small network, the same network stored the old way (a
// nested text), and a network of crossings only.
extern alias Current;

using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using Engine;
using NrbfTools;
using Pavio.DataType;
using CS = Current::Plintor.SaveLoad;
using P = Plintor;

static class RoadFixtures
{
    static string Body(object root)
    {
        var formatter = new BinaryFormatter { SurrogateSelector = EngineSurrogates.Create() };
        using (var stream = new MemoryStream())
        {
            formatter.Serialize(stream, root);
            return Convert.ToBase64String(stream.ToArray());
        }
    }

    static void WriteWithHeader(string folder, string name, long version, object root)
    {
        File.WriteAllText(Path.Combine(folder, name), "Version = " + version + "; SaveTime = " + Body(root));
    }

    static RoadMaterial Material(long id)
    {
        return new RoadMaterial { material_id = id, color = new P.PersistentColor { serialized = true, r = 1, g = 1, b = 1, a = 1 },
                                  brightness = 1, tex_scale = new P.TilingValue { x = 1, y = 1 } };
    }

    static NodeData Node(int id, float x, float z, int prev, int next)
    {
        return new NodeData { pos = new Vector3(x, 0, z), inTangent = new Vector3(-1, 0, 0), outTangent = new Vector3(1, 0, 0),
                              nodeId = id, bind_route_id = -1, bind_node_id = -1, prev_node_id = prev, next_node_id = next,
                              innLength = 5, outLength = 5, line_angle = 12.5f, line_indent = 0.4f, definition = 1, curve_tesion = 1 };
    }

    static SectionData Section(int start, int end)
    {
        return new SectionData { startNodeID = start, endNodeID = end, splits_data = new List<SplitData>[6] };
    }

    /// Two roads meeting at a crossing at (40, 0, 0), and one line built from the second road.
    /// Road0 stores every option; Road1 leaves curvyness, bed slope, bed extension and drivable
    /// width at 0 (not set) and binds its first node to Road0's third, in a later pass.
    static RoadSystem Network()
    {
        var first = new RoadData {
            properties = new RoadProperty {
                DefaultMat = Material(7), MBCoverMat = Material(7), RoadBedMat = Material(9),
                SimpleRoadWidth = 7, RoadDefinition = 2, TotalRoadWidth = 10, LeftRoadWidth = 3.5f, RightRoadWidth = 3.5f,
                bBuildKerb = true, RoadBedSlope = 30, RoadCurvyness = 0.8f, SideBedExtend = new Vector2(20, 25),
                SideKerbSize = new Vector2(0.22f, 0.25f), BeltKerbSize = new Vector2(0.22f, 0.25f) },
            node_list = new List<NodeData> { Node(1, 0, 0, -1, 2), Node(2, 20, 0, 1, 3), Node(3, 40, 0, 2, -1) },
            sections = new List<SectionData> { Section(1, 2), Section(2, 3) },
            belts_paras = new List<RoadBeltPara> { new RoadBeltPara { ID = SideId.Left_SideWalk, side_offset = -6, side_width = 2 } },
            belts_materials = new List<RoadMaterial> { Material(13) },
        };
        first.sections[0].splits_data[0] = new List<SplitData> {
            new SplitData { build_mesh = true, start_dis = 0, end_dis = 8, start_time = 0, end_time = 0.4f, definition = 1 },
            new SplitData { build_mesh = false, start_dis = 8, end_dis = 20, start_time = 0.4f, end_time = 1, definition = 0 } };
        var bound = Node(1, 40, 0, -1, 2);
        bound.bind_route_id = 0;
        bound.bind_node_id = 3;
        bound.start_binding = true;
        var loose = Node(2, 40, 30, 1, -1);
        loose.bind_node_id = 0;          // not bound: the binding flags must be cleared on load
        loose.start_binding = true;
        loose.prev_node_id = 9;          // beyond the road's two nodes
        var second = new RoadData {
            properties = new RoadProperty { DefaultMat = Material(7), TotalRoadWidth = 6, RoadDefinition = 0 },
            node_list = new List<NodeData> { bound, loose },
            sections = new List<SectionData> { Section(1, 2) },
        };
        var crossing = new CrossData {
            cross_type = CrossType.CROSS_T, pos = new Vector3(40, 0, 0), inner_mat_id = 21, inner_radius = 6,
            ground_material = Material(22), walks_material = Material(0),
            connect_nodes = new List<global::DataType.IntPair> { new global::DataType.IntPair(0, 2), new global::DataType.IntPair(1, 0),
                                                          new global::DataType.IntPair(5, 0) },
            line_targets = new List<LineTarget> { new LineTarget { radius = 4, material_id = 23 } },
            entry_params = new List<RoadEndPara> { new RoadEndPara { create_zebra = true, zebra_width = 3 },
                                                   new RoadEndPara(), new RoadEndPara() },
        };
        var line = new LineData {
            line_type = 1, road_id = 1, node_dis = 10, line_width = 0.2f, definition = 0, curvyness = 1,
            material = Material(11),
            route_data = new RouteData { node_list = new List<NodeData> { Node(1, 40, 0, -1, 2), Node(2, 40, 30, 1, -1) },
                                         sections = new List<SectionData> { Section(1, 2) } },
        };
        return new RoadSystem { road_list = new List<RoadData> { first, second }, cross_list = new List<CrossData> { crossing },
                                line_list = new List<LineData> { line } };
    }

    static CS.PersistentScene Scene(string version, object roads)
    {
        return new CS.PersistentScene { version = version, entities = new CS.PersistentEntity[0], roads_data = roads };
    }

    static int Main(string[] args)
    {
        if (args.Length != 1)
        {
            Console.Error.WriteLine("usage: RoadFixtures.exe <roads folder>");
            return 1;
        }
        string folder = args[0];
        Directory.CreateDirectory(folder);
        WriteWithHeader(folder, "network_20220101.txt", 20220101, Scene("20220101", Network()));
        WriteWithHeader(folder, "network_nested_20210400.txt", 20210400, Scene("20210400", Body(Network())));
        var crossingsOnly = new RoadSystem { cross_list = Network().cross_list };
        WriteWithHeader(folder, "crossings_only_20220101.txt", 20220101, Scene("20220101", crossingsOnly));
        return 0;
    }
}
