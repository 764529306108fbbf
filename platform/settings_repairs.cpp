/*
 * Keeps a process-wide list of repaired setting names behind one mutex; BoundedSetting reports
 * out-of-range values to NoteRepairedSetting, which records each name once and then runs the hook.
 */
#include "platform/settings_repairs.h"

#include <algorithm>
#include <mutex>

namespace {

struct TRepairs {
  std::mutex Lock;
  std::vector<std::string> Names;
  std::function<void()> Hook;
};

TRepairs& Repairs() {
  static TRepairs repairs;
  return repairs;
}

}  // namespace

void NoteRepairedSetting(const std::string& name) {
  TRepairs& r = Repairs();
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> guard(r.Lock);
    if (std::find(r.Names.begin(), r.Names.end(), name) != r.Names.end()) return;
    r.Names.push_back(name);
    hook = r.Hook;
  }
  // Run outside the lock, so a hook calling RepairedSettings cannot deadlock on the non-recursive
  // mutex.
  if (hook) hook();
}

std::vector<std::string> RepairedSettings() {
  TRepairs& r = Repairs();
  std::lock_guard<std::mutex> guard(r.Lock);
  return r.Names;
}

void SetRepairedSettingHook(std::function<void()> hook) {
  TRepairs& r = Repairs();
  std::lock_guard<std::mutex> guard(r.Lock);
  r.Hook = std::move(hook);
}

int BoundedSetting(int value, int min, int max, int fallback, const std::string& name) {
  if (value >= min && value <= max) return value;
  NoteRepairedSetting(name);
  return fallback;
}
