/*
 * Keeps one process-wide progress state and passes each report on to every attached view. An
 * operation calls ProgressStart, then ProgressStep or ProgressSetPercent as it goes, stopping when
 * one answers true, and ends with ProgressEnd. ProgressCancel sets the flag those reports answer.
 * The clock and the message pump can be replaced, and TMessagePumpHold silences both pumps for its
 * lifetime and restores them afterward.
 */
#include "shell/operations/progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/gui/application.h"
#include "textcore/interface_hooks.h"

namespace {

struct TProgressState {
  bool Stop = false;
  // -1: no count given since the start, so the changes text keeps "N/A".
  int Changes = -1;
  // The percent last shown; the texts are rebuilt only when it changes.
  int LastPercent = 0;
  double StartTime = 0;
  double EndTime = 0;
  std::vector<TProgressView*> Views;
  std::function<double()> Clock;
  std::function<void()> Pump;
  double LastPump = 0;  // when a percentage last handed the messages on (0: not since the start)
};

// A step that moves the gauge by less than a percent hands the messages on at most this often
// (in days, as Now): handling them (painting the window) after every small step costs more
// than the work.
constexpr double kPumpEvery = 0.040 / 86400.0;

// A function-local static, created on first use.
TProgressState& State() {
  static TProgressState state;
  return state;
}

double SystemNow() {
  using namespace std::chrono;
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  // Days since the epoch, the same unit as kPumpEvery and the elapsed time passed to
  // RemainingTimeText.
  return seconds / 86400.0;
}

double Now() { return State().Clock ? State().Clock() : SystemNow(); }

void PumpMessages() {
  // A pump set by SetProgressMessagePump takes precedence over the application's.
  if (State().Pump)
    State().Pump();
  else if (Application)
    Application->ProcessMessages();
}

template <class F>
void ForEachView(F f) {
  // A copy: a view may leave while it is being told something.
  const std::vector<TProgressView*> views = State().Views;
  for (TProgressView* view : views) f(*view);
}

}  // namespace

// A view detaches itself when destroyed, so a destroyed view is told nothing more.
TProgressView::~TProgressView() { DetachProgressView(this); }

void AttachProgressView(TProgressView* view) {
  auto& views = State().Views;
  // A view attached twice is kept once.
  if (std::find(views.begin(), views.end(), view) == views.end()) views.push_back(view);
}

void DetachProgressView(TProgressView* view) {
  auto& views = State().Views;
  views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

void ProgressStart(const std::string& caption) {
  const std::string notKnown = InterfaceMessage("ProgressNotKnown", "N/A");
  ForEachView([&](TProgressView& v) {
    v.ShowGauge(0);
    v.ShowOperation(caption);
    v.ShowChangesText(notKnown);
    v.ShowRemainingText(notKnown);
  });
  // The count and the stop flag are reset for the new run.
  State().Changes = -1;
  State().Stop = false;
  State().LastPump = 0;
  PumpMessages();
  // StartTime is taken after the first pump, so painting the reset views does not count toward the
  // estimate.
  State().StartTime = Now();
}

void ProgressSetCaption(const std::string& caption) {
  ForEachView([&](TProgressView& v) { v.ShowOperation(caption); });
  PumpMessages();
}

bool ProgressSetPercent(int percent) {
  auto& s = State();
  const double now = Now();
  // The same nonzero percent within 40 ms of the last pump skips everything, the pump included,
  // and only answers the stop flag. A 0, and the first report after ProgressStart (LastPump 0),
  // always get through.
  if (percent == s.LastPercent && percent != 0 && s.LastPump != 0 && now - s.LastPump < kPumpEvery) return s.Stop;
  ForEachView([&](TProgressView& v) { v.ShowGauge(percent); });
  // The gauge is set on every report that passes the throttle; the texts change only when the
  // percent does, or at 0.
  if (percent != s.LastPercent || percent == 0) {
    const std::string percentText = std::to_string(percent) + "%";
    ForEachView([&](TProgressView& v) { v.ShowPercentText(percentText); });
    if (s.Changes != -1) {
      const std::string changes = std::to_string(s.Changes);
      ForEachView([&](TProgressView& v) { v.ShowChangesText(changes); });
    }
    if (percent > 0) {
      double elapsed = Now() - s.StartTime;
      elapsed -= std::floor(elapsed);  // a time of day: runs longer than a day wrap
      const std::string remaining = RemainingTimeText(elapsed, percent);
      ForEachView([&](TProgressView& v) { v.ShowRemainingText(remaining); });
    }
    s.LastPercent = percent;
  }
  // The flag is read before pumping, so a cancel handled during this pump is answered by the next
  // report.
  const bool stop = s.Stop;
  PumpMessages();
  s.LastPump = Now();
  return stop;
}

void ProgressSetChanges(int count) { State().Changes = count; }

int PercentOf(int64_t position, int64_t total) {
  if (total == 0) return 100;
  // A zero total reports 100%, and 512 of 2048 gives 25.
  return int(position * 100 / total);
}

bool ProgressStep(int64_t position, int64_t total) { return ProgressSetPercent(PercentOf(position, total)); }

void ProgressEnd() {
  State().EndTime = Now();
  // Stop is cleared so that a late cancel does not stop the next operation.
  State().Stop = false;
  ForEachView([](TProgressView& v) { v.ShowGauge(0); });
}

void ProgressCancel() { State().Stop = true; }

bool ProgressStopRequested() { return State().Stop; }

std::string RemainingTimeText(double elapsedDays, int percent) {
  // A linear estimate: 30 s elapsed at 25% gives 120 - 30 = 90 s, shown as "1:30 ".
  const double remaining = elapsedDays * 100.0 / percent - elapsedDays;
  // Whole milliseconds first, as a time value is decoded, then hours, minutes and seconds.
  const long long ms = std::max(0LL, std::llround(remaining * 86400000.0));
  const long long seconds = ms / 1000;
  const long long hours = seconds / 3600, minutes = seconds / 60 % 60, secs = seconds % 60;
  char text[64];
  // With hours, "1:05:07 "; without them, "5:07 ". Both end in a blank.
  if (hours != 0)
    std::snprintf(text, sizeof text, "%lld:%.2lld:%.2lld ", hours, minutes, secs);
  else
    std::snprintf(text, sizeof text, "%lld:%.2lld ", minutes, secs);
  return text;
}

void SetProgressClock(std::function<double()> now) { State().Clock = std::move(now); }
void SetProgressMessagePump(std::function<void()> pump) { State().Pump = std::move(pump); }

// The progress pump becomes a no-op rather than empty, because empty would fall back to the
// application's pump, and ProcessMessagesHook is cleared. The destructor puts both old values
// back.
TMessagePumpHold::TMessagePumpHold()
    : progressPump_(std::exchange(State().Pump, [] {})), corePump_(std::exchange(ProcessMessagesHook, nullptr)) {}
TMessagePumpHold::~TMessagePumpHold() {
  State().Pump = std::move(progressPump_);
  ProcessMessagesHook = std::move(corePump_);
}
