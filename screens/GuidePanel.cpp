/*
 * Presents one entry and starts its session. Show sets the title and the default picture, then,
 * unless only the built-in package is in use, starts two routines that ask the server for pictures
 * and videos; their replies reach the views through the Install methods. Show and the replies
 * share request_, which tells a current reply from a stale one. The enter button leads to
 * OpenCombatScene, which records the session in SubjectInfo and StateController, begins the scene
 * load and registers the entry's files.
 */
#include "screens/GuidePanel.h"

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/VideoCenterPanel.h"
#include "app/media/VideoControl.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "app/services/SubjectInfo.h"
#include "app/services/SubjectReportData.h"
#include "app/services/UserAndSubjectID.h"
#include "hud/HudWidgets.h"
#include "hud/UiArt.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Wait.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/CardArt.h"
#include "screens/LoadingPanel.h"
#include "screens/SubjectImageInfo.h"
#include "screens/SubjectPanel.h"
#include "screens/SubjectTextImage.h"

// Copies the layout references only. The routine handles, the entry and request_ keep their
// defaults, so a copied panel starts with no entry and no pending request. A new Ref member has to
// be added here and in RemapReferences.
GuidePanel::GuidePanel(const GuidePanel& other)
    : UIPanelBaseView(other),
      titleText(other.titleText),
      backBit(other.backBit),
      enterBit(other.enterBit),
      subjectTextImage(other.subjectTextImage),
      subjectImageInfo(other.subjectImageInfo),
      myVideoCenterPanel(other.myVideoCenterPanel),
      videoArea(other.videoArea),
      lessonPicture(other.lessonPicture) {}

void GuidePanel::Started() {
  if (enterBit) enterBit->OnClick().AddListener([this] { OpenCombatScene(); });
  if (backBit) {
    // Returns to the menu of the subject type held by the state, or type 0 when there is no
    // StateController.
    backBit->OnClick().AddListener([] {
      const StateController* state = StateController::Instance();
      if (SubjectPanel* menu = UIPanelManager::Instance().ShowActivateAnnularViewUI<SubjectPanel>()) {
        menu->Show(state != nullptr ? state->CurrentStateSubjectType() : 0);
      }
    });
  }
  // A list supplied by the layout is kept; otherwise one is created under videoArea, named by its
  // type.
  if (!myVideoCenterPanel && videoArea) {
    if (engine::SceneObject* list =
            CreateElement(videoArea->GetTransform(), ManagerTools::TypeFullName<VideoCenterPanel>())) {
      myVideoCenterPanel = list->GetComponent<VideoCenterPanel>();
    }
  }
}

// Without a hyphen find returns npos and substr keeps the whole name; for "-x" it returns 0 and
// the title is empty. The hyphen is a single ASCII byte that never occurs inside a multi-byte
// UTF-8 character, so the cut cannot split one.
std::string GuidePanel::TitleOf(const std::string& name) {
  return name.substr(0, name.find('-'));
}

// Types 1 and 2 share a scene. The empty result for other values is what OpenCombatScene tests to
// refuse a start.
std::string GuidePanel::SceneForSubjectType(int st) {
  switch (st) {
    case 1:
    case 2:
      return "LocalSubject2";
    case 3:
      return "LocalSubject3";
    case 4:
      return "LocalSubjectLight";
    default:
      return {};
  }
}

// Also empty before the first Show, when no entry is held.
std::string GuidePanel::RecognitionScene() const {
  return _myCardInformation ? SceneForSubjectType(_myCardInformation->st) : std::string();
}

void GuidePanel::Show(const std::shared_ptr<SubjectInformation>& entry) {
  if (!entry) return;
  if (titleText) titleText->SetText(TitleOf(entry->sn));
  _myCardInformation = entry;
  // Raised before the early return below, so replies to an earlier entry become stale even when
  // this one requests nothing. Example: the first Show makes it 1, the second 2; a late reply
  // still carrying 1 is dropped.
  ++request_;
  ShowLessonDefaults(entry->st);
  const StateController* state = StateController::Instance();
  if (state == nullptr || state->CurrentFileDefaultLocal()) return;
  const int subject_id = UserAndSubjectID::Instance().FromPCSbjectTryMedia(entry->id);
  _checkInstallSubjectImage = StartRoutine(RequestImages(subject_id, request_));
  _checkInstallSubjectVideo = StartRoutine(RequestVideos(subject_id, request_));
}

engine::Routine GuidePanel::RequestImages(int subject_id, int request) {
  // The reply can come after the panel is gone, so the callbacks hold a Ref and test it before
  // they read request_.
  engine::Ref<GuidePanel> self(this);
  // Single picture and picture list arrive through separate callbacks. Each one, when it has
  // content, hides the other's view, so the last to run decides what is seen.
  SubjectReportData::Instance().GetSubjectImageData(
      subject_id,
      [self, request](const SbjectImages& picture) {
        if (self && self->request_ == request) self->InstallSubjectTextImage(&picture);
      },
      [self, request](const std::vector<SbjectImages>& pictures) {
        if (self && self->request_ == request) self->InstallSubjectImageInfo(pictures);
      });
  // The replies come through the callbacks above, not through this wait; the co_await makes the
  // function a coroutine.
  co_await engine::Wait::EndOfFrame();
}

engine::Routine GuidePanel::RequestVideos(int subject_id, int request) {
  engine::Ref<GuidePanel> self(this);
  SubjectReportData::Instance().GetSubjectVideoData(
      subject_id, [self, request](const std::vector<SubjectVidoes>& videos) {
        if (self && self->request_ == request) {
          self->InstallSubjectMyVideoCenterPanel(videos);
        }
      });
  co_await engine::Wait::EndOfFrame();
}

// A missing picture hides only its own view and leaves the list as it is; a picture with a url
// takes the list's place.
void GuidePanel::InstallSubjectTextImage(const SbjectImages* picture) {
  if (picture == nullptr || picture->url.empty()) {
    if (subjectTextImage) subjectTextImage->Owner().SetActive(false);
    return;
  }
  if (subjectImageInfo) subjectImageInfo->Owner().SetActive(false);
  if (subjectTextImage) {
    subjectTextImage->Owner().SetActive(true);
    subjectTextImage->Show(picture->url);
  }
}

// The counterpart of InstallSubjectTextImage: an empty list hides only the list view, so a single
// picture already shown stays.
void GuidePanel::InstallSubjectImageInfo(const std::vector<SbjectImages>& pictures) {
  if (pictures.empty()) {
    if (subjectImageInfo) subjectImageInfo->Owner().SetActive(false);
    return;
  }
  if (subjectTextImage) subjectTextImage->Owner().SetActive(false);
  if (subjectImageInfo) {
    subjectImageInfo->Owner().SetActive(true);
    subjectImageInfo->InstallTheImageSource(pictures);
  }
}

void GuidePanel::ShowLessonDefaults(int st) {
  if (engine::Image* picture = lessonPicture.Get()) UiArt::Apply(*picture, CardArt::ForSubjectType(st));
  if (SubjectTextImage* text_image = subjectTextImage.Get()) {
    // Alpha 0 keeps the textureless view invisible, so the lesson picture behind it can be seen.
    if (engine::RawImage* view = text_image->texture2D.Get()) {
      view->SetTexture(nullptr);
      view->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    }
  }
  // An empty video list would be a blank player: the area shows once videos come.
  if (engine::RectTransform* area = videoArea.Get()) area->Owner().SetActive(false);
}

// The group is stored and the area switched before InstallTheVideoSource, which is handed no list
// of its own. An empty reply still replaces the stored group, and hides the area.
void GuidePanel::InstallSubjectMyVideoCenterPanel(const std::vector<SubjectVidoes>& videos) {
  if (StateController* state = StateController::Instance()) state->SetCurrentRecordVideoGroupAddress(videos);
  if (engine::RectTransform* area = videoArea.Get()) area->Owner().SetActive(!videos.empty());
  if (myVideoCenterPanel) myVideoCenterPanel->InstallTheVideoSource();
}

void GuidePanel::OpenCombatScene() {
  if (!_myCardInformation) return;
  const std::string scene = RecognitionScene();
  if (scene.empty()) {
    engine::Log::Warning("guide: entry " + std::to_string(_myCardInformation->id) + " has subject type " +
                         std::to_string(_myCardInformation->st) +
                         ", which has no teaching scene; not started");
    return;
  }
  // Stops a lesson video that may still be playing before the teaching scene takes over.
  if (VideoControl* player = VideoControl::Existing()) player->StopTheVideo();
  SubjectInfo info = SubjectInfo::ForCard(*_myCardInformation);
  // The exam flag goes to both the state and SubjectInfo::current, from the same info, before
  // loading begins, so the two agree when the scene starts.
  if (StateController* state = StateController::Instance()) state->SetCurrentStateIsExam(info.isExam);
  SubjectInfo::current = info;
  if (LoadingPanel* loading = UIPanelManager::Instance().ShowActivateAnnularViewUI<LoadingPanel>()) {
    loading->LoadAsyncScene(scene, nullptr);
  }
  // LoadAsyncScene only begins the load; the scene is not yet active when it returns, so files
  // registered here are in place before the scene starts.
  FlowDataManager::Instance().AddTeachingAndSceneAndConfigPath2Dic(*_myCardInformation);
}

// The copied Refs point into the object the panel was cloned from; remapping turns them to the
// clone's own children.
void GuidePanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(titleText);
  map.Remap(backBit);
  map.Remap(enterBit);
  map.Remap(subjectTextImage);
  map.Remap(subjectImageInfo);
  map.Remap(myVideoCenterPanel);
  map.Remap(videoArea);
  map.Remap(lessonPicture);
}

void GuidePanel::RegisterTemplate() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<GuidePanel>(),
      BuildTemplate);
}

void GuidePanel::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  auto& panel = root.AddComponent<GuidePanel>();
  panel.titleText = &HudWidgets::Label(rect, "TitleText", "", {0.0f, 470.0f}, {900.0f, 80.0f}, 44);
  panel.backBit = &HudWidgets::PushButton(rect, "BackBit", {-860.0f, 480.0f}, {120.0f, 80.0f}, "返回");
  panel.enterBit = &HudWidgets::PushButton(rect, "EnterBit", {700.0f, -440.0f}, {360.0f, 100.0f}, "开始练习");
  // The lesson box: the mode's picture on a dark face, covered by the school's lesson
  // pictures when they come.
  engine::Image& box = HudWidgets::Picture(rect, "LessonBox", {-400.0f, 0.0f}, {900.0f, 700.0f},
                                           engine::Color{0.12f, 0.14f, 0.18f, 1.0f});
  box.SetRaycastTarget(false);
  panel.lessonPicture = &HudWidgets::Picture(box.GetRectTransform(), "LessonPicture", {}, {600.0f, 360.0f});
  panel.lessonPicture->SetPreserveAspect(true);
  panel.lessonPicture->SetRaycastTarget(false);
  // The view starts transparent and covers exactly the lesson box: the same centre and the same
  // 900 by 700 size.
  engine::RawImage& picture = [&rect]() -> engine::RawImage& {
    engine::RectTransform& area =
        HudWidgets::Rect(rect, "SubjectTextImage", {-400.0f, 0.0f}, {900.0f, 700.0f});
    auto& view = area.Owner().AddComponent<engine::RawImage>();
    view.SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    return view;
  }();
  auto& text_image = picture.Owner().AddComponent<SubjectTextImage>();
  text_image.texture2D = &picture;
  panel.subjectTextImage = &text_image;
  engine::RectTransform& list = HudWidgets::Rect(rect, "SubjectImageInfo", {-400.0f, 0.0f}, {900.0f, 700.0f});
  auto& image_info = list.Owner().AddComponent<SubjectImageInfo>();
  image_info.myRectTransform = &list;
  panel.subjectImageInfo = &image_info;
  // The video panel is laid out for the whole screen: here it is shown at a reduced scale
  // beside the lesson box.
  engine::RectTransform& videos = HudWidgets::Rect(rect, "VideoArea", {480.0f, 0.0f}, {1920.0f, 1080.0f});
  // 1920 by 1080 at 0.42 comes to about 806 by 454.
  videos.SetLocalScale({0.42f, 0.42f, 1.0f});
  videos.Owner().SetActive(false);
  panel.videoArea = &videos;
}
