/*
 * Turns JSON members into the stored scene records: entities, triggers and the global data. Global
 * starts from a new record and passes that record's own values as fallbacks for most members, so a
 * source needs to name only what differs. The scene's texts go two ways, into the record and into
 * the shared PackageSpeeches, which can refuse an id. Faults are reported through
 * SourceObject::Fail and the functions still return a record, so the caller has to look at the
 * source's final state before using it.
 */
#include "tools/content-builder/SceneSource.h"

#include <vector>

std::shared_ptr<PersistentEntity> SceneSource::Entity(SourceObject source) {
  auto entity = std::make_shared<PersistentEntity>();
  entity->instanceId = source.Int("id");
  entity->prefabId = source.Int("asset");
  std::string fallback_name = "E";  // built piece by piece: g++ warns falsely on a chained temporary
  fallback_name += std::to_string(entity->instanceId);
  entity->name = source.String("name", fallback_name);
  entity->parentId = source.Int("parent");
  entity->visible = source.Bool("visible", true);
  entity->transform = LocalTransform(source.Vector("position"), source.Vector("rotation"),
                                     source.Vector("scale", {1.0f, 1.0f, 1.0f}));
  entity->color = ColorOf(source, "color", {1.0f, 1.0f, 1.0f, 1.0f});
  // Both lists are assigned as empty lists rather than left as a new record has them.
  entity->uvs_prefer.scalings = std::vector<PersistentVector2>{};
  entity->uvs_prefer.offsets = std::vector<PersistentVector2>{};
  // Id 10 is refused and 11 is the first a scene may use; the same bound holds for the asset
  // number below.
  if (entity->instanceId <= 10) source.Fail("ids up to 10 are the cars' own");
  if (entity->prefabId <= 10) source.Fail("asset numbers up to 10 are the cars'");
  return entity;
}

std::shared_ptr<TriggerData> SceneSource::Trigger(SourceObject source) {
  auto trigger = std::make_shared<TriggerData>();
  trigger->instance_id = source.Int("id");
  trigger->width = source.Float("width", 0.2f);
  trigger->height = source.Float("height", 1.0f);
  trigger->usage_tag = source.Int("usage_tag");
  trigger->color = ColorOf(source, "color", {1.0f, 1.0f, 1.0f, 1.0f});
  trigger->points = source.Points("points");
  // One point spans no line, so two are the least that make a polyline.
  if (trigger->points->size() < 2) source.Fail("a trigger needs at least two points");
  return trigger;
}

// Gives the fallback both for an absent color and for one of the wrong length, but only the second
// is a fault. Exactly four numbers are needed: [1, 1, 1] is reported, not completed with an alpha
// of 1.
engine::Color SceneSource::ColorOf(SourceObject& source, const std::string& key, engine::Color fallback) {
  if (!source.Has(key)) {
    // Reading a member is what makes it count as known, so the absent key is asked for as well and
    // the result dropped.
    static_cast<void>(source.Floats(key));
    return fallback;
  }
  const std::vector<float> rgba = source.Floats(key);
  if (rgba.size() != 4) {
    source.Fail(key + " is not [r, g, b, a]");
    return fallback;
  }
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

namespace {

// Overwrites the record in place. A member read with the record's current value as its fallback
// keeps that value when the source leaves it out.
void ReadSchool2(SourceObject source, School2Data& data) {
  SourceObject practice = source.Object("practice_cond");
  data.practice_cond.enable_playback = practice.Bool("enable_playback", data.practice_cond.enable_playback);
  data.practice_cond.show_look_assist =
      practice.Bool("show_look_assist", data.practice_cond.show_look_assist);
  data.practice_cond.check_belty = practice.Bool("check_belty", data.practice_cond.check_belty);
  SourceObject exam = source.Object("exam_condition");
  // The exam members are read without the record's values as fallbacks, so whatever the reader
  // returns replaces what the new record held.
  data.exam_condition.dont_score_fail = exam.Bool("dont_score_fail");
  data.exam_condition.disable_timer = exam.Bool("disable_timer");
  data.exam_condition.delay_start_exam = exam.Bool("delay_start_exam");
  data.exam_condition.start_exam_event = exam.Int("start_exam_event");
  data.exam_condition.exam_end_trigger = exam.Int("exam_end_trigger");
  data.light_auto_off = source.Bool("light_auto_off", data.light_auto_off);
  data.show_pedal = source.Bool("show_pedal", data.show_pedal);
  data.stall_score = source.Int("stall_score", data.stall_score);
  data.stop_score = source.Int("stop_score", data.stop_score);
  data.slip_score = source.Int("slip_score", data.slip_score);
  data.brake_score = source.Int("brake_score", data.brake_score);
  data.light_off_score = source.Int("light_off_score", data.light_off_score);
  data.steer_angle = source.Float("steer_angle", data.steer_angle);
  data.slip_min_dis = source.Float("slip_min_dis", data.slip_min_dis);
  data.slip_max_dis = source.Float("slip_max_dis", data.slip_max_dis);
  data.show_result_time = source.Float("show_result_time", data.show_result_time);
  data.start_delay_time = source.Float("start_delay_time", data.start_delay_time);
  data.stop_check_time = source.Float("stop_check_time", data.stop_check_time);
  data.min_start_velo = source.Float("min_start_velo", data.min_start_velo);
  data.min_stop_velo = source.Float("min_stop_velo", data.min_stop_velo);
  data.min_stop_time = source.Float("min_stop_time", data.min_stop_time);
  data.light_off_time = source.Float("light_off_time", data.light_off_time);
  data.light_off_dis = source.Float("light_off_dis", data.light_off_dis);
  RecordList<std::int32_t> hidden;
  for (const std::int32_t id : source.Ints("hidden_fields")) hidden.push_back(id);
  // The list is replaced as a whole; ids a new record may hold are not merged with the source's.
  data.hidden_fields = std::move(hidden);
}

void ReadSchool3(SourceObject source, School3Data& data) {
  data.show_pedal = source.Bool("show_pedal", data.show_pedal);
  data.countdown = source.Bool("countdown", data.countdown);
  data.camera_follow = source.Bool("camera_follow", data.camera_follow);
  data.exam_show_tip = source.Bool("exam_show_tip", data.exam_show_tip);
  data.total_time = source.Int("total_time", data.total_time);
  data.power_time = source.Int("power_time", data.power_time);
  data.follow_speed = source.Float("follow_speed", data.follow_speed);
  // Without the member the record keeps its own flags. A given list replaces them all, so it has
  // to carry an entry for each of the 11 events.
  if (source.Has("detect_events")) {
    const std::vector<std::int32_t> flags = source.Ints("detect_events");
    if (flags.size() != 11) source.Fail("detect_events needs 11 entries (0 or 1)");
    data.detect_events.assign(flags.begin(), flags.end());
  }
}

}  // namespace

// Fills the record in steps: driving and sky values, both school blocks, the texts, then the
// trigger layer. The school2 and school3 blocks are read whichever subject is built; subject3
// picks the new record's defaults and decides which block receives the fixed prompts.
std::shared_ptr<GlobalData> SceneSource::Global(SourceObject source, bool subject3,
                                                const RecordList<AnyObject>& triggers,
                                                PackageSpeeches& speeches, const std::string& scene_code) {
  auto data = std::make_shared<GlobalData>(subject3);
  data->brake_min_velo = source.Float("brake_min_velo", data->brake_min_velo);
  data->brake_max_velo = source.Float("brake_max_velo", data->brake_max_velo);
  // Guarded by Has so that an absent member leaves the record's parameters alone instead of
  // replacing them with an empty list.
  if (source.Has("event_params")) {
    data->event_params = source.Floats("event_params");
    if (data->event_params.size() != GlobalData::kEventParamCount)
      source.Fail("event_params needs 11 numbers");
  }
  SourceObject sky = source.Object("sky");
  data->sky_setting.useAutoTime = sky.Bool("useAutoTime", data->sky_setting.useAutoTime);
  data->sky_setting.timeLine = sky.Float("timeLine", data->sky_setting.timeLine);
  data->sky_setting.intensity = sky.Float("intensity", data->sky_setting.intensity);
  data->sky_setting.rayLeigh = sky.Float("rayLeigh", data->sky_setting.rayLeigh);
  data->sky_setting.exposure = sky.Float("exposure", data->sky_setting.exposure);
  data->sky_setting.fogParam = sky.Float("fogParam", data->sky_setting.fogParam);
  data->sky_setting.skyColor = ColorOf(sky, "skyColor", data->sky_setting.skyColor);
  ReadSchool2(source.Object("school2"), data->school2_data);
  ReadSchool3(source.Object("school3"), data->school3_data);

  // Collects the plain speeches first and the fixed prompts after them, in source order.
  RecordList<TextSpeech> texts;
  for (SourceObject speech : source.Objects("speeches")) {
    const std::int32_t id = speech.Int("id");
    const std::string text = speech.String("text");
    // The bound itself is refused: 400000 fails and 400001 is the first id accepted.
    if (id <= 400000) speech.Fail("scene texts take ids above 400000");
    if (!speeches.Add(id, text, scene_code)) speech.Fail("speech refused");
    texts.push_back(TextSpeech(id, text, speech.String("description")));
  }
  std::vector<TextIdPair> fixed;
  for (SourceObject prompt : source.Objects("fixed_prompts")) {
    const std::int32_t id = prompt.Int("id");
    const std::string text = prompt.String("text");
    if (id <= 400000) prompt.Fail("scene texts take ids above 400000");
    if (!speeches.Add(id, text, scene_code)) prompt.Fail("speech refused");
    // A prompt is stored twice: here as a speech with its label as the description, and below as a
    // label and id pair through which it is found by its role.
    texts.push_back(TextSpeech(id, text, prompt.String("label")));
    fixed.push_back(TextIdPair{prompt.String("label"), id});
  }
  if (subject3) {
    // An empty Subject 3 list leaves the new record's prompts in place, whereas the Subject 2 list
    // is replaced even by an empty one.
    if (!fixed.empty()) data->school3_data.speech_ids = std::move(fixed);
  } else {
    data->school2_data.speech_ids = std::move(fixed);
  }
  data->text_speeches = std::move(texts);
  RecordList<DesignData> layers;
  // The triggers form the only design layer, so readers can take the first one.
  layers.push_back(DesignData{DesignType::Trigger, triggers});
  data->design_datas = std::move(layers);
  return data;
}
