#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/Singleton.h"
#include "app/services/Imgurl.h"
#include "app/services/Msg.h"
#include "app/services/ReportUserDataToLocal.h"
#include "app/services/SbjectImages.h"
#include "app/services/SchoolPackageInformation.h"
#include "app/services/SubjectSummarize.h"
#include "app/services/SubjectVidoes.h"
#include "app/services/UserData.h"
#include "app/services/UserDetail.h"
#include "app/services/UserReportData.h"
#include "platform/base/Json.h"
#include "platform/web/WebForm.h"

/// The server API client: builds every request of the school's server, sends it through
/// NetworkTools and walks the JSON reply into records for the caller. A failed request shows
/// the connection error text on the help panel and calls nothing back. Every reply's "msg"
/// head is read wherever it stands in the reply; a reply without a usable head counts as a
/// refusal. Requests that carry the user need a signed-in user: without one nothing is sent
/// and nothing called back. The user id, token and every form value are percent-encoded, and
/// the token never reaches the log. Main thread only.
class SubjectReportData : public ManagerTools::Singleton<SubjectReportData> {
 public:
  using PermissionCallback = std::function<void(bool granted, std::string info)>;
  using UserDetailCallback = std::function<void(const UserDetail& detail)>;
  using SummarizeCallback = std::function<void(const SubjectSummarize& summary)>;
  using PerformanceCallback = std::function<void(const std::vector<ReportUserDataToLocal>& records)>;
  using ImageCallback = std::function<void(const SbjectImages& image)>;
  using ImageListCallback = std::function<void(const std::vector<SbjectImages>& images)>;
  using VideoListCallback = std::function<void(const std::vector<SubjectVidoes>& videos)>;
  using PackageCallback = std::function<void(const Msg& msg, const SchoolPackageInformation& package)>;
  using BindCallback =
      std::function<void(std::int32_t code, std::int32_t school_id, const std::vector<Imgurl>& images)>;
  using TextCallback = std::function<void(const std::string& text)>;

  static constexpr const char* kRequestErrorText = "连接服务器失败，请检查网络";
  static constexpr const char* kServerErrorText = "服务器出错";
  static constexpr const char* kUserRequestErrorText = "用户请求服务器出错";
  /// The code reported to callers that receive codes when a reply carries no usable head.
  static constexpr std::int32_t kMissingHeadCode = -1;

  SubjectReportData();

  /// Reads the server base address (setting "server.base_url"): the API root is it followed
  /// by "/index/". Called by the constructor; called again when no address was configured.
  void SetSignificancecConfiguration();
  /// The API root, empty while no server address is configured.
  [[nodiscard]] const std::string& DomainName() const { return _domainName; }

  /// GET of the bare server address: `reachable` on success; otherwise the connection error
  /// on the help panel, then `unreachable`.
  void CheckingServerConnections(std::function<void()> reachable, std::function<void()> unreachable);
  /// Posts a session result to "question/examresult2"; a failed post shows the connection
  /// error, a refusal (or a reply without its head) kServerErrorText.
  void UploadingUserData(const UserReportData& report);
  /// The same from the record's nine fields.
  void UploadingUserData(std::int32_t id, std::int32_t begDate, std::int32_t enDate, std::int32_t score,
                         std::uint8_t isPass, std::string explain, std::string level, std::int32_t schoolID,
                         std::int32_t roomID);
  /// "user/getlimit": calls back (code is 0, info); (false, "") for a reply without a head.
  /// An answer is dropped (logged) when another user or school was asked for since, so a
  /// late answer never grants the right for a different school.
  void IsPermissionUser(std::int32_t school_id, PermissionCallback callback);
  /// "user/user": calls back with data.user; a refusal shows kServerErrorText instead.
  void SetUserSelectInterface(UserDetailCallback callback);
  /// "question/examgather": calls back with data; a refusal shows kUserRequestErrorText.
  void GetSubjectSummarize(std::int32_t room_id, SummarizeCallback callback);
  /// "question/examresults": calls back with the list in data; a refusal shows
  /// kUserRequestErrorText.
  void GetSubjectPerformanceList(std::int32_t room_id, PerformanceCallback callback);
  /// "school/getimgs": walks data in reply order; "list" goes to on_list and the walk goes
  /// on, a non-null "text" goes to on_text and ends it. A refusal shows kUserRequestErrorText.
  void GetSubjectImageData(std::int32_t subject_id, ImageCallback on_text, ImageListCallback on_list);
  /// "school/getvideos": calls back with the list in data (the head is not examined).
  void GetSubjectVideoData(std::int32_t subject_id, VideoListCallback callback);
  /// GET "school/data": calls back once with the head and the package record (empty on a
  /// refusal, which the caller sees in the head's code).
  void GetDownloadDrivingSchoolResourcesInfo(PackageCallback callback);
  /// "user/bindschool": calls back (head code, school_id, the list in data).
  void UploadingUserSchool(std::int32_t school_id, BindCallback callback);
  /// GET "school/schoolname": calls back with data as JSON text (a text keeps its quotes).
  void GetSchoolName(std::int32_t school_id, TextCallback callback);
  /// GET "school/get_start": calls back with data as JSON text without any double quote.
  void GetSchoolCover(std::int32_t school_id, TextCallback callback);
  /// Shows the connection error text on the help panel.
  void RequestErrorHint();

  /// "?user_id=<id>&token=<token>", both percent-encoded.
  [[nodiscard]] static std::string UserQuery(const UserData& user);

 private:
  using ReplyHandler = std::function<void(const engine::Json& reply)>;

  /// The signed-in user; null (with a log line naming `path`) when nobody is signed in.
  [[nodiscard]] static const UserData* SignedInUser(std::string_view path);
  /// API root + path; none (after the connection error) while no server is configured.
  [[nodiscard]] std::optional<std::string> ApiUrl(std::string_view path);
  void PostJson(std::string_view path, bool with_user_query, const engine::WebForm& form,
                ReplyHandler handler);
  void GetJson(std::string_view path, bool with_user_query, std::string_view extra_query,
               ReplyHandler handler);
  [[nodiscard]] std::function<void(bool, const std::string&)> Walker(std::string path, ReplyHandler handler);
  /// The reply's head wherever it stands; none (logged) when absent or malformed.
  [[nodiscard]] static std::optional<Msg> FindHead(const engine::Json& reply, std::string_view path);
  /// The head when it reports success; otherwise shows `refusal_text` and gives none.
  [[nodiscard]] static std::optional<Msg> AcceptedHead(const engine::Json& reply, std::string_view path,
                                                       std::string_view refusal_text);
  static void ShowHint(std::string_view text);
  /// The signed-in user's record, null when nobody is signed in.
  [[nodiscard]] static std::shared_ptr<const UserData> SignedInUserRecord();

  /// Who asked a rights question, and for which school.
  struct RightsQuestion {
    std::weak_ptr<const UserData> user;
    std::int32_t school_id = 0;
    [[nodiscard]] bool SameAs(const RightsQuestion& other) const {
      return school_id == other.school_id && !user.owner_before(other.user) && !other.user.owner_before(user);
    }
  };

  std::string _domainName;
  std::string _serverDomain;
  std::string _requestErrorTxt = kRequestErrorText;
  RightsQuestion latest_rights_question_;
};
