#pragma once

// Test-only helpers shared by the core tests: a behaviour that writes each hook it receives
// into a journal, with optional actions per hook.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"

namespace engine::coretest {

struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  void Clear() { lines.clear(); }
};

class Probe : public Behaviour {
 public:
  using Action = std::function<void(Probe&)>;

  Probe(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  int value = 0;
  Action on_awake, on_enable, on_start, on_fixed_update, on_update, on_late_update, on_disable, on_destroy;

  [[nodiscard]] const std::string& Label() const { return label_; }

 protected:
  void Awake() override { Record("Awake", on_awake); }
  void OnEnable() override { Record("OnEnable", on_enable); }
  void Start() override { Record("Start", on_start); }
  void FixedUpdate() override { Record("FixedUpdate", on_fixed_update); }
  void Update() override { Record("Update", on_update); }
  void LateUpdate() override { Record("LateUpdate", on_late_update); }
  void OnDisable() override { Record("OnDisable", on_disable); }
  void OnDestroy() override { Record("OnDestroy", on_destroy); }

 private:
  void Record(const char* hook, const Action& action) {
    journal_->Add(label_ + "." + hook);
    // A copy runs: the action may destroy this probe, and its own storage with it.
    if (!action) return;
    const Action run = action;
    run(*this);
  }

  Journal* journal_;
  std::string label_;
};

}  // namespace engine::coretest
