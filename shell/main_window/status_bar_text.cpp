/*
 * Builds the status-bar and Copy Info texts from plain numbers, and parses the zoom box. Each
 * localized text goes through Format, which takes the interface language's pattern (English when
 * it has none) and hands it to FillNumbers, the one place numbers enter a pattern. The brief forms
 * and Copy Info call FillNumbers with fixed patterns instead. CodeAt turns a UTF-16 position into
 * a code point and joins surrogate pairs, so both halves of a pair report the same character.
 */
#include "shell/main_window/status_bar_text.h"

#include <cmath>
#include <cstdio>

#include "tools/tool_messages.h"

namespace {

// UTF-16 surrogate halves: a high one (D800–DBFF) starts a pair and a low one (DC00–DFFF) ends it.
bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The interface language's pattern of `key`, its numbers filled in.
std::string Format(const char* key, const char* english, std::initializer_list<long long> numbers) {
  return FillNumbers(ToolMessage(key, english), numbers);
}

}  // namespace

std::string FillNumbers(const std::string& pattern, std::initializer_list<long long> numbers) {
  std::string out;
  auto next = numbers.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // The character after '%', or NUL at the pattern's end, so a trailing '%' is copied as it is.
    const char kind = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == '%' && kind == '%') {
      out += '%';
      ++i;
    } else if (c == '%' && (kind == 'd' || kind == 'u' || kind == 'x') && next != numbers.end()) {
      // A directive is replaced only while numbers remain, so FillNumbers("%d/%d", {5}) gives
      // "5/%d". "%u" is printed as signed, so a negative number keeps its minus sign.
      char buffer[24];
      std::snprintf(buffer, sizeof buffer, kind == 'x' ? "%llx" : "%lld", *next++);
      out += buffer;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// The code of the character at `position` of a non-empty text, a surrogate pair as one.
unsigned CodeAt(const std::u16string& text, int position) {
  // Positions are clamped to 0..size-1, so a caret at the end reports the character before it.
  // Both callers return early on an empty text, which keeps size()-1 from wrapping.
  size_t at = position < 0 ? 0 : std::min(size_t(position), text.size() - 1);
  // A low half that follows a high half steps back to it, so either half of the pair gives the
  // same code.
  if (IsLow(text[at]) && at > 0 && IsHigh(text[at - 1])) --at;
  unsigned code = text[at];
  // A pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a lone half is reported as
  // its own value.
  if (IsHigh(text[at]) && at + 1 < text.size() && IsLow(text[at + 1]))
    code = 0x10000 + ((code - 0xD800) << 10) + (text[at + 1] - 0xDC00);
  return code;
}

}  // namespace

std::string CharCodeText(const std::u16string& text, int position) {
  if (text.empty()) return {};
  const unsigned code = CodeAt(text, position);
  // The code is passed twice, for the decimal and the hex directive: 'A' gives "Code: 65 (#41)".
  return Format("StatusCode", "Code: %u (#%x)", {code, code});
}

std::string BriefCharCodeText(const std::u16string& text, int position) {
  return text.empty() ? std::string() : std::to_string(CodeAt(text, position));
}

std::string PositionText(int selStart, int selLength, int textLength) {
  // The end shown is exclusive: start 4 with length 3 gives "Sel: 4 to 7 (3 chars)".
  if (selLength > 0)
    return Format("StatusSel", "Sel: %d to %d (%d chars)", {selStart, selStart + selLength, selLength});
  return Format("StatusPos", "Pos: %d of %d", {selStart, textLength});
}

std::string LineText(int line, int lineCount, int column) {
  return Format("StatusLine", "Line: %d of %d    Col: %d", {line, lineCount, column});
}

std::string BriefLineText(int line, int column) { return FillNumbers("%d:%d", {line, column}); }

std::string BriefPositionText(int selStart, int selLength, int textLength) {
  if (selLength > 0) return FillNumbers("%d-%d (%d)", {selStart, selStart + selLength, selLength});
  return FillNumbers("%d/%d", {selStart, textLength});
}

std::string RunTimeText(double days) { return ToolMessage("StatusProcessed", "Processed in") + " " + RunSpanText(days); }

std::string RunSpanText(double days) {
  // Days become whole seconds. The 1e-6 keeps a value a hair under a whole second from flooring
  // one short, and zero or negative spans give "0 sec".
  const long long total = days > 0 ? static_cast<long long>(std::floor(days * 86400.0 + 1e-6)) : 0;
  // 3725 s gives 1 h 2 m 5 s, and 90 s gives "1 min 30 sec"; hours are not taken modulo 24.
  const long long hours = total / 3600, minutes = total / 60 % 60, seconds = total % 60;
  return hours > 0     ? Format("StatusHours", "%d h %d m %d s", {hours, minutes, seconds})
         : minutes > 0 ? Format("StatusMinutes", "%d min %d sec", {minutes, seconds})
                       : Format("StatusSeconds", "%d sec", {seconds});
}

std::string CopyInfoText(int selStart, int selLength, int line, int column) {
  // The clipboard's form is fixed, whatever the interface language.
  return FillNumbers("Offs:%d; Length:%d; Line: %d; Column: %d;", {selStart, selLength, line, column});
}

int IndicatorImage(int panel) {
  static const int images[] = {56, 58, 57, 59};
  // Indexed by panel - 3, so only panels 3..6 read the table.
  return panel >= 3 && panel <= 6 ? images[panel - 3] : -1;
}

std::string IndicatorLetter(int panel) {
  static const char* const letters[] = {"M", "S", "K", "C"};
  return panel >= 3 && panel <= 6 ? letters[panel - 3] : "";
}

std::optional<int> ParseZoom(const std::string& text) {
  // Only spaces count as blanks, and an empty or all-blank box gives 100.
  size_t begin = text.find_first_not_of(' '), end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return 100;
  std::string number = text.substr(begin, end - begin + 1);
  // `number` is not empty here, because `begin` found a non-space. One '%' is removed, then the
  // spaces before it, so " 150 % " gives 150.
  if (number.back() == '%') number.pop_back();
  while (!number.empty() && number.back() == ' ') number.pop_back();
  // Nine digits at most keeps stoi within int, so it cannot throw. A sign, a decimal point or a
  // second '%' is refused.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int zoom = std::stoi(number);
  // "1" is refused as well as "7000".
  if (zoom < 2 || zoom > 6400) return std::nullopt;
  return zoom;
}
