#pragma once

#include <any>
#include <functional>
#include <utility>

/// A queued action with its argument: the scene content loader keeps these and runs one per
/// frame by calling action with data.
struct ParamedAction {
  using Action = std::function<void(const std::any& data)>;

  std::any data;
  Action action;

  ParamedAction(std::any data_, Action action_) : data(std::move(data_)), action(std::move(action_)) {}

  /// Calls action with data; nothing when action is empty.
  void Invoke() const {
    if (action) action(data);
  }
};
