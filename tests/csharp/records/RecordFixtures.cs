// Writes the scene and teaching fixtures of the C++ record tests with the .NET
// BinaryFormatter: envelope files (Base64 body, with or without a version header).
extern alias Current;
extern alias Legacy;
extern alias Mixed;
extern alias Sparse;
extern alias CurrentArrayList;
extern alias LegacyArray;

using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using Engine;
using NrbfTools;
using C = Current::Plintor;
using CS = Current::Plintor.SaveLoad;
using L = Legacy::Plintor;
using M = Mixed::Plintor;
using S = Sparse::Plintor;
using CA = CurrentArrayList::Plintor;
using LA = LegacyArray::Plintor;
using ArrayList = System.Collections.ArrayList;
using P = Plintor;

static class RecordFixtures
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

    static void Write(string folder, string name, string text) { File.WriteAllText(Path.Combine(folder, name), text); }

    static void WriteWithHeader(string folder, string name, long version, object root)
    {
        Write(folder, name, "Version = " + version + "; SaveTime = " + Body(root));
    }

    static bool[] Flags(int count) { return new bool[count]; }

    // ---- teaching files ----------------------------------------------------------------

    static L.TeachingData LegacyTeaching()
    {
        var inputs = new L.InputEvent[9];
        inputs[0] = new L.InputEvent { enable = true, event_speech = "请启动发动机" };
        var option = new L.DistanceOption { error_name = "距离过远", distance = 30, remind_delay = 2, remind_times = 2,
                                            error_action = 2, score = 10, speech = "距离提醒" };
        var state = new L.TeachingState { trigger_id = 31, remind_times = 2, error_speech = "压线了", error_name = "压线",
                                          condition = new L.TriggerCond { distance = 30, reset_pos = 1 },
                                          distance_options = new List<object> { option } };
        var step = new L.TeachingStep {
            trigger_id = 21, reset_to_step = 7, when_reset = 1, speech_prior = "请倒车入库", speech_success = "",
            speech_failed = "倒车失败", wait_time = 1.5f, trigger_show_dis = 1, stop_notify_dis = 5, name = "倒车",
            step_type = L.StepType.UserStep,
            light_condition = new L.LightenCond { light_type = 4, act_score = 10, keep_time = 3, speech = "打左转灯" },
            timer_condition = new L.TimerCond { reset_pos = 1, score = 10, speech = "" },
            prev_condition = new L.TriggerCond(), when_condition = new L.TriggerCond { error_action = 1, reset_pos = 1 },
            look_condition = new L.LookingCond { speech = "" },
            detect_events = Flags(11), input_events = inputs, step_states = new List<object> { state, "not a state" },
        };
        var field = new L.SubjectField { enter_trigger = 11, binded_entities = new List<int> { 3, 4 },
                                         steps = new List<object> { step } };
        return new L.TeachingData {
            version = 0, position_mark = 9, total_score = 100, pass_score = 90, total_time = 60,
            subjects = new List<L.SubjectData> { new L.SubjectData { subject_type = L.SubjectType.SideParking,
                start_speech = "侧方停车开始", start_trigger = 10, subject_fields = new List<L.SubjectField> { field } } },
            look_conditions = new List<L.LookingCond2> { new L.LookingCond2 { start_trigger = 41, speech = "看左镜" } },
            weather_conditions = new List<L.WeatherCond> { new L.WeatherCond { trigger = 42, speech = "" } },
            braking_conditions = new List<L.BrakingCond> { new L.BrakingCond { trigger = 43, score = 5,
                notify_speech = "注意刹车", failed_speech = "刹车扣分" } },
            text_speeches = new List<L.TextSpeech> { new L.TextSpeech(200050, "文件里的文本", "file text") },
        };
    }

    static M.TeachingData MixedTeaching()
    {
        var option = new M.DistanceOption { error_name = "坡道", distance = 50, speech = "坡道停车距离" };
        var state = new M.TeachingState { trigger_id = 31, speech_id = 200011, condition = new M.TriggerCond(),
                                          distance_options = new List<object> { option } };
        var step = new M.TeachingStep {
            speech_prior_id = 200010, reset_to_step = 3, stop_notify_dis = 5, name = "坡道起步",
            prev_condition = new M.TriggerCond(), when_condition = new M.TriggerCond(),
            detect_events = Flags(11), input_events = new M.InputEvent[9], step_states = new List<object> { state },
        };
        var field = new M.SubjectField { steps = new List<object> { step } };
        return new M.TeachingData {
            version = 0, total_score = 100, pass_score = 80,
            subjects = new List<M.SubjectData> { new M.SubjectData { subject_type = M.SubjectType.HillStart, speech_id = 200012,
                subject_fields = new List<M.SubjectField> { field } } },
            text_speeches = new List<M.TextSpeech> { new M.TextSpeech(200010, "坡道起步前", "prior"),
                                                     new M.TextSpeech(200011, "压线", "state"),
                                                     new M.TextSpeech(200012, "坡道开始", "subject") },
        };
    }

    static C.TeachingData CurrentTeaching()
    {
        var step = new C.TeachingStep {
            mid_stop_reset = true, trigger_id = 21, reset_to_step = 3, target_gear = 3, when_reset = 1, speech_prior_id = 200010,
            wait_time = 2, trigger_show_dis = 1, stop_notify_dis = 7.5f, name = "倒车入库",
            step_type = C.StepType.BoxePark, light_condition = new C.LightenCond { light_type = 5, act_score = 10 },
            timer_condition = new C.TimerCond { enable_start = true, duration = 210, reset_pos = 1, score = 10 },
            prev_condition = new C.TriggerCond { trigger_func = C.TriggerFunc.LessThan, distance = 40 },
            when_condition = new C.TriggerCond { trigger_part = C.TriggerPart.Body, trigger_func = C.TriggerFunc.Contain,
                                                 error_action = 1, reset_pos = 1, distance_max = 256, error_name = "" },
            detect_events = new[] { true, false, true, false, false, false, false, false, false, false, true },
            input_events = new C.InputEvent[9], step_states = new List<object>(),
        };
        return new C.TeachingData {
            version = 20210777, total_score = 100, pass_score = 80, total_time = 60,
            subjects = new List<C.SubjectData> { new C.SubjectData { subject_type = C.SubjectType.Reverse, speech_id = 200012,
                subject_fields = new List<C.SubjectField> { new C.SubjectField { steps = new List<object> { step } } } } },
            look_conditions = new List<C.LookingCond2> { new C.LookingCond2 { start_trigger = 41, speech_id = 200013 },
                                                         new C.LookingCond2 { start_trigger = 41, speech_id = 200014 } },
            text_speeches = new List<C.TextSpeech> { new C.TextSpeech(200010, "倒车前", "prior") },
        };
    }

    static S.TeachingData SparseTeaching()
    {
        var step = new S.TeachingStep { name = "缺成员", trigger_show_dis = 2, prev_condition = new S.TriggerCond(),
                                        when_condition = new S.TriggerCond(), detect_events = Flags(11),
                                        input_events = new S.InputEvent[9] };
        return new S.TeachingData { version = 20210501,
            subjects = new List<S.SubjectData> { new S.SubjectData {
                subject_fields = new List<S.SubjectField> { new S.SubjectField { steps = new List<object> { step } } } } } };
    }

    /// A current file whose sequences of objects are ArrayLists (spare capacity included).
    static CA.TeachingData ArrayListTeaching()
    {
        var option = new CA.DistanceOption { error_name = "距离", distance = 30, speech_id = 200011 };
        var state = new CA.TeachingState { trigger_id = 31, speech_id = 200011, condition = new CA.TriggerCond(),
                                           distance_options = new ArrayList { option, "not an option" } };
        var step = new CA.TeachingStep { name = "列表", trigger_id = 21, prev_condition = new CA.TriggerCond(),
                                         when_condition = new CA.TriggerCond(), detect_events = Flags(11),
                                         input_events = new CA.InputEvent[9], step_states = new ArrayList { state } };
        return new CA.TeachingData { version = 20210501,
            subjects = new List<CA.SubjectData> { new CA.SubjectData {
                subject_fields = new List<CA.SubjectField> { new CA.SubjectField { steps = new ArrayList { step, 3 } } } } } };
    }

    /// A file without header, read by the legacy readers, whose sequences are object arrays.
    static LA.TeachingData ObjectArrayTeaching()
    {
        var option = new LA.DistanceOption { error_name = "距离", distance = 40, speech = "数组提醒" };
        var state = new LA.TeachingState { trigger_id = 32, error_speech = "数组压线", error_name = "压线",
                                           condition = new LA.TriggerCond(), distance_options = new object[] { option } };
        var step = new LA.TeachingStep {
            name = "数组", trigger_id = 22, speech_prior = "数组步骤", prev_condition = new LA.TriggerCond(),
            when_condition = new LA.TriggerCond(), look_condition = new LA.LookingCond { speech = "" },
            light_condition = new LA.LightenCond { speech = "" }, timer_condition = new LA.TimerCond { speech = "" },
            detect_events = Flags(11), input_events = new LA.InputEvent[9], step_states = new object[] { "not a state", state },
        };
        return new LA.TeachingData {
            subjects = new List<LA.SubjectData> { new LA.SubjectData { start_speech = "",
                subject_fields = new List<LA.SubjectField> { new LA.SubjectField { steps = new object[] { step } } } } } };
    }

    // ---- scene data ----------------------------------------------------------------------

    static C.GlobalData CurrentGlobal()
    {
        return new C.GlobalData {
            brake_min_velo = 0.5f, brake_max_velo = 10, event_params = new float[] { 3, 7.1f, 10, 12, 5, 0.2f, 0, 2, 2, 2, 2 },
            sky_setting = new C.SkySettings { timeLine = 11, intensity = 1.5f, fogParam = 1200, skyColor = new Color(0.5f, 0.5f, 0.5f, 1) },
            school2_data = new C.School2Data {
                practice_cond = new C.PracticeCond { enable_playback = true },
                exam_condition = new C.ExamCondition { dont_score_fail = true, delay_start_exam = true, disable_timer = true,
                                                       start_exam_event = 2, exam_end_trigger = 77 },
                stall_score = 10, stop_score = 5, steer_angle = 75, hidden_fields = new List<int> { 107 },
                speech_ids = new[] { new C.TextIdPair("起步", 400001) },
            },
            school3_data = new C.School3Data { follow_speed = 50, total_time = 10, power_time = 3, detect_events = Flags(11),
                                               speech_ids = new[] { new C.TextIdPair("三", 400002) } },
            ground_data = new C.GroundData { materialID = 3, bounds = new Rect(0, 0, 100, 200) },
            design_datas = new List<C.DesignData> { new C.DesignData { type = C.DesignType.Decal, datas = new List<object> { 1, "two" } } },
            text_speeches = new List<C.TextSpeech> { new C.TextSpeech(400001, "场景欢迎", "scene hello"),
                                                     new C.TextSpeech(400002, "场景三", "scene three") },
        };
    }

    static L.GlobalData LegacyGlobal()
    {
        return new L.GlobalData {
            event_params = new float[11],
            school2_data = new L.School2Data { stall_score = 7,
                exam_condition = new L.ExamCondition { dont_score_fail = true, start_exam_event = 1 } },
            school3_data = new L.School3Data { follow_speed = 30, detect_events = Flags(11),
                speeches = new List<L.TextPair> { new L.TextPair("请起步", "起步标签"), new L.TextPair("", "空的") } },
            text_speeches = new List<L.TextSpeech> { new L.TextSpeech(400010, "旧场景文本", "old scene") },
        };
    }

    static P.LocalTransform Place(float x, float y, float z, float ry = 0, float s = 1)
    {
        return new P.LocalTransform { position = new Vector3(x, y, z), rotation = new Vector3(0, ry, 0), scale = new Vector3(s, s, s) };
    }

    static CS.PersistentEntity Entity(int id, long prefab, string name, int parent = 0, bool visible = true)
    {
        return new CS.PersistentEntity {
            instanceId = id, instanceTag = id % 7, parentId = parent, prefabId = prefab, visible = visible, name = name,
            heightoffset = 0.25f, transform = Place(id, 0, 2 * id),
            bounds = new Bounds { center = new Vector3(0, 1, 0), size = new Vector3(2, 2, 2), extents = new Vector3(1, 1, 1),
                                  min = new Vector3(-1, 0, -1), max = new Vector3(1, 2, 1) },
            color = new Color(1, 0, 0, 1),
            uvs_prefer = new P.UVPrefers { scalings = new P.PersistentVector2[0], offsets = new P.PersistentVector2[0] },
        };
    }

    static CS.PersistentEntity[] BasicEntities()
    {
        var board = Entity(104, 504, "ABC");
        board.text_board = true;
        var uv = Entity(108, 507, "Fence");
        uv.uvs_prefer = new P.UVPrefers { scalings = new[] { new P.PersistentVector2 { x = 2, y = 3 } },
                                          offsets = new[] { new P.PersistentVector2 { x = 0.5f, y = 0 } } };
        uv.transform = Place(5, 0, 5, 0, 2);
        return new[] {
            Entity(1, 1, "Car1"),                  // a car the scene provides: not built
            Entity(11, 11, "Same11"),              // asset number equal to the id: not built
            Entity(100, 501, "TreeA"),
            Entity(101, 501, "TreeB", 102),        // its parent comes later in the file
            Entity(102, 502 | (4L << 32), "Shed"), // flags in the high word
            Entity(103, 503, "CarSign", 3),        // fixed to car 3
            board,
            Entity(105, 599, "Missing"),           // its asset cannot be found
            Entity(106, 505, "Orphan", 999),       // its parent is not in the scene
            Entity(107, 506, "Hidden", 0, false),
            uv,
        };
    }

    static CS.PersistentScene Scene(string version, CS.PersistentEntity[] entities, object sceneData, object roadsData = null)
    {
        return new CS.PersistentScene { version = version, entities = entities, scene_data = sceneData, roads_data = roadsData };
    }

    // ---- a small Subject 2 field ---------------------------------------------------------
    // One area per subject (ids 210, 220, ... with prefab 501), the start mark 201 (prefab 503)
    // at (0, 0, 5) facing +z, and the triggers of each subject: 9s0 its bay (a box region) or
    // line,
    // 9s1 an edge line, 9s2 the field's entry line, 9s3 its end line (s = 1 reverse, 2 side,
    // 3 hill, 4 right angle, 5 curve). The reverse field is entered backwards over z = 2 and left
    // over the end line at z = 12; the side bay is entered backwards over z = 10 and left over
    // z = 13; the hill (on the ramp 960) is entered over z = -6 and stopped at z = 4; the right
    // angle turns right from the lane x = 30 over the line x = 34; the curve swings out and
    // back to cross z = 10. Subject2TestScene.h names the same ids.

    static C.TriggerData Trigger(int id, params float[] xz)
    {
        var points = new Vector3[xz.Length / 2];
        for (int i = 0; i < points.Length; ++i) points[i] = new Vector3(xz[2 * i], 0, xz[2 * i + 1]);
        return new C.TriggerData { instance_id = id, width = 0.2f, height = 1, color = new Color(1, 1, 1, 1), points = points };
    }

    /// The reverse bay lies behind the start mark; the others side by side at x = 10, 20, ...
    static List<object> Subject2Triggers()
    {
        var lines = new List<object> {
            Trigger(911, 1.5f, -6, 1.5f, 0),
            Trigger(912, -3, 2, 3, 2), Trigger(913, -3, 12, 3, 12),
        };
        lines.Add(Trigger(921, 11.5f, -4, 11.5f, 4));
        lines.Add(Trigger(922, 7, 10, 13, 10));
        lines.Add(Trigger(923, 7, 13, 13, 13));
        lines.Add(Trigger(930, 18.5f, 4, 21.5f, 4));
        lines.Add(Trigger(931, 21.5f, -4, 21.5f, 4));
        lines.Add(Trigger(932, 17, -6, 23, -6));
        lines.Add(Trigger(933, 17, 8, 23, 8));
        // The right angle's outer kerb lies beyond the corner, its exit line across the new lane.
        lines.Add(Trigger(940, 34, 0, 34, 9));
        lines.Add(Trigger(941, 25, 11, 40, 11));
        lines.Add(Trigger(942, 27, -6, 33, -6));
        lines.Add(Trigger(943, 38, 0, 38, 9));
        lines.Add(Trigger(950, 36, 10, 44, 10));
        lines.Add(Trigger(951, 46, -4, 46, 14));
        lines.Add(Trigger(952, 37, -6, 43, -6));
        lines.Add(Trigger(953, 36, 14, 44, 14));
        return lines;
    }

    static C.GlobalData Subject2Global()
    {
        var fixedPrompts = new C.TextIdPair[22];
        for (int i = 0; i < fixedPrompts.Length; ++i) fixedPrompts[i] = new C.TextIdPair("s2", 500000 + i);
        return new C.GlobalData {
            brake_min_velo = 0.5f, brake_max_velo = 10, event_params = new float[] { 3, 7.1f, 10, 12, 5, 0.2f, 0, 2, 2, 2, 2 },
            sky_setting = new C.SkySettings { timeLine = 11, intensity = 1.5f, rayLeigh = 1.2f, exposure = 1, fogParam = 1200,
                                              skyColor = new Color(0.5f, 0.5f, 0.5f, 1) },
            school2_data = new C.School2Data {
                practice_cond = new C.PracticeCond { enable_playback = true, show_look_assist = true },
                steer_angle = 75, slip_min_dis = 10, slip_max_dis = 30, show_result_time = 5, start_delay_time = 0.5f,
                stop_check_time = 2, min_start_velo = 0.1f, min_stop_velo = 0.01f, min_stop_time = 2, light_off_time = 10,
                light_off_dis = 10, stall_score = 10, stop_score = 5, slip_score = 5, brake_score = 10,
                hidden_fields = new List<int>(), speech_ids = fixedPrompts,
            },
            school3_data = new C.School3Data { detect_events = Flags(11), speech_ids = new C.TextIdPair[0] },
            design_datas = new List<C.DesignData> { new C.DesignData { type = C.DesignType.Trigger, datas = Subject2Triggers() } },
            text_speeches = new List<C.TextSpeech>(),
        };
    }

    static CS.PersistentEntity[] Subject2Entities()
    {
        var entities = new List<CS.PersistentEntity>();
        var mark = Entity(201, 503, "StartMark");
        mark.transform = Place(0, 0, 5);
        entities.Add(mark);
        // Each field's own start mark (202 side ... 205 curve), short of its entry line.
        var marks = new[] { new Vector3(10, 0, 14), new Vector3(20, 0, -9), new Vector3(30, 0, -9), new Vector3(40, 0, -9) };
        for (int s = 2; s <= 5; ++s)
        {
            var own = Entity(200 + s, 503, "StartMark" + s);
            own.transform = Place(marks[s - 2].x, 0, marks[s - 2].z);
            entities.Add(own);
        }
        // The two bays are box regions (the level bundle's 20510, a unit footprint scaled).
        var reverseBay = Entity(910, 510, "ReverseBay");
        reverseBay.transform = new P.LocalTransform { position = new Vector3(0, 0, -3), rotation = new Vector3(0, 0, 0),
                                                      scale = new Vector3(3, 1, 6) };
        var sideBay = Entity(920, 510, "SideBay");
        sideBay.transform = new P.LocalTransform { position = new Vector3(10, 0, 0), rotation = new Vector3(0, 0, 0),
                                                   scale = new Vector3(3, 1, 8) };
        entities.Add(reverseBay);
        entities.Add(sideBay);
        // The hill: a solid slab on the ground layer (the level bundle's 20511), 5 degrees nose
        // up along +z, its top meeting the ground at z = -4 and 0.70 m high at the stop line.
        var ramp = Entity(960, 511, "Ramp");
        ramp.transform = new P.LocalTransform { position = new Vector3(20, 0.3735f, 6.006f), rotation = new Vector3(-5, 0, 0),
                                                scale = new Vector3(6, 1, 20) };
        entities.Add(ramp);
        for (int s = 1; s <= 5; ++s)
        {
            var area = Entity(200 + 10 * s, 501, "Field" + s);
            area.transform = Place(s == 1 ? 0 : 10 * (s - 1), 0, s == 1 ? -3 : 0);
            entities.Add(area);
        }
        return entities.ToArray();
    }

    static C.TeachingStep Step(C.StepType type, int trigger, string name, C.TriggerPart part, C.TriggerFunc func, float distance)
    {
        return new C.TeachingStep {
            step_type = type, trigger_id = trigger, name = name, prev_condition = new C.TriggerCond(),
            when_condition = new C.TriggerCond { trigger_part = part, trigger_func = func, distance = distance },
            detect_events = Flags(11), input_events = new C.InputEvent[9], step_states = new List<object>(),
        };
    }

    /// A state of the step: a wheel on the edge line fails the subject.
    static C.TeachingState EdgeState(int line)
    {
        return new C.TeachingState { trigger_id = line, error_name = "压线",
                                     condition = new C.TriggerCond { trigger_part = C.TriggerPart.AnyWheel,
                                                                     trigger_func = C.TriggerFunc.Contact, error_action = 1 },
                                     distance_options = new List<object>() };
    }

    static C.SubjectData Subject2Subject(int s)
    {
        var types = new[] { C.SubjectType.Reverse, C.SubjectType.SideParking, C.SubjectType.HillStart,
                            C.SubjectType.RightAngle, C.SubjectType.Curve };
        var names = new[] { "倒车入库", "侧方停车", "坡道起步", "直角转弯", "曲线行驶" };
        int bay = 900 + 10 * s;
        var steps = new List<object>();
        C.TeachingStep judged;
        if (s == 1 || s == 2)
            judged = Step(C.StepType.BoxePark, bay, names[s - 1], C.TriggerPart.Body, C.TriggerFunc.Contain, 0);
        else if (s == 3)
            judged = Step(C.StepType.LinePark, bay, names[s - 1], C.TriggerPart.Front, C.TriggerFunc.Near, 50);
        else
            judged = Step(C.StepType.UserStep, bay, names[s - 1], C.TriggerPart.Front, C.TriggerFunc.BiggerThan, 0);
        // Parking is judged once the car stands; a car parked outside the bay fails the subject.
        judged.stop_then_check = s <= 3;
        if (s <= 2) judged.when_condition.error_action = 1;
        // The bays are reversed into.
        if (s <= 2) judged.target_gear = 3;
        if (s == 3)
        {
            // The hill start: stop within 15 cm of the line, watched for rolling back.
            judged.detect_slip = true;
            judged.when_condition.tolerance_min = 30;
            judged.when_condition.distance_score = 10;
        }
        judged.step_states.Add(EdgeState(bay + 1));
        steps.Add(judged);
        steps.Add(Step(C.StepType.EndStep, bay + 3, "结束", C.TriggerPart.Front, C.TriggerFunc.Contact, 0));
        var field = new C.SubjectField { enter_trigger = bay + 2, bind_area_id = 200 + 10 * s, binded_entities = new List<int>(),
                                         steps = steps };
        return new C.SubjectData { subject_type = types[s - 1], subject_fields = new List<C.SubjectField> { field } };
    }

    /// A teaching file of the given subjects (1 reverse ... 5 curve), in that order, starting
    /// at the mark of the given id.
    static C.TeachingData Subject2Teaching(int mark, params int[] subjects)
    {
        var list = new List<C.SubjectData>();
        foreach (int s in subjects) list.Add(Subject2Subject(s));
        return new C.TeachingData { version = 20220101, position_mark = mark, total_score = 100, pass_score = 80,
                                    subjects = list, look_conditions = new List<C.LookingCond2>(),
                                    weather_conditions = new List<C.WeatherCond>(), braking_conditions = new List<C.BrakingCond>(),
                                    text_speeches = new List<C.TextSpeech>() };
    }

    static int Main(string[] args)
    {
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: RecordFixtures.exe <scene folder> <teaching folder>");
            return 1;
        }
        string scene = args[0], teaching = args[1];
        Directory.CreateDirectory(scene);
        Directory.CreateDirectory(teaching);

        Write(teaching, "legacy_noheader.txt", Body(LegacyTeaching()));
        WriteWithHeader(teaching, "mixed_20210403.txt", 20210403, MixedTeaching());
        WriteWithHeader(teaching, "current_20210501.txt", 20210501, CurrentTeaching());
        WriteWithHeader(teaching, "sparse_20210501.txt", 20210501, SparseTeaching());
        WriteWithHeader(teaching, "arraylist_20210501.txt", 20210501, ArrayListTeaching());
        Write(teaching, "objarray_noheader.txt", Body(ObjectArrayTeaching()));

        WriteWithHeader(scene, "basic.txt", 20220101, Scene("20220101", BasicEntities(), CurrentGlobal()));
        WriteWithHeader(scene, "empty.txt", 20220101, Scene("20220101", new CS.PersistentEntity[0], CurrentGlobal()));
        WriteWithHeader(scene, "cars_only.txt", 20220101,
                        Scene("20220101", new[] { Entity(1, 1, "Car1"), Entity(2, 2, "Car2"), Entity(11, 11, "Same11") }, null));
        var nested = Body(LegacyGlobal());
        WriteWithHeader(scene, "nested_20210400.txt", 20210400,
                        Scene("20210400", new[] { Entity(100, 501, "TreeA") }, nested, "OLD-ROAD-TEXT"));
        Write(scene, "nested_noversion.txt", Body(Scene("abc", new[] { Entity(100, 501, "TreeA") }, nested, "")));
        foreach (var version in new long[] { 20210425, 20210427, 20210428, 20210702 })
        {
            WriteWithHeader(scene, "school_" + version + ".txt", version,
                            Scene(version.ToString(), new CS.PersistentEntity[0], CurrentGlobal()));
        }
        var sparse = Entity(100, 501, "Sparse");
        sparse.only = new[] { "instanceId", "prefabId", "name", "extra" };
        var noVersion = Scene("20220101", new[] { sparse }, null);
        noVersion.no_version = true;
        WriteWithHeader(scene, "sparse_entities.txt", 20220101, noVersion);
        WriteWithHeader(scene, "roads_unregistered.txt", 20220101,
                        Scene("20220101", new[] { Entity(100, 501, "TreeA") }, CurrentGlobal(),
                              new Current::Pavio.DataType.RoadSystem { roads = new List<int> { 1, 2 }, label = "net" }));
        WriteWithHeader(scene, "subject2_field.txt", 20220101, Scene("20220101", Subject2Entities(), Subject2Global()));
        var subjectFiles = new[] { "reverse", "side", "hill", "angle", "curve" };
        for (int s = 1; s <= 5; ++s)
            WriteWithHeader(teaching, "subject2_" + subjectFiles[s - 1] + ".txt", 20220101,
                            Subject2Teaching(s == 1 ? 201 : 200 + s, s));
        WriteWithHeader(teaching, "subject2_exam.txt", 20220101, Subject2Teaching(201, 1, 2, 3, 4, 5));
        WriteWithHeader(scene, "wrong_scene_data.txt", 20220101,
                        Scene("20220101", new[] { Entity(100, 501, "TreeA") }, new C.TextSpeech(1, "x", "y")));
        return 0;
    }
}
