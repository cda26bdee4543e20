// Stand-ins for the engine's value types, under the neutral names the C++ reader binds
// ("Engine.*" in library EngineCore). They carry no [Serializable]: like the real engine
// types they are written and read only through the surrogates of EngineSurrogates.cs.
namespace Engine
{
    public struct Vector2 { public float x, y; public Vector2(float x, float y) { this.x = x; this.y = y; } }

    public struct Vector3
    {
        public float x, y, z;
        public Vector3(float x, float y, float z) { this.x = x; this.y = y; this.z = z; }
    }

    public struct Vector4
    {
        public float x, y, z, w;
        public Vector4(float x, float y, float z, float w) { this.x = x; this.y = y; this.z = z; this.w = w; }
    }

    /// Keeps its Euler angles beside the components, so that fixtures can store the two
    /// disagreeing, as an editor's file may.
    public struct Quaternion { public float x, y, z, w; public Vector3 eulerAngles; }

    public struct Color
    {
        public float r, g, b, a;
        public Color(float r, float g, float b, float a) { this.r = r; this.g = g; this.b = b; this.a = a; }
    }

    public struct Rect
    {
        public float x, y, width, height;
        public Rect(float x, float y, float w, float h) { this.x = x; this.y = y; width = w; height = h; }
    }

    /// Sixteen elements, index = column * 4 + row.
    public struct Matrix4x4 { public float[] m; }

    /// Keeps all five stored members, so that fixtures can store a centre that disagrees.
    public struct Bounds { public Vector3 center, size, extents, min, max; }

    /// The placement component of a scene object.
    public class Transform { public Vector3 localPosition, localEulerAngles, localScale; }
}
