#include "school_service/SchoolService.h"

// Debian ships cpp-httplib as a compiled library built with these options; the header must
// see the same ones or the shared structures disagree in layout.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>

#include "platform/base/Json.h"
#include "school_service/PackageFile.h"
#include "school_service/Secrets.h"
#include "school_service/ServiceLog.h"

namespace school {
namespace {

constexpr std::size_t kMaxDescBytes = 64 * 1024;

void Reply(httplib::Response& response, int code, std::string_view info, const engine::Json* data = nullptr) {
  engine::Json reply;
  reply["msg"] = {{"code", code}, {"info", std::string(info)}};
  if (data != nullptr) reply["data"] = *data;
  response.status = 200;
  response.set_content(reply.dump(), "application/json; charset=utf-8");
}

void ReplyData(httplib::Response& response, const engine::Json& data) {
  Reply(response, SchoolService::kCodeOk, "ok", &data);
}

/// The named field (query or form) as a 32-bit integer; none when absent or not one.
std::optional<std::int32_t> IntField(const httplib::Request& request, const char* name) {
  if (!request.has_param(name)) return std::nullopt;
  const std::string text = request.get_param_value(name);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string LocalDate(std::int64_t unix_s) {
  const auto when = static_cast<std::time_t>(unix_s);
  std::tm parts{};
  localtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FormDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

/// The fields of an application/x-www-form-urlencoded body, in order.
std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> fields;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    const std::size_t eq = pair.find('=');
    if (!pair.empty()) {
      fields.emplace_back(FormDecode(pair.substr(0, eq)),
                          eq == std::string_view::npos ? std::string() : FormDecode(pair.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return fields;
}

/// Whether a Host header can stand in an address we hand out (no path, query or user part).
bool PlainHost(std::string_view host) {
  if (host.empty() || host.size() > 255) return false;
  for (const char c : host) {
    const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
                         c == '[' || c == ']';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace

SchoolService::SchoolService(SchoolServiceConfig config, SchoolDatabase& database)
    : config_(std::move(config)), database_(database), server_(std::make_unique<httplib::Server>()) {
  // Above our own limit: a body the library cuts short would reach the handler as if whole.
  server_->set_payload_max_length(4 * kMaxBodyBytes);
  server_->set_read_timeout(std::chrono::seconds(30));
  Route("GET", "/", &SchoolService::Reachable);
  Route("POST", kSignInPath, &SchoolService::Login);
  Route("POST", "/index/user/user", &SchoolService::UserDetail);
  Route("POST", "/index/user/getlimit", &SchoolService::GetLimit);
  Route("POST", "/index/user/bindschool", &SchoolService::BindSchool);
  Route("GET", "/index/school/schoolname", &SchoolService::SchoolName);
  Route("GET", "/index/school/get_start", &SchoolService::SchoolCover);
  Route("GET", "/index/school/data", &SchoolService::SchoolData);
  Route("POST", "/index/school/getimgs", &SchoolService::SchoolImages);
  Route("POST", "/index/school/getvideos", &SchoolService::SchoolVideos);
  Route("POST", "/index/question/examresult2", &SchoolService::ExamUpload);
  Route("POST", "/index/question/examgather", &SchoolService::ExamGather);
  Route("POST", "/index/question/examresults", &SchoolService::ExamResults);
  Route("GET", R"(/packages/(\d{1,9})/([^/]+))", &SchoolService::Package);
}

SchoolService::~SchoolService() {
  Stop();
}

void SchoolService::Route(const char* method, const char* path, Handler handler) {
  if (std::string_view(method) == "GET") {
    server_->Get(path, [this, handler](const httplib::Request& request, httplib::Response& response) {
      (this->*handler)(request, response);
    });
    return;
  }
  // The library refuses form bodies above 8 KiB on its own, and a session's error list can
  // be longer: the body is read here, up to kMaxBodyBytes, and its fields joined to the query's.
  server_->Post(path, [this, handler](const httplib::Request& request, httplib::Response& response,
                                      const httplib::ContentReader& content) {
    std::string body;
    bool too_long = false;
    content([&](const char* data, std::size_t length) {
      too_long = body.size() + length > kMaxBodyBytes;
      if (!too_long) body.append(data, length);
      return !too_long;
    });
    if (too_long) {
      response.status = 413;
      return;
    }
    httplib::Request with_form = request;
    if (request.get_header_value("Content-Type").find("application/x-www-form-urlencoded") !=
        std::string::npos) {
      for (auto& [key, value] : ParseForm(body)) with_form.params.emplace(std::move(key), std::move(value));
    }
    with_form.body = std::move(body);
    (this->*handler)(with_form, response);
  });
}

bool SchoolService::Start(std::string& error) {
  if (thread_.joinable()) return true;
  if (config_.port == 0) {
    port_ = server_->bind_to_any_port(config_.host.c_str());
  } else {
    port_ = server_->bind_to_port(config_.host.c_str(), config_.port) ? config_.port : -1;
  }
  if (port_ <= 0) {
    error = "cannot listen on " + config_.host + ":" + std::to_string(config_.port);
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Serving once Start returns, so a client started right after finds the port answering.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return server_->is_running();
}

void SchoolService::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string SchoolService::BaseUrl() const {
  const bool ipv6 = config_.host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + config_.host + "]" : config_.host) + ":" + std::to_string(port_);
}

std::int64_t SchoolService::Now() const {
  if (config_.clock) return config_.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::optional<std::string> SchoolService::SignIn(std::string_view name, std::string_view password) {
  const std::optional<Learner> learner = database_.CheckPassword(name, password);
  if (!learner) return std::nullopt;
  std::optional<std::string> token = Secrets::NewToken();
  const std::int64_t now = Now();
  if (!token || !database_.StoreToken(learner->id, *token, now + config_.token_lifetime_s, now))
    return std::nullopt;
  return token;
}

const SchoolEntry* SchoolService::FindSchool(std::int32_t id) const {
  for (const SchoolEntry& entry : config_.schools) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

std::optional<Learner> SchoolService::SignedIn(const httplib::Request& request, httplib::Response& response) {
  std::optional<Learner> learner;
  if (request.has_param("user_id") && request.has_param("token")) {
    learner =
        database_.LearnerByToken(request.get_param_value("user_id"), request.get_param_value("token"), Now());
  }
  if (!learner) Reply(response, kCodeNotSignedIn, "用户未登录或登录已过期");
  return learner;
}

void SchoolService::Reachable(const httplib::Request&, httplib::Response& response) {
  response.set_content("DriveField school service\n", "text/plain; charset=utf-8");
}

void SchoolService::Login(const httplib::Request& request, httplib::Response& response) {
  const std::string name = request.get_param_value("user_id");
  const std::optional<std::string> token = SignIn(name, request.get_param_value("password"));
  if (!token) {
    ServiceLog::Info("school service: sign-in refused for \"" +
                     (SchoolDatabase::ValidName(name) ? name : std::string("(invalid name)")) + "\"");
    Reply(response, kCodeWrongPassword, "用户名或密码错误");
    return;
  }
  ServiceLog::Info("school service: " + name + " signed in");
  ReplyData(response, engine::Json{{"user_id", name}, {"token", *token}});
}

void SchoolService::UserDetail(const httplib::Request& request, httplib::Response& response) {
  const std::optional<Learner> learner = SignedIn(request, response);
  if (!learner) return;
  ReplyData(response,
            {{"user", {{"school_id", learner->school_id}, {"avatar", ""}, {"mobile", learner->name}}}});
}

void SchoolService::GetLimit(const httplib::Request& request, httplib::Response& response) {
  const std::optional<Learner> learner = SignedIn(request, response);
  if (!learner) return;
  // The right of a school is its own learners': those bound to it.
  const std::optional<std::int32_t> school_id = IntField(request, "school_id");
  if (!school_id || FindSchool(*school_id) == nullptr || learner->school_id != *school_id) {
    Reply(response, kCodeNoRight, "无权限");
    return;
  }
  Reply(response, kCodeOk, "ok");
}

void SchoolService::BindSchool(const httplib::Request& request, httplib::Response& response) {
  const std::optional<Learner> learner = SignedIn(request, response);
  if (!learner) return;
  const std::optional<std::int32_t> school_id = IntField(request, "school_id");
  const engine::Json no_pictures = engine::Json::array();
  if (!school_id || FindSchool(*school_id) == nullptr) {
    Reply(response, kCodeNoSchool, "没有这所驾校", &no_pictures);
    return;
  }
  if (!database_.Bind(learner->id, *school_id, Now())) {
    Reply(response, kCodeBadRequest, "绑定失败", &no_pictures);
    return;
  }
  ServiceLog::Info("school service: " + learner->name + " bound to school " + std::to_string(*school_id));
  ReplyData(response, no_pictures);
}

void SchoolService::SchoolName(const httplib::Request& request, httplib::Response& response) {
  const std::optional<std::int32_t> school_id = IntField(request, "school_id");
  const SchoolEntry* school = school_id ? FindSchool(*school_id) : nullptr;
  if (school == nullptr) {
    Reply(response, kCodeNoSchool, "没有这所驾校");
    return;
  }
  ReplyData(response, school->name);
}

void SchoolService::SchoolCover(const httplib::Request& request, httplib::Response& response) {
  const std::optional<std::int32_t> school_id = IntField(request, "school_id");
  if (!school_id || FindSchool(*school_id) == nullptr) {
    Reply(response, kCodeNoSchool, "没有这所驾校");
    return;
  }
  // Our schools have no cover picture: the loading screen keeps its default one.
  ReplyData(response, "");
}

std::string SchoolService::PublicUrl() const {
  return config_.public_url.empty() ? BaseUrl() : config_.public_url;
}

void SchoolService::SchoolData(const httplib::Request& request, httplib::Response& response) {
  const std::optional<Learner> learner = SignedIn(request, response);
  if (!learner) return;
  const SchoolEntry* school = FindSchool(learner->school_id);
  if (school == nullptr) {
    Reply(response, kCodeNoSchool, learner->school_id == 0 ? "未绑定驾校" : "没有这所驾校");
    return;
  }
  std::string base = PublicUrl();
  if (config_.public_url.empty() && request.has_header("Host") &&
      PlainHost(request.get_header_value("Host"))) {
    // The address the learner reached us by also reaches the package.
    base = "http://" + request.get_header_value("Host");
  }
  ReplyData(response, {{"data", base + "/packages/" + std::to_string(school->id) + "/" +
                                    school->package.filename().string()}});
}

void SchoolService::SchoolImages(const httplib::Request& request, httplib::Response& response) {
  if (!SignedIn(request, response)) return;
  ReplyData(response, {{"text", nullptr}, {"list", engine::Json::array()}});
}

void SchoolService::SchoolVideos(const httplib::Request& request, httplib::Response& response) {
  if (!SignedIn(request, response)) return;
  ReplyData(response, engine::Json::array());
}

void SchoolService::ExamUpload(const httplib::Request& request, httplib::Response& response) {
  const std::optional<Learner> learner = SignedIn(request, response);
  if (!learner) return;
  const auto room = IntField(request, "room_id");
  const auto start = IntField(request, "start_time");
  const auto end = IntField(request, "end_time");
  const auto score = IntField(request, "score");
  const std::string desc = request.get_param_value("desc");
  if (!room || !start || !end || !score || desc.size() > kMaxDescBytes) {
    Reply(response, kCodeBadRequest, "成绩格式错误");
    return;
  }
  const ExamResult result{*room, *start, *end, *score, desc, Now()};
  if (!database_.AddResult(learner->id, result)) {
    Reply(response, kCodeBadRequest, "成绩保存失败");
    return;
  }
  ServiceLog::Info("school service: result of " + learner->name + " in room " + std::to_string(*room) +
                   ": score " + std::to_string(*score));
  Reply(response, kCodeOk, "ok");
}

void SchoolService::ExamGather(const httplib::Request& request, httplib::Response& response) {
  const std::optional<Learner> learner = SignedIn(request, response);
  if (!learner) return;
  const auto room = IntField(request, "room_id");
  if (!room) {
    Reply(response, kCodeBadRequest, "缺少科目");
    return;
  }
  const ExamSummary summary = database_.Summarize(learner->id, *room);
  ReplyData(response, {{"passrate", summary.passrate},
                       {"toptime", summary.toptime},
                       {"completed", summary.completed},
                       {"passed", summary.passed},
                       {"topscore", summary.topscore}});
}

void SchoolService::ExamResults(const httplib::Request& request, httplib::Response& response) {
  const std::optional<Learner> learner = SignedIn(request, response);
  if (!learner) return;
  const auto room = IntField(request, "room_id");
  if (!room) {
    Reply(response, kCodeBadRequest, "缺少科目");
    return;
  }
  engine::Json list = engine::Json::array();
  for (const ExamResult& result : database_.Results(learner->id, *room)) {
    list.push_back(
        {{"date", LocalDate(result.start_time)},
         {"score", result.score},
         {"used_time", std::max<std::int64_t>(0, std::int64_t{result.end_time} - result.start_time)},
         {"desc", result.desc}});
  }
  ReplyData(response, list);
}

void SchoolService::Package(const httplib::Request& request, httplib::Response& response) {
  std::int32_t id = 0;
  const std::string id_text = request.matches[1];
  (void)std::from_chars(id_text.data(), id_text.data() + id_text.size(), id);
  const SchoolEntry* school = FindSchool(id);
  if (school == nullptr || request.matches[2] != school->package.filename().string()) {
    response.status = 404;
    response.set_content("no such package", "text/plain");
    return;
  }
  PackageFile::Serve(school->package, request, response);
}

}  // namespace school
