/*
 * Runs the lesson player: it opens a stored video or offers its download, and ties play, pause,
 * seeking, speed and full screen to the buttons. Show resets everything, fades in a cover and
 * starts LoadVideo, which waits for the player and then looks for a local file. TempView and
 * HideView bring the controls up and take them away, by tap or by the countdown in FixedUpdate.
 * Two flags with similar names must be kept apart: isStrat means the video is meant to be playing,
 * isStart that the countdown for hiding the controls is running.
 */
#include "app/media/VideoControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/framework/EventTriggerListener.h"
#include "app/framework/HomeScreens.h"
#include "app/media/StartPlay.h"
#include "app/media/VidoeDownPanel.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RawImage.h"

namespace {

// Routines and delayed calls are found again by name, so starting and stopping must use the same
// constant.
constexpr const char* kLoadRoutine = "LoadVideo";
constexpr const char* kHideViewCall = "HideView";
constexpr float kNormalRate = 1.0f;
constexpr float kFullScreenButtonSize = 304.0f;
// Matches the size BuildPlayer gives the button; if the two differ, the button changes size after
// the first trip to full screen.
constexpr float kWindowButtonSize = 104.0f;
constexpr float kFullScreenSpeedRoom = -120.0f;
const engine::Color kChosenSpeedColor{35.0f / 255.0f, 135.0f / 255.0f, 237.0f / 255.0f, 1.0f};

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (part) part->Owner().SetActive(shown);
}

engine::Text* LabelOf(const engine::Ref<engine::Button>& button) {
  return button ? button->Owner().GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetLabelColor(const engine::Ref<engine::Button>& button, const engine::Color& color) {
  if (engine::Text* label = LabelOf(button)) label->SetColor(color);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Pads to at least two digits and never cuts: 5 gives "05", 125 gives "125".
std::string TwoDigits(long long value) {
  char text[24];
  std::snprintf(text, sizeof(text), "%02lld", value);
  return text;
}

void SetButtonSize(const engine::Ref<engine::Button>& button, float side) {
  if (button) engine::RectTransform::Ensure(button->Owner()).SetSizeDelta({side, side});
}

/// The shortest decimal text of a rate (1.5, 0.75), as a number is usually printed.
std::string RateText(float rate) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(rate));
  return text;
}

}  // namespace

// ---- formatting and paths ---------------------------------------------------------------

std::string VideoControl::TimeText(double seconds) {
  // NaN, infinity and negative times count as 0. The upper limit is applied before the conversion,
  // because turning a double too large for the integer type into one is undefined. For 3725.9 s:
  // whole 3725, hours 1, minutes 62 % 60 = 2, rest 5, so "1:02:05"; 65 s gives "01:05".
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  const auto whole = static_cast<long long>(std::floor(std::min(seconds, kMaxKnownDuration)));
  const long long hours = whole / 3600;
  const long long minutes = (whole / 60) % 60;
  const long long rest = whole % 60;
  const std::string minutes_seconds = TwoDigits(minutes) + ":" + TwoDigits(rest);
  return hours > 0 ? std::to_string(hours) + ":" + minutes_seconds : minutes_seconds;
}

std::string VideoControl::GetTimeTOString(double milliseconds) {
  if (!std::isfinite(milliseconds) || milliseconds < 0.0) milliseconds = 0.0;
  const auto seconds = static_cast<long long>(std::floor(std::min(milliseconds / 1000.0, kMaxKnownDuration)));
  // Minutes are not split into hours here: 3725000 ms are 3725 s and give "62:05".
  return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

engine::TimeRange VideoControl::TimelineRange(double duration,
                                              const std::vector<engine::TimeRange>& seekable) {
  // NaN fails both comparisons, so an unknown duration falls through to the seekable ranges just
  // as an oversized one does.
  if (duration >= 0.0 && duration < kMaxKnownDuration) return {0.0, duration};
  if (seekable.empty()) return {0.0, 0.0};
  // Gaps between the ranges are ignored: {10, 20} and {30, 50} give 10 to 50.
  return {seekable.front().start, seekable.back().end};
}

std::string VideoControl::LocalVideoPath(const std::string& url) {
  const std::string folder = FlowDataManager::Instance().PathIndicate.Vid;
  const std::string name = FileDisposeManager::UrlFileName(url);
  const std::string own = folder + "/" + name;
  // Downloads are stored as stem + ".mp4" whatever the URL's extension: look there too, or
  // a video whose URL does not end in ".mp4" would be downloaded again at every opening.
  const std::string stored = folder + "/" + std::filesystem::path(name).stem().string() + ".mp4";
  std::error_code error;
  // For "lesson.mov" the file of that name wins, and "lesson.mp4" is taken if it alone exists.
  // With neither present the result names a file that does not exist, so callers must still test
  // it, as LoadVideo does. The error code keeps an unreadable folder from throwing.
  if (!std::filesystem::is_regular_file(own, error) && std::filesystem::is_regular_file(stored, error))
    return stored;
  return own;
}

// ---- set-up -------------------------------------------------------------------------------

void VideoControl::Awaken() {
  // Listeners hold this checked reference instead of a plain `this`, so a click that arrives after
  // the control is destroyed does nothing.
  const engine::Ref<VideoControl> self(this);
  auto bind = [&self](const engine::Ref<engine::Button>& button, void (VideoControl::*action)()) {
    if (!button) return;
    button->OnClick().AddListener([self, action] {
      if (self) (self.Get()->*action)();
    });
  };
  bind(HideButton, &VideoControl::TempView);
  bind(HideViewButton, &VideoControl::HideView);
  bind(startPlayr, &VideoControl::StratVideoPlay);
  if (hideControl) {
    hideControl->OnValueChanged().AddListener([self](bool hide) {
      if (self) self->HideControlView(hide);
    });
  }
  // Like `bind`, but for actions that need an argument or no method of their own.
  auto bind_value = [&self](const engine::Ref<engine::Button>& button, auto action) {
    if (!button) return;
    button->OnClick().AddListener([self, action] {
      if (self) action(*self.Get());
    });
  };
  bind_value(maximize, [](VideoControl& control) { control.WindowZoom(true); });
  bind_value(minimize, [](VideoControl& control) { control.WindowZoom(false); });
  bind_value(playSpeed, [](VideoControl& control) { SetShown(control.playSpeedPanel, true); });
  bind_value(playSpeedPanel, [](VideoControl& control) { SetShown(control.playSpeedPanel, false); });
  bind_value(highSpeed, [](VideoControl& control) { control.PlaySpeedStyle(1.5f); });
  bind_value(defaultSpeed, [](VideoControl& control) { control.PlaySpeedStyle(kNormalRate); });
  bind_value(lowSpeed, [](VideoControl& control) { control.PlaySpeedStyle(0.75f); });
  WireTimeline();
  // The starting state: just the play button and cover, until Show or a tap brings up more.
  SetShown(HideButton, false);
  SetShown(playSpeedPanel, false);
  SetShown(playSpeed, false);
  SetShown(controls, false);
  SetShown(hideControl, false);
}

void VideoControl::WireTimeline() {
  if (!timeLien) return;
  EventTriggerListener& listener = EventTriggerListener::Get(timeLien->Owner());
  const engine::Ref<VideoControl> self(this);
  listener.onDown = [self](engine::SceneObject&, engine::PointerEventData&) {
    if (!self) return;
    VideoControl& control = *self.Get();
    // A hide still pending from the previous drag would otherwise take the controls away during
    // this one.
    control.CancelInvoke(kHideViewCall);
    SetShown(control.PlayCover, false);
    // Pausing does more than silence the video: FixedUpdate returns early while nothing plays, so
    // it does not move the slider against the finger. The earlier state is kept so that a video
    // paused before the drag stays paused after it.
    control._wasPlayingBeforeTimelineDrag = control.PlayingPlayer && control.PlayingPlayer->IsPlaying();
    if (control._wasPlayingBeforeTimelineDrag) control.PlayingPlayer->Pause();
    control.SeekToSlider();
  };
  listener.onDrag = [self](engine::SceneObject&, engine::PointerEventData&) {
    if (self) self->SeekToSlider();
  };
  listener.onUp = [self](engine::SceneObject&, engine::PointerEventData&) {
    if (!self) return;
    VideoControl& control = *self.Get();
    if (control._wasPlayingBeforeTimelineDrag && control.PlayingPlayer) control.PlayingPlayer->Play();
    // Registered under the same name that onDown cancels, so dragging again within the delay keeps
    // the controls up.
    control.Invoke(kHideViewCall, kHideAfterDragSeconds, [self] {
      if (self) self->HideView();
    });
  };
}

void VideoControl::RemapReferences(const engine::CloneMap& map) {
  map.Remap(textResult);
  map.Remap(textProgress);
  map.Remap(HideButton);
  map.Remap(HideViewButton);
  map.Remap(playSpeed);
  map.Remap(playSpeedPanel);
  map.Remap(minimize);
  map.Remap(highSpeed);
  map.Remap(defaultSpeed);
  map.Remap(lowSpeed);
  map.Remap(hideControl);
  map.Remap(startPlayr);
  map.Remap(maximize);
  map.Remap(timeLien);
  map.Remap(controls);
  map.Remap(localWin);
  map.Remap(localWinOut);
  map.Remap(PlayCover);
  map.Remap(convention);
  map.Remap(vidoeDownPanel);
  map.Remap(startPlay);
  map.Remap(PlayingPlayer);
}

// ---- showing a video ----------------------------------------------------------------------

void VideoControl::Show(const std::optional<std::string>& url, std::shared_ptr<engine::Texture> cover,
                        bool autorun) {
  ResetVideo();
  if (PlayCover) {
    if (auto* picture = PlayCover->Owner().GetComponent<engine::RawImage>()) {
      // A fade left from the previous video would go on changing the colour beside the new one, so
      // it is ended before the picture is made transparent and faded in again.
      static_cast<void>(engine::Tweens::Kill(*picture));
      picture->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
      picture->SetTexture(cover ? std::move(cover) : defaultCover);
      static_cast<void>(engine::Tweens::ColorTo(*picture, engine::Color::kWhite, kCoverFadeSeconds));
    }
  }
  // No address and an empty one both count as "no video"; StratVideoPlay reads the flag to show
  // its hint.
  _isUrl = url.has_value() && !url->empty();
  if (!_isUrl) return;
  // An earlier load may still be waiting for the player and would then open its own file over this
  // one.
  StopRoutine(kLoadRoutine);
  static_cast<void>(StartRoutine(kLoadRoutine, LoadVideo(*url, autorun)));
}

// The address is taken by value because the routine outlives the call to Show that starts it.
// Without a player the wait ends at once.
engine::Routine VideoControl::LoadVideo(std::string url, bool autorun) {
  while (PlayingPlayer && !PlayingPlayer->IsReady()) {
    engine::Log::Info("Open video loading...");
    co_await engine::Wait::EndOfFrame();
  }
  const std::string local = LocalVideoPath(url);
  std::error_code error;
  if (std::filesystem::is_regular_file(local, error)) {
    SetShown(vidoeDownPanel, false);
    if (PlayingPlayer) {
      PlayingPlayer->Close();
      // If the file cannot be opened the routine ends here, with the cover still showing and
      // nothing started.
      if (!PlayingPlayer->Open(local)) co_return;
      ShowVideoPicture();
    }
    if (autorun) {
      // StratVideoPlay toggles, so the flag must be false for the call to start the video and not
      // pause it.
      isStrat = false;
      StratVideoPlay();
    }
    co_return;
  }
  if (vidoeDownPanel) {
    vidoeDownPanel->Owner().SetActive(true);
    vidoeDownPanel->Show(url);
  }
}

void VideoControl::ShowVideoPicture() {
  if (!localWin || !PlayingPlayer) return;
  if (auto* picture = localWin->Owner().GetComponent<engine::RawImage>())
    picture->SetTexture(PlayingPlayer->Texture());
}

// Brings the player back to the state before any playback: play icon, cover, time zero, no prompt.
// Moving the slider here does not seek, since seeking hangs on pointer events and not on the
// slider's value.
void VideoControl::ResetVideo() {
  SetShown(startPlayr, true);
  SetShown(PlayCover, true);
  SetShown(HideButton, true);
  SetShown(hideControl, false);
  if (startPlay) startPlay->ImageView(false);
  SetShown(vidoeDownPanel, false);
  isStrat = false;
  if (timeLien) timeLien->SetValue(0.0f);
  SetText(textProgress, "0:0");
  if (ControlReady()) {
    PlayingPlayer->Close();
    PlayingPlayer->Stop();
  }
}

// ---- controls -----------------------------------------------------------------------------

void VideoControl::StratVideoPlay() {
  if (!_isUrl) {
    HomeScreens::Current().ShowHelp("没有视频");
    return;
  }
  // Leaves before the flag flips, so the icon does not show a pause picture for a video that
  // cannot run.
  if (!ControlReady()) return;
  isStrat = !isStrat;
  if (startPlay) startPlay->ImageView(isStrat);
  // Starting clears the controls and the cover off the picture; pausing offers the toggle that
  // hides them.
  if (isStrat) {
    PlayingPlayer->Play();
    HideView();
  } else {
    PlayingPlayer->Pause();
    SetShown(hideControl, true);
  }
}

// Counterpart of HideView. The large reveal button goes away while the controls are up, and the
// countdown starts from zero, so the controls get their full time on each tap.
void VideoControl::TempView() {
  SetShown(controls, true);
  SetShown(startPlayr, true);
  SetShown(HideButton, false);
  SetShown(HideViewButton, true);
  isStart = true;
  timeInterval = 0.0f;
}

void VideoControl::HideView() {
  // Stops the countdown too; otherwise FixedUpdate would call this again in every step.
  isStart = false;
  SetShown(controls, false);
  SetShown(startPlayr, false);
  SetShown(hideControl, false);
  SetShown(HideViewButton, false);
  SetShown(PlayCover, false);
  SetShown(HideButton, true);
}

void VideoControl::HideControlView(bool hide) {
  SetShown(controls, !hide);
  SetShown(startPlayr, !hide);
}

bool VideoControl::GetIsPause() const {
  return PlayingPlayer && PlayingPlayer->IsPaused();
}

engine::TimeRange VideoControl::Timeline() const {
  if (!PlayingPlayer) return {};
  return TimelineRange(PlayingPlayer->Duration(), PlayingPlayer->SeekableRanges());
}

void VideoControl::SeekToSlider() {
  if (!PlayingPlayer || !timeLien) return;
  const engine::TimeRange range = Timeline();
  // The slider's 0 to 1 is spread over the range: for 10 to 50 and a value of 0.25 this seeks to
  // 20. An empty range gives its start.
  PlayingPlayer->Seek(range.start + (range.end - range.start) * timeLien->Value());
}

// Does two independent jobs: the countdown for the controls also runs while the video is paused,
// whereas texts and slider follow playback alone.
void VideoControl::FixedUpdate() {
  if (isStart) {
    timeInterval += engine::Time::DeltaTime();
    if (timeInterval > kControlsShownSeconds) HideView();
  }
  if (!PlayingPlayer || !PlayingPlayer->IsPlaying()) return;
  const engine::TimeRange range = Timeline();
  const double duration = range.end - range.start;
  const double elapsed = PlayingPlayer->Time() - range.start;
  SetText(textResult, TimeText(duration));
  SetText(textProgress, TimeText(elapsed));
  if (timeLien) {
    // The reverse of SeekToSlider: in a range of 10 to 50, time 20 gives 10 / 40 = 0.25. A range
    // without length gives 0 instead of a division by zero, and a time outside the range stays at
    // the nearer end.
    const double share = duration > 0.0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 0.0;
    timeLien->SetValue(static_cast<float>(share));
  }
}

void VideoControl::PlaySpeedStyle(float rate) {
  for (const auto* button : {&highSpeed, &defaultSpeed, &lowSpeed})
    SetLabelColor(*button, engine::Color::kWhite);
  if (ControlReady()) {
    PlayingPlayer->SetPlaybackRate(rate);
    // Comparing floats exactly works because the buttons pass these very constants. Any other rate
    // marks the low speed button, so a further speed needs a case of its own here.
    const engine::Ref<engine::Button>& chosen =
        rate == 1.5f ? highSpeed : (rate == kNormalRate ? defaultSpeed : lowSpeed);
    SetLabelColor(chosen, kChosenSpeedColor);
  }
  if (engine::Text* label = LabelOf(playSpeed)) {
    const bool normal = rate == kNormalRate;
    // The normal rate shows the button's plain caption in white; others show the number in yellow,
    // such as "0.75X".
    label->SetText(normal ? "倍速" : RateText(rate) + "X");
    label->SetColor(normal ? engine::Color::kWhite : engine::Color::kYellow);
  }
  SetShown(playSpeedPanel, false);
}

// Going to full screen saves the window geometry and going back restores it, so `false` is meant
// to follow a `true`. Two calls with `true` in a row would save the full-screen geometry over the
// window's; the buttons prevent that, as the one just used is hidden.
void VideoControl::WindowZoom(bool on) {
  const engine::Vector2 centre(0.5f, 0.5f);
  if (on) {
    if (localWinOut) {
      sizeDeltaTempOut = localWinOut->SizeDelta();
      localPosTempOut = localWinOut->LocalPosition();
      scaleTempOut = localWinOut->LocalScale();
    }
    if (localWin) {
      sizeDeltaTemp = localWin->SizeDelta();
      localPosTemp = localWin->LocalPosition();
    }
    if (localWinOut) {
      localWinOut->SetLocalScale(engine::Vector3::kOne);
      localWinOut->SetLocalPosition(engine::Vector3::kZero);
      // Opposite corners as anchors and zero offsets make the frame fill its parent, whatever the
      // screen size. The picture inside is stretched over the frame in the same way.
      localWinOut->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
      localWinOut->SetSizeDelta(engine::Vector2::kZero);
      localWinOut->SetOffsetMin(engine::Vector2::kZero);
      localWinOut->SetOffsetMax(engine::Vector2::kZero);
    }
    if (localWin) {
      localWin->SetLocalPosition(engine::Vector3::kZero);
      localWin->SetSizeDelta(engine::Vector2::kZero);
      localWin->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    }
    // Moves the right edge in by 120 to make room for the speed button, which full screen alone
    // shows. The vertical offset is passed back unchanged.
    if (convention) convention->SetOffsetMax({kFullScreenSpeedRoom, convention->OffsetMax().y});
    SetShown(playSpeed, true);
    SetShown(minimize, true);
    SetShown(maximize, false);
    SetButtonSize(startPlayr, kFullScreenButtonSize);
    return;
  }
  if (localWinOut) {
    localWinOut->SetSizeDelta(sizeDeltaTempOut);
    localWinOut->SetLocalPosition(localPosTempOut);
    localWinOut->SetLocalScale(scaleTempOut);
    // A size delta equals the full size just when both anchors meet in one point, so the saved
    // sizes, such as 1200 x 675, need the centre anchors back.
    localWinOut->SetAnchors(centre, centre);
  }
  if (localWin) localWin->SetAnchors(centre, centre);
  if (convention) convention->SetOffsetMax({0.0f, convention->OffsetMax().y});
  SetShown(playSpeed, false);
  if (localWin) {
    localWin->SetSizeDelta(sizeDeltaTemp);
    localWin->SetLocalPosition(localPosTemp);
  }
  SetShown(minimize, false);
  SetShown(maximize, true);
  SetButtonSize(startPlayr, kWindowButtonSize);
}
