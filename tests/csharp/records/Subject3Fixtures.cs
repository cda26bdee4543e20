// Writes the Subject 3 fixtures with the .NET BinaryFormatter: the settings files
// (tests/fixtures/teaching/subject3_*.txt, a current file and one of the older row form) and a
// small road-test route (tests/fixtures/scene/subject3_route.txt with its teaching file
// tests/fixtures/teaching/subject3_route.txt). subject3/Subject3TestRoute.h names the same ids
// and places.
extern alias Current;
extern alias Legacy;

using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using Engine;
using NrbfTools;
using C = Current::Plintor;
using CS = Current::Plintor.SaveLoad;
using P = Plintor;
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

    // ---- the route ---------------------------------------------------------------------
    // A straight two-lane road along +z (the car's lane centred on x = 0, the second lane on
    // x = -3.5, the centre line at x = -5.25, the dashed lane line between the lanes at
    // x = -1.75 and the side line at x = 1.75, all polylines from z = -10 to 840; the lane line
    // is a road-centre-line polyline like the centre line, crossable with the indicator). Trigger regions are the level bundle's road region 20512 (a unit footprint
    // scaled, counting the car's body), typed by their stored tag: the start 300 at z = 5 (in the car's lane), item type
    // t (1 to 15) as 300 + t at z = 40 + 40 t across both lanes, pull over 316 at z = 700, the
    // final stop 317 at z = 800. Item t's brake trigger is 400 + t at z + 20, its speed trigger
    // 430 + t at z + 10; the crossing-start triggers (18 to 21) are 500 + t: the U-turn's (6) and
    // the straight-through's (9) at z + 5 across both lanes, the left and right turns' (7, 8) at
    // z + 25, past the stop line, in the turn's own lane (left lane and right lane); zebra
    // crossings (25) 525 + t at z + 15 for 6, 10, 11.

    public const int StartId = 300, PullOverId = 316, FinalStopId = 317, CentreLineId = 900, SideLineId = 901,
                     LaneLineId = 902;
    public static float ItemZ(int type) { return type == 0 ? 5 : type == 16 ? 700 : type == 17 ? 800 : 40 + 40 * type; }

    static CS.PersistentEntity Region(int id, int type, float x, float z, float width, float depth)
    {
        return new CS.PersistentEntity {
            instanceId = id, instanceTag = type, prefabId = 512, visible = true, name = "S3Trigger" + id,
            transform = new P.LocalTransform { position = new Vector3(x, 0, z), rotation = new Vector3(0, 0, 0),
                                               scale = new Vector3(width, 1, depth) },
            bounds = new Bounds { center = new Vector3(0, 0.1f, 0), size = new Vector3(1, 0.2f, 1), extents = new Vector3(0.5f, 0.1f, 0.5f),
                                  min = new Vector3(-0.5f, 0, -0.5f), max = new Vector3(0.5f, 0.2f, 0.5f) },
            color = new Color(0, 1, 0, 1),
            uvs_prefer = new P.UVPrefers { scalings = new P.PersistentVector2[0], offsets = new P.PersistentVector2[0] },
        };
    }

    static CS.PersistentEntity[] RouteEntities()
    {
        var list = new List<CS.PersistentEntity> { Region(StartId, 0, 0, ItemZ(0), 3.5f, 2) };
        for (int t = 1; t <= 17; ++t) list.Add(Region(300 + t, t, -1.75f, ItemZ(t), 7, 4));
        foreach (int t in new[] { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }) list.Add(Region(400 + t, 27, -1.75f, ItemZ(t) + 20, 7, 2));
        foreach (int t in new[] { 6, 9, 12, 14 }) list.Add(Region(430 + t, 30, -1.75f, ItemZ(t) + 10, 7, 2));
        list.Add(Region(506, 18, -1.75f, ItemZ(6) + 5, 7, 2));
        list.Add(Region(507, 19, -3.5f, ItemZ(7) + 25, 3.5f, 2));
        list.Add(Region(508, 21, 0, ItemZ(8) + 25, 3.5f, 2));
        list.Add(Region(509, 20, -1.75f, ItemZ(9) + 5, 7, 2));
        foreach (int t in new[] { 6, 10, 11 }) list.Add(Region(525 + t, 25, -1.75f, ItemZ(t) + 15, 7, 3));
        return list.ToArray();
    }

    static C.TriggerData Line(int id, int usage, float x, float height = 0.5f)
    {
        return new C.TriggerData { instance_id = id, usage_tag = usage, width = 0.15f, height = height, color = new Color(1, 1, 1, 1),
                                   points = new[] { new Vector3(x, 0, -10), new Vector3(x, 0, 400), new Vector3(x, 0, 840) } };
    }

    static C.GlobalData RouteGlobal()
    {
        return new C.GlobalData {
            brake_min_velo = 0.5f, brake_max_velo = 10, event_params = new float[] { 3, 7.1f, 10, 12, 5, 0.2f, 0, 2, 2, 2, 2 },
            sky_setting = new C.SkySettings { timeLine = 11, intensity = 1.5f, rayLeigh = 1.2f, exposure = 1, fogParam = 1200,
                                              skyColor = new Color(0.5f, 0.5f, 0.5f, 1) },
            school2_data = new C.School2Data { hidden_fields = new List<int>(), speech_ids = new C.TextIdPair[0] },
            school3_data = new C.School3Data { follow_speed = 1, total_time = 20, power_time = 3, detect_events = new bool[11],
                                               speech_ids = new C.TextIdPair[0] },
            design_datas = new List<C.DesignData> { new C.DesignData { type = C.DesignType.Trigger,
                datas = new List<object> { Line(CentreLineId, 2, -5.25f), Line(LaneLineId, 2, -1.75f, 1.5f), Line(SideLineId, 3, 1.75f) } } },
            text_speeches = new List<C.TextSpeech>(),
        };
    }

    // The route's teaching file: every item's group and the whole-course groups. Texts are
    // registered speeches (ids from 600001 in order of first use).
    static List<C.TextSpeech> speeches;
    static int Say(string text)
    {
        if (string.IsNullOrEmpty(text)) return 0;
        foreach (var s in speeches) if (s.speech == text) return s.id;
        int id = 600001 + speeches.Count;
        speeches.Add(new C.TextSpeech(id, text, "路线"));
        return id;
    }

    /// One row: switch, values, marks, checklist text and error text; id and group id.
    static C.RoadEditUnitInfo U(int on, int n1 = 0, int n2 = 0, int marks = 0, string tip = null, string err = null,
                                int id = 0, int subject = 0, int n3 = 0, int n4 = 0, int n5 = 0)
    {
        return new C.RoadEditUnitInfo { m_ID = id, m_SubjectID = subject, m_Number0 = on, m_Number1 = n1, m_Number2 = n2,
                                        m_Number3 = n3, m_Number4 = n4, m_Number5 = n5, m_DeductMarks = marks,
                                        m_TipSpeech = Say(tip), m_ErrSpeech = Say(err) };
    }

    static C.RoadEditSubject G(string name, params C.RoadEditUnitInfo[] rows)
    {
        var group = new C.RoadEditSubject { m_SubjectName = name };
        group.m_UnitList.AddRange(rows);
        return group;
    }

    /// Rows that are all on, with the checklist text "{item}{i}" and the error text "{item}{i}错误".
    static C.RoadEditUnitInfo[] Checks(string item, int count, int marks)
    {
        var rows = new C.RoadEditUnitInfo[count];
        for (int i = 0; i < count; ++i) rows[i] = U(1, 0, 0, marks, item + i, item + i + "错误");
        return rows;
    }

    static C.Subject3Config RouteTeaching()
    {
        speeches = new List<C.TextSpeech>();
        var groups = new List<C.RoadEditSubject>();
        // Whole-course settings: indicator 3 s, centre and side line, red light, stalls, fail
        // past 10 marks, tips shown, 2 km/h counts as stopping; engine speed and skipped gears
        // off.
        groups.Add(G("其它设置",
            U(0, 4500, 0, 5, null, "发动机转速过高"), U(1, 3, 0, 10, null, "转向灯时间不足"), U(0, 150, 0, 10, null, "转向灯开启过久"),
            U(0, 30, 0, 10, null, "转向灯持续时间过长"), U(1, 0, 0, 100, null, "压道路中心线"), U(1, 0, 0, 100, null, "压道路边线"),
            U(1, 0, 0, 100, null, "闯红灯"), U(1, 0, 0, 10, null, "中途熄火"), U(1, 0, 0, 10), U(1, 0, 0, 100, null, "不按规定路线行驶"),
            U(1), U(1, 0, 0, 10, null, "起步熄火"), U(0), U(1, 2), U(0)));
        var gears = new List<C.RoadEditUnitInfo> {
            U(0, 0, 0, 10, null, "换档未踩离合"), U(0, 0, 0, 10, null, "挂档失败"), U(0, 5, 0, 10, null, "空档滑行"),
            U(0, 30, 0, 10, null, "空档滑行距离过长") };
        var gearSpeeds = new[] { new[] { 0, 20 }, new[] { 5, 30 }, new[] { 15, 50 }, new[] { 25, 70 }, new[] { 35, 120 } };
        for (int g = 0; g < 5; ++g) gears.Add(U(0, gearSpeeds[g][0], gearSpeeds[g][1], 10, null, (g + 1) + "档车速不符", n3: 3));
        for (int j = 0; j < 3; ++j) gears.Add(U(0, 10 + 10 * j, 40 + 10 * j));
        groups.Add(G("车速与档位匹配设置", gears.ToArray()));
        groups.Add(G("会车项目", U(1), U(1, 30, 0, 10, "靠右行驶", "会车未靠右"), U(0, 5, 20, 10, "保持靠右", "未保持靠右"),
                     U(1, 5, 20, 10, "靠右次数", "靠右次数不足")));
        var titles = new[] { "请起步", "前方直线行驶", "前方请加减档", "前方请超越前方车辆", "前方请变更车道", "前方请掉头", "请靠边停车",
                             "前方终点请停车", "前方会车", "前方路口直行", "前方路口左转", "前方路口右转", "前方人行横道",
                             "前方公共汽车站", "前方学校区域" };
        var announce = new List<C.RoadEditUnitInfo>();
        for (int i = 0; i < titles.Length; ++i) announce.Add(U(1, 0, 0, 0, titles[i], n4: i >= 8 && i != 9 ? 1 : 0));
        groups.Add(G("项目语音播报", announce.ToArray()));
        var speed = new List<C.RoadEditUnitInfo> { U(1, 60, 0, 10, null, "超速行驶"), U(0, 20, 100, 10, null, "车速过低"),
                                                    U(0, 1, 100, 10, null, "低档行驶距离过长"), U(0, 3, 30, 10, null, "高档行驶时间不足"),
                                                    U(0, 1, 100, 10, null, "低档行驶过远") };
        var regions = new[] { "会车超速", "路口直行超速", "路口左转超速", "路口右转超速", "人行横道超速", "公交车站超速", "学校区域超速" };
        foreach (var text in regions) speed.Add(U(1, 30, 0, 0, null, text));
        groups.Add(G("车速相关要求设置", speed.ToArray()));
        // Item distances by row: types 0 to 5, then 9, 10/11, 12/13, 14/15, 16, 17.
        var distances = new[] { 50, 30, 30, 60, 30, 30, 30, 30, 30, 30, 0, 0 };
        var distanceRows = new List<C.RoadEditUnitInfo>();
        foreach (int d in distances) distanceRows.Add(U(1, d, 0, 0, "项目完成", "项目未完成"));
        groups.Add(G("项目距离设置", distanceRows.ToArray()));
        groups.Add(G("红绿灯设置"));

        // The items. The start: every preparation on, 3 to 40 km/h while starting.
        var start = Checks("起步", 10, 10);
        start[4] = U(1, 0, 0, 10, "鸣喇叭", "未鸣喇叭");
        start[9] = U(1, 3, 40, 10, "二档车速", "二档车速不符");
        groups.Add(G("车辆起步", start));
        groups.Add(G("直线行驶", U(1, 30, 10, 100, "方向稳定", "方向不稳"), U(1, 10, 60, 100, "车速稳定", "车速不稳"),
                     U(1, 50, 0, 100, "保持直线", "偏离直线")));
        groups.Add(G("加减档", U(1, 0, 0, 0, "加减档", "加减档错误"), U(1, 2, 0, 100, "加到二档", "未加到二档"),
                     U(1, 3, 0, 100, "加到三档", "未加到三档"), U(1, 2, 0, 100, "减到二档", "未减到二档"), U(0), U(0), U(0),
                     U(0, 2, 0, 100, "换档间隔", "换档过快"), U(0, 0, 0, 100, "换档次数", "换档次数不足"), U(0)));
        // Overtaking: the wheel at most 180 degrees each way, 5 to 100 m in the left lane, no
        // speed window.
        groups.Add(G("超车项目", U(1, 0, 0, 100, "开启左转向灯", "超车未开左转向灯"), U(1, 0, 0, 10, "左转向灯时间", "左转向灯时间不足"),
                     U(1, 0, 0, 0, "超车准备", ""), U(1, 180, 0, 100, "向左平稳", "向左过急"), U(1, 0, 0, 100, "驶入左车道", "未驶入左车道"),
                     U(1, 0, 0, 100, "开启右转向灯", "超车未开右转向灯"), U(1, 0, 0, 10, "右转向灯时间", "右转向灯时间不足"),
                     U(1, 5, 100, 100, "超车距离", "超车距离不符"), U(0, 20, 50, 100, "超车车速", "超车车速不符"),
                     U(1, 0, 0, 0, "返回准备", ""), U(1, 180, 0, 100, "向右平稳", "向右过急"), U(1, 0, 0, 100, "返回原车道", "未返回原车道")));
        groups.Add(G("变更车道", U(1, 0, 0, 100, "开启转向灯", "未开转向灯"), U(1, 0, 0, 10, "转向灯时间", "转向灯时间不足"),
                     U(1, 0, 0, 0, "变道准备", ""), U(1, 90, 0, 100, "方向平稳", "方向过急"), U(1, 0, 0, 100, "完成变道", "未完成变道")));
        groups.Add(G("掉头项目", U(1, 0, 0, 100, "开启左转向灯", "掉头未开转向灯", id: 306), U(1, 0, 0, 10, "转向灯时间", "转向灯时间不足"),
                     U(1, 0, 0, 100, "注意人行横道", "人行横道未减速"), U(1, 15, 0, 100, "掉头车速", "掉头车速过快"),
                     U(1, 40, 0, 0, "掉头完成", "掉头未完成", n4: 0)));
        foreach (int t in new[] { 7, 8 })
        {
            string side = t == 7 ? "左" : "右";
            groups.Add(G(t == 7 ? "路口左转" : "路口右转",
                U(1, 0, 0, 100, "开启" + side + "转向灯", "未开" + side + "转向灯", id: 300 + t),
                U(1, 0, 0, 10, side + "转向灯时间", side + "转向灯时间不足"), U(1, 0, 0, 100, "按路线" + side + "转", "未按路线" + side + "转"),
                U(1, 40, 0, 0, "路口完成", "路口未完成")));
        }
        var regionNames = new Dictionary<int, string> { { 5, "会车" }, { 9, "路口直行" }, { 10, "人行横道" }, { 11, "人行横道" },
                                                        { 12, "公共汽车站" }, { 13, "公共汽车站" }, { 14, "学校区域" }, { 15, "学校区域" } };
        // The meeting item reads its rows from the whole-course group of its own name (above).
        foreach (var pair in regionNames)
            if (pair.Key != 5) groups.Add(G(TypeName(pair.Key), Checks(pair.Value, 6, 100)));
        // Brake triggers: braking within 30 m, horn within 30 m (meeting and regions with horn),
        // no stop; speed triggers: second gear at most after 5 m, 10 km/h above second gear.
        var brake = new List<C.RoadEditUnitInfo>();
        foreach (int t in new[] { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 })
        {
            string name = regionNames.ContainsKey(t) ? regionNames[t] : TypeName(t);
            brake.Add(U(1, 30, 0, 100, name + "减速", name + "未减速", id: 400 + t, subject: 300 + t));
            brake.Add(U(t == 5 || t == 12 || t == 14 ? 1 : 0, 30, 0, 100, name + "鸣喇叭", name + "未鸣喇叭", subject: 300 + t));
            brake.Add(U(0, 0, 0, 0, name + "停车", name + "未停车", subject: 300 + t));
        }
        groups.Add(G("刹车触发器", brake.ToArray()));
        var speedRows = new List<C.RoadEditUnitInfo>();
        foreach (int t in new[] { 6, 9, 12, 14 })
        {
            speedRows.Add(U(1, 5, 3, 100, "档位不超过三档", "档位过高", id: 430 + t, subject: 300 + t));
            speedRows.Add(U(0, 2, 10, 100, "车速不低于10", "车速过低", subject: 300 + t));
        }
        groups.Add(G("车速触发器", speedRows.ToArray()));
        // Pull over: every row on (row 3 the second side-line limit); the final stop its first 8.
        groups.Add(G("靠边停车", U(1, 0, 0, 10, "开启右转向灯", "未开右转向灯"), U(1, 0, 0, 10, "右转向灯时间", "右转向灯时间不足"),
                     U(1, 0, 0, 10, "靠边距离", "距离边线超过30厘米"), U(1, 0, 0, 100, null, "距离边线超过50厘米"),
                     U(1, 0, 0, 10, "空档", "未挂空档"), U(1, 0, 0, 10, "拉手刹", "未拉手刹"), U(1, 0, 0, 10, "关闭转向灯", "未关转向灯"),
                     U(0, 0, 0, 10, "熄火", "未熄火"), U(1, 0, 0, 0, "请重新起步", ""), U(1, 0, 0, 10, "开启左转向灯", "未开左转向灯"),
                     U(1, 0, 0, 10, "左转向灯时间", "左转向灯时间不足"), U(1, 0, 0, 10, "挂档起步", "未挂档起步")));
        groups.Add(G("终点停车", U(1, 0, 0, 10, "开启右转向灯", "未开右转向灯"), U(1, 0, 0, 10, "右转向灯时间", "右转向灯时间不足"),
                     U(1, 0, 0, 10, "靠边距离", "距离边线超过30厘米"), U(1, 0, 0, 100, null, "距离边线超过50厘米"),
                     U(1, 0, 0, 10, "空档", "未挂空档"), U(1, 0, 0, 10, "拉手刹", "未拉手刹"), U(1, 0, 0, 10, "关闭转向灯", "未关转向灯"),
                     U(1, 0, 0, 10, "熄火", "未熄火")));
        return new C.Subject3Config {
            brake_distance = 20, horn_distance = 20, road_segs = new List<C.RandomRoadSeg>(), subjects = groups,
            points_list = new List<C.TransformInfo>(), text_speeches = speeches,
        };
    }

    static string TypeName(int type)
    {
        var names = new[] { "车辆起步", "直线行驶", "加减档", "超车项目", "变更车道", "会车项目", "掉头项目", "路口左转", "路口右转",
                            "路口直行", "人行横道", "人行横道关闭语音", "通过公共汽车站", "通过车站关闭语音", "通过学校区域",
                            "通过学校关闭语音", "靠边停车", "终点停车" };
        return names[type];
    }

    static int Main(string[] args)
    {
        string teaching = args[0];
        WriteWithHeader(teaching, "subject3_config.txt", 20210414, Current());
        WriteWithHeader(teaching, "subject3_config_legacy.txt", 20210318, Legacy());
        if (args.Length > 1)
        {
            var scene = new CS.PersistentScene { version = "20220101", entities = RouteEntities(), scene_data = RouteGlobal() };
            WriteWithHeader(args[1], "subject3_route.txt", 20220101, scene);
            WriteWithHeader(teaching, "subject3_route.txt", 20220101, RouteTeaching());
        }
        return 0;
    }
}
