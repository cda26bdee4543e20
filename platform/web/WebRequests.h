#pragma once

#include <cstddef>
#include <memory>
#include <vector>

typedef void CURLM;

namespace engine {

struct WebTransfer;
struct PumpBudget;
class World;

/// The pump that advances every web request without blocking: one call reads and writes
/// whatever the sockets and files have ready and completes finished requests. Main thread only.
///
/// Two ways to have one: a World's service (World::Service<WebRequests>(), made on first
/// use), pumped by the frame loop at the start of every frame (Stage::EarlyUpdate) so that
/// routines and updates of that frame see the results; or a standalone pump that a test
/// constructs and pumps itself. WebRequest::Send() uses Current().
class WebRequests {
 public:
  /// A standalone pump; it is Current() until destroyed.
  WebRequests();
  /// The pump of `world`, advanced once per frame. Made by World::Service, not directly.
  explicit WebRequests(World& world);
  /// Requests still in flight end as connection errors ("Request aborted").
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  /// The newest live standalone pump, else the current World's service (made when needed);
  /// null when there is neither.
  [[nodiscard]] static WebRequests* Current();

  /// Advances every transfer once. Body bytes are moved for at most PumpBudgetMs() (each
  /// transfer gets at least one chunk); the rest waits in the sockets for the next call.
  /// Decoders of completed requests run inside this call and must not destroy other requests.
  void Pump();
  /// Main-thread milliseconds one Pump() may spend on body bytes; from the setting
  /// "web.pump_budget_ms" when the pump is made (default 0.5).
  [[nodiscard]] double PumpBudgetMs() const { return budget_ms_; }
  /// Values not above 0 are ignored.
  void SetPumpBudgetMs(double milliseconds);
  /// Requests sent and not yet done.
  [[nodiscard]] std::size_t ActiveCount() const { return network_.size() + local_.size(); }

 private:
  friend class WebRequest;

  void Start(WebTransfer& transfer);
  void Remove(WebTransfer& transfer);
  void StartNetwork(WebTransfer& transfer);
  void StartLocal(WebTransfer& transfer);
  void PumpNetwork();
  void PumpLocal();

  CURLM* multi_ = nullptr;
  std::vector<WebTransfer*> network_;
  std::vector<WebTransfer*> local_;
  std::vector<char> local_buffer_;
  std::unique_ptr<PumpBudget> budget_;
  double budget_ms_ = 0.5;
  bool standalone_ = false;
  // Read by the frame hook, which may outlive this service while the world is torn down.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
