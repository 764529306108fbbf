/*
 * Names bookmarks, keeps their positions in step with edits and turns them into and back from the
 * text of the bookmarks file. MoveBookmarks and ClampBookmarks adjust Position and TopLine in
 * place. FormatBookmarks writes one "position|top=name" line per bookmark, and ParseBookmarks
 * reads such lines back, skipping lines whose fields do not parse or are negative.
 */
#include "shell/documents/bookmarks.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr size_t kMaxNameLength = 30;
constexpr size_t kMaxFieldLength = 1000;

std::string Trim(const std::string& s) {
  const size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  // Example: "  ab \t" gives "ab"; a string of blanks and tabs gives "".
  return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

bool ReadInt(const std::string& s, int& value) {
  const std::string t = Trim(s);
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole trimmed text must be the number; empty text and values outside int are rejected.
  return error == std::errc() && end == t.data() + t.size() && !t.empty();
}

}  // namespace

std::string BookmarkName(int number, const std::string& selectedText) {
  std::string name = std::to_string(number);
  std::string text = selectedText;
  // Line breaks and tabs become blanks so that the name stays on its line of the file.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\v' || c == '\t'; }, ' ');
  text = Trim(text);
  if (!text.empty()) name += ". " + text;
  // Example: "12. " plus a long text is cut to 30 characters and "..." added, 33 in all.
  if (name.size() > kMaxNameLength) name = name.substr(0, kMaxNameLength) + "...";
  return name;
}

std::string BookmarkFileName(const std::string& documentName) { return documentName + ".qb"; }

void MoveBookmarks(std::vector<TBookmark>& bookmarks, int caret, int lengthDelta, int lineDelta) {
  for (TBookmark& b : bookmarks) {
    // Insertion of 5 with caret 15 moves a bookmark at 10 to 15 and leaves one at 9. Deletion of 5
    // at caret 10 moves 12 to 10 and 20 to 15, and leaves 10.
    if (lengthDelta > 0 ? b.Position >= caret - lengthDelta : b.Position > caret) {
      b.Position = std::max(caret, b.Position + lengthDelta);
      b.TopLine = std::max(0, b.TopLine + lineDelta);
    }
  }
}

void ClampBookmarks(std::vector<TBookmark>& bookmarks, int length, int lines) {
  for (TBookmark& b : bookmarks) {
    b.Position = std::clamp(b.Position, 0, std::max(0, length));
    b.TopLine = std::clamp(b.TopLine, 0, std::max(0, lines - 1));
  }
}

std::string FormatBookmarks(const std::vector<TBookmark>& bookmarks) {
  std::string text;
  for (const TBookmark& b : bookmarks) text += std::to_string(b.Position) + "|" + std::to_string(b.TopLine) + "=" + b.Name + "\r\n";
  return text;
}

std::vector<TBookmark> ParseBookmarks(const std::string& text) {
  std::vector<TBookmark> bookmarks;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // '=' is searched from the bar on, so the name may contain both '|' and '='.
    const size_t bar = line.find('|'), equals = line.find('=', bar == std::string::npos ? 0 : bar);
    if (bar == std::string::npos || equals == std::string::npos) continue;
    TBookmark b;
    // Each number field is read from at most 1000 characters, and the name is cut to 1000.
    if (!ReadInt(line.substr(0, std::min(bar, kMaxFieldLength)), b.Position) || b.Position < 0) continue;
    if (!ReadInt(line.substr(bar + 1, std::min(equals - bar - 1, kMaxFieldLength)), b.TopLine) || b.TopLine < 0) continue;
    b.Name = line.substr(equals + 1, kMaxFieldLength);
    bookmarks.push_back(std::move(b));
  }
  return bookmarks;
}
