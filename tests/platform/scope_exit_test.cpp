/*
 * Checks that the guard's action runs exactly once when the scope ends normally or by an
 * exception, and not at all once Dismiss has been called. It also checks which exception gets out
 * when the action itself throws: the action's own one on a normal exit, and the scope's first
 * error while an exception is already unwinding.
 */
#include "platform/scope_exit.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ScopeExit, RunsOnceWhenTheScopeEndsOrFailsUnlessDismissed) {
  struct Case {
    bool fail, dismiss;
    int runs;
  };
  // The four cases cover every mix of fail and dismiss, and the expected run count is 1 only when
  // dismiss is false.
  for (const Case c : {Case{false, false, 1}, Case{true, false, 1}, Case{false, true, 0}, Case{true, true, 0}}) {
    int runs = 0;
    try {
      ScopeExit guard([&] { ++runs; });
      if (c.dismiss) guard.Dismiss();
      if (c.fail) throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
      // The guard has run (or not) before the handler is reached.
      EXPECT_EQ(runs, c.runs);
    }
    EXPECT_EQ(runs, c.runs) << "fail " << c.fail << ", dismiss " << c.dismiss;
  }
}

TEST(ScopeExit, AnActionFailingOnTheSuccessPathPassesItsExceptionOn) {
  EXPECT_THROW({ const ScopeExit guard([] { throw std::runtime_error("restore failed"); }); }, std::runtime_error);
}

TEST(ScopeExit, AnActionFailingWhileTheScopeFailsLeavesTheFirstErrorReported) {
  try {
    const ScopeExit guard([] { throw std::logic_error("restore failed"); });
    throw std::runtime_error("the operation failed");
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "the operation failed");
  }
}
