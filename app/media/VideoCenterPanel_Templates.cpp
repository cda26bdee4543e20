// The layouts of the lesson-video list, its rows and the player, built in code.

#include <memory>
#include <string>

#include "app/framework/UIPanelManager.h"
#include "app/media/Snippet.h"
#include "app/media/StartPlay.h"
#include "app/media/VideoCenterPanel.h"
#include "app/media/VideoControl.h"
#include "app/media/VidoeDownPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/video/VideoPlayer.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

// White with zero alpha: the button keeps its image as a tap area, but nothing is drawn over the
// video.
const Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};
const Color kShade{0.0f, 0.0f, 0.0f, 0.6f};

// Creates a named child of `parent` with a rect of the given size; `at` is its offset from the
// anchors. The other builders here go through it, so a part's name in the hierarchy is the string
// passed in.
RectTransform& AddRect(RectTransform& parent, const std::string& name, const Vector2& size,
                       const Vector2& at = {}) {
  RectTransform& rect = RectTransform::Ensure(SceneObject::Create(name, parent));
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

// Anchors in the parent's opposite corners with a size delta of zero give the parent's own size,
// and follow it when it changes. The size passed to AddRect before is overwritten.
RectTransform& Stretch(RectTransform& rect) {
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

engine::Image& AddImage(RectTransform& parent, const std::string& name, const Vector2& size,
                        const Vector2& at = {}, const Color& color = Color::kWhite) {
  engine::Image& image = AddRect(parent, name, size, at).Owner().AddComponent<engine::Image>();
  image.SetColor(color);
  return image;
}

engine::Text& AddText(RectTransform& parent, const std::string& name, const std::string& text,
                      const Vector2& size, const Vector2& at = {}) {
  engine::Text& label = AddRect(parent, name, size, at).Owner().AddComponent<engine::Text>();
  label.SetText(text);
  label.SetFontSize(28);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  // A label must not catch taps meant for the button it lies on.
  label.SetRaycastTarget(false);
  return label;
}

// The image comes first, as it is the button's visible face and tap area. An empty label adds no
// text child, so code that later looks up the button's label finds none.
engine::Button& AddButton(RectTransform& parent, const std::string& name, const Vector2& size,
                          const Vector2& at = {}, const std::string& label = {}) {
  engine::Image& image = AddImage(parent, name, size, at);
  if (!label.empty()) AddText(image.GetRectTransform(), "Text", label, size);
  return image.Owner().AddComponent<engine::Button>();
}

// Builds the bar as background, fill and handle, each of the last two in a stretched area of its
// own that gives the slider its range of travel.
engine::Slider& AddSlider(RectTransform& parent, const std::string& name, const Vector2& size,
                          const Vector2& at = {}) {
  engine::Image& background = AddImage(parent, name, size, at, Color(0.3f, 0.3f, 0.3f, 1.0f));
  engine::Slider& slider = background.Owner().AddComponent<engine::Slider>();
  RectTransform& fill_area = Stretch(AddRect(background.GetRectTransform(), "Fill Area", {}));
  engine::Image& fill = AddImage(fill_area, "Fill", {}, {}, Color(0.14f, 0.53f, 0.93f, 1.0f));
  fill.SetRaycastTarget(false);
  slider.SetFillRect(&fill.GetRectTransform());
  RectTransform& handle_area = Stretch(AddRect(background.GetRectTransform(), "Handle Slide Area", {}));
  // The handle is as wide as the bar is high: 24 for a {520, 24} bar, 16 for the timeline.
  engine::Image& handle = AddImage(handle_area, "Handle", {size.y, 0.0f});
  slider.SetHandleRect(&handle.GetRectTransform());
  return slider;
}

// A texture filled with one colour, built in memory so that the layout needs no picture file.
std::shared_ptr<engine::Texture2D> Swatch(int width, int height, std::uint32_t rgba) {
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture->SetPixelRgba(x, y, rgba);
  }
  return texture;
}

std::shared_ptr<engine::Sprite> Icon(const std::string& name, std::uint32_t rgba) {
  std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(Swatch(32, 32, rgba));
  sprite->SetName(name);
  return sprite;
}

// Builds the download prompt and hands its parts to the component. The size notice and the
// buffering bar are both centred in the same place and both left active here, so showing one means
// hiding the other.
VidoeDownPanel& BuildDownloadPrompt(RectTransform& parent) {
  RectTransform& root = Stretch(AddRect(parent, "VidoeDownPanel", {}));
  VidoeDownPanel& prompt = root.Owner().AddComponent<VidoeDownPanel>();
  prompt.selectDown = &AddButton(root, "SelectDown", {240, 80}, {0, 0}, "下载视频");

  engine::Image& popup = AddImage(root, "PopupView", {640, 360}, {0, 0}, kShade);
  RectTransform& popup_rect = popup.GetRectTransform();
  AddText(popup_rect, "Notice", "当前为移动网络，是否继续下载？", {600, 60}, {0, 110});
  prompt.fileSize = &AddText(popup_rect, "FileSize", "文件大小 --", {600, 50}, {0, 50});
  prompt.DownSlider = &AddSlider(popup_rect, "DownSlider", {520, 24}, {0, -20});
  prompt.immediatelyDownButton = &AddButton(popup_rect, "ImmediatelyDown", {200, 70}, {-130, -120}, "下载");
  prompt.quitDown = &AddButton(popup_rect, "QuitDown", {200, 70}, {130, -120}, "取消");
  prompt.popupView = &popup.Owner();

  engine::Image& buffer = AddImage(root, "BufferView", {640, 120}, {0, 0}, kShade);
  prompt.bufferSlider = &AddSlider(buffer.GetRectTransform(), "BufferSlider", {520, 24});
  prompt.bufferView = &buffer.Owner();
  return prompt;
}

// Builds the player and fills in the references of VideoControl. They point at the template's own
// parts, so a reference added here also needs a line in VideoControl::RemapReferences, or a clone
// would keep using the template's part.
void BuildPlayer(RectTransform& player_rect) {
  VideoControl& player = player_rect.Owner().AddComponent<VideoControl>();
  // A 16:9 picture: 1200 * 9 / 16 = 675.
  const Vector2 area(1200, 675);

  RectTransform& frame = AddRect(player_rect, "LocalWinOut", area);
  engine::RawImage& video = AddRect(frame, "LocalWin", area).Owner().AddComponent<engine::RawImage>();
  video.SetColor(Color::kWhite);
  video.SetRaycastTarget(false);
  player.PlayingPlayer = &video.Owner().AddComponent<engine::VideoPlayer>();
  player.localWin = &video.GetRectTransform();
  player.localWinOut = &frame;
  // Cover and reveal button are stretched inside the frame and not given a size, so they grow with
  // it when WindowZoom goes to full screen.
  engine::RawImage& cover = Stretch(AddRect(frame, "PlayCover", {})).Owner().AddComponent<engine::RawImage>();
  cover.SetRaycastTarget(false);
  player.PlayCover = &cover.GetRectTransform();
  engine::Button& reveal = AddButton(frame, "HideButton", {});
  Stretch(RectTransform::Ensure(reveal.Owner()));
  reveal.Owner().GetComponent<engine::Image>()->SetColor(kClearWhite);
  player.HideButton = &reveal;

  engine::Button& play = AddButton(player_rect, "StartPlayr", {104, 104});
  StartPlay& icon = play.Owner().AddComponent<StartPlay>();
  icon.strat = Icon("strat", 0xFFFFFFFFu);
  icon.stop = Icon("stop", 0xDDDDDDFFu);
  // The icon draws on the button's own image. Sprites and image must be set before the ImageView
  // call below, which does nothing without an image.
  icon.viewImage = play.Owner().GetComponent<engine::Image>();
  icon.ImageView(false);
  player.startPlayr = &play;
  player.startPlay = &icon;

  // Puts the bar flush with the picture's lower edge: its centre is at -(675 - 80) / 2 = -297.5,
  // so with a height of 80 it ends at -337.5, half of 675 below the middle.
  engine::Image& bar = AddImage(player_rect, "Controls", {area.x, 80}, {0, -(area.y - 80) / 2}, kShade);
  RectTransform& bar_rect = bar.GetRectTransform();
  player.controls = &bar_rect;
  player.HideViewButton = &AddButton(bar_rect, "HideViewButton", {60, 60}, {-565, 0});
  RectTransform& convention = AddRect(bar_rect, "Convention", {});
  convention.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // Keeps the left 240 units of the bar free. The hide button takes 5 to 65 and the progress text
  // 90 to 230, measured from the left edge. The right offset starts at 0 and is moved by
  // WindowZoom.
  convention.SetOffsetMin({240.0f, 0.0f});
  convention.SetOffsetMax({0.0f, 0.0f});
  player.convention = &convention;
  engine::Slider& timeline = AddSlider(convention, "TimeLine", {0, 16});
  RectTransform& timeline_rect = RectTransform::Ensure(timeline.Owner());
  timeline_rect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
  timeline_rect.SetOffsetMin({20.0f, -8.0f});
  timeline_rect.SetOffsetMax({-300.0f, 8.0f});
  player.timeLien = &timeline;
  player.textProgress = &AddText(bar_rect, "TextProgress", "0:0", {140, 60}, {-440, 0});
  player.textResult = &AddText(bar_rect, "TextResult", "00:00", {140, 60}, {380, 0});
  player.playSpeed = &AddButton(bar_rect, "PlaySpeed", {110, 60}, {470, 0}, "倍速");
  // Both buttons share one spot and one is active at a time. The player starts in its window, so
  // the minimize button is the hidden one; WindowZoom swaps them.
  player.maximize = &AddButton(bar_rect, "Maximize", {60, 60}, {560, 0});
  player.minimize = &AddButton(bar_rect, "Minimize", {60, 60}, {560, 0});
  player.minimize->Owner().SetActive(false);

  engine::Image& hide_control = AddImage(player_rect, "HideControl", {60, 60}, {565, 290});
  player.hideControl = &hide_control.Owner().AddComponent<engine::Toggle>();

  // The speed menu is itself a button as large as the player: a tap beside the three choices lands
  // on it and closes the menu.
  engine::Button& speeds = AddButton(player_rect, "PlaySpeedPanel", {});
  RectTransform& speeds_rect = Stretch(RectTransform::Ensure(speeds.Owner()));
  speeds.Owner().GetComponent<engine::Image>()->SetColor(kShade);
  player.playSpeedPanel = &speeds;
  player.highSpeed = &AddButton(speeds_rect, "HighSpeed", {200, 80}, {0, 110}, "1.5X");
  player.defaultSpeed = &AddButton(speeds_rect, "DefaultSpeed", {200, 80}, {0, 0}, "1.0X");
  player.lowSpeed = &AddButton(speeds_rect, "LowSpeed", {200, 80}, {0, -110}, "0.75X");

  VidoeDownPanel& prompt = BuildDownloadPrompt(player_rect);
  // Stays hidden until VideoControl::LoadVideo finds no stored file for the video.
  prompt.Owner().SetActive(false);
  player.vidoeDownPanel = &prompt;
  player.defaultCover = Swatch(16, 9, 0x202020FFu);
}

// Builds a row: the toggle sits on the root, and the thumbnail and mask let taps through to it.
// The toggle gets no group here, because the shared one belongs to the list;
// VideoCenterPanel::FillRows sets it.
void BuildSnippet(SceneObject& root) {
  RectTransform& rect = RectTransform::Ensure(root);
  rect.SetSizeDelta({380, 214});
  root.AddComponent<engine::Image>();
  Snippet& row = root.AddComponent<Snippet>();
  row.snippetTo = &root.AddComponent<engine::Toggle>();
  engine::RawImage& thumbnail =
      Stretch(AddRect(rect, "Texture", {})).Owner().AddComponent<engine::RawImage>();
  thumbnail.SetRaycastTarget(false);
  row.myTexture = &thumbnail;
  engine::Image& mask = AddImage(rect, "Mask", {}, {}, kShade);
  Stretch(mask.GetRectTransform());
  mask.SetRaycastTarget(false);
  row.myMask = &mask.Owner();
}

// List and player stand side by side: the list spans -910 to -490 and the player -380 to 820. The
// group sits on the list itself, while the rows go into the stretched "Content" below it.
void BuildVideoCenterPanel(SceneObject& root) {
  RectTransform& rect = Stretch(RectTransform::Ensure(root));
  VideoCenterPanel& panel = root.AddComponent<VideoCenterPanel>();
  RectTransform& list = AddRect(rect, "List", {420, 900}, {-700, 0});
  panel.snippetGroup = &list.Owner().AddComponent<engine::ToggleGroup>();
  panel.birthTransform = &Stretch(AddRect(list, "Content", {}));
  BuildPlayer(AddRect(rect, "Player", {1200, 700}, {220, 0}));
}

}  // namespace

void VideoCenterPanel::RegisterTemplates() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<VideoCenterPanel>(),
      BuildVideoCenterPanel);
  // The row must be registered under kRowName, the name FillRows asks for; with another name no
  // row could be made and the fill would stop at the first video.
  engine::Templates::Register(std::string(UIPanelManager::kTemplateFolder) + "/" + kRowName, BuildSnippet);
}
