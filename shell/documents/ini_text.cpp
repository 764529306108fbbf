/*
 * Splits an editor text at CR into lines, tests whether they form an INI text and groups them into
 * sections. Joining sections gives back the same lines, keeping each original header while its
 * name is unchanged.
 */
#include "shell/documents/ini_text.h"

namespace {

// Trims only spaces and tabs; a line of only those becomes "".
std::u16string Trim(const std::u16string& s) {
  const size_t begin = s.find_first_not_of(u" \t");
  if (begin == std::u16string::npos) return {};
  return s.substr(begin, s.find_last_not_of(u" \t") - begin + 1);
}

bool IsHeader(const std::u16string& line) {
  const std::u16string t = Trim(line);
  return t.size() >= 2 && t.front() == u'[' && t.back() == u']';
}

std::u16string HeaderName(const std::u16string& line) {
  const std::u16string t = Trim(line);
  // The line is a header, so it has both brackets: "[ a ]" gives "a".
  return Trim(t.substr(1, t.size() - 2));
}

}  // namespace

// Only CR separates lines, so "a\rb\r" gives "a", "b" and "". The trailing empty line lets
// JoinIniLines rebuild the text exactly.
std::vector<std::u16string> SplitIniLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(u'\r', start);
    lines.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::u16string JoinIniLines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += u'\r';
    text += lines[i];
  }
  return text;
}

bool LooksLikeIni(const std::u16string& text) {
  bool headerSeen = false, keySeen = false;
  for (const std::u16string& line : SplitIniLines(text)) {
    const std::u16string t = Trim(line);
    if (t.empty() || t.front() == u';' || t.front() == u'#') continue;
    if (IsHeader(t)) {
      headerSeen = true;
    } else if (t.find(u'=') != std::u16string::npos && t.front() != u'=') {
      keySeen = true;
    } else {
      // One line of any other kind makes the whole text not an INI text.
      return false;
    }
  }
  return headerSeen && keySeen;
}

std::vector<TIniSection> SplitIni(const std::u16string& text) {
  std::vector<TIniSection> sections;
  for (std::u16string& line : SplitIniLines(text)) {
    if (IsHeader(line)) {
      sections.push_back(TIniSection{HeaderName(line), true, line, {}});
      continue;
    }
    // The Default section is made only when lines come before the first header, so a text that
    // starts with a header has none.
    if (sections.empty()) sections.push_back(TIniSection{u"Default", false, {}, {}});
    sections.back().Lines.push_back(std::move(line));
  }
  // An empty text gives one empty Default section, which JoinIni turns back into "".
  if (sections.empty()) sections.push_back(TIniSection{u"Default", false, {}, {}});
  return sections;
}

std::u16string JoinIni(const std::vector<TIniSection>& sections) {
  std::vector<std::u16string> lines;
  for (const TIniSection& section : sections) {
    // A header-less Default section is written without a header. A header-less section under any
    // other name gets "[Name]".
    if (section.HasHeader || section.Name != u"Default")
      lines.push_back(IsHeader(section.Header) && HeaderName(section.Header) == Trim(section.Name)
                          ? section.Header
                          : u"[" + Trim(section.Name) + u"]");
    lines.insert(lines.end(), section.Lines.begin(), section.Lines.end());
  }
  return JoinIniLines(lines);
}
