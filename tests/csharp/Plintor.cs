// Mirrors of the editor's small stored values, with the editor's type names, in library
// "Plintor".
using System;

namespace Plintor
{
    [Serializable] public struct PersistentColor { public bool serialized; public float r, g, b, a; }
    [Serializable] public struct PersistentVector2 { public float x, y; }
    [Serializable] public struct FloatRange { public float x, y; }
    [Serializable] public struct TilingValue { public float x, y; }
    [Serializable] public struct UVParam { public float offset, tiling; }
    [Serializable] public struct UVPrefers { public PersistentVector2[] scalings; public PersistentVector2[] offsets; }
    [Serializable] public struct LocalTransform { public Engine.Vector3 position, rotation, scale; }
}

namespace DataType
{
    [Serializable]
    public struct IntPair
    {
        public int i1, i2;
        public IntPair(int a, int b) { i1 = a; i2 = b; }
    }
}
