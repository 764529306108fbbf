// What text routines need from the interface without depending on it: the progress callback
// type of long operations, the hook that processes pending interface messages, and the texts
// of the interface language (the shell points them at its language files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class TObject;

// Progress of a long operation: the sender and a percentage; true asks the operation to stop.
using TProgressCallback = std::function<bool(TObject* sender, int percent)>;

// Processes pending interface messages; set by the GUI layer, empty when there is none.
extern std::function<void()> ProcessMessagesHook;

// Calls ProcessMessagesHook when it is set.
void ProcessMessages();

// The source of message texts by key ("" when it has none); nullptr detaches it.
using TMessageSource = std::string (*)(const std::string& key);
void SetMessageSource(TMessageSource source);
// The text of message `key` from the source, or `english` when it has none.
std::string InterfaceMessage(const std::string& key, const std::string& english);
// The same with each "%s" in turn replaced by the next of `args` (a "%s" without one stays).
std::string InterfaceMessage(const std::string& key, const std::string& english, std::initializer_list<std::string> args);
// The text of a message about `count` things, with its "%s" filled from `args` as above. Such a
// message holds its forms for different counts separated by "|": one form for every count, two
// for "one" and "many" (English), three for "one", "few" and "many" (Russian: 1, 21 byte; 2-4,
// 22 bytes; 5-20, 11-14, 25 bytes).
std::string InterfaceCountMessage(const std::string& key, const std::string& english, int64_t count,
                                  std::initializer_list<std::string> args);
// Which of `forms` forms a count takes (0-based), by the rule of that many forms.
size_t PluralFormIndex(int64_t count, size_t forms);

