// Writes the stream fixtures of the C++ reader's tests with the .NET BinaryFormatter:
// envelope files (Base64 body, with or without a version header) under the folder given.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using DataType;
using Engine;
using Fixture;
using Plintor;

namespace NrbfTools
{
    static class NrbfFixtures
    {
        static string Body(object root, bool typesAlways = true)
        {
            var formatter = new BinaryFormatter { SurrogateSelector = EngineSurrogates.Create() };
            if (!typesAlways) formatter.TypeFormat = FormatterTypeStyle.TypesWhenNeeded;
            using (var stream = new MemoryStream())
            {
                formatter.Serialize(stream, root);
                return Convert.ToBase64String(stream.ToArray());
            }
        }

        static PersistentVector2 V2(float x, float y) { return new PersistentVector2 { x = x, y = y }; }

        static ValueSample Values()
        {
            return new ValueSample {
                colorPlain = new PersistentColor { serialized = false, r = 1, g = 0, b = 0, a = 1 },
                colorSerialized = new PersistentColor { serialized = true, r = 1, g = 0, b = 0, a = 1 },
                vector2 = V2(0.5f, -2.25f),
                range = new FloatRange { x = 1.5f, y = 9.75f },
                tiling = new TilingValue { x = 4, y = 0.125f },
                uv = new UVParam { offset = 0.25f, tiling = 2 },
                pair = new IntPair(7, -11),
                prefers = new UVPrefers { scalings = new[] { V2(1, 2), V2(3, 4) }, offsets = new[] { V2(0.5f, 0.75f) } },
                emptyPrefers = new UVPrefers(),
                local = new LocalTransform { position = new Vector3(1, 2, 3), rotation = new Vector3(0, 90, 0),
                                             scale = new Vector3(1, 1, 2) },
                pairs = new List<IntPair> { new IntPair(1, 2), new IntPair(3, 4), new IntPair(5, 6) },
                colors = new List<PersistentColor> { new PersistentColor { r = 0.25f, g = 0.5f, b = 0.75f, a = 1 } },
            };
        }

        static EngineSample EngineValues()
        {
            var matrix = new float[16];
            for (int i = 0; i < 16; ++i) matrix[i] = i + 0.5f;
            return new EngineSample {
                v2 = new Vector2(1.25f, -3),
                v3 = new Vector3(0.1f, 0.2f, 0.3f),
                v4 = new Vector4(1, 2, 3, 4),
                // The components disagree with the Euler angles on purpose.
                rotation = new Quaternion { x = 0.9f, y = 0.1f, z = 0.1f, w = 0.1f, eulerAngles = new Vector3(10, 20, 30) },
                color = new Color(0.1f, 0.2f, 0.3f, 0.4f),
                rect = new Rect(5, 6, 70, 80),
                matrix = new Matrix4x4 { m = matrix },
                // The centre disagrees with min and max on purpose.
                box = new Bounds { center = new Vector3(100, 100, 100), size = new Vector3(9, 9, 9),
                                   extents = new Vector3(7, 7, 7), min = new Vector3(-1, -2, -3), max = new Vector3(1, 2, 3) },
                path = new List<Vector3> { new Vector3(1, 0, 0), new Vector3(2, 0, 0) },
                points = new[] { new Vector3(0, 1, 0), new Vector3(0, 0, 1), new Vector3(5, 5, 5) },
            };
        }

        /// The same rotation and box stored consistently, for round trips through the C++ writer.
        static EngineSample ConsistentEngineValues()
        {
            var sample = EngineValues();
            sample.rotation = new Quaternion { eulerAngles = new Vector3(10, 20, 30) };
            sample.box = new Bounds { center = new Vector3(0, 0, 0), size = new Vector3(2, 4, 6), extents = new Vector3(1, 2, 3),
                                      min = new Vector3(-1, -2, -3), max = new Vector3(1, 2, 3) };
            return sample;
        }

        static PlacementSample Placement()
        {
            return new PlacementSample {
                stored = new LocalTransform { position = new Vector3(1, 1, 1), rotation = new Vector3(0, 0, 0),
                                              scale = new Vector3(1, 1, 1) },
                placement = new Transform { localPosition = new Vector3(4, 5, 6), localEulerAngles = new Vector3(0, 45, 0),
                                            localScale = new Vector3(2, 2, 2) },
            };
        }

        static KindsSample Kinds()
        {
            var shared = new Node { name = "shared", value = 42 };
            var chain = new Node { name = "first", value = 1, next = new Node { name = "second", value = 2,
                                   next = new Node { name = "third", value = 3 } } };
            var text = "grüße, 你好";
            var mixed = new object[310];
            mixed[0] = 5;
            mixed[1] = "five";
            mixed[5] = new IntPair(5, 5);
            mixed[309] = 2.5;
            return new KindsSample {
                flag = true, b8 = 200, s8 = -100, letter = 'é', s16 = -30000, u16 = 60000, s32 = -2000000000,
                u32 = 4000000000, s64 = -9000000000000000000, u64 = 18000000000000000000, f32 = 3.14159274f,
                f64 = 2.718281828459045, money = 1234.5678m, when = new DateTime(2021, 4, 3, 12, 30, 45, DateTimeKind.Utc),
                span = TimeSpan.FromMilliseconds(1500),
                text = text, nothing = null, repeated = text,
                mode = Mode.Park,
                boxedInt = 17, boxedText = "boxed", boxedValue = new IntPair(8, 9), boxedNull = null,
                numbers = new[] { 3, 1, 4, 1, 5, 9, 2, 6 },
                words = new[] { "alpha", null, null, null, "alpha", "beta" },
                mixed = mixed,
                pairArray = new[] { new IntPair(1, 1), new IntPair(2, 4) },
                nodeArray = new[] { shared, null, shared, null, null },
                jagged = new[] { new[] { 1, 2 }, null, new int[0] },
                intList = new List<int> { 10, 20, 30 },
                stringList = new List<string> { "x", null, "y" },
                nodes = new List<Node> { shared, chain, shared },
                names = new Dictionary<int, string> { { 1, "one" }, { 2, "two" }, { 3, null } },
                nodeMap = new Dictionary<string, Node> { { "a", shared }, { "b", null } },
                first = chain,
            };
        }

        static SequenceSample Sequences()
        {
            var shared = new Node { name = "shared", value = 7 };
            var arrayList = new System.Collections.ArrayList { shared, "text", 5 };
            return new SequenceSample {
                asList = new List<object> { shared, "text", 5 },
                asArrayList = arrayList,
                asArray = new object[] { shared, "text", 5 },
                emptyArrayList = new System.Collections.ArrayList(),
                nullArray = null,
            };
        }

        static void Write(string folder, string name, string text)
        {
            File.WriteAllText(Path.Combine(folder, name), text);
        }

        static int Main(string[] args)
        {
            if (args.Length != 1)
            {
                Console.Error.WriteLine("usage: NrbfFixtures.exe <output folder>");
                return 1;
            }
            var folder = args[0];
            Directory.CreateDirectory(folder);
            var values = Body(Values());
            Write(folder, "values.txt", values);
            Write(folder, "values_header.txt", "Version = 20210501; SaveTime = " + values);
            Write(folder, "values_header_nan.txt", "Version = abc; SaveTime = " + values);
            Write(folder, "values_header_tight.txt", "Version = 20210501;Ed=" + values);
            Write(folder, "engine.txt", Body(EngineValues()));
            Write(folder, "engine_consistent.txt", Body(ConsistentEngineValues()));
            Write(folder, "placement.txt", Body(Placement()));
            Write(folder, "kinds.txt", Body(Kinds()));
            Write(folder, "kinds_untyped.txt", Body(Kinds(), false));
            Write(folder, "grid.txt", Body(new GridSample { label = "grid", grid = new int[2, 3] { { 1, 2, 3 }, { 4, 5, 6 } } }));
            Write(folder, "sequences.txt", Body(Sequences()));
            var loop = new Node { name = "loop", value = 1 };
            loop.next = new Node { name = "back", value = 2, next = loop };
            Write(folder, "cycle.txt", Body(loop));
            return 0;
        }
    }
}
