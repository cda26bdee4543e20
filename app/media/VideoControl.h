#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/SingletonMono.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/video/TimeRange.h"
#include "platform/video/VideoPlayer.h"

class StartPlay;
class VidoeDownPanel;

/// The lesson-video player with its controls: play and pause, timeline, speed, full screen
/// and controls that hide themselves. Videos play only from the VID folder; one that is not
/// stored yet is offered for download (VidoeDownPanel). One per scene that shows videos; the
/// references are parts of its layout and each may be missing. Main thread only.
class VideoControl final : public ManagerTools::SingletonMono<VideoControl> {
 public:
  /// Seconds the shown controls stay before hiding themselves.
  static constexpr float kControlsShownSeconds = 3.0f;
  /// Seconds after a timeline drag before the controls hide.
  static constexpr float kHideAfterDragSeconds = 5.0f;
  static constexpr float kCoverFadeSeconds = 0.4f;
  /// Durations at or beyond this many seconds count as unknown.
  static constexpr double kMaxKnownDuration = 20000000000.0;

  engine::Ref<engine::Text> textResult;
  engine::Ref<engine::Text> textProgress;
  engine::Ref<engine::Button> HideButton;
  engine::Ref<engine::Button> HideViewButton;
  engine::Ref<engine::Button> playSpeed;
  engine::Ref<engine::Button> playSpeedPanel;
  engine::Ref<engine::Button> minimize;
  engine::Ref<engine::Button> highSpeed;
  engine::Ref<engine::Button> defaultSpeed;
  engine::Ref<engine::Button> lowSpeed;
  engine::Ref<engine::Toggle> hideControl;
  engine::Ref<engine::Button> startPlayr;
  engine::Ref<engine::Button> maximize;
  engine::Ref<engine::Slider> timeLien;
  engine::Ref<engine::RectTransform> controls;
  /// The video area (its RawImage shows the player's picture) and its frame.
  engine::Ref<engine::RectTransform> localWin;
  engine::Ref<engine::RectTransform> localWinOut;
  /// The cover picture over the video (a RawImage).
  engine::Ref<engine::RectTransform> PlayCover;
  engine::Ref<engine::RectTransform> convention;
  engine::Ref<VidoeDownPanel> vidoeDownPanel;
  engine::Ref<StartPlay> startPlay;
  std::shared_ptr<engine::Texture> defaultCover;
  engine::Ref<engine::VideoPlayer> PlayingPlayer;

  float highSpeedPlay = 0.0f;
  float defaultSpeedPlay = 0.0f;
  float lowSpeedPlay = 0.0f;
  float awaitHide = 0.0f;
  /// Seconds since the controls were shown.
  float timeInterval = 0.0f;
  float startInterval = 0.0f;
  /// The controls' auto-hide timer runs.
  bool isStart = false;
  /// The video has been started (playing rather than paused).
  bool isStrat = false;
  /// A video was given to the last Show.
  bool _isUrl = false;
  engine::Vector2 sizeDeltaTemp;
  engine::Vector3 localPosTemp;
  engine::Vector2 sizeDeltaTempOut;
  engine::Vector3 localPosTempOut;
  engine::Vector3 scaleTempOut;
  bool _wasPlayingBeforeTimelineDrag = false;

  /// Prepares the player for one video: url (a URL or a local path) or none, the cover
  /// picture (none: defaultCover), and whether to start it once it is open.
  void Show(const std::optional<std::string>& url, std::shared_ptr<engine::Texture> cover, bool autorun);
  /// Resets the player (nothing open, cover and play button shown).
  void StopTheVideo() { ResetVideo(); }
  void ResetVideo();

  /// The play button: starts or pauses the prepared video.
  void StratVideoPlay();
  /// Shows the controls and starts their auto-hide timer.
  void TempView();
  /// Hides the controls (and the cover).
  void HideView();
  /// hide: hides the control bar and the play button; false shows them.
  void HideControlView(bool hide);
  /// Playback speed 1.5, 1 or 0.75.
  void PlaySpeedStyle(float rate);
  /// Full screen on or off.
  void WindowZoom(bool on);

  /// Always 0.
  [[nodiscard]] float GetTimelineSum() const { return 0.0f; }
  [[nodiscard]] bool GetIsPause() const;
  void ResetVideoClip() {}
  /// Milliseconds as "{0:00}:{1:00}" of whole minutes and the remaining seconds.
  [[nodiscard]] static std::string GetTimeTOString(double milliseconds);

  /// Seconds as "mm:ss", or "h:mm:ss" from one hour on.
  [[nodiscard]] static std::string TimeText(double seconds);
  /// The timeline: (0, duration) for a known duration (0 or more and below
  /// kMaxKnownDuration), else the seekable window (first start to last end; empty: 0, 0).
  [[nodiscard]] static engine::TimeRange TimelineRange(double duration,
                                                       const std::vector<engine::TimeRange>& seekable);
  /// The local file a video URL or path plays from: VID + "/" + its file name, or the name
  /// its download is stored under (stem + ".mp4") when only that exists; the first when
  /// neither exists.
  [[nodiscard]] static std::string LocalVideoPath(const std::string& url);

 protected:
  void Awaken() override;
  void FixedUpdate() override;
  void OnDisable() override { ResetVideo(); }
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine LoadVideo(std::string url, bool autorun);
  [[nodiscard]] bool ControlReady() const { return PlayingPlayer && PlayingPlayer->IsReady(); }
  [[nodiscard]] engine::TimeRange Timeline() const;
  void SeekToSlider();
  void WireTimeline();
  void ShowVideoPicture();
};
