/*
 * Turns parsed source objects into teaching records: conditions, states, steps, whole subjects and
 * lists of speech texts. Subject builds its fields and calls Step for their steps. Step calls
 * State for its step states, and both call Condition for their trigger conditions. Enumerations
 * are written by name and looked up in the tables below through EnumOf. Problems go to the Fail of
 * the source object being read, and the code still carries on and returns a record, so a returned
 * pointer is no sign that the source was valid.
 */
#include "tools/content-builder/TeachingSource.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// Looks a key's text up in a table of names; the comparison is exact, so "contact" does not match
// "Contact". An absent key gives the fallback. A key that is present with an unlisted name is
// reported and gives E{}, the enumeration's zero value, not the fallback. N comes from the table
// passed in.
template <class E, std::size_t N>
E EnumOf(SourceObject& source, const std::string& key,
         const std::array<std::pair<std::string_view, E>, N>& names, E fallback = E{}) {
  if (!source.Has(key)) {
    static_cast<void>(source.String(key));
    return fallback;
  }
  const std::string name = source.String(key);
  for (const auto& [text, value] : names) {
    if (text == name) return value;
  }
  source.Fail(key + " \"" + name + "\" is not one of its names");
  return E{};
}

// Serves both trigger_part and flag_trigger_part. The count in the type must equal the number of
// rows, here and in the tables below: a larger count compiles and adds rows with an empty name and
// the zero value, which an empty string in a source would then match.
constexpr std::array<std::pair<std::string_view, TriggerPart>, 8> kParts{{{"车头", TriggerPart::车头},
                                                                          {"车左", TriggerPart::车左},
                                                                          {"车右", TriggerPart::车右},
                                                                          {"车尾", TriggerPart::车尾},
                                                                          {"车身", TriggerPart::车身},
                                                                          {"前轮", TriggerPart::前轮},
                                                                          {"后轮", TriggerPart::后轮},
                                                                          {"任意轮", TriggerPart::任意轮}}};
constexpr std::array<std::pair<std::string_view, TriggerFunc>, 5> kFuncs{
    {{"BiggerThan", TriggerFunc::BiggerThan},
     {"LessThan", TriggerFunc::LessThan},
     {"Contact", TriggerFunc::Contact},
     {"Contain", TriggerFunc::Contain},
     {"Near", TriggerFunc::Near}}};
// The spellings, "BoxePark" among them, belong to the source format; changing one makes sources
// that use it fail in EnumOf.
constexpr std::array<std::pair<std::string_view, StepType>, 6> kSteps{{{"SpeechStep", StepType::SpeechStep},
                                                                       {"UserStep", StepType::UserStep},
                                                                       {"LightStep", StepType::LightStep},
                                                                       {"LinePark", StepType::LinePark},
                                                                       {"BoxePark", StepType::BoxePark},
                                                                       {"EndStep", StepType::EndStep}}};
// 未指定 has no row, so a source cannot ask for it by name.
constexpr std::array<std::pair<std::string_view, SubjectType>, 6> kSubjects{
    {{"侧方停车", SubjectType::侧方停车},
     {"坡道起步", SubjectType::坡道起步},
     {"直角转弯", SubjectType::直角转弯},
     {"曲线行驶", SubjectType::曲线行驶},
     {"倒车入库", SubjectType::倒车入库},
     {"基础训练", SubjectType::基础训练}}};

}  // namespace

// Fills the given condition in place and returns the same pointer, so other holders of that object
// see the change. Each read passes the member's present value as its fallback, which is how
// omitted keys keep the caller's defaults. The result is never null.
std::shared_ptr<TriggerCond> TeachingSource::Condition(SourceObject source,
                                                       std::shared_ptr<TriggerCond> condition) {
  if (!condition) condition = std::make_shared<TriggerCond>();
  condition->trigger_part = EnumOf(source, "trigger_part", kParts, condition->trigger_part);
  condition->trigger_func = EnumOf(source, "trigger_func", kFuncs, condition->trigger_func);
  condition->use_multi_dis = source.Bool("use_multi_dis", condition->use_multi_dis);
  condition->distance = source.Float("distance", condition->distance);
  condition->distance_max = source.Float("distance_max", condition->distance_max);
  condition->tolerance_max = source.Float("tolerance_max", condition->tolerance_max);
  condition->tolerance_min = source.Float("tolerance_min", condition->tolerance_min);
  condition->error_action = source.Int("error_action", condition->error_action);
  condition->reset_pos = source.Int("reset_pos", condition->reset_pos);
  condition->error_score = source.Int("error_score", condition->error_score);
  condition->distance_score = source.Int("distance_score", condition->distance_score);
  condition->error_name = source.String("error_name", condition->error_name);
  return condition;
}

std::shared_ptr<TeachingState> TeachingSource::State(SourceObject source) {
  auto state = std::make_shared<TeachingState>();
  state->remind_user = source.Bool("remind_user", state->remind_user);
  state->trigger_id = source.Int("trigger_id", state->trigger_id);
  state->remind_times = source.Int("remind_times", state->remind_times);
  state->trigger_show_when = source.Int("trigger_show_when", state->trigger_show_when);
  state->trigger_show_by = source.Int("trigger_show_by", state->trigger_show_by);
  state->trigger_hide_by = source.Int("trigger_hide_by", state->trigger_hide_by);
  state->speech_id = source.Int("speech_id", state->speech_id);
  state->trigger_show_dis = source.Float("trigger_show_dis", state->trigger_show_dis);
  state->trigger_hide_dis = source.Float("trigger_hide_dis", state->trigger_hide_dis);
  state->remind_delay = source.Float("remind_delay", state->remind_delay);
  state->remind_interval = source.Float("remind_interval", state->remind_interval);
  state->error_name = source.String("error_name", state->error_name);
  // The condition a new state already holds, if there is one, supplies the defaults; if it is
  // null, Condition makes one. Either way the state ends up with a condition.
  state->condition = Condition(source.Object("condition"), state->condition);
  // Zero counts as missing here, whether the source wrote it or the new record's value was kept.
  if (state->trigger_id == 0) source.Fail("a state needs its trigger_id");
  return state;
}

std::shared_ptr<TeachingStep> TeachingSource::Step(SourceObject source) {
  auto step = std::make_shared<TeachingStep>();
  step->mid_stop_reset = source.Bool("mid_stop_reset", step->mid_stop_reset);
  step->show_top_view = source.Bool("show_top_view", step->show_top_view);
  step->detect_slip = source.Bool("detect_slip", step->detect_slip);
  step->enable_mid_stop = source.Bool("enable_mid_stop", step->enable_mid_stop);
  step->stop_then_check = source.Bool("stop_then_check", step->stop_then_check);
  step->dont_wait_speech = source.Bool("dont_wait_speech", step->dont_wait_speech);
  step->trigger_show_by = source.Int("trigger_show_by", step->trigger_show_by);
  step->trigger_hide_by = source.Int("trigger_hide_by", step->trigger_hide_by);
  step->trigger_id = source.Int("trigger_id", step->trigger_id);
  step->flag_trigger = source.Int("flag_trigger", step->flag_trigger);
  // The record stores this part as a number while the source gives its name, hence the casts both
  // ways. An unlisted name is reported and stores 0.
  step->flag_trigger_part = static_cast<std::int32_t>(
      EnumOf(source, "flag_trigger_part", kParts, static_cast<TriggerPart>(step->flag_trigger_part)));
  step->reset_trigger = source.Int("reset_trigger", step->reset_trigger);
  step->reset_to_step = source.Int("reset_to_step", step->reset_to_step);
  step->target_gear = source.Int("target_gear", step->target_gear);
  // The key is spelled like the record's member, so sources must use this spelling too.
  step->steer_diretion = source.Int("steer_diretion", step->steer_diretion);
  step->when_reset = source.Int("when_reset", step->when_reset);
  step->speech_prior_id = source.Int("speech_prior_id", step->speech_prior_id);
  step->speech_success_id = source.Int("speech_success_id", step->speech_success_id);
  step->speech_failed_id = source.Int("speech_failed_id", step->speech_failed_id);
  step->wait_time = source.Float("wait_time", step->wait_time);
  step->trigger_show_dis = source.Float("trigger_show_dis", step->trigger_show_dis);
  step->trigger_hide_dis = source.Float("trigger_hide_dis", step->trigger_hide_dis);
  step->stop_notify_dis = source.Float("stop_notify_dis", step->stop_notify_dis);
  step->name = source.String("name", step->name);
  step->step_type = EnumOf(source, "step_type", kSteps, step->step_type);
  step->prev_condition = Condition(source.Object("prev_condition"), step->prev_condition);
  step->when_condition = Condition(source.Object("when_condition"), step->when_condition);
  // Sized and cleared before the key is looked at, so a step without detect_events still gets the
  // full count of entries, all false.
  step->detect_events.assign(TeachingStep::kDetectEventCount, false);
  if (source.Has("detect_events")) {
    const std::vector<std::int32_t> flags = source.Ints("detect_events");
    // The count in the message is plain text and has to be changed together with
    // kDetectEventCount.
    if (flags.size() != TeachingStep::kDetectEventCount)
      source.Fail("detect_events needs 11 entries (0 or 1)");
    // Stops at the shorter of the two lists, so a wrong length never writes out of range: the
    // flags 1, 0, 1 set entries 0 and 2 and leave the rest false, and surplus flags are ignored.
    // Any non-zero number counts as true.
    for (std::size_t i = 0; i < flags.size() && i < step->detect_events.size(); ++i)
      step->detect_events[i] = flags[i] != 0;
  }
  // Not read from the source: each step gets the full count of default entries.
  step->input_events.assign(TeachingStep::kInputEventCount, InputEvent{});
  for (SourceObject state : source.Objects("step_states"))
    step->step_states.push_back(AnyObject::Share(State(state)));
  if (step->name.empty()) source.Fail("a step needs its name");
  return step;
}

// Unlike in Step, the reads here pass no fallback from the new record. The checks for a missing
// type, fields or steps come after the reading, and a field without steps is still added to the
// subject once reported.
std::shared_ptr<SubjectData> TeachingSource::Subject(SourceObject source) {
  auto subject = std::make_shared<SubjectData>();
  subject->subject_type = EnumOf(source, "subject_type", kSubjects);
  subject->speech_id = source.Int("speech_id");
  subject->start_trigger = source.Int("start_trigger");
  for (SourceObject field_source : source.Objects("subject_fields")) {
    auto field = std::make_shared<SubjectField>();
    field->enter_trigger = field_source.Int("enter_trigger");
    field->leave_trigger = field_source.Int("leave_trigger");
    field->bind_area_id = field_source.Int("bind_area_id");
    field->usage_tag = field_source.Int("usage_tag");
    for (const std::int32_t id : field_source.Ints("binded_entities")) field->binded_entities.push_back(id);
    for (SourceObject step : field_source.Objects("steps"))
      field->steps.push_back(AnyObject::Share(Step(step)));
    if (field->steps.empty()) field_source.Fail("a field needs steps");
    subject->subject_fields.push_back(field);
  }
  if (subject->subject_type == SubjectType::未指定) source.Fail("a subject needs its subject_type");
  if (subject->subject_fields.empty()) source.Fail("a subject needs a field");
  return subject;
}

RecordList<TextSpeech> TeachingSource::Speeches(SourceObject& source, const std::string& key,
                                                PackageSpeeches& speeches, const std::string& scene_code) {
  RecordList<TextSpeech> texts;
  for (SourceObject speech : source.Objects(key)) {
    const std::int32_t id = speech.Int("id");
    const std::string text = speech.String("text");
    // Both ends are inclusive: 200001 and 399999 pass, 200000 and 400000 are reported. The span
    // includes 250001 to 299999, which Subject3Teaching numbers its own texts from.
    if (id <= 200000 || id > 399999) speech.Fail("teaching texts take ids 200001 to 399999");
    // A text reported here or by the range check is still appended to the returned list, in source
    // order.
    if (!speeches.Add(id, text, scene_code)) speech.Fail("speech refused");
    texts.push_back(TextSpeech(id, text, speech.String("description")));
  }
  return texts;
}
