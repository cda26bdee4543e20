#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/framework/UIPanelBaseView.h"
#include "app/services/SbjectImages.h"
#include "app/services/SubjectInformation.h"
#include "app/services/SubjectVidoes.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"

namespace engine {
class Button;
class CloneMap;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
class SubjectImageInfo;
class SubjectTextImage;
class VideoCenterPanel;

/// The last screen before a session: the entry's title, the school's lesson pictures and
/// videos for its mode (only with a school package) and the start button, which records
/// the session's subject and exam flag, hands the entry's files to the session context and
/// loads the teaching scene behind the loading panel. A default-layer panel. Main thread
/// only.
class GuidePanel : public UIPanelBaseView {
 public:
  GuidePanel() = default;
  GuidePanel(const GuidePanel& other);

  /// Fills the guide for entry.
  void Show(const std::shared_ptr<SubjectInformation>& entry);
  /// Starts the session of the entry shown.
  void OpenCombatScene();
  /// The teaching scene of the entry shown ("LocalSubject2", "LocalSubject3",
  /// "LocalSubjectLight"); empty for an unknown subject type.
  [[nodiscard]] std::string RecognitionScene() const;
  [[nodiscard]] static std::string SceneForSubjectType(int st);
  /// The title of an entry name: the text before its first "-".
  [[nodiscard]] static std::string TitleOf(const std::string& name);

  void InstallSubjectTextImage(const SbjectImages* picture);
  void InstallSubjectImageInfo(const std::vector<SbjectImages>& pictures);
  void InstallSubjectMyVideoCenterPanel(const std::vector<SubjectVidoes>& videos);

  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);
  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Button> backBit;
  engine::Ref<engine::Button> enterBit;
  engine::Ref<SubjectTextImage> subjectTextImage;
  engine::Ref<SubjectImageInfo> subjectImageInfo;
  engine::Ref<VideoCenterPanel> myVideoCenterPanel;
  /// Where the lesson-video list is placed when the layout has none.
  engine::Ref<engine::RectTransform> videoArea;
  /// The mode's picture in the lesson box, shown until the school's lesson pictures come.
  engine::Ref<engine::Image> lessonPicture;
  engine::RoutineHandle _checkInstallSubjectImage;
  engine::RoutineHandle _checkInstallSubjectVideo;
  std::shared_ptr<SubjectInformation> _myCardInformation;

 protected:
  void Started() override;

 private:
  /// The lesson box's picture for subject type st; no school picture and no video area yet.
  void ShowLessonDefaults(int st);
  engine::Routine RequestImages(int subject_id, int request);
  engine::Routine RequestVideos(int subject_id, int request);

  /// Counts Show calls: a reply for an entry shown earlier is ignored.
  int request_ = 0;
};
