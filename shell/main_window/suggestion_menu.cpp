/*
 * Turns a selection and its spelling suggestions into menu-item data without touching a window.
 * Caption converts the text to the system code page and doubles '&', so the menu shows the
 * ampersand rather than an accelerator.
 */
#include "shell/main_window/suggestion_menu.h"

#include "platform/code_pages.h"

namespace {

// A selection longer than this is never taken as a word.
constexpr size_t kLongestWord = 64;
constexpr size_t kColumnHeight = 10;
constexpr size_t kLastColumnStart = 50;

std::string Caption(const std::u16string& text) {
  std::string caption;
  for (const char c : WideToAnsi(text)) {
    if (c == '&') caption += '&';
    caption += c;
  }
  return caption;
}

}  // namespace

std::u16string SpellableWord(const std::u16string& selection) {
  if (selection.size() > kLongestWord) return {};
  // Blanks, tabs, line breaks, vertical tab and the object character U+FFFC each rule a selection
  // out.
  for (const char16_t c : selection)
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x0B || c == 0xFFFC) return {};
  return selection;
}

std::vector<TSuggestionMenuItem> SuggestionMenu(const std::u16string& word, bool valid,
                                                const std::vector<std::u16string>& suggestions) {
  std::vector<TSuggestionMenuItem> items;
  if (valid) {
    items.push_back({Caption(word), word, true, true, false});
    items.push_back({"-", {}, false, true, false});
  }
  // When the word ends in '.', each suggestion without one gets one: "teh." with "the" offers
  // "the.".
  const bool period = !word.empty() && word.back() == u'.';
  for (size_t i = 0; i < suggestions.size(); ++i) {
    const bool hasPeriod = !suggestions[i].empty() && suggestions[i].back() == u'.';
    const std::u16string entry = period && !hasPeriod ? suggestions[i] + u"." : suggestions[i];
    // Columns start at suggestions 10, 20, 30, 40 and 50; with 70 suggestions, 50..69 all stay in
    // the sixth column.
    const bool newColumn = i > 0 && i % kColumnHeight == 0 && i <= kLastColumnStart;
    items.push_back({Caption(entry), entry, true, true, newColumn});
  }
  // "- None -" only for an invalid word with nothing to offer; a valid word alone shows itself and
  // the separator.
  if (suggestions.empty() && !valid) items.insert(items.begin(), {"- None -", {}, false, false, false});
  return items;
}
