// Light steps: the lamps, indicators and horn an instruction asks for, judged until the
// close region (or the end of the operation phase).
#include <string>

#include "platform/core/Time.h"
#include "scene/RuntimeResources.h"
#include "scene/TriggerCheck.h"
#include "subject2/LightRule.h"
#include "subject2/PromptText.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarStateInfo.h"

namespace {

// The light type is compared both whole and as a bit mask. Type 5 contains the left bit, yet it
// does not equal kLeftBit, so tests with == leave it out.
constexpr int kLeftBit = 4;
constexpr int kRightBit = 8;
constexpr int kAlternateBit = 32;

bool WantsLeft(int type) {
  return type == 4 || type == 5;
}
bool WantsRight(int type) {
  return type == 8 || type == 9;
}

LightsState LampsNow() {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  // With no car the default lamp state is judged, so callers need no null test.
  return car != nullptr ? LightRule::Read(*car) : LightsState{};
}

}  // namespace

bool Subject2Runtime::LightsReady() const {
  if (!lights_step) return false;
  // Gives 0.02 seconds of slack: notified at 10 with a delay of 1, judging may begin from 10.98
  // on.
  return engine::Time::UnscaledTime() + 0.02f >= lights_notify_time + lights_step->light_condition.delay_time;
}

void Subject2Runtime::RecordLightsState() {
  // This snapshot is the baseline against which CheckLightRight compares the present lamps, so it
  // has to be taken when the instruction is given.
  lights_state = LampsNow();
}

bool Subject2Runtime::CheckLightRight(int light_type) {
  return LightRule::LightRight(light_type, lights_state, LampsNow());
}

bool Subject2Runtime::CheckLightsOpen(int light_type) {
  const CarStateInfo* car = CarStateInfo::Instance.Get();
  // Requires a selected car; otherwise "all off" is false and cannot satisfy a request.
  const bool all_off = car != nullptr && car->SelectCar && car->AllLightsOff();
  return LightRule::LightsOpen(light_type, LampsNow(), all_off);
}

void Subject2Runtime::NotifyTurnLight() {
  if (!step) return;
  // For a light condition, completed means that its judgement is under way, not over.
  // CheckLightsResult clears it at the end, which lets a new light step in.
  if (lights_step && lights_step->light_condition.completed) {
    if (!waiting_speak && LightsReady()) CheckLightsAction();
    // The judgement under way keeps the lamps; this light step is passed over rather than
    // left waiting for an instruction that will never be given.
    if (step->step_type == StepType::LightStep && step != lights_step) StepComplete();
    return;
  }
  lights_off_triggerd = false;
  // The action state is -1 until the right lamps are seen, 0 once they are, and above 0 after an
  // error has been handled, which stops further judging.
  lights_action_step = -1;
  if (lights_step) lights_step->light_condition.completed = false;
  horn_actioned = false;
  caution_light_times = 0;
  last_caution_signal = false;
  lights_step = step;
  LightenCond& condition = lights_step->light_condition;
  condition.completed = true;

  const float now = engine::Time::UnscaledTime();
  const LightsState lamps = LampsNow();
  const int type = condition.light_type;
  const bool matching = (type == kLeftBit && lamps.LeftLightOn) ||
                        (type == kRightBit && lamps.RightLightOn) || CheckLightsOpen(type);
  // Lamps that already match count as a correct action, and the keep time runs from now, not from
  // when they were switched on. The spoken instruction is then left out.
  if (matching) {
    light_signal_time = now;
    lights_action_step = 0;
  }
  if (condition.speech_id != 0 && !matching) {
    StopVoice();
    waiting_speak = true;
    const auto speech_complete = Call<&Subject2Runtime::SpeechComplete>();
    if (step->step_type != StepType::LightStep) {
      SpeakVoice(condition.speech_id, speech_complete);
    } else if (step->dont_wait_speech) {
      SpeakVoice(condition.speech_id, speech_complete);
      StepComplete();
    } else {
      // The session waits on a light step until its instruction has been spoken, unless
      // dont_wait_speech is set. For other step types the step is left to its own judgement.
      SpeakVoice(condition.speech_id, Call<&Subject2Runtime::StepComplete>());
    }
  } else {
    StepComplete();
  }
  // Uses the time read before the prompt started, so the delay counts from the instruction's start
  // and not from the end of the speech.
  lights_notify_time = now;
  RecordLightsState();
  if (!waiting_speak && LightsReady()) CheckLightsAction();
}

void Subject2Runtime::CheckLightsAction() {
  if (!lights_step || !lights_step->light_condition.completed || lights_action_step > 0 || !LightsReady())
    return;
  const LightenCond& condition = lights_step->light_condition;
  const int type = condition.light_type;
  const int score = condition.act_score;
  const float now = engine::Time::UnscaledTime();
  const LightsState lamps = LampsNow();

  if ((type & kAlternateBit) != 0) {
    // Counts only changes from off to on: a lamp held on over many calls counts once, and on, off,
    // on counts twice.
    if (lamps.CautionLightOn && !last_caution_signal) caution_light_times += 1;
    last_caution_signal = lamps.CautionLightOn;
  }
  if (condition.need_horn && lamps.HornPressed) horn_actioned = true;
  // With no lamp type and only a horn required, a press is the whole action, so the lamp tests
  // below are skipped.
  if (type == 0 && condition.need_horn) {
    if (lamps.HornPressed) lights_action_step = 0;
    return;
  }

  // What an operation error leads to: the exam fails on a 100-point error, the step moves on.
  const auto consequence = [this, score](const std::string& prompt, const std::string& line) {
    // The lamps may still be judged after the session has moved to another step; completing then
    // would close a step that has nothing to do with the error.
    const bool current = lights_step == step;
    if (IsExam()) {
      if (score == 100) {
        step_index = -1;
        ResetForError(prompt, true);
      } else if (current) {
        StepComplete();
      }
      return;
    }
    if (!waiting_speak) {
      waiting_speak = true;
      StopVoice();
      if (!current) {
        ResetForError(prompt, false);
      } else if (score == 100) {
        step_index = -1;
        ResetForError(prompt, true);
      } else {
        ResetForError(prompt, false);
        StepComplete();
      }
      return;
    }
    ScrollLine(line);
    if (score == 100) {
      step_index = -1;
      OnTeachingReset();
    } else if (current) {
      StepComplete();
    }
  };

  if (lights_action_step == -1) {
    if (CheckLightsOpen(type)) {
      light_signal_time = now;
      lights_action_step = 0;
    } else if (condition.isTurnLight() && !CheckLightRight(type)) {
      lights_action_step = 2;
      DeductScore("打转向灯操作错误", score, "打转向灯操作不熟练,请勤加练习。");
      consequence("转向灯操作错误", PromptText::Fill("灯光操作错误,扣{0}分", {PromptText::Number(score)}));
    }
    return;
  }
  if (CheckLightsOpen(type)) return;
  if (!condition.isTurnLight()) {
    // Lamps switched off too soon bring a reminder but no deduction; the state change keeps the
    // reminder from repeating.
    lights_action_step = 1;
    StopVoice();
    ResetForError("请保持开启灯光", false);
    return;
  }
  // A blink of the switch is not judged; an indicator off before its keep time is.
  const float held = now - light_signal_time;
  // With a keep time of 3, an indicator found off after 1.2 seconds costs points, while at 0.05 or
  // from 3.0 on this call takes none.
  if (held < 0.1f || held >= condition.keep_time) return;
  const std::string keep = PromptText::Number(condition.keep_time);
  DeductScore("打开转向灯后关闭太早", score, PromptText::Fill("打开转向灯后需要保持{0}秒以上再关闭", {keep}));
  lights_action_step = 1;
  consequence(IsExam() ? "打开转向灯后关闭太早" : "打转向灯后时间保持不足三秒",
              PromptText::Fill("打转向灯后时间保持不足{0}秒，扣{1}分", {keep, PromptText::Number(score)}));
}

void Subject2Runtime::CheckLightsResult() {
  // Errors already handled by CheckLightsAction have raised the state above 0, so they are not
  // charged twice.
  if (!lights_step || !lights_step->light_condition.completed || lights_action_step > 0 || !LightsReady())
    return;
  LightenCond& condition = lights_step->light_condition;
  const int type = condition.light_type;
  const int score = condition.act_score;
  const std::string points = PromptText::Number(score);
  const float now = engine::Time::UnscaledTime();

  if (!lights_off_triggerd) {
    const RuntimeResources* registry = RuntimeResources::Instance.Get();
    TriggerCheck* close = condition.close_trigger != 0 && registry != nullptr
                              ? registry->GetTriggerByID(condition.close_trigger)
                              : nullptr;
    if (close == nullptr) {
      // With no close region, time decides: notified at 20, the judgement waits until at least
      // 22.5.
      if (now < lights_notify_time + 2.5f) return;
    } else {
      close->Check();
      // Latched, so the judgement goes on even if the car has left the region by the next call.
      lights_off_triggerd = close->m_GetValue || CheckContainPart(TriggerPart::车头, close);
      if (!lights_off_triggerd) return;
    }
  }

  // A judged mistake: on the line while a prompt speaks, else spoken.
  const auto tell = [this](const std::string& line, const std::string& prompt, bool stop_first) {
    // While a prompt is pending only the line is used, and an empty line shows nothing. Otherwise
    // waiting_speak is set, so a second mistake in the same pass goes to the line.
    if (waiting_speak) {
      if (!line.empty()) ScrollLine(line);
      return;
    }
    waiting_speak = true;
    if (stop_first) StopVoice();
    ResetForError(prompt, false);
  };

  const LightsState lamps = LampsNow();
  if (lights_action_step == -1) {
    if (WantsLeft(type) || WantsRight(type)) {
      const bool left = WantsLeft(type);
      if (left ? !lamps.LeftLightOn : !lamps.RightLightOn) {
        DeductScore("未打转向灯", score, "请牢记按要求打转向灯");
        if (left) {
          tell(PromptText::Fill("您没有按要求打左转向灯，扣{0}分", {points}), "未按要求打左转向灯", false);
        } else {
          tell("", "未按要求打转向灯", true);
        }
      }
    } else {
      std::string name = condition.GetLightName();
      // The error names the lamp in the words the instruction used, so the driver hears the same
      // term in both.
      if (name == "近光灯") {
        const std::string instruction = SpeechText(condition.speech_id);
        if (instruction.find("前照灯") != std::string::npos) {
          name = "前照灯";
        } else if (instruction.find("大灯") != std::string::npos) {
          name = "大灯";
        }
      }
      DeductScore(PromptText::Fill("{0}未操作", {name}), score, "请按要求操作灯光");
      tell(PromptText::Fill("您没有按要求{0}{1}，扣{2}分", {type == 0 ? "" : "打开", name, points}),
           "灯光组未正确开启", true);
    }
  } else {
    // Lamps that were handled correctly are judged for their ending only after the close region is
    // reached.
    if (!lights_off_triggerd) return;
    if (condition.isTurnLight()) {
      std::string error;
      // An indicator still on at the close region is the error here; the exact comparison applies
      // this to types 4 and 8 only.
      if (type == kLeftBit && lamps.LeftLightOn) error = "未及时关闭左转向灯";
      if (type == kRightBit && lamps.RightLightOn) error = "未及时关闭右转向灯";
      if (!error.empty()) {
        DeductScore(error, score, "请牢记及时关闭转向灯");
        tell(PromptText::Fill("您没有及时关闭转向灯，扣{0}分", {points}), "您没有及时关闭转向灯", true);
      }
    } else {
      // Alternating needs at least two separate flashes, so a count of 1 still fails. The horn
      // test that follows is independent, and both can deduct in one pass.
      if ((type & kAlternateBit) != 0 && caution_light_times <= 1) {
        DeductScore("没有按要求打交替远近光灯", score, "请按要求打远近光灯");
        tell(PromptText::Fill("没有按要求打交替远近光灯，扣{0}分", {points}), "未按要求打交替远近光灯",
             false);
      }
      if (condition.need_horn && !horn_actioned) {
        DeductScore("没有按要求鸣喇叭", score, "请按要求鸣喇叭");
        tell(PromptText::Fill("没有按要求鸣喇叭，扣{0}分", {points}), "未按要求鸣喇叭", false);
      }
    }
    lights_off_triggerd = false;
  }
  // condition refers into lights_step, so it is written before the pointer is dropped. The
  // remaining counters return to their start values so that nothing carries over into the next
  // light step.
  condition.completed = false;
  lights_step = nullptr;
  horn_actioned = false;
  last_caution_signal = false;
  caution_light_times = 0;
  lights_action_step = -1;
}
