// Runs an action when the scope it guards is left, by its end or by an exception: the one place
// a state changed for a while is put back.
//
//   busy_ = true;
//   const ScopeExit done([this] { busy_ = false; });
//
// An action that is needed only when the scope fails is dismissed at the end of the success path.
// An action that throws on the success path passes its exception on, as a statement would; one that
// throws while an exception is already leaving the scope is dropped, so the first error is the one
// reported instead of ending the program.
#pragma once

#include <exception>
#include <utility>

template <typename Action>
class ScopeExit {
public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() noexcept(false) {
    if (!armed_) return;
    if (std::uncaught_exceptions() == exceptions_) {
      action_();
      return;
    }
    try {
      action_();
    } catch (...) {
    }
  }

  // The scope succeeded: the action is not run.
  void Dismiss() { armed_ = false; }

private:
  Action action_;
  int exceptions_ = std::uncaught_exceptions();
  bool armed_ = true;
};
