#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "school_service/SchoolDatabase.h"
#include "school_service/SchoolServiceConfig.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace school {

/// Our school's server: every route the application speaks under "/index/" (sign-in,
/// learner details, rights, binding, school name, cover and package address, pictures,
/// videos, result uploads, statistics), the reachability check on "/" and the schools'
/// packages under "/packages/<id>/<file>" (HEAD and single byte ranges, with validators).
/// Replies are {"msg":{"code","info"},"data"} with HTTP 200; a refusal has a non-zero code.
/// Requests carrying a user are refused with kCodeNotSignedIn unless the token is one the
/// service handed to that user and has not expired.
class SchoolService {
 public:
  static constexpr int kCodeOk = 0;
  static constexpr int kCodeBadRequest = 1;
  static constexpr int kCodeNotSignedIn = 2;
  static constexpr int kCodeNoRight = 3;
  static constexpr int kCodeNoSchool = 4;
  static constexpr int kCodeWrongPassword = 5;
  /// The host's own sign-in below the API root: form "user_id", "password"; data
  /// {"user_id","token"}.
  static constexpr const char* kSignInPath = "/index/user/login";
  /// Largest request body accepted.
  static constexpr std::size_t kMaxBodyBytes = 256 * 1024;

  SchoolService(SchoolServiceConfig config, SchoolDatabase& database);
  ~SchoolService();
  SchoolService(const SchoolService&) = delete;
  SchoolService& operator=(const SchoolService&) = delete;

  /// Binds the configured address and serves on a thread of its own; false with error set
  /// when the address cannot be bound. Idempotent while running.
  [[nodiscard]] bool Start(std::string& error);
  /// Stops serving and joins the thread. Idempotent.
  void Stop();

  /// The port listened on (after Start).
  [[nodiscard]] int Port() const { return port_; }
  /// "http://<host>:<port>", the address the application's server.base_url takes.
  [[nodiscard]] std::string BaseUrl() const;

  /// A new token for the learner named name, valid for the configured lifetime; none when
  /// the password does not match.
  [[nodiscard]] std::optional<std::string> SignIn(std::string_view name, std::string_view password);

 private:
  using Handler = void (SchoolService::*)(const httplib::Request&, httplib::Response&);
  void Route(const char* method, const char* path, Handler handler);
  /// The learner named by the request's user_id and token; none after writing the refusal.
  [[nodiscard]] std::optional<Learner> SignedIn(const httplib::Request& request, httplib::Response& response);
  [[nodiscard]] const SchoolEntry* FindSchool(std::int32_t id) const;
  [[nodiscard]] std::int64_t Now() const;
  [[nodiscard]] std::string PublicUrl() const;

  void Reachable(const httplib::Request& request, httplib::Response& response);
  void Login(const httplib::Request& request, httplib::Response& response);
  void UserDetail(const httplib::Request& request, httplib::Response& response);
  void GetLimit(const httplib::Request& request, httplib::Response& response);
  void BindSchool(const httplib::Request& request, httplib::Response& response);
  void SchoolName(const httplib::Request& request, httplib::Response& response);
  void SchoolCover(const httplib::Request& request, httplib::Response& response);
  void SchoolData(const httplib::Request& request, httplib::Response& response);
  void SchoolImages(const httplib::Request& request, httplib::Response& response);
  void SchoolVideos(const httplib::Request& request, httplib::Response& response);
  void ExamUpload(const httplib::Request& request, httplib::Response& response);
  void ExamGather(const httplib::Request& request, httplib::Response& response);
  void ExamResults(const httplib::Request& request, httplib::Response& response);
  void Package(const httplib::Request& request, httplib::Response& response);

  SchoolServiceConfig config_;
  SchoolDatabase& database_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace school
