// Mirrors of the Subject 3 settings records of the teaching file (namespace Plintor), built
// into the same per-format libraries as Teaching.cs. Rows are auto-properties, so they are
// stored under their backing-field names; LEGACY rows carry their switch in m_Number3 and
// their prompts as inline texts.
using System;
using System.Collections.Generic;
using Engine;

namespace Plintor
{
    [Serializable] public class RoadEditUnitInfo
    {
        public int m_ID { get; set; }
        public int m_SubjectID { get; set; }
#if !LEGACY
        public int m_Number0 { get; set; }
#endif
        public int m_Number1 { get; set; }
        public int m_Number2 { get; set; }
        public int m_Number3 { get; set; }
        public int m_Number4 { get; set; }
        public int m_Number5 { get; set; }
        public int m_DeductMarks { get; set; }
#if LEGACY
        public string m_SoundText1 { get; set; }
        public string m_SoundText2 { get; set; }
#else
        public int m_TipSpeech { get; set; }
        public int m_ErrSpeech { get; set; }
#endif
    }

    [Serializable] public class RoadEditSubject
    {
        public int m_SubjectTag;
        public bool m_RandomSubject;
        public string m_SubjectName;
        public List<RoadEditUnitInfo> m_UnitList = new List<RoadEditUnitInfo>();
    }

    [Serializable] public class RandomRoadSeg { public int random_limit, enter_trigger, leave_trigger; }

    [Serializable] public struct TransformInfo
    {
        public bool has_setup;
        public int instance_id;
        public Vector3 local_pos, local_euler;
    }

    [Serializable] public class Subject3Config
    {
        public bool metting_brake, metting_horn;
        public int brake_distance, horn_distance;
        public List<RandomRoadSeg> road_segs;
        public List<RoadEditSubject> subjects;
        public List<TransformInfo> points_list;
        public List<TextSpeech> text_speeches;
    }
}
