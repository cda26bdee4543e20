#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/DesktopForm.h"
#include "platform/desktop/SchoolLogin.h"
#include "platform/host/HostBridge.h"

namespace engine {

/// The desktop's stand-in for the host application: every message goes on to the wrapped
/// bridge (standard input and output stay a host channel), and what the phone host would
/// do itself is done in the window. The sign-in request ("3,") opens a sign-in form checked
/// by the school service of server.base_url; its token comes back as the host's sign-in
/// message "2,<learner>,<token>,0". A scan request ("2," or "2") opens a form for the
/// school's code, which comes back as the scan result "3,<code>". A refusal keeps the form
/// open with the service's reason; cancel closes it without an answer. What only a phone's
/// host serves (the theory subjects "0,", subscriptions "1,", the agreement "5," and the
/// privacy policy "6,") opens a notice saying where it is found, so that no entry is dead.
/// Main thread.
class DesktopHostBridge final : public HostBridge {
 public:
  static constexpr const char* kSignInTitle = "学员登录";
  static constexpr const char* kSignInLabel = "登录";
  static constexpr const char* kLearnerLabel = "学员";
  static constexpr const char* kPasswordLabel = "密码";
  static constexpr const char* kScanTitle = "输入驾校码";
  static constexpr const char* kCodeLabel = "驾校码";
  static constexpr const char* kConfirmLabel = "确定";
  /// Shown while the school service is asked.
  static constexpr const char* kSigningInText = "登录中…";
  static constexpr const char* kTheoryNotice = "科目一、科目四的理论学习请在驾校的手机应用中进行";
  static constexpr const char* kSubscribeNotice = "预约请在驾校的手机应用中进行";
  static constexpr const char* kAgreementNotice = "用户协议请在驾校的手机应用中查看";
  static constexpr const char* kPrivacyNotice = "隐私政策请在驾校的手机应用中查看";
  static constexpr const char* kNoticeLabel = "知道了";

  /// The notice a host message opens at the desk; none for a message the desk answers or
  /// passes on.
  [[nodiscard]] static const char* NoticeFor(std::string_view message);

  explicit DesktopHostBridge(std::unique_ptr<HostBridge> host);
  ~DesktopHostBridge() override;

  [[nodiscard]] bool CanSend() const override { return true; }
  /// Whether a form is open (for the start-up's own checks and tests).
  [[nodiscard]] bool FormOpen() const { return form_ != nullptr; }

 protected:
  void ReadAvailable(std::string& into, std::size_t max_bytes) override;
  [[nodiscard]] bool WriteLine(std::string_view line) override;

 private:
  enum class Ask { kNone, kSignIn, kScan, kNotice };
  enum class Press { kNone, kConfirm, kCancel };

  void Open(Ask ask, const char* notice = nullptr);
  void Close();
  void TakePress();
  void ConfirmSignIn();
  void ConfirmScan();
  void PollSignIn();
  void Answer(std::string message);

  std::unique_ptr<HostBridge> host_;
  std::string incoming_;
  std::unique_ptr<DesktopForm> form_;
  Ask ask_ = Ask::kNone;
  Press press_ = Press::kNone;
  std::optional<SchoolLogin> login_;
};

}  // namespace engine
