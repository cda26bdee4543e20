// Surrogates of the engine value types: each writes exactly the stored members of the C++
// reader's surrogate table, in order, and reads them back.
using System;
using System.Runtime.Serialization;
using Engine;

namespace NrbfTools
{
    sealed class Vector2Surrogate : ISerializationSurrogate
    {
        public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
        {
            var v = (Vector2)o; info.AddValue("x", v.x); info.AddValue("y", v.y);
        }
        public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
        {
            return new Vector2(info.GetSingle("x"), info.GetSingle("y"));
        }
    }

    sealed class Vector3Surrogate : ISerializationSurrogate
    {
        public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
        {
            var v = (Vector3)o; info.AddValue("x", v.x); info.AddValue("y", v.y); info.AddValue("z", v.z);
        }
        public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
        {
            return new Vector3(info.GetSingle("x"), info.GetSingle("y"), info.GetSingle("z"));
        }
    }

    sealed class Vector4Surrogate : ISerializationSurrogate
    {
        public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
        {
            var v = (Vector4)o;
            info.AddValue("x", v.x); info.AddValue("y", v.y); info.AddValue("z", v.z); info.AddValue("w", v.w);
        }
        public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
        {
            return new Vector4(info.GetSingle("x"), info.GetSingle("y"), info.GetSingle("z"), info.GetSingle("w"));
        }
    }

    sealed class QuaternionSurrogate : ISerializationSurrogate
    {
        public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
        {
            var q = (Quaternion)o;
            info.AddValue("x", q.x); info.AddValue("y", q.y); info.AddValue("z", q.z); info.AddValue("w", q.w);
            info.AddValue("eulerAngles", q.eulerAngles);
        }
        public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
        {
            return new Quaternion {
                x = info.GetSingle("x"), y = info.GetSingle("y"), z = info.GetSingle("z"), w = info.GetSingle("w"),
                eulerAngles = (Vector3)info.GetValue("eulerAngles", typeof(Vector3)) };
        }
    }

    sealed class ColorSurrogate : ISerializationSurrogate
    {
        public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
        {
            var v = (Color)o;
            info.AddValue("r", v.r); info.AddValue("g", v.g); info.AddValue("b", v.b); info.AddValue("a", v.a);
        }
        public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
        {
            return new Color(info.GetSingle("r"), info.GetSingle("g"), info.GetSingle("b"), info.GetSingle("a"));
        }
    }

    sealed class RectSurrogate : ISerializationSurrogate
    {
        public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
        {
            var v = (Rect)o;
            info.AddValue("x", v.x); info.AddValue("y", v.y); info.AddValue("width", v.width); info.AddValue("height", v.height);
        }
        public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
        {
            return new Rect(info.GetSingle("x"), info.GetSingle("y"), info.GetSingle("width"), info.GetSingle("height"));
        }
    }

    sealed class Matrix4x4Surrogate : ISerializationSurrogate
    {
        static string Name(int i) { return "m" + (i % 4) + (i / 4); }
        public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
        {
            var v = (Matrix4x4)o;
            for (int i = 0; i < 16; ++i) info.AddValue(Name(i), v.m[i]);
        }
        public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
        {
            var m = new float[16];
            for (int i = 0; i < 16; ++i) m[i] = info.GetSingle(Name(i));
            return new Matrix4x4 { m = m };
        }
    }

    sealed class BoundsSurrogate : ISerializationSurrogate
    {
        public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
        {
            var b = (Bounds)o;
            info.AddValue("center", b.center); info.AddValue("size", b.size); info.AddValue("extents", b.extents);
            info.AddValue("min", b.min); info.AddValue("max", b.max);
        }
        public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
        {
            return new Bounds {
                center = (Vector3)info.GetValue("center", typeof(Vector3)), size = (Vector3)info.GetValue("size", typeof(Vector3)),
                extents = (Vector3)info.GetValue("extents", typeof(Vector3)), min = (Vector3)info.GetValue("min", typeof(Vector3)),
                max = (Vector3)info.GetValue("max", typeof(Vector3)) };
        }
    }

    sealed class TransformSurrogate : ISerializationSurrogate
    {
        public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
        {
            var t = (Transform)o;
            info.AddValue("position", t.localPosition); info.AddValue("rotation", t.localEulerAngles);
            info.AddValue("scale", t.localScale);
        }
        public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
        {
            var t = (Transform)o;
            t.localPosition = (Vector3)info.GetValue("position", typeof(Vector3));
            t.localEulerAngles = (Vector3)info.GetValue("rotation", typeof(Vector3));
            t.localScale = (Vector3)info.GetValue("scale", typeof(Vector3));
            return t;
        }
    }

    static class EngineSurrogates
    {
        public static SurrogateSelector Create()
        {
            var all = new StreamingContext(StreamingContextStates.All);
            var selector = new SurrogateSelector();
            selector.AddSurrogate(typeof(Transform), all, new TransformSurrogate());
            selector.AddSurrogate(typeof(Color), all, new ColorSurrogate());
            selector.AddSurrogate(typeof(Rect), all, new RectSurrogate());
            selector.AddSurrogate(typeof(Matrix4x4), all, new Matrix4x4Surrogate());
            selector.AddSurrogate(typeof(Vector3), all, new Vector3Surrogate());
            selector.AddSurrogate(typeof(Bounds), all, new BoundsSurrogate());
            selector.AddSurrogate(typeof(Vector4), all, new Vector4Surrogate());
            selector.AddSurrogate(typeof(Vector2), all, new Vector2Surrogate());
            selector.AddSurrogate(typeof(Quaternion), all, new QuaternionSurrogate());
            return selector;
        }
    }
}
