// Stored settings checked value by value: a number outside the range that makes sense for it
// (a damaged or hand-edited settings file) is not used; its reader takes the default and
// notes the value here, so that the program can say once that settings were repaired.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Notes that the stored value `name` ("Key\Value") was damaged and its default used instead.
void NoteRepairedSetting(const std::string& name);
// The values noted in this process, each once, in the order noted.
std::vector<std::string> RepairedSettings();
// `hook` runs after each value noted for the first time (the program shows its notice).
void SetRepairedSettingHook(std::function<void()> hook);

// `value` when it lies within [min, max]; otherwise notes `name` and answers `fallback`.
int BoundedSetting(int value, int min, int max, int fallback, const std::string& name);
