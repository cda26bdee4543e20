// Writes the Subject 3 settings fixtures (tests/fixtures/teaching/subject3_*.txt) with the
// .NET BinaryFormatter: a current file and one of the older row form.
extern alias Current;
extern alias Legacy;

using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using Engine;
using NrbfTools;
using C = Current::Plintor;
using L = Legacy::Plintor;

static class Subject3Fixtures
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

    static C.Subject3Config Current()
    {
        var start = new C.RoadEditSubject { m_SubjectTag = 1, m_SubjectName = "车辆起步" };
        start.m_UnitList.Add(new C.RoadEditUnitInfo { m_ID = 1, m_SubjectID = 3, m_Number0 = 1, m_Number1 = 30, m_DeductMarks = 100, m_TipSpeech = 200101, m_ErrSpeech = 200102 });
        start.m_UnitList.Add(new C.RoadEditUnitInfo { m_ID = 2, m_SubjectID = 3, m_Number3 = 1 });
        var other = new C.RoadEditSubject { m_SubjectName = "其它设置" };
        for (int i = 0; i < 14; ++i) other.m_UnitList.Add(new C.RoadEditUnitInfo { m_ID = 10 + i, m_Number0 = i == 7 ? 1 : 0, m_DeductMarks = i == 7 ? 10 : 0 });
        return new C.Subject3Config
        {
            metting_brake = true,
            brake_distance = 35,
            horn_distance = 35,
            road_segs = new List<C.RandomRoadSeg> { new C.RandomRoadSeg { random_limit = 2, enter_trigger = 11, leave_trigger = 12 } },
            subjects = new List<C.RoadEditSubject> { start, other },
            points_list = new List<C.TransformInfo>
            {
                new C.TransformInfo { has_setup = true, instance_id = 77, local_pos = new Vector3(1, 2, 3), local_euler = new Vector3(0, 90, 0) },
            },
            text_speeches = new List<C.TextSpeech> { new C.TextSpeech(200101, "请起步", "起步提示"), new C.TextSpeech(200102, "起步失败", "起步错误") },
        };
    }

    static L.Subject3Config Legacy()
    {
        var start = new L.RoadEditSubject { m_SubjectName = "车辆起步" };
        start.m_UnitList.Add(new L.RoadEditUnitInfo { m_ID = 1, m_Number3 = 1, m_DeductMarks = 100, m_SoundText1 = "请起步", m_SoundText2 = "" });
        return new L.Subject3Config { brake_distance = 20, subjects = new List<L.RoadEditSubject> { start } };
    }

    static int Main(string[] args)
    {
        string teaching = args[0];
        WriteWithHeader(teaching, "subject3_config.txt", 20210414, Current());
        WriteWithHeader(teaching, "subject3_config_legacy.txt", 20210318, Legacy());
        return 0;
    }
}
