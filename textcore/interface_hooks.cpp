/*
 * Holds two global links to the interface, a hook that processes messages and a message source,
 * and builds interface texts on them. InterfaceMessage falls back to the English text when the
 * source has none. The overloads fill "%s" places in order, and the count variant picks a form
 * split at '|'.
 */
#include "textcore/interface_hooks.h"

#include <vector>

#include "platform/string_list.h"

std::function<void()> ProcessMessagesHook;

void ProcessMessages() {
  if (ProcessMessagesHook) ProcessMessagesHook();
}

namespace {
TMessageSource messageSource = nullptr;
}

void SetMessageSource(TMessageSource source) { messageSource = source; }

std::string InterfaceMessage(const std::string& key, const std::string& english) {
  std::string text = messageSource ? messageSource(key) : std::string();
  return text.empty() ? english : text;
}

namespace {

std::string Fill(std::string text, std::initializer_list<std::string> args) {
  size_t at = 0;
  for (const std::string& arg : args) {
    // The search resumes after the inserted argument, so a "%s" inside an argument is not
    // replaced: "%s of %s" with {"3", "10"} gives "3 of 10".
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, arg);
    at += arg.size();
  }
  return text;
}

}  // namespace

std::string InterfaceMessage(const std::string& key, const std::string& english, std::initializer_list<std::string> args) {
  return Fill(InterfaceMessage(key, english), args);
}

size_t PluralFormIndex(int64_t count, size_t forms) {
  // The magnitude is taken as unsigned, so even the most negative int64_t gets a valid value.
  const uint64_t n = count < 0 ? uint64_t(0) - uint64_t(count) : uint64_t(count);
  if (forms == 2) return n == 1 ? 0 : 1;
  if (forms == 3) {
    // With three forms, 21 gives 0, 22 gives 1, and 11, 12 and 25 give 2.
    if (n % 10 == 1 && n % 100 != 11) return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return 1;
    return 2;
  }
  return 0;
}

std::string InterfaceCountMessage(const std::string& key, const std::string& english, int64_t count,
                                  std::initializer_list<std::string> args) {
  const std::vector<std::string> forms = SplitAt(InterfaceMessage(key, english), '|');
  return Fill(forms[PluralFormIndex(count, forms.size())], args);
}
