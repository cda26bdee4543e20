/*
 * Feeds scripted car states to DriveEventLogic and compares the prompts it causes with an exact
 * expected log. A trace turns a frame number into a CarFrame; the rig plays it and returns lines
 * such as "4 skip". The usual order is to prepare the rig's data, apply the trace's frame 0, arm
 * with InitForSubject2 or InitForSubject3, then Run. Expected frames count at 0.02 s each, so
 * changing a threshold or timer in the detector moves them. Recorded texts, clips and the gear
 * change flag are static state outside the detector.
 */
#include "scene/DriveEventLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "persistence/teaching/TeachingStep.h"
#include "scene/testing/DetectorRig.h"

namespace {

using detectortest::CarFrame;
using detectortest::DetectorRig;
using detectortest::S2;
using detectortest::S3;
using Events = std::vector<std::string>;

// Compared as plain text with the log that Run returns, so spacing and word order matter: "5 speak
// 700005".
std::string Speak(int frame, int id) {
  return std::to_string(frame) + " speak " + std::to_string(id);
}
// A shown prompt is logged by its finished text, not its id, so a prompt with an id needs its text
// recorded before a busy run.
std::string Show(int frame, const std::string& text) {
  return std::to_string(frame) + " show " + text;
}

/// A Subject 2 step with the given checks on and no step events.
TeachingStep StepWith(std::initializer_list<int> checks) {
  // Eleven checks (0 to 10) and nine step events (0 to 8) fill every position used. The loop
  // indexes without a bounds check, so each given number must lie in 0 to 10.
  TeachingStep step(ZeroInit{});
  step.detect_events.assign(11, false);
  for (int d : checks) step.detect_events[d] = true;
  step.input_events.assign(9, InputEvent{});
  return step;
}

// ---- prompt texts -------------------------------------------------------------------------

TEST(DriveEventLogicText, OnlyTheLiteralPlaceholderIsFilled) {
  // Without for_time, a non-zero score is appended to a text that has no placeholder: 5 adds
  // "，扣5分", and for_speak writes the last character in its bracketed form. A score of 0 appends
  // nothing and empties the placeholder, so "扣{0}分" becomes "扣分". With for_time nothing is
  // appended.
  struct Case {
    const char* text;
    int score;
    bool for_speak;
    bool for_time;
    const char* out;
  };
  // The match is on the three characters {0} alone. In {{0}} the inner three match and the outer
  // braces stay, which gives {7}; {0:D2} and the unclosed {0 do not match.
  for (const Case& c : {
           Case{"按住{0}秒以上", 3, false, true, "按住3秒以上"},
           Case{"按住{0}秒，{0}秒", 3, false, true, "按住3秒，3秒"},
           Case{"点火时间过长", 3, false, true, "点火时间过长"},
           Case{"离合抬得太快", 5, false, false, "离合抬得太快，扣5分"},
           Case{"离合抬得太快", 5, true, false, "离合抬得太快，扣5[分:芬]"},
           Case{"扣{0}分", 0, false, false, "扣分"},
           Case{"无参数", 0, false, false, "无参数"},
           // School texts are never format patterns: other braces stay as written.
           Case{"{1}与{0:D2}与{{0}}与{", 7, false, true, "{1}与{0:D2}与{7}与{"},
           Case{"{0", 7, false, true, "{0"},
       }) {
    EXPECT_EQ(DriveEventLogic::GetFormatText(c.text, c.score, c.for_speak, c.for_time), c.out) << c.text;
  }
}

// ---- Subject 2 mistake checks ---------------------------------------------------------------

struct TraceCase {
  const char* name;
  // Positions of detect_events to switch on. The start key cases leave this empty and still expect
  // a prompt, so in Subject 2 that prompt does not hang on these flags.
  std::vector<int> checks;
  bool busy;
  // Runs on past the expected prompt, so a repeated one would show up as an extra line.
  int frames;
  // Must depend on the frame number alone, because frame 0 is also asked for separately before
  // arming.
  std::function<CarFrame(int)> trace;
  // The complete log in order; an empty list asserts silence for the whole run.
  Events expected;
};

// The prompt's position is not always the check number plus one: check 4 speaks S2(6) and check 5
// speaks S2(5), while the others follow the rule and S2(1) belongs to the start key. In the traces
// clutch_pos is 0 on the floor and 1 fully up, and gear 1 is neutral, 2 first gear.
TEST(DriveEventLogicSubject2, MistakeChecksOnTheirTraces) {
  const auto at_rest = [](int) { return CarFrame{}; };
  // The speed ramp already reads 7.5 at frame 15, but the prompt comes at 19 because an average is
  // compared with 7.1. In the slow turn 0.125 a frame gives 119 at frame 952, one degree short of
  // full lock. The pedal waits need more than two seconds: throttle released at frame 5 is
  // reported at 106, 101 frames later.
  const std::vector<TraceCase> cases = {
      {"start key held past the limit",
       {},
       false,
       10,
       [](int f) { return CarFrame{.gear = 1, .keep_fire = f == 5 ? 3.5f : (f < 5 ? 0.1f : -1.0f)}; },
       {Speak(5, S2(1))}},
      {"start key held, voice busy: the limit in whole seconds",
       {},
       true,
       10,
       [](int f) { return CarFrame{.gear = 1, .keep_fire = f == 5 ? 3.5f : -1.0f}; },
       {Show(5, "按住超过3秒")}},
      {"average speed over 7.1 km/h",
       {1},
       false,
       60,
       [](int f) { return CarFrame{.kmh = 0.5f * static_cast<float>(f < 19 ? f : 19)}; },
       {Speak(19, S2(2))}},
      {"average speed, voice busy: the limit in the text",
       {1},
       true,
       60,
       [](int f) { return CarFrame{.kmh = 0.5f * static_cast<float>(f < 19 ? f : 19)}; },
       {Show(19, "车速不要超过7.1公里")}},
      {"speed check off",
       {},
       false,
       60,
       [](int f) { return CarFrame{.kmh = 0.5f * static_cast<float>(f)}; },
       {}},
      {"slow turn to full lock",
       {2},
       false,
       1000,
       [](int f) { return CarFrame{.steer = std::min(120.0f, 0.125f * static_cast<float>(f))}; },
       {Speak(952, S2(3))}},  // the wheel creeps on through its last degree: one prompt
      {"quick turn to full lock",
       {2},
       false,
       80,
       [](int f) { return CarFrame{.steer = 2.0f * static_cast<float>(f)}; },
       {}},
      {"an unmeasured jump to full lock is judged by the last rate (none yet)",
       {2},
       false,
       20,
       [](int f) { return CarFrame{.steer = f < 10 ? 5.0f : 120.0f}; },
       {Speak(10, S2(3))}},
      // The half turn given up before full lock no longer times the next, quick one.
      {"a turn given up, then a quick one",
       {2},
       false,
       800,
       [](int f) {
         const float t = static_cast<float>(f);
         // Climbs to 50 by frame 20, returns to 0 by 40, rests until 700, then gains 3 a frame and
         // meets 120 at frame 740. Timed from the first turn, the second would look slow and raise
         // S2(3).
         const float steer = f <= 20    ? 2.5f * t
                             : f <= 40  ? 50.0f - 2.5f * (t - 20.0f)
                             : f <= 700 ? 0.0f
                                        : std::min(120.0f, 3.0f * (t - 700.0f));
         return CarFrame{.steer = steer};
       },
       {}},
      {"abrupt stop",
       {3},
       false,
       30,
       [](int f) {
         // Starts at 0.5 in frame 5 and gains 0.02 a frame, so the pedal is still moving when the
         // car stops.
         const float brake = f < 5 ? 0.0f : 0.5f + 0.02f * static_cast<float>(f - 5);
         // Frames 5 to 9 read 6.4, 4.8, 3.2, 1.6 and 0 km/h; the prompt is due in the very frame
         // the speed reaches zero.
         const float kmh = f < 5 ? 8.0f : (f < 10 ? 8.0f - 1.6f * static_cast<float>(f - 4) : 0.0f);
         return CarFrame{.kmh = kmh, .clutch_pos = 0.0f, .brake = brake};
       },
       {Speak(9, S2(4))}},
      // A pedal held steady all the way to the stop is judged too.
      {"abrupt stop under a steady brake",
       {3},
       false,
       30,
       [](int f) {
         const float kmh = f < 5 ? 8.0f : (f < 10 ? 8.0f - 1.6f * static_cast<float>(f - 4) : 0.0f);
         return CarFrame{.kmh = kmh, .clutch_pos = 0.0f, .brake = f < 5 ? 0.0f : 0.6f};
       },
       {Speak(9, S2(4))}},
      // The pedal is first seen rising when the speed enters the band below 10 km/h.
      {"braking begun above 10 km/h is measured once below it",
       {3},
       false,
       30,
       [](int f) {
         // Reads 12 at frame 5, when the brake goes down, then 9 at frame 6, the first value
         // inside the band, and 0 at frame 9.
         const float kmh = f < 5 ? 15.0f : (f < 10 ? 15.0f - 3.0f * static_cast<float>(f - 4) : 0.0f);
         return CarFrame{.kmh = kmh, .clutch_pos = 0.0f, .brake = f < 5 ? 0.0f : 0.6f};
       },
       {Speak(9, S2(4))}},
      {"creeping below 0.5 km/h is not measured",
       {3},
       false,
       30,
       [](int f) {
         // The brake jumps to 0.9 at frame 3 and the car stands at frame 5. That would be an
         // abrupt stop if a speed of 0.4 counted.
         return CarFrame{.kmh = f < 5 ? 0.4f : 0.0f, .clutch_pos = 0.0f, .brake = f < 3 ? 0.0f : 0.9f};
       },
       {}},
      {"gentle stop",
       {3},
       false,
       150,
       [](int f) {
         // Losing 0.08 a frame takes a hundred frames, two seconds, to bring 8 km/h to zero at
         // frame 104; the abrupt cases lose the same speed in five.
         const float kmh = f < 5 ? 8.0f : std::max(0.0f, 8.0f - 0.08f * static_cast<float>(f - 4));
         // From frame 105 the speed is a plain 0, so no rounding remainder of the ramp can keep
         // the car moving.
         return CarFrame{.kmh = f >= 105 ? 0.0f : kmh, .clutch_pos = 0.0f, .brake = f < 5 ? 0.0f : 0.4f};
       },
       {}},
      {"clutch up from the floor in one frame",
       {5},
       false,
       20,
       [](int f) { return CarFrame{.clutch_pos = f < 6 ? 0.0f : 1.0f}; },
       {Speak(6, S2(5))}},
      {"clutch eased up over two seconds",
       {5},
       false,
       200,
       [](int f) {
         // Covers the full travel in a hundred steps and is up at frame 105, where the case before
         // it does so in one.
         return CarFrame{.clutch_pos = f < 6 ? 0.0f : std::min(1.0f, 0.01f * static_cast<float>(f - 5))};
       },
       {}},
      // Neutral chosen while the clutch comes up is no stall: the engine still runs.
      {"neutral during a clutch release",
       {5},
       false,
       30,
       [](int f) {
         // The same clutch movement as in the Subject 3 stall tests: 0.05 a frame, held at 0.3
         // from frame 10. There the engine dies at frame 15; here only the gear changes.
         const float pos = f < 5 ? 0.0f : std::min(0.3f, 0.05f * static_cast<float>(f - 4));
         return CarFrame{.gear = f < 15 ? 2 : 1, .clutch_pos = pos};
       },
       {}},
      {"braking at low speed with the clutch up",
       {4},
       false,
       60,
       [](int) { return CarFrame{.kmh = 3.0f, .brake = 0.5f}; },
       {Speak(1, S2(6))}},
      {"braking at low speed with the clutch down",
       {4},
       false,
       60,
       [](int) { return CarFrame{.kmh = 3.0f, .clutch_pos = 0.0f, .brake = 0.5f}; },
       {}},
      {"throttle with the clutch on the floor",
       {6},
       false,
       10,
       [](int f) { return CarFrame{.clutch_pos = f < 3 ? 1.0f : 0.0f, .throttle = f >= 5 ? 0.3f : 0.0f}; },
       {Speak(5, S2(7))}},
      {"throttle released and the clutch not pressed in time",
       {7},
       false,
       150,
       [](int f) { return CarFrame{.clutch_pos = 1.0f, .throttle = f < 5 ? 0.4f : 0.0f}; },
       {Speak(106, S2(8))}},
      {"throttle released and the clutch pressed in time",
       {7},
       false,
       150,
       [](int f) { return CarFrame{.clutch_pos = f < 50 ? 1.0f : 0.0f, .throttle = f < 5 ? 0.4f : 0.0f}; },
       {}},
      {"clutch on the floor and no gear chosen",
       {8},
       false,
       150,
       [](int f) { return CarFrame{.clutch_pos = f < 3 ? 1.0f : 0.0f}; },
       {Speak(104, S2(9))}},
      {"new gear and the clutch left down",
       {9},
       false,
       150,
       [](int f) { return CarFrame{.gear = f < 5 ? 2 : 3, .clutch_pos = f < 3 ? 1.0f : 0.0f}; },
       {Speak(106, S2(10))}},
      // The higher gear was reached, the clutch came up, the throttle never followed.
      {"upshift and no throttle after the clutch came up",
       {10},
       false,
       200,
       [](int f) {
         // The gear rises at frame 12 while the clutch is down (frames 10 to 19). The wait starts
         // when the clutch is up at frame 20, not at the shift, hence the prompt at 121.
         return CarFrame{.gear = f < 12 ? 2 : 3,
                         .clutch_pos = (f >= 10 && f < 20) ? 0.0f : 1.0f,
                         .throttle = f < 10 ? 0.3f : 0.0f};
       },
       {Speak(121, S2(11))}},
      {"upshift and the throttle follows",
       {10},
       false,
       200,
       [](int f) {
         // Throttle returns at frame 41, 0.42 s after the clutch came up and well within the two
         // seconds, which cancels the prompt.
         return CarFrame{.gear = f < 12 ? 2 : 3,
                         .clutch_pos = (f >= 10 && f < 20) ? 0.0f : 1.0f,
                         .throttle = (f < 10 || f > 40) ? 0.3f : 0.0f};
       },
       {}},
      {"downshift needs no throttle",
       {10},
       false,
       200,
       [](int f) {
         // Identical to the failing upshift except that the gear falls from 3 to 2, so the
         // direction of the change alone decides.
         return CarFrame{.gear = f < 12 ? 3 : 2,
                         .clutch_pos = (f >= 10 && f < 20) ? 0.0f : 1.0f,
                         .throttle = f < 10 ? 0.3f : 0.0f};
       },
       {}},
      {"every check on, car at rest", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false, 200, at_rest, {}},
  };
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.name);
    DetectorRig rig;
    // The busy cases show these texts with the limit in place of {0}, 3 or 7.1, and not the
    // measured 3.5 s or the current speed.
    SpeechUtility::RecordSpeech(S2(1), "按住超过{0}秒", "", false);
    SpeechUtility::RecordSpeech(S2(2), "车速不要超过{0}公里", "", false);
    // With this clip present, a stall reported by mistake leaves a clip line in the log. Without
    // it the neutral case could pass while wrongly detecting a stall.
    GameContext::teaching_audios[DriveEventLogic::kStallClutchText] =
        engine::AudioClip::Create("stall-clutch", 1, 100, std::vector<float>(10, 0.1f));
    // Puts the car in the trace's own starting state before arming, so that state is not taken for
    // a change.
    rig.Apply(c.trace(0));
    DriveEventLogic detector;
    TeachingStep step = StepWith({});
    step.detect_events.assign(11, false);
    for (int d : c.checks) step.detect_events[d] = true;
    detector.InitForSubject2(nullptr, step);
    if (c.busy) rig.Busy();
    EXPECT_EQ(rig.Run(detector, c.frames, c.trace), c.expected);
  }
}

// ---- Subject 2 step events -------------------------------------------------------------------

TEST(DriveEventLogicSubject2, StepEventsSpeakAndSkip) {
  DetectorRig rig;
  SpeechUtility::RecordSpeech(700005, "拉起手刹", "", false);
  TeachingStep step = StepWith({});
  // The second field is the skip flag and the third the prompt id. Event 0, the engine start, is
  // the one without skip. By the cases below, 1 is full lock, 2 first gear, 3 neutral, 5 the
  // handbrake and 7 the full clutch.
  for (int i = 0; i < 9; ++i) step.input_events[i] = {true, i != 0, 700000 + i};

  struct Case {
    const char* name;
    int frames;
    std::function<CarFrame(int)> trace;
    Events expected;
  };
  // Neutral chosen at frame 2 speaks at 53, the first frame more than a second later. In the next
  // case it lasts only frames 2 to 39, 0.76 s, so first gear speaks instead. A gear already in at
  // arming is silent: gear 2 at frame 0 brings no 700002.
  const std::vector<Case> cases = {
      {"engine start speaks and never skips",
       10,
       [](int f) { return CarFrame{.engine = f >= 3, .gear = 1}; },
       {Speak(3, 700000)}},
      {"handbrake pulled",
       10,
       [](int f) { return CarFrame{.gear = 1, .handbrake = f >= 4}; },
       {Speak(4, 700005), "4 skip"}},
      {"neutral held past one second",
       120,
       [](int f) { return CarFrame{.gear = f >= 2 ? 1 : 2}; },
       {Speak(53, 700003), "53 skip"}},
      {"first gear within the second cancels neutral",
       120,
       [](int f) { return CarFrame{.gear = (f >= 2 && f < 40) ? 1 : 2}; },
       {Speak(40, 700002), "40 skip"}},
      {"full clutch once, again after the pedal came up",
       60,
       [](int f) {
         // clutch_input runs opposite to clutch_pos: near 1 the pedal is down. Easing to 0.7 does
         // not renew the event, so 0.99 at frame 30 is silent; dropping to 0.5 at frame 40 does,
         // and frame 50 speaks again.
         const float input = f < 5    ? 0.5f
                             : f < 20 ? 0.99f
                             : f < 30 ? 0.7f
                             : f < 40 ? 0.99f
                             : f < 50 ? 0.5f
                                      : 0.99f;
         return CarFrame{.gear = 1, .clutch_input = input};
       },
       {Speak(5, 700007), "5 skip", Speak(50, 700007), "50 skip"}},
      {"full lock once per arming",
       100,
       [](int f) {
         // The wheel is back at centre from frame 70 and at full lock again from 80 without a
         // second prompt, so unlike the clutch this event is not renewed by going back.
         return CarFrame{.gear = 1, .steer = f < 50 ? 0.0f : (f < 70 ? 120.0f : (f < 80 ? 0.0f : 120.0f))};
       },
       {Speak(50, 700001), "50 skip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.Apply(c.trace(0));
    DriveEventLogic detector;
    detector.InitForSubject2(nullptr, step);
    EXPECT_EQ(rig.Run(detector, c.frames, c.trace), c.expected);
  }

  // While a voice plays the handbrake text is shown for 3 s and nothing is spoken.
  DriveEventLogic detector;
  rig.Apply(CarFrame{.gear = 1});
  detector.InitForSubject2(nullptr, step);
  // A busy voice changes only how the prompt is given; the skip still follows in the same frame.
  rig.Busy();
  EXPECT_EQ(rig.Run(detector, 10, [](int f) { return CarFrame{.gear = 1, .handbrake = f >= 4}; }),
            (Events{Show(4, "拉起手刹"), "4 skip"}));
  EXPECT_TRUE(rig.line->Owner().ActiveSelf());
  // 151 frames of 0.02 s are 3.02 s, just past the display time.
  rig.scene.GetWorld().Step(151);
  EXPECT_FALSE(rig.line->Owner().ActiveSelf());
}

TEST(DriveEventLogicSubject2, AutomaticLever) {
  DetectorRig rig(true);
  TeachingStep step = StepWith({});
  for (int i = 0; i < 9; ++i) step.input_events[i] = {true, false, 700000 + i};
  // The gear stays at 1, so the lever alone causes the prompts. P at arming is silent, while the
  // return to P at frame 20 speaks. N speaks at once at frame 10, without the one second wait that
  // neutral has in a manual car.
  const auto lever_at = [](int f) {
    const AutoGear lever = f < 5    ? AutoGear::P
                           : f < 10 ? AutoGear::R
                           : f < 15 ? AutoGear::N
                           : f < 20 ? AutoGear::D
                                    : AutoGear::P;
    return CarFrame{.gear = 1, .lever = lever};
  };
  rig.Apply(lever_at(0));
  DriveEventLogic detector;
  detector.InitForSubject2(nullptr, step);
  EXPECT_EQ(rig.Run(detector, 25, lever_at),
            (Events{Speak(5, 700004), Speak(10, 700003), Speak(15, 700002), Speak(20, 700008)}));
}

// ---- lists shorter than the positions used, exams, stop --------------------------------------

TEST(DriveEventLogic, MissingEntriesOfTheSchoolsListsMeanOff) {
  DetectorRig rig;
  rig.Data().event_params.resize(2);  // thresholds 2 and up missing
  rig.Data().school2_data.speech_ids = std::vector<TextIdPair>{{"a", S2(0)}, {"b", S2(1)}, {"c", 0}};
  rig.Data().school3_data.speech_ids = std::vector<TextIdPair>{{"a", S3(0)}};
  rig.Data().school3_data.detect_events.assign(3, true);
  TeachingStep step(ZeroInit{});
  step.detect_events.assign(4, true);                 // checks 4 and up missing
  step.input_events.assign(2, {true, true, 700001});  // events 2 and up missing
  // Inputs repeat with different periods (7, 11, 13, 30, 40 and 50 frames), so their combinations
  // keep shifting over the 400 frames, and keep_fire stays above its limit of 3 throughout.
  const auto busy_trace = [](int f) {
    const float t = static_cast<float>(f);
    return CarFrame{.gear = f % 40 < 20 ? 2 : 1,
                    .kmh = 20.0f * std::abs(std::sin(t * 0.05f)),
                    .clutch_pos = f % 7 < 3 ? 0.0f : 1.0f,
                    .clutch_input = f % 30 < 15 ? 1.0f : 0.0f,
                    .brake = f % 11 < 5 ? 0.8f : 0.0f,
                    .throttle = f % 13 < 6 ? 0.5f : 0.0f,
                    .handbrake = f % 50 < 25,
                    .steer = 120.0f * std::sin(t * 0.3f),
                    .keep_fire = 5.0f};
  };
  for (const bool subject3 : {false, true}) {
    SCOPED_TRACE(subject3 ? "Subject 3" : "Subject 2");
    DriveEventLogic::DetectThtrottleClutch = true;
    DriveEventLogic detector;
    if (subject3) {
      detector.InitForSubject3();
      // Set again because InitForSubject3 clears it; otherwise the throttle and clutch checks
      // would stay off in this pass.
      DriveEventLogic::DetectThtrottleClutch = true;
    } else {
      detector.InitForSubject2(nullptr, step);
    }
    const Events events = rig.Run(detector, 400, busy_trace);
    // Only what the lists hold can sound: the keep-fire prompt (positions 1 and 0) and
    // step event 1; an entry with id 0 is no prompt.
    for (const std::string& event : events) {
      // Subject 3 is armed without a step, so neither 700001 nor a skip is accepted there.
      const bool allowed = event.ends_with(" speak " + std::to_string(subject3 ? S3(0) : S2(1))) ||
                           (!subject3 && (event.ends_with(" speak 700001") || event.ends_with(" skip")));
      EXPECT_TRUE(allowed) << event;
    }
  }
}

TEST(DriveEventLogic, NothingInAnExamOrAfterStop) {
  DetectorRig rig;
  // Holds two mistakes, the clutch jumping up at frame 6 and the start key held for 4 s, so
  // silence can only come from the exam flag or from Stop.
  const auto trace = [](int f) { return CarFrame{.clutch_pos = f < 6 ? 0.0f : 1.0f, .keep_fire = 4.0f}; };
  for (const bool exam : {true, false}) {
    SubjectInfo::current.isExam = exam;
    DriveEventLogic detector;
    detector.InitForSubject2(nullptr, StepWith({5}));
    if (!exam) detector.Stop();
    EXPECT_EQ(rig.Run(detector, 20, trace), Events{}) << exam;
  }
  SubjectInfo::current.isExam = true;
  rig.Data().school3_data.detect_events.assign(11, true);
  DriveEventLogic detector;
  detector.InitForSubject3();
  EXPECT_EQ(rig.Run(detector, 20, trace), Events{});
}

// ---- Subject 3 ---------------------------------------------------------------------------------

TEST(DriveEventLogicSubject3, StallsWhileTheClutchComesUp) {
  struct Case {
    const char* name;
    float brake;
    const char* clip;
  };
  // The clutch stands at 0.3 in both cases, so the brake alone picks the prompt: 0.15 is above 0.1
  // and blames the brake, 0.05 blames the clutch.
  for (const Case& c : {Case{"brake between 0.1 and 0.2", 0.15f, "stall-brake"},
                        Case{"brake below 0.1", 0.05f, "stall-clutch"}}) {
    SCOPED_TRACE(c.name);
    DetectorRig rig;
    // Stall prompts are found by their text, not by a speech id: the same constant is the key of
    // the clip here and the line shown on screen in the busy run below.
    GameContext::teaching_audios[DriveEventLogic::kStallBrakeText] =
        engine::AudioClip::Create("stall-brake", 1, 100, std::vector<float>(10, 0.1f));
    GameContext::teaching_audios[DriveEventLogic::kStallClutchText] =
        engine::AudioClip::Create("stall-clutch", 1, 100, std::vector<float>(10, 0.1f));
    rig.Data().school3_data.detect_events[5] = true;
    DriveEventLogic detector;
    const float brake = c.brake;
    const auto trace = [brake](int f) {
      // Clutch floored, eased up to 0.3, then the engine dies.
      const float pos = f < 5 ? 0.0f : std::min(0.3f, 0.05f * static_cast<float>(f - 4));
      return CarFrame{.engine = f < 15, .clutch_pos = pos, .brake = brake};
    };
    rig.Apply(trace(0));
    detector.InitForSubject3();
    EXPECT_EQ(rig.Run(detector, 30, trace), Events{"15 clip " + std::string(c.clip)});

    rig.Busy();
    // Arming the same detector again has to forget the stall already reported, or the second run
    // would stay silent at frame 15.
    detector.InitForSubject3();
    EXPECT_EQ(rig.Run(detector, 30, trace),
              Events{Show(
                  15, brake > 0.1f ? DriveEventLogic::kStallBrakeText : DriveEventLogic::kStallClutchText)});
  }
}

// Without a recorded clip a stall says nothing, and leaves alone the wait of a prompt that
// was stopped before it ended (its callback belongs to whoever stopped it).
TEST(DriveEventLogicSubject3, AStallWithoutItsClipAsksNothingOfTheSpeaker) {
  DetectorRig rig;
  rig.Data().school3_data.detect_events[5] = true;
  int stopped_prompt_ends = 0;
  rig.speech->Speak(engine::AudioClip::Create("stopped", 1, 100, std::vector<float>(600, 0.1f)),
                    std::function<void()>([&stopped_prompt_ends] { ++stopped_prompt_ends; }));
  rig.speech->Stop();
  // The speaker must be free at this point, or the detector would show the text and never look for
  // a clip.
  ASSERT_FALSE(rig.speech->isPlaying());
  const auto trace = [](int f) {
    const float pos = f < 5 ? 0.0f : std::min(0.3f, 0.05f * static_cast<float>(f - 4));
    return CarFrame{.engine = f < 15, .clutch_pos = pos};
  };
  DriveEventLogic detector;
  rig.Apply(trace(0));
  detector.InitForSubject3();
  // The engine dies at frame 15 just as in the test above, so the empty log is due to the absent
  // clip and not to an undetected stall.
  EXPECT_EQ(rig.Run(detector, 30, trace), Events{});
  EXPECT_EQ(stopped_prompt_ends, 0);
}

TEST(DriveEventLogicSubject3, ThrottleAndClutchChecksNeedTheGearChangeFlag) {
  DetectorRig rig;
  rig.Data().school3_data.detect_events.assign(11, true);
  // Throttle released, clutch never pressed: check 7.
  const auto trace = [](int f) { return CarFrame{.clutch_pos = 1.0f, .throttle = f < 5 ? 0.4f : 0.0f}; };
  for (const bool flag : {false, true}) {
    DriveEventLogic detector;
    rig.Apply(trace(0));
    detector.InitForSubject3();
    // Has to follow InitForSubject3, which resets the flag; set earlier, the true pass would be
    // silent.
    DriveEventLogic::DetectThtrottleClutch = flag;
    const Events expected = flag ? Events{Speak(106, S3(5))} : Events{};
    EXPECT_EQ(rig.Run(detector, 150, trace), expected) << flag;
  }
  // Arming clears the flag.
  DriveEventLogic detector;
  // The last pass left the static flag true, so the false expected below can only come from
  // arming.
  detector.InitForSubject3();
  EXPECT_FALSE(DriveEventLogic::DetectThtrottleClutch);
}

TEST(DriveEventLogicSubject3, AbruptStopAndKeepFireUseTheSubject3List) {
  DetectorRig rig;
  rig.Data().school3_data.detect_events[0] = true;
  rig.Data().school3_data.detect_events[3] = true;
  DriveEventLogic detector;
  // The car stops at frame 9 and keep_fire passes 3 only at frame 20, so the two prompts stay
  // apart. Check 3 speaks S3(1) and the start key S3(0).
  const auto trace = [](int f) {
    const float kmh = f < 5 ? 8.0f : (f < 10 ? 8.0f - 1.6f * static_cast<float>(f - 4) : 0.0f);
    return CarFrame{
        .kmh = kmh, .clutch_pos = 0.0f, .brake = f < 5 ? 0.0f : 0.6f, .keep_fire = f == 20 ? 3.2f : -1.0f};
  };
  rig.Apply(trace(0));
  detector.InitForSubject3();
  EXPECT_EQ(rig.Run(detector, 30, trace), (Events{Speak(9, S3(1)), Speak(20, S3(0))}));
  EXPECT_FALSE(detector.Run());
}

}  // namespace
