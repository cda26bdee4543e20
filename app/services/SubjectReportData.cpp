/*
 * Sends the app's requests to the API server and turns the JSON replies into records for the
 * callers' callbacks. A request method fills a form or query and calls PostJson or GetJson, which
 * check for a signed-in user where one is required, build the address and give NetworkTools a
 * Walker. The Walker parses the text and passes a JSON object on to the method's handler, which
 * judges the "msg" head and reads "data". Many failures end in a log line or a hint, so callers
 * must not rely on their callback being run.
 */
#include "app/services/SubjectReportData.h"

#include <algorithm>

#include "app/framework/HomeScreens.h"
#include "app/services/NetworkTools.h"
#include "app/services/ReplyFields.h"
#include "app/services/StateController.h"
#include "platform/base/Log.h"
#include "platform/web/ServerAddress.h"

namespace {

// Paths below the API root.
constexpr std::string_view kExamResult = "question/examresult2";
constexpr std::string_view kExamGather = "question/examgather";
constexpr std::string_view kExamResults = "question/examresults";
constexpr std::string_view kUserDetail = "user/user";
constexpr std::string_view kBindSchool = "user/bindschool";
constexpr std::string_view kGetLimit = "user/getlimit";
constexpr std::string_view kSchoolImages = "school/getimgs";
constexpr std::string_view kSchoolVideos = "school/getvideos";
constexpr std::string_view kSchoolData = "school/data";
constexpr std::string_view kSchoolName = "school/schoolname";
constexpr std::string_view kSchoolCover = "school/get_start";

// The pointer refers into `object` and is valid as long as that is. Null means the key is absent;
// a member holding JSON null still gives a pointer, so callers that care test for it themselves.
const engine::Json* FindMember(const engine::Json& object, std::string_view key) {
  const auto found = object.find(std::string(key));
  return found == object.end() ? nullptr : &*found;
}

// Returns nothing, so a handler can log and leave in one statement: `return LogUnfit(...)`.
void LogUnfit(std::string_view path, std::string_view what) {
  engine::Log::Warning("reply of " + std::string(path) + ": " + std::string(what) +
                       " does not fit its record");
}

}  // namespace

SubjectReportData::SubjectReportData() {
  SetSignificancecConfiguration();
}

void SubjectReportData::SetSignificancecConfiguration() {
  // Without a base address both strings become empty, which ApiUrl and CheckingServerConnections
  // take as the sign to read the configuration again before their next request.
  const std::optional<std::string> base = engine::ServerAddress::BaseUrl();
  _serverDomain = base.value_or("");
  // The separator at the end is why the path constants begin without one: base B and
  // "user/getlimit" give B/index/user/getlimit.
  _domainName = base ? *base + "/index/" : "";
  _requestErrorTxt = kRequestErrorText;
}

std::string SubjectReportData::UserQuery(const UserData& user) {
  // Id and token are kept as the host sent them, so a '&' or '=' inside either would split the
  // query if it were not encoded. The text begins with '?' and must therefore be the first query
  // part of the address.
  return "?user_id=" + engine::WebForm::PercentEncode(user.ID) +
         "&token=" + engine::WebForm::PercentEncode(user.Token);
}

// The pointer is borrowed from the StateController's shared user object. Use it within the current
// call and do not store it in a callback, because a sign-out or new sign-in may free the user;
// SignedInUserRecord shares ownership instead.
const UserData* SubjectReportData::SignedInUser(std::string_view path) {
  const StateController* state = StateController::Instance();
  const UserData* user = state != nullptr ? state->GetUserData().get() : nullptr;
  if (user == nullptr) engine::Log::Info(std::string(path) + " needs a signed-in user; nothing was sent");
  return user;
}

std::optional<std::string> SubjectReportData::ApiUrl(std::string_view path) {
  // The address may have been unavailable at construction, so it is looked up once more here. If
  // it is still missing, the learner sees the hint and the caller gets no address, so nothing is
  // sent.
  if (_domainName.empty()) SetSignificancecConfiguration();
  if (_domainName.empty()) {
    RequestErrorHint();
    return std::nullopt;
  }
  return _domainName + std::string(path);
}

void SubjectReportData::ShowHint(std::string_view text) {
  HomeScreens::Current().ShowHelp(text);
}

void SubjectReportData::RequestErrorHint() {
  ShowHint(_requestErrorTxt);
}

std::function<void(bool, const std::string&)> SubjectReportData::Walker(std::string path,
                                                                        ReplyHandler handler) {
  // The callback keeps a plain `this`, so this object has to outlive its pending requests. The
  // path is held as a string of its own because the log lines need it after the requesting call
  // has returned.
  return [this, path = std::move(path), handler = std::move(handler)](bool success, const std::string& text) {
    if (!success) {
      engine::Log::Warning("request " + path + " failed");
      RequestErrorHint();
      return;
    }
    engine::JsonParseFailure failure = engine::JsonParseFailure::kNone;
    const engine::Json reply = engine::ParseJsonBounded(text, engine::kMaxJsonDepth, &failure);
    // Tested ahead of the general check so that excessive nesting gets its own log line. Unlike a
    // failed transfer, an unusable reply shows the learner no hint.
    if (failure == engine::JsonParseFailure::kTooDeep) {
      engine::Log::Warning("reply of " + path + " is nested deeper than " +
                           std::to_string(engine::kMaxJsonDepth) + " levels; refused");
      return;
    }
    if (reply.is_discarded() || !reply.is_object()) {
      engine::Log::Warning("reply of " + path + " is not a JSON object");
      return;
    }
    handler(reply);
  };
}

void SubjectReportData::PostJson(std::string_view path, bool with_user_query, const engine::WebForm& form,
                                 ReplyHandler handler) {
  const UserData* user = nullptr;
  // The assignment runs only when the user query is wanted; otherwise `user` stays null and no
  // query is added below. Checking the user before the address means a signed-out call ends with a
  // log line and no error hint.
  if (with_user_query && (user = SignedInUser(path)) == nullptr) return;
  std::optional<std::string> url = ApiUrl(path);
  if (!url) return;
  if (user != nullptr) *url += UserQuery(*user);
  NetworkTools::Instance().Post(std::move(*url), form, Walker(std::string(path), std::move(handler)));
}

void SubjectReportData::GetJson(std::string_view path, bool with_user_query, std::string_view extra_query,
                                ReplyHandler handler) {
  // Same order of checks as in PostJson. Callers here use either the user query or an extra_query
  // that starts with '?'; a request needing both would have to start the extra part with '&',
  // since it is appended after the user query.
  const UserData* user = nullptr;
  if (with_user_query && (user = SignedInUser(path)) == nullptr) return;
  std::optional<std::string> url = ApiUrl(path);
  if (!url) return;
  if (user != nullptr) *url += UserQuery(*user);
  *url += extra_query;
  NetworkTools::Instance().Get(std::move(*url), Walker(std::string(path), std::move(handler)));
}

std::optional<Msg> SubjectReportData::FindHead(const engine::Json& reply, std::string_view path) {
  // A missing head and one that Msg cannot read are both logged and returned as none; no hint is
  // shown, which leaves the reaction to the caller.
  const engine::Json* head = FindMember(reply, "msg");
  std::optional<Msg> msg = head != nullptr ? Msg::FromJson(*head) : std::nullopt;
  if (!msg) engine::Log::Warning("reply of " + std::string(path) + " has no usable \"msg\" head");
  return msg;
}

std::optional<Msg> SubjectReportData::AcceptedHead(const engine::Json& reply, std::string_view path,
                                                   std::string_view refusal_text) {
  std::optional<Msg> msg = FindHead(reply, path);
  // A reply without a usable head counts as refused, just like a code other than 0. Handlers that
  // must tell the two apart use FindHead instead.
  if (!msg || msg->code != 0) {
    ShowHint(refusal_text);
    return std::nullopt;
  }
  return msg;
}

void SubjectReportData::CheckingServerConnections(std::function<void()> reachable,
                                                  std::function<void()> unreachable) {
  if (_serverDomain.empty()) SetSignificancecConfiguration();
  // `report` is copied into the network callback, so it outlives this call. Success means the
  // transfer worked; the reply's content is not looked at.
  const auto report = [this, reachable = std::move(reachable),
                       unreachable = std::move(unreachable)](bool success) {
    if (success) {
      if (reachable) reachable();
      return;
    }
    RequestErrorHint();
    if (unreachable) unreachable();
  };
  if (_serverDomain.empty()) {
    // With no address the failure is reported at once, so `unreachable` runs before this method
    // returns.
    report(false);
    return;
  }
  NetworkTools::Instance().Get(_serverDomain,
                               [report](bool success, const std::string&) { report(success); });
}

void SubjectReportData::UploadingUserData(const UserReportData& report) {
  PostJson(kExamResult, true, report.GetUserReportData(), [](const engine::Json& reply) {
    // A result the server did not take is lost unless the learner hears of it: shown as every
    // other refusal, never passed over as kept.
    if (!AcceptedHead(reply, kExamResult, kServerErrorText))
      engine::Log::Warning("the server did not take the session result");
  });
}

void SubjectReportData::UploadingUserData(std::int32_t id, std::int32_t begDate, std::int32_t enDate,
                                          std::int32_t score, std::uint8_t isPass, std::string explain,
                                          std::string level, std::int32_t schoolID, std::int32_t roomID) {
  UploadingUserData(UserReportData{id, begDate, enDate, score, isPass, std::move(explain), std::move(level),
                                   schoolID, roomID});
}

std::shared_ptr<const UserData> SubjectReportData::SignedInUserRecord() {
  const StateController* state = StateController::Instance();
  return state != nullptr ? state->GetUserData() : nullptr;
}

void SubjectReportData::IsPermissionUser(std::int32_t school_id, PermissionCallback callback) {
  engine::WebForm form;
  form.AddField("school_id", std::int64_t{school_id});
  // Replies may come back in any order: a right is only worth anything while the user and
  // school it was asked for are still the latest question. (Whether that user is still
  // signed in is the caller's to judge.)
  const std::shared_ptr<const UserData> asker = SignedInUserRecord();
  // Recorded before sending, so that a reply can be compared with the newest question. If school 5
  // and then school 7 are asked for, the answer for 5 is dropped whichever arrives first. Without
  // a signed-in user PostJson sends nothing, so the previous question is left standing.
  if (asker != nullptr) latest_rights_question_ = RightsQuestion{asker, school_id};
  PostJson(kGetLimit, true, form,
           [this, asked = RightsQuestion{asker, school_id},
            callback = std::move(callback)](const engine::Json& reply) {
             const std::optional<Msg> msg = FindHead(reply, kGetLimit);
             if (!asked.SameAs(latest_rights_question_)) {
               engine::Log::Info("dropped a stale rights answer for school " +
                                 std::to_string(asked.school_id) +
                                 ": another user or school was asked since");
               return;
             }
             // From here the callback gets one answer: refused with empty text if there is no
             // head, otherwise granted exactly when the code is 0. A failed transfer or unusable
             // JSON does not get this far, so no answer is given then.
             if (!callback) return;
             // Without a head nothing says the right was granted.
             if (!msg) {
               callback(false, "");
               return;
             }
             callback(msg->code == 0, msg->info);
           });
}

void SubjectReportData::SetUserSelectInterface(UserDetailCallback callback) {
  const UserData* user = SignedInUser(kUserDetail);
  if (user == nullptr) return;
  engine::WebForm form;
  // Id and token travel as form fields in this request, hence the `false` below: with the user
  // query they would be sent twice.
  form.AddField("user_id", user->ID);
  form.AddField("token", user->Token);
  PostJson(kUserDetail, false, form, [callback = std::move(callback)](const engine::Json& reply) {
    if (!AcceptedHead(reply, kUserDetail, kServerErrorText)) return;
    const engine::Json* data = FindMember(reply, "data");
    // A reply without the "data" object or its "user" member ends quietly; one whose user does not
    // fit the record is logged. The callback runs in neither case.
    if (data == nullptr || !data->is_object()) return;
    const engine::Json* user_value = FindMember(*data, "user");
    if (user_value == nullptr) return;
    const std::optional<UserDetail> detail = UserDetail::FromJson(*user_value);
    if (!detail) return LogUnfit(kUserDetail, "data.user");
    if (callback) callback(*detail);
  });
}

void SubjectReportData::GetSubjectSummarize(std::int32_t room_id, SummarizeCallback callback) {
  engine::WebForm form;
  form.AddField("room_id", std::int64_t{room_id});
  PostJson(kExamGather, true, form, [callback = std::move(callback)](const engine::Json& reply) {
    if (!AcceptedHead(reply, kExamGather, kUserRequestErrorText)) return;
    const engine::Json* data = FindMember(reply, "data");
    if (data == nullptr) return;
    const std::optional<SubjectSummarize> summary = SubjectSummarize::FromJson(*data);
    // An accepted head is not enough: a summary that cannot be read is logged and the callback is
    // not run, so the caller keeps what it had.
    if (!summary) return LogUnfit(kExamGather, "data");
    if (callback) callback(*summary);
  });
}

void SubjectReportData::GetSubjectPerformanceList(std::int32_t room_id, PerformanceCallback callback) {
  engine::WebForm form;
  form.AddField("room_id", std::int64_t{room_id});
  PostJson(kExamResults, true, form, [callback = std::move(callback)](const engine::Json& reply) {
    if (!AcceptedHead(reply, kExamResults, kUserRequestErrorText)) return;
    const engine::Json* data = FindMember(reply, "data");
    if (data == nullptr) return;
    const auto records = ReplyFields::ReadList<ReportUserDataToLocal>(*data);
    if (!records) return LogUnfit(kExamResults, "data");
    // An empty list that reads correctly is still delivered, so the callback must cope with no
    // records.
    if (callback) callback(*records);
  });
}

void SubjectReportData::GetSubjectImageData(std::int32_t subject_id, ImageCallback on_text,
                                            ImageListCallback on_list) {
  engine::WebForm form;
  form.AddField("subject_id", std::int64_t{subject_id});
  PostJson(kSchoolImages, true, form,
           [on_text = std::move(on_text), on_list = std::move(on_list)](const engine::Json& reply) {
             if (!AcceptedHead(reply, kSchoolImages, kUserRequestErrorText)) return;
             const engine::Json* data = FindMember(reply, "data");
             if (data == nullptr || !data->is_object()) return;
             // One reply can serve both callbacks. The walk ends after "text" has been delivered,
             // or at the first member that does not fit, so members later in the iteration order
             // are not read. A null "text" is skipped.
             for (const auto& [key, value] : data->items()) {
               if (key == "list") {
                 const auto images = ReplyFields::ReadList<SbjectImages>(value);
                 if (!images) return LogUnfit(kSchoolImages, "data.list");
                 if (on_list) on_list(*images);
               } else if (key == "text" && !value.is_null()) {
                 const std::optional<SbjectImages> image = SbjectImages::FromJson(value);
                 if (!image) return LogUnfit(kSchoolImages, "data.text");
                 if (on_text) on_text(*image);
                 return;
               }
             }
           });
}

void SubjectReportData::GetSubjectVideoData(std::int32_t subject_id, VideoListCallback callback) {
  engine::WebForm form;
  form.AddField("subject_id", std::int64_t{subject_id});
  PostJson(kSchoolVideos, true, form, [callback = std::move(callback)](const engine::Json& reply) {
    // The "msg" head is not consulted here; a readable list is passed on whatever the code.
    const engine::Json* data = FindMember(reply, "data");
    if (data == nullptr) return;
    const auto videos = ReplyFields::ReadList<SubjectVidoes>(*data);
    if (!videos) return LogUnfit(kSchoolVideos, "data");
    if (callback) callback(*videos);
  });
}

void SubjectReportData::GetDownloadDrivingSchoolResourcesInfo(PackageCallback callback) {
  GetJson(kSchoolData, true, "", [callback = std::move(callback)](const engine::Json& reply) {
    if (!callback) return;
    const std::optional<Msg> msg = FindHead(reply, kSchoolData);
    // kMissingHeadCode stands in for the absent code, so the caller learns of a reply without a
    // head as well. A refusal also goes to the caller with its own code, and no hint is shown.
    if (!msg) return callback(Msg{kMissingHeadCode, ""}, SchoolPackageInformation{});
    if (msg->code != 0) return callback(*msg, SchoolPackageInformation{});
    SchoolPackageInformation package;
    // Missing or null "data" under code 0 is not an error: the caller receives the head with a
    // default package. Data that is present but unreadable is logged and the callback is not run.
    if (const engine::Json* data = FindMember(reply, "data"); data != nullptr && !data->is_null()) {
      const std::optional<SchoolPackageInformation> read = SchoolPackageInformation::FromJson(*data);
      if (!read) return LogUnfit(kSchoolData, "data");
      package = *read;
    }
    callback(*msg, package);
  });
}

void SubjectReportData::UploadingUserSchool(std::int32_t school_id, BindCallback callback) {
  engine::WebForm form;
  form.AddField("school_id", std::int64_t{school_id});
  // The school id is captured so that the callback can tell which request the answer belongs to.
  PostJson(kBindSchool, true, form, [school_id, callback = std::move(callback)](const engine::Json& reply) {
    const std::optional<Msg> msg = FindHead(reply, kBindSchool);
    std::vector<Imgurl> images;
    // Without "data" the callback still runs, with an empty picture list. The list is read before
    // the code is judged, so unreadable data suppresses the callback even for code 0.
    if (const engine::Json* data = FindMember(reply, "data")) {
      auto read = ReplyFields::ReadList<Imgurl>(*data);
      if (!read) return LogUnfit(kBindSchool, "data");
      images = std::move(*read);
    }
    if (callback) callback(msg ? msg->code : kMissingHeadCode, school_id, images);
  });
}

void SubjectReportData::GetSchoolName(std::int32_t school_id, TextCallback callback) {
  GetJson(kSchoolName, false, "?school_id=" + std::to_string(school_id),
          [callback = std::move(callback)](const engine::Json& reply) {
            const engine::Json* data = FindMember(reply, "data");
            // The callback receives JSON text, not the bare value: a name of three letters arrives
            // with its quotation marks, five characters long. The `replace` handler substitutes
            // invalid UTF-8, where the default one would throw.
            if (data != nullptr && callback)
              callback(data->dump(-1, ' ', false, engine::Json::error_handler_t::replace));
          });
}

void SubjectReportData::GetSchoolCover(std::int32_t school_id, TextCallback callback) {
  // No user query is added, so this also works when signed out.
  GetJson(kSchoolCover, false, "?school_id=" + std::to_string(school_id),
          [callback = std::move(callback)](const engine::Json& reply) {
            const engine::Json* data = FindMember(reply, "data");
            if (data == nullptr || !callback) return;
            std::string text = data->dump(-1, ' ', false, engine::Json::error_handler_t::replace);
            // Serialising a string puts it in quotation marks; removing them turns "a.png" with
            // its quotes into the plain a.png.
            std::erase(text, '"');
            callback(text);
          });
}
