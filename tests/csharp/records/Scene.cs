// Mirrors of the scene file's records. Like the editor's, they write their members
// themselves, so a fixture can store old member forms (nested texts) or leave members out.
using System;
using System.Collections.Generic;
using System.Runtime.Serialization;
using Engine;

namespace Plintor.SaveLoad
{
    [Serializable]
    public class PersistentEntity : ISerializable
    {
        public int instanceId, instanceTag, parentId;
        public long prefabId;
        public bool visible, text_board;
        public float heightoffset;
        public string name;
        public Bounds bounds;
        public Color color;
        public Plintor.UVPrefers uvs_prefer;
        public Plintor.LocalTransform transform;
        /// Stored members; null stores all.
        [NonSerialized] public string[] only;

        public PersistentEntity() { }
        protected PersistentEntity(SerializationInfo info, StreamingContext context) { }

        bool Stores(string member) { return only == null || Array.IndexOf(only, member) >= 0; }

        public void GetObjectData(SerializationInfo info, StreamingContext context)
        {
            if (Stores("instanceId")) info.AddValue("instanceId", instanceId);
            if (Stores("instanceTag")) info.AddValue("instanceTag", instanceTag);
            if (Stores("parentId")) info.AddValue("parentId", parentId);
            if (Stores("prefabId")) info.AddValue("prefabId", prefabId);
            if (Stores("visible")) info.AddValue("visible", visible);
            if (Stores("text_board")) info.AddValue("text_board", text_board);
            if (Stores("heightoffset")) info.AddValue("heightoffset", heightoffset);
            if (Stores("name")) info.AddValue("name", name, typeof(string));
            if (Stores("bounds")) info.AddValue("bounds", bounds, typeof(Bounds));
            if (Stores("color")) info.AddValue("color", color, typeof(Color));
            if (Stores("uvs_prefer")) info.AddValue("uvs_prefer", uvs_prefer, typeof(Plintor.UVPrefers));
            if (Stores("transform")) info.AddValue("transform", transform, typeof(Plintor.LocalTransform));
            if (Stores("extra")) info.AddValue("editor_only", 42);
        }
    }

    [Serializable]
    public class PersistentScene : ISerializable
    {
        public string version;
        public PersistentEntity[] entities;
        /// A GlobalData, or for old files the nested envelope body text.
        public object scene_data;
        /// The road network, or for old files its nested text.
        public object roads_data;
        public bool mobile_compat;
        /// Leaves the "version" member out.
        [NonSerialized] public bool no_version;

        public PersistentScene() { }
        protected PersistentScene(SerializationInfo info, StreamingContext context) { }

        public void GetObjectData(SerializationInfo info, StreamingContext context)
        {
            if (!no_version) info.AddValue("version", version, typeof(string));
            info.AddValue("entities", entities, typeof(PersistentEntity[]));
            info.AddValue("scene_data", scene_data, typeof(object));
            info.AddValue("roads_data", roads_data, typeof(object));
            info.AddValue("mobile_compat", mobile_compat);
        }
    }
}

namespace Pavio.DataType
{
    /// A stand-in for the road network record, whose types the scene reader does not know.
    [Serializable] public class RoadSystem { public List<int> roads; public string label; }
}
