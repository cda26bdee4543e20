#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/AssetLoadManager.h"
#include "app/framework/SingletonMono.h"
#include "app/services/PathIndicates.h"
#include "app/services/PreferenceSetting.h"
#include "app/services/SubjectConfigData.h"
#include "app/services/SubjectInformation.h"
#include "app/services/VoiceInfo.h"

/// The data hub between the screens, the local folders and the session: folder paths, the
/// learner's preferences, the school's subject configuration and its card lists, the file
/// paths and voice map of a session, the host's sign-in and QR intake, erasing downloaded
/// package data, and pictures through a local cache. One per scene (its preference cache
/// with it); the card lists are kept for the process. Main thread only.
class FlowDataManager : public ManagerTools::SingletonMono<FlowDataManager> {
 public:
  using CardList = std::vector<std::shared_ptr<SubjectInformation>>;
  using VoiceList = RecordList<std::shared_ptr<VoiceInfo>>;

  /// Setting naming the school of the built-in package.
  static constexpr const char* kBuiltinSchoolSetting = "school.builtin_name";
  static constexpr const char* kBuiltinSchoolDefault = "澜岳驾校";
  /// Name of the light practice entries of the road-test list.
  static constexpr const char* kLightPracticeName = "灯光练习";
  static constexpr const char* kPreferenceFile = "preferenceSetting.bs";
  /// A second copy of every save, beside the file: read when the file itself does not read.
  static constexpr const char* kPreferenceCopySuffix = ".copy";
  /// Left in PKG_N when a session found one of the downloaded package's files damaged.
  static constexpr const char* kDamagedMarker = ".damaged";
  /// What the learner is told once on the home screen (StateController::AddLearnerNotice).
  static constexpr const char* kPreferenceKeptNotice = "偏好设置文件已损坏，已恢复上次保存的设置。";
  static constexpr const char* kPreferenceResetNotice =
      "偏好设置文件已损坏且没有可用的备份，已恢复默认设置，请在设置中重新选择档位。";
  static constexpr const char* kDownloadDamagedNotice =
      "已下载的驾校数据已损坏并已删除，现使用内置驾校数据。请重新绑定驾校，重新下载驾校数据。";

  /// The folder paths, built in Awaken.
  PathIndicates PathIndicate;

  /// The name of the built-in package's school (setting "school.builtin_name").
  [[nodiscard]] static std::string BuiltinSchoolName();

  /// The cached preferences, read on first use: from PREF/"preferenceSetting.bs" when it
  /// holds a readable record, else a default record that is written there at once (an
  /// unreadable file is replaced). Every call mirrors `study` and `gearsType` into the
  /// application state. Callers change fields in place and then save.
  [[nodiscard]] std::shared_ptr<PreferenceSetting> GetCurrentPreference();
  /// Caches the record and writes it to PREF/"preferenceSetting.bs" (a failed write is logged).
  void SaveCurrentPreference(std::shared_ptr<PreferenceSetting> record);

  /// A session found `file` damaged: when it belongs to the downloaded package, that package
  /// is marked, so that the next home screen removes it and tells the learner.
  void MarkDownloadDamaged(const std::string& file) const;

  /// Sign-in from the host: signs the user in; with clean-up flag "1" erases the package
  /// data and preferences, then shows the home panel and lets it re-read the subjects;
  /// otherwise opens the user centre when asked, or refreshes a created home panel.
  void LoginEntryAnalysis(std::string user_id, std::string token, std::string clean_up_flag,
                          bool open_user_center);

  /// Empties PKG_N, IMG, IMG_AD and VID, and PREF when asked (the preference cache is then
  /// forgotten), over later frames; callback (may be empty) runs at the end.
  void ErasurePackageData(bool with_preferences, std::function<void()> callback);
  /// The folders an erase empties, in order.
  [[nodiscard]] std::vector<std::string> ErasedFolders(bool with_preferences) const;

  /// A scanned code from the host. A school code holds "?id=" followed by the school id:
  /// the binding panel then opens for that school once the user's details have answered;
  /// anything else shows the binding panel's scan error. Empty text is ignored.
  void QrEntryAnalysis(std::string_view scanned);
  /// The school id of a scanned text: the second of its non-empty parts between "?id="
  /// separators, as a 32-bit decimal number; none when that does not exist.
  [[nodiscard]] static std::optional<std::int32_t> ParseSchoolId(std::string_view scanned);

  /// Reads the subject configuration (the ".bs" file of PKG_N, else of PKG_L) into the
  /// card lists and records the school name and whether it is the built-in school. No
  /// readable configuration: both lists become empty; the school name and flag stay.
  void PreheatSubjectsInfo();
  /// Cards of subject type 2, in file order.
  [[nodiscard]] static const CardList& GetSubjectInformation2() { return _subjects2; }
  /// Cards of subject types 3 and 4, in file order.
  [[nodiscard]] static const CardList& GetSubjectInformation3() { return _subjects3; }

  /// Fills the session context for a card: scene and teaching file paths under the
  /// package folder (PKG_L for the built-in school, else PKG_N) and the voice map from the
  /// card and its scene entry. Paths leaving the package folder are refused (logged): a
  /// refused scene or teaching file leaves that path empty, a refused voice is left out.
  void AddTeachingAndSceneAndConfigPath2Dic(const SubjectInformation& card);
  /// The voices of the first scene entry of list with that scene code; none without one.
  [[nodiscard]] static const VoiceList* GetSubjectsSceneConfig(const CardList& list,
                                                               std::string_view scene_code);
  /// Points the teaching file at the light practice entry of the recorded map name (under
  /// the package folder, as for the cards) and adds its voices, without emptying the voice map.
  void AddLightTeaching2Dic();

  using PictureCallback = std::function<void(std::shared_ptr<engine::Texture2D> picture)>;
  /// A picture through the cache file: loaded from the file when it exists, else downloaded
  /// from url into it first. Failures are silent: the callback simply does not come. A
  /// cache path outside the persistent data folder is refused (logged).
  void CheckCachingFetchImages(const std::string& cache_path, const std::string& url,
                               PictureCallback callback);

 protected:
  void Awaken() override;

 private:
  [[nodiscard]] std::string PreferencePath() const;
  [[nodiscard]] std::shared_ptr<PreferenceSetting> ReadOrCreatePreference();
  /// The downloaded package's subject list; none when there is none, or when the package is
  /// damaged (marked, or its list unreadable): then it is removed and the learner told.
  [[nodiscard]] std::optional<std::string> DownloadedSubjects() const;
  static std::shared_ptr<PreferenceSetting> WriteDefaultPreference(const std::string& path);
  /// folder + relative when that stays inside folder; none (logged) otherwise.
  [[nodiscard]] static std::optional<std::string> PackageFile(const std::string& folder,
                                                              std::string_view relative,
                                                              std::string_view what);
  static void AddVoices(const VoiceList& voices, const std::string& folder);

  std::shared_ptr<PreferenceSetting> _preference;
  static inline CardList _subjects2;
  static inline CardList _subjects3;
};
