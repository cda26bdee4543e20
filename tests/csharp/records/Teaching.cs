// Mirrors of the teaching and scene-data records with the editor's type names (namespace
// Plintor). The same source is built into one library per file format, chosen by a define:
//   CURRENT  members as the current editor stores them;
//   LEGACY   prompts as inline texts (teaching files up to 20210318), school data of scene
//            files up to 20210403;
//   MIXED    prompts as ids except the distance option's (teaching files of 20210403);
//   SPARSE   current members with some left out (files written before they existed).
// A second define picks how the sequences of objects (steps, step_states, distance_options)
// are stored: ARRAYLIST as System.Collections.ArrayList, OBJARRAY as object[], otherwise as
// List<object>, as the current editor does.
// The fixture writer picks a library through an extern alias.
using System;
using System.Collections.Generic;
using Engine;

namespace Plintor
{
#if LEGACY
    [Serializable] public struct InputEvent { public bool enable, skip_step; public string event_speech; }
    [Serializable] public struct LookingCond
    {
        public bool enable, has_eye_setup, has_been_showed;
        public int show_side, inner_point_id, outter_point_id, notify_trigger, when_inner_hide, when_outer_hide;
        public string speech;
    }
    [Serializable] public struct LightenCond
    {
        public bool completed, need_horn;
        public int close_trigger, light_type, when_light, act_score;
        public float keep_time, delay_time;
        public LightEvent light_event;
        public string speech;
    }
    [Serializable] public struct TimerCond
    {
        public bool completed, enable_start, enable_end;
        public int start_by, expire_action, reset_pos, score, end_by;
        public float timer_time, timer_dis, duration;
        public string timer_name, speech;
    }
    [Serializable] public struct LookingCond2
    {
        public bool has_eye_setup, has_been_showed;
        public int show_side, inner_point_id, outter_point_id, start_trigger, end_trigger;
        public Vector3 eye_position, eye_rotation;
        public string speech;
    }
    [Serializable] public struct WeatherCond { public bool has_triggered; public int trigger, weather_type, weather_level; public string speech; }
    [Serializable] public struct BrakingCond
    {
        public bool has_triggered; public int trigger, score; public float distance; public string notify_speech, failed_speech;
    }
#else
    [Serializable] public struct InputEvent { public bool enable, skip_step; public int speech_id; }
    [Serializable] public struct LookingCond
    {
        public bool enable, has_eye_setup, has_been_showed;
        public int show_side, inner_point_id, outter_point_id, notify_trigger, when_inner_hide, when_outer_hide, speech_id;
    }
    [Serializable] public struct LightenCond
    {
        public bool completed, need_horn;
        public int close_trigger, light_type, when_light, act_score, speech_id;
        public float keep_time, delay_time;
        public LightEvent light_event;
    }
    [Serializable] public struct TimerCond
    {
        public bool completed, enable_start, enable_end;
        public int start_by, expire_action, reset_pos, score, end_by, speech_id;
        public float timer_time, timer_dis, duration;
        public string timer_name;
    }
    [Serializable] public struct LookingCond2
    {
        public bool has_eye_setup, has_been_showed;
        public int show_side, inner_point_id, outter_point_id, start_trigger, end_trigger, speech_id;
        public Vector3 eye_position, eye_rotation;
    }
    [Serializable] public struct WeatherCond { public bool has_triggered; public int trigger, weather_type, weather_level, speech_id; }
    [Serializable] public struct BrakingCond
    {
        public bool has_triggered; public int trigger, score, notify_speech, failed_speech; public float distance;
    }
#endif

    [Serializable] public struct MirrorData { public float fov, align; public Vector3 position, rotation; }
    [Serializable] public struct TextSpeech
    {
        public int id; public string speech, description;
        public TextSpeech(int i, string s, string d) { id = i; speech = s; description = d; }
    }
    [Serializable] public struct TextPair { public string text1, text2; public TextPair(string a, string b) { text1 = a; text2 = b; } }
    [Serializable] public struct TextIdPair { public string text; public int id; public TextIdPair(string t, int i) { text = t; id = i; } }

    public enum SubjectType { None = 0, SideParking = 1, HillStart = 2, RightAngle = 3, Curve = 4, Reverse = 5, Basic = 6 }
    public enum StepType { SpeechStep = 0, UserStep = 1, LightStep = 2, LinePark = 3, BoxePark = 4, EndStep = 5 }
    public enum TriggerFunc { BiggerThan = 0, LessThan = 1, Contact = 2, Contain = 3, Near = 4 }
    public enum TriggerPart { Front = 0, Left = 1, Right = 2, Rear = 3, Body = 4, FrontWheels = 5, RearWheels = 6, AnyWheel = 7 }
    public enum LightEvent { On = 0, Off = 1 }
    public enum DesignType { Trigger = 0, Decal = 1, RoadSystem = 2, RoadLines = 3, LayoutTarget = 4, CreateField = 5 }

    [Serializable] public class TriggerCond
    {
        public TriggerPart trigger_part; public TriggerFunc trigger_func;
        public bool completed, use_multi_dis;
        public float distance, distance_max, tolerance_max, tolerance_min;
        public int error_action, reset_pos, error_score, distance_score;
        public string error_name;
    }

    [Serializable] public class DistanceOption
    {
        public string error_name;
        public float distance, remind_delay, remind_interval;
        public int remind_times, error_action, score, reset_pos;
#if LEGACY || MIXED
        public string speech;
#else
        public int speech_id;
#endif
    }

    [Serializable] public class TeachingState
    {
        public bool remind_user;
        public int trigger_id, remind_times, trigger_show_when, trigger_show_by, trigger_hide_by;
#if LEGACY
        public string error_speech;
#else
        public int speech_id;
#endif
        public float trigger_show_dis, trigger_hide_dis, remind_delay, remind_interval;
        public string error_name;
        public TriggerCond condition;
#if ARRAYLIST
        public System.Collections.ArrayList distance_options;
#elif OBJARRAY
        public object[] distance_options;
#else
        public List<object> distance_options;
#endif
    }

    [Serializable] public class TeachingStep
    {
        public bool mid_stop_reset, show_top_view, detect_slip, enable_mid_stop, stop_then_check, dont_wait_speech;
        public int trigger_show_by, trigger_hide_by, from_point_type, trigger_id, flag_trigger, flag_trigger_part,
                   reset_trigger, reset_to_step, video_start, video_end, target_gear, steer_diretion, state_dis_mode, when_reset;
#if LEGACY
        public string speech_prior, speech_success, speech_failed;
#else
        public int speech_prior_id, speech_success_id, speech_failed_id;
#endif
        public float wait_time, trigger_show_dis, trigger_hide_dis;
#if !SPARSE
        public float stop_notify_dis;
#endif
        public string name;
        public Vector3 look_position, look_rotation;
        public StepType step_type;
        public LightenCond light_condition;
        public TimerCond timer_condition;
        public TriggerCond prev_condition, when_condition;
        public LookingCond look_condition;
        public bool[] detect_events;
        public InputEvent[] input_events;
#if ARRAYLIST
        public System.Collections.ArrayList step_states;
#elif OBJARRAY
        public object[] step_states;
#else
        public List<object> step_states;
#endif
    }

    [Serializable] public class SubjectField
    {
        public bool completed, place_ai, hidden;
        public int enter_trigger, leave_trigger, bind_area_id, usage_tag;
        public List<int> binded_entities;
#if ARRAYLIST
        public System.Collections.ArrayList steps;
#elif OBJARRAY
        public object[] steps;
#else
        public List<object> steps;
#endif
    }

    [Serializable] public class SubjectData
    {
        public SubjectType subject_type;
        public MirrorData left_mirror, right_mirror;
        public bool completed, left_mirror_enable, right_mirror_enable, steer_follow_enable;
#if LEGACY
        public string start_speech;
#else
        public int speech_id;
#endif
        public int start_trigger;
        public float steer_follow_speed;
        public List<SubjectField> subject_fields;
    }

    [Serializable] public class TeachingData
    {
        public int version, position_mark, total_score, pass_score;
        public float total_time;
        public List<SubjectData> subjects;
        public List<LookingCond2> look_conditions;
        public List<WeatherCond> weather_conditions;
        public List<BrakingCond> braking_conditions;
        public List<TextSpeech> text_speeches;
    }

    [Serializable] public struct PracticeCond { public bool enable_playback, show_look_assist, check_belty; }
    [Serializable] public struct ExamCondition
    {
#if LEGACY
        public bool dont_score_fail, disable_timer;
#else
        public bool dont_score_fail, disable_timer, delay_start_exam;
#endif
        public int start_exam_event, exam_end_trigger;
    }

    [Serializable] public struct School2Data
    {
        public PracticeCond practice_cond;
        public ExamCondition exam_condition;
        public bool light_auto_off, show_pedal;
        public int stall_score, stop_score, slip_score, brake_score, light_off_score;
        public float steer_angle, slip_min_dis, slip_max_dis, show_result_time, start_delay_time, stop_check_time,
                     min_start_velo, min_stop_velo, min_stop_time, light_off_time, light_off_dis;
#if !LEGACY
        public List<int> hidden_fields;
        public TextIdPair[] speech_ids;
#endif
    }

    [Serializable] public struct School3Data
    {
        public bool show_pedal, countdown, camera_follow, exam_show_tip;
#if !LEGACY
        public bool gear_inc_limit, gear_dec_limit;
#endif
        public int total_time;
#if !LEGACY
        public int power_time;
#endif
        public float follow_speed;
        public bool[] detect_events;
#if LEGACY
        public List<TextPair> speeches;
#else
        public TextIdPair[] speech_ids;
#endif
    }

    [Serializable] public struct SkySettings
    {
        public bool useAutoTime; public float timeLine, intensity, rayLeigh, exposure, fogParam; public Color skyColor;
    }
    [Serializable] public struct GroundData { public int materialID; public float height, textureTiling; public Rect bounds; }
    [Serializable] public struct DesignData { public DesignType type; public List<object> datas; }
    /// A polyline trigger of the design data.
    [Serializable] public class TriggerData
    {
        public int instance_id, anchor, usage_tag; public Color color; public float width, height; public Vector3[] points;
    }

    [Serializable] public class GlobalData
    {
        public float brake_min_velo, brake_max_velo;
        public float[] event_params;
        public int default_car, hello_speech;
        public SkySettings sky_setting;
        public School2Data school2_data;
        public School3Data school3_data;
        public GroundData ground_data;
        public List<DesignData> design_datas;
        public List<TextSpeech> text_speeches;
    }
}
