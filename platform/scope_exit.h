// Runs an action when the scope it guards is left, by its end or by an exception: the one place
// a state changed for a while is put back.
//
//   busy_ = true;
//   const ScopeExit done([this] { busy_ = false; });
//
// An action that is needed only when the scope fails is dismissed at the end of the success path.
// An action that throws on the success path passes its exception on, as a statement would.
#pragma once

#include <utility>

template <typename Action>
class ScopeExit {
public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() noexcept(false) {
    if (armed_) action_();
  }

  // The scope succeeded: the action is not run.
  void Dismiss() { armed_ = false; }

private:
  Action action_;
  bool armed_ = true;
};
