// Records that exercise the stream's record kinds in the C++ reader's tests (namespace
// Fixture) and the scene-like records of the decode benchmark (namespace Bench). The C++
// tests declare mirrors with the same names and members.
using System;
using System.Collections.Generic;
using Plintor;
using DataType;

namespace Fixture
{
    public enum Mode { Idle = 0, Drive = 3, Park = -2 }

    [Serializable]
    public class ValueSample
    {
        public PersistentColor colorPlain, colorSerialized;
        public PersistentVector2 vector2;
        public FloatRange range;
        public TilingValue tiling;
        public UVParam uv;
        public IntPair pair;
        public UVPrefers prefers, emptyPrefers;
        public LocalTransform local;
        public List<IntPair> pairs;
        public List<PersistentColor> colors;
    }

    [Serializable]
    public class EngineSample
    {
        public Engine.Vector2 v2;
        public Engine.Vector3 v3;
        public Engine.Vector4 v4;
        public Engine.Quaternion rotation;
        public Engine.Color color;
        public Engine.Rect rect;
        public Engine.Matrix4x4 matrix;
        public Engine.Bounds box;
        public List<Engine.Vector3> path;
        public Engine.Vector3[] points;
    }

    /// `placement` holds the engine's placement component; the C++ mirror declares it as a
    /// LocalTransform.
    [Serializable]
    public class PlacementSample
    {
        public LocalTransform stored;
        public Engine.Transform placement;
    }

    [Serializable]
    public class Node
    {
        public string name;
        public int value;
        public Node next;
    }

    [Serializable]
    public class KindsSample
    {
        public bool flag;
        public byte b8;
        public sbyte s8;
        public char letter;
        public short s16;
        public ushort u16;
        public int s32;
        public uint u32;
        public long s64;
        public ulong u64;
        public float f32;
        public double f64;
        public decimal money;
        public DateTime when;
        public TimeSpan span;
        public string text, nothing, repeated;
        public Mode mode;
        public object boxedInt, boxedText, boxedValue, boxedNull;
        public int[] numbers;
        public string[] words;
        public object[] mixed;
        public IntPair[] pairArray;
        public Node[] nodeArray;
        public int[][] jagged;
        public List<int> intList;
        public List<string> stringList;
        public List<Node> nodes;
        public Dictionary<int, string> names;
        public Dictionary<string, Node> nodeMap;
        public Node first;
    }

    /// The three forms a sequence of objects is stored in: a generic list, the old untyped list
    /// (whose items array keeps spare capacity as trailing nulls) and a bare array.
    [Serializable]
    public class SequenceSample
    {
        public List<object> asList;
        public System.Collections.ArrayList asArrayList;
        public object[] asArray;
        public System.Collections.ArrayList emptyArrayList;
        public object[] nullArray;
    }

    [Serializable]
    public class GridSample
    {
        public string label;
        public int[,] grid;
    }
}

namespace Bench
{
    [Serializable]
    public class Entity
    {
        public int instanceId, instanceTag, parentId;
        public long prefabId;
        public bool visible, text_board;
        public float heightoffset;
        public string name;
        public Engine.Bounds bounds;
        public Engine.Color color;
        public UVPrefers uvs_prefer;
        public LocalTransform transform;
    }

    [Serializable]
    public class Scene
    {
        public string version;
        public List<Entity> entities;
        public bool mobile_compat;
    }
}
