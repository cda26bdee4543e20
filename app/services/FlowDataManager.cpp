/*
 * Connects the files on disk with the running session: preference records and subject lists are
 * read here, and their content is passed on to StateController, GameContext and HomeScreens.
 * PreheatSubjectsInfo fills the card lists and records which school is in use, so it has to run
 * before the methods that prepare a session's files and voices. Paths built from package data or
 * for cached pictures are tested against a folder before use. A damaged download is handled in two
 * steps: MarkDownloadDamaged leaves a marker file, and a later PreheatSubjectsInfo clears the
 * folder through DownloadedSubjects. StateController may be absent, so its instance is tested for
 * null before use.
 */
#include "app/services/FlowDataManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <system_error>
#include <utility>

#include "app/framework/GameContext.h"
#include "app/framework/HomeScreens.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/ResourceTools.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSchoolIdMarker = "?id=";

// The learner hears of it on the next home screen; the log has the details.
void NoticeForLearner(const char* text) {
  // Without a StateController the notice is dropped and the log entry is all that remains.
  if (StateController* state = StateController::Instance()) state->AddLearnerNotice(text);
}

// Returns a view into the caller's buffer, so that buffer must outlive the result. The casts to
// unsigned char matter because std::isspace is undefined for negative values, which bytes of
// non-ASCII text can be.
std::string_view TrimAsciiSpace(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

void FlowDataManager::Awaken() {
  // The other methods take their folders from PathIndicate, so they count on this having run.
  PathIndicate.CheckEstablish();
}

std::string FlowDataManager::BuiltinSchoolName() {
  return engine::Settings::GetString(kBuiltinSchoolSetting, kBuiltinSchoolDefault);
}

std::string FlowDataManager::PreferencePath() const {
  return PathIndicate.Pref + "/" + kPreferenceFile;
}

std::shared_ptr<PreferenceSetting> FlowDataManager::GetCurrentPreference() {
  if (!_preference) _preference = ReadOrCreatePreference();
  if (StateController* state = StateController::Instance()) {
    // Mirrored on every call, not just after a read: callers edit the shared record in place, and
    // the next call carries those edits into the application state.
    state->SetStudyStep(_preference->study);
    state->SetCurrentStateGearType(_preference->gearsType);
  }
  return _preference;
}

std::shared_ptr<PreferenceSetting> FlowDataManager::ReadOrCreatePreference() {
  const std::string path = PreferencePath();
  std::error_code error;
  // A missing file counts as a first start: defaults are written without a notice, and the copy is
  // not consulted. The error_code overload keeps the check from throwing.
  if (!fs::exists(path, error)) return WriteDefaultPreference(path);
  DataResult<std::shared_ptr<PreferenceSetting>> read =
      ResourceTools::ReadSerializeData<PreferenceSetting>(path);
  // Both tests are needed, since a read can succeed and still yield a null record.
  if (read.HasValue() && read.Get()) return std::move(read).Take();
  // Every caller expects a record; a damaged file would otherwise fail every start. The copy
  // of the last save keeps the learner's choices.
  const std::string why = read.IsError() ? " (" + read.ErrorMessage() + ")" : std::string();
  DataResult<std::shared_ptr<PreferenceSetting>> copy =
      ResourceTools::ReadSerializeData<PreferenceSetting>(path + kPreferenceCopySuffix);
  if (copy.HasValue() && copy.Get()) {
    std::shared_ptr<PreferenceSetting> kept = std::move(copy).Take();
    engine::Log::Warning("the preference file " + path + " cannot be read" + why +
                         "; the copy of the last save is kept (gearbox " + std::to_string(kept->gearsType) +
                         ", tutorial step " + std::to_string(kept->study) + ")");
    // Puts the recovered record back into the main file, so that the next start can read it
    // directly and need not repeat the notice.
    ResourceTools::WriteSerializeData<PreferenceSetting>(path, kept);
    NoticeForLearner(kPreferenceKeptNotice);
    return kept;
  }
  engine::Log::Warning("the preference file " + path + " cannot be read" + why +
                       " and there is no readable copy of it; it is replaced by the defaults");
  NoticeForLearner(kPreferenceResetNotice);
  // Replaces the main file only; the copy is written by SaveCurrentPreference alone.
  return WriteDefaultPreference(path);
}

std::shared_ptr<PreferenceSetting> FlowDataManager::WriteDefaultPreference(const std::string& path) {
  auto fresh = std::make_shared<PreferenceSetting>();
  ResourceTools::WriteSerializeData<PreferenceSetting>(path, fresh);
  return fresh;
}

void FlowDataManager::SaveCurrentPreference(std::shared_ptr<PreferenceSetting> record) {
  // A null record leaves both the cache and the files as they were.
  if (!record) return;
  _preference = std::move(record);
  ResourceTools::WriteSerializeData<PreferenceSetting>(PreferencePath(), _preference);
  // Written after the main file, so an interruption during the first write still leaves the
  // previous save in the copy.
  ResourceTools::WriteSerializeData<PreferenceSetting>(PreferencePath() + kPreferenceCopySuffix, _preference);
}

void FlowDataManager::LoginEntryAnalysis(std::string user_id, std::string token, std::string clean_up_flag,
                                         bool open_user_center) {
  if (StateController* state = StateController::Instance()) {
    state->SuccessfulUserLogin(std::move(user_id), std::move(token));
  }
  // The flag takes precedence: with "1", open_user_center has no effect. Any other text, including
  // an empty one, counts as no clean-up.
  if (clean_up_flag == "1") {
    // The callback runs frames later, so it asks for the current HomeScreens then instead of
    // capturing one now.
    ErasurePackageData(true, [] {
      HomeScreens& screens = HomeScreens::Current();
      screens.ShowHomePanel();
      screens.InstallSubjectInformation();
    });
  } else if (open_user_center) {
    HomeScreens::Current().ShowUserCenter();
  } else if (HomeScreens::Current().IsHomePanelCreated()) {
    HomeScreens::Current().ShowHomePanel();
    HomeScreens::Current().SetIsUserState(true);
  }
}

std::vector<std::string> FlowDataManager::ErasedFolders(bool with_preferences) const {
  // PKG_L is not in the list, so the built-in package survives every erase.
  std::vector<std::string> folders = {PathIndicate.PkgN, PathIndicate.Img, PathIndicate.ImgAD,
                                      PathIndicate.Vid};
  if (with_preferences) folders.push_back(PathIndicate.Pref);
  return folders;
}

void FlowDataManager::ErasurePackageData(bool with_preferences, std::function<void()> callback) {
  if (with_preferences) _preference.reset();
  // Forgotten again at the end: a read during the erase wrote a file the erase then removed.
  auto done = [self = engine::Ref<FlowDataManager>(this), with_preferences, callback = std::move(callback)] {
    if (with_preferences && self) self->_preference.reset();
    if (callback) callback();
  };
  ResourceTools::Instance().ErasurePackageData(ErasedFolders(with_preferences), std::move(done));
}

// For "abc?id= 42" the parts are "abc" and " 42", giving 42. "?id=42" has just one non-empty part
// and gives none, while "abc?id=?id=7" gives 7 because the empty part between the markers is
// skipped.
std::optional<std::int32_t> FlowDataManager::ParseSchoolId(std::string_view scanned) {
  std::vector<std::string_view> parts;
  while (!scanned.empty()) {
    const std::size_t at = scanned.find(kSchoolIdMarker);
    // Without a further marker, at is npos and substr takes the whole rest; the loop then ends
    // after this part.
    const std::string_view part = scanned.substr(0, at);
    if (!part.empty()) parts.push_back(part);
    if (at == std::string_view::npos) break;
    scanned.remove_prefix(at + kSchoolIdMarker.size());
  }
  if (parts.size() < 2) return std::nullopt;
  std::string_view number = TrimAsciiSpace(parts[1]);
  // std::from_chars accepts a leading minus but no plus, so "+42" would fail without this.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The number must fill the whole part: "42x" stops at the x and is rejected, and 2147483648 is
  // rejected as out of range.
  if (number.empty() || error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

void FlowDataManager::QrEntryAnalysis(std::string_view scanned) {
  if (scanned.empty()) return;
  const std::optional<std::int32_t> school_id = ParseSchoolId(scanned);
  if (!school_id) {
    HomeScreens::Current().ParsingError();
    return;
  }
  // The id is captured by value because the answer may come after this method has returned. The
  // rights check uses the school in the learner's details, while the panel receives the scanned
  // one.
  SubjectReportData::Instance().SetUserSelectInterface([new_school = *school_id](const UserDetail& detail) {
    if (StateController* state = StateController::Instance()) state->CheckingUserRights(detail.school_id);
    HomeScreens::Current().ParsingSuccess(new_school);
  });
}

void FlowDataManager::MarkDownloadDamaged(const std::string& file) const {
  const std::string& pkg_n = PathIndicate.PkgN;
  // Files of the built-in package fall out here, so a damaged one does not condemn the download.
  if (pkg_n.empty() || !engine::Folders::IsInside(file, pkg_n)) return;
  // The temporary stream creates an empty file and closes it at once; DownloadedSubjects tests
  // only that the marker exists.
  std::ofstream(fs::path(pkg_n) / kDamagedMarker);
  engine::Log::Warning("the downloaded school package in " + pkg_n + " is marked damaged (" + file + ")");
}

std::optional<std::string> FlowDataManager::DownloadedSubjects() const {
  const std::string& pkg_n = PathIndicate.PkgN;
  std::optional<std::string> file = ResourceTools::IsDirectoryBsFile(pkg_n);
  std::error_code error;
  std::string damage;
  // The marker is tested before the list is read, so a marked package goes even when its list is
  // still readable.
  if (fs::exists(fs::path(pkg_n) / kDamagedMarker, error)) {
    damage = "a session found one of its files damaged";
  } else if (file) {
    DataResult<std::shared_ptr<SubjectConfigData>> read =
        ResourceTools::ReadSerializeData<SubjectConfigData>(*file);
    if (read.HasValue() && read.Get()) return file;
    damage = "its subject list " + *file + " cannot be read" +
             (read.IsError() ? " (" + read.ErrorMessage() + ")" : std::string());
  }
  // Reached without damage only when there is neither a marker nor a list; file is then empty and
  // the folder is left alone.
  if (damage.empty()) return file;
  // Nothing of it can be trusted: home falls back to the built-in school, and binding the
  // school again downloads the package anew.
  engine::Log::Warning("the downloaded school package in " + pkg_n + " is damaged: " + damage +
                       "; it is removed, and binding the school again downloads it anew");
  // Removes the contents, the marker among them, but keeps the folder itself. Each removal has its
  // own error code, so one stubborn entry does not end the loop.
  for (fs::directory_iterator it(pkg_n, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
  NoticeForLearner(kDownloadDamagedNotice);
  return std::nullopt;
}

void FlowDataManager::PreheatSubjectsInfo() {
  std::optional<std::string> file = DownloadedSubjects();
  if (!file) file = ResourceTools::IsDirectoryBsFile(PathIndicate.PkgL);
  // Emptied before the early returns below, so cards of an earlier configuration cannot linger
  // after a failed read.
  _subjects2 = {};
  _subjects3 = {};
  if (!file) {
    engine::Log::Warning("no subject configuration in " + PathIndicate.PkgN + " or " + PathIndicate.PkgL);
    return;
  }
  DataResult<std::shared_ptr<SubjectConfigData>> read =
      ResourceTools::ReadSerializeData<SubjectConfigData>(*file);
  if (!read.HasValue() || !read.Get()) {
    engine::Log::Warning("the subject configuration " + *file + " cannot be read" +
                         (read.IsError() ? " (" + read.ErrorMessage() + ")" : std::string()) +
                         "; no subjects are offered");
    return;
  }
  // Borrowed from read, which keeps the record alive to the end of the method. The lists store
  // shared pointers, so the cards outlive it.
  const SubjectConfigData& config = *read.Get();
  for (const std::shared_ptr<SubjectInformation>& entry : config.subjectInformation) {
    if (!entry) continue;
    // Entries with any other st value go into neither list.
    if (entry->st == 2) {
      _subjects2.push_back(entry);
    } else if (entry->st == 3 || entry->st == 4) {
      _subjects3.push_back(entry);
    }
  }
  if (StateController* state = StateController::Instance()) {
    // This flag later decides whether session paths are built under PKG_L or PKG_N.
    state->SetCurrentDefaultLocal(config.drivingSchool == BuiltinSchoolName());
    state->SetCurrentStateSchoolName(config.drivingSchool);
  }
}

std::optional<std::string> FlowDataManager::PackageFile(const std::string& folder, std::string_view relative,
                                                        std::string_view what) {
  // Joined as they stand, so the separator must already be part of one of the two strings.
  std::string joined = folder + std::string(relative);
  // A zero byte is refused because file functions taking C strings stop at it and would open a
  // different path from the one checked.
  if (relative.find('\0') == std::string_view::npos && engine::Folders::IsInside(joined, folder))
    return joined;
  engine::Log::Error("the package's " + std::string(what) + " \"" + std::string(relative) +
                     "\" lies outside the package folder; refused");
  return std::nullopt;
}

void FlowDataManager::AddVoices(const VoiceList& voices, const std::string& folder) {
  // Last to first with replacement: of two voices with one id, the earlier one stays.
  for (auto it = voices.rbegin(); it != voices.rend(); ++it) {
    if (!*it) continue;
    if (std::optional<std::string> path = PackageFile(folder, (*it)->vp, "voice file")) {
      GameContext::configVoice.insert_or_assign((*it)->id, std::move(*path));
    }
  }
}

void FlowDataManager::AddTeachingAndSceneAndConfigPath2Dic(const SubjectInformation& card) {
  const StateController* state = StateController::Instance();
  // Without a StateController the download folder is used.
  const bool default_local = state != nullptr && state->CurrentFileDefaultLocal();
  const std::string& folder = default_local ? PathIndicate.PkgL : PathIndicate.PkgN;
  GameContext::SceneFile = PackageFile(folder, card.sp, "scene file").value_or(std::string());
  GameContext::TeachFile = PackageFile(folder, card.tp, "teaching file").value_or(std::string());
  // Drops the voices of the previous card, which would otherwise stay under ids this card does not
  // use.
  GameContext::configVoice.clear();
  AddVoices(card.sv, folder);
  const int subject_type = state != nullptr ? state->CurrentStateSubjectType() : 0;
  // Any other subject type, or the 0 used without a StateController, selects no list; the map then
  // holds just the card's own voices.
  const CardList* list = subject_type == 3 ? &_subjects3 : subject_type == 2 ? &_subjects2 : nullptr;
  if (list == nullptr) return;
  // Added after the card's voices, and AddVoices replaces: if the card maps id 5 to one file and
  // the scene entry maps 5 to another, the scene entry's file is kept.
  if (const VoiceList* shared = GetSubjectsSceneConfig(*list, card.sc)) AddVoices(*shared, folder);
}

// The result points into an entry of the list and is valid only while that entry lives.
// PreheatSubjectsInfo replaces the lists, so do not hold the pointer across it.
const FlowDataManager::VoiceList* FlowDataManager::GetSubjectsSceneConfig(const CardList& list,
                                                                          std::string_view scene_code) {
  for (const std::shared_ptr<SubjectInformation>& entry : list) {
    if (entry && entry->IsSceneEntry() && entry->sc == scene_code) return &entry->sv;
  }
  return nullptr;
}

// Call it after AddTeachingAndSceneAndConfigPath2Dic when both are used: that method clears the
// voice map and sets the teaching file again, which would undo the work done here.
void FlowDataManager::AddLightTeaching2Dic() {
  const StateController* state = StateController::Instance();
  const std::string map_name = state != nullptr ? state->CurrentSelectMapName() : std::string();
  std::shared_ptr<SubjectInformation> choice;
  // Walking from the end keeps overwriting the choice, so the match nearest the start wins.
  for (auto it = _subjects3.rbegin(); it != _subjects3.rend(); ++it) {
    if (*it && (*it)->sc == map_name && (*it)->sn == kLightPracticeName) choice = *it;
  }
  // Stands in when no entry matches, so the code below needs no null case. It is a named local
  // because chosen may refer to it until the end.
  const SubjectInformation none;
  const SubjectInformation& chosen = choice ? *choice : none;
  // From the folder the session's other files come from: the built-in school has no
  // download folder, so its exam would otherwise find no light questions.
  const bool default_local = state != nullptr && state->CurrentFileDefaultLocal();
  const std::string& folder = default_local ? PathIndicate.PkgL : PathIndicate.PkgN;
  GameContext::TeachFile = PackageFile(folder, chosen.tp, "teaching file").value_or(std::string());
  AddVoices(chosen.sv, folder);
}

void FlowDataManager::CheckCachingFetchImages(const std::string& cache_path, const std::string& url,
                                              PictureCallback callback) {
  // The cache name comes from a server address; it must not write outside our own folders.
  if (!engine::Folders::IsInside(cache_path, engine::Folders::PersistentData())) {
    engine::Log::Error("the picture cache file " + cache_path +
                       " lies outside the persistent data folder; refused");
    return;
  }
  std::error_code error;
  // Existence alone decides: a cached file is used without comparing it with url. With neither a
  // file nor a url, nothing happens.
  if (fs::exists(cache_path, error)) {
    AssetLoadManager::Instance().OuterTexture("file://" + cache_path, std::move(callback), nullptr);
  } else if (!url.empty()) {
    // The finished download goes through the same file loader as a cached picture. The path is
    // captured by value because the download can end after this call; mutable lets the callback be
    // moved out of the capture.
    FileDisposeManager::Instance().BatchDownloads(
        BatchRequest(url, cache_path), [cache_path, callback = std::move(callback)]() mutable {
          AssetLoadManager::Instance().OuterTexture("file://" + cache_path, std::move(callback), nullptr);
        });
  }
}
