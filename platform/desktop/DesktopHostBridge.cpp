#include "platform/desktop/DesktopHostBridge.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/web/ServerAddress.h"

namespace engine {
namespace {

constexpr const char* kNoServer = "没有可登录的驾校服务";
constexpr const char* kNameRefused = "学员名不能含有逗号";
constexpr const char* kCodeRefused = "驾校码不能含有逗号";

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

DesktopHostBridge::DesktopHostBridge(std::unique_ptr<HostBridge> host) : host_(std::move(host)) {
  // What a host on the wrapped bridge sends is taken in with the forms' answers, in order.
  if (host_)
    host_->SetHandler([this](std::string_view message) {
      incoming_.append(message);
      incoming_.push_back('\n');
    });
}

DesktopHostBridge::~DesktopHostBridge() = default;

void DesktopHostBridge::ReadAvailable(std::string& into, std::size_t max_bytes) {
  TakePress();
  PollSignIn();
  if (host_) host_->Poll();
  const std::size_t taken = std::min(max_bytes, incoming_.size());
  into.append(incoming_, 0, taken);
  incoming_.erase(0, taken);
}

bool DesktopHostBridge::WriteLine(std::string_view line) {
  const std::string_view message = WithoutLineEnd(line);
  if (host_ && host_->CanSend()) host_->Send(message);
  if (message == "3,") Open(Ask::kSignIn);
  if (message == "2," || message == "2") Open(Ask::kScan);
  if (const char* notice = NoticeFor(message)) Open(Ask::kNotice, notice);
  return true;
}

const char* DesktopHostBridge::NoticeFor(std::string_view message) {
  const std::string_view kind = message.substr(0, message.find(','));
  if (message.size() == kind.size()) return nullptr;
  if (kind == "0") return kTheoryNotice;
  if (kind == "1") return kSubscribeNotice;
  if (kind == "5") return kAgreementNotice;
  if (kind == "6") return kPrivacyNotice;
  return nullptr;
}

void DesktopHostBridge::Open(Ask ask, const char* notice) {
  Close();
  ask_ = ask;
  // The buttons only record the press: the form is closed from the next poll, not inside
  // its own click.
  auto confirm = [this] { press_ = Press::kConfirm; };
  auto cancel = [this] { press_ = Press::kCancel; };
  if (ask == Ask::kNotice) {
    form_ = std::make_unique<DesktopForm>(notice, std::vector<DesktopForm::Field>{}, kNoticeLabel, confirm,
                                          cancel);
  } else if (ask == Ask::kSignIn) {
    form_ = std::make_unique<DesktopForm>(
        kSignInTitle, std::vector<DesktopForm::Field>{{kLearnerLabel, false}, {kPasswordLabel, true}},
        kSignInLabel, confirm, cancel);
  } else {
    form_ = std::make_unique<DesktopForm>(kScanTitle, std::vector<DesktopForm::Field>{{kCodeLabel, false}},
                                          kConfirmLabel, confirm, cancel);
  }
}

void DesktopHostBridge::Close() {
  form_.reset();
  login_.reset();
  ask_ = Ask::kNone;
  press_ = Press::kNone;
}

void DesktopHostBridge::TakePress() {
  const Press press = press_;
  press_ = Press::kNone;
  if (press == Press::kCancel) {
    Close();
  } else if (press == Press::kConfirm && !login_) {
    if (ask_ == Ask::kNotice) Close();
    if (ask_ == Ask::kSignIn) ConfirmSignIn();
    if (ask_ == Ask::kScan) ConfirmScan();
  }
}

void DesktopHostBridge::ConfirmSignIn() {
  const std::string user = form_->Value(0);
  const std::optional<std::string> base = ServerAddress::BaseUrl();
  if (!SchoolLogin::UsableName(user)) {
    form_->ShowReason(kNameRefused);
    form_->Focus(0);
  } else if (!base) {
    form_->ShowReason(kNoServer);
    form_->Focus(0);
  } else {
    form_->ShowReason(kSigningInText);
    form_->SetBusy(true);
    login_.emplace(*base, user, form_->Value(1));
  }
}

void DesktopHostBridge::ConfirmScan() {
  const std::string code = form_->Value(0);
  if (code.empty()) return;
  // A comma would split the scan result into fields the application ignores.
  if (code.find(',') != std::string::npos) {
    form_->ShowReason(kCodeRefused);
    form_->Focus(0);
    return;
  }
  Close();
  Answer("3," + code);
}

void DesktopHostBridge::PollSignIn() {
  if (!login_) return;
  const std::optional<SchoolLogin::Outcome> outcome = login_->Poll();
  if (!outcome) return;
  const std::string user = login_->User();
  login_.reset();
  if (!outcome->token) {
    form_->ShowReason(outcome->reason);
    form_->SetBusy(false);
    // The password is typed again; its field takes the typing without a click.
    form_->Focus(1);
    Log::Info("desktop sign-in of " + user + " refused: " + outcome->reason);
    return;
  }
  const std::string message = "2," + user + "," + *outcome->token + ",0";
  Close();
  Answer(message);
  Log::Info("signed in as " + user);
}

void DesktopHostBridge::Answer(std::string message) {
  incoming_.append(message);
  incoming_.push_back('\n');
}

}  // namespace engine
