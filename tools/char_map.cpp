/*
 * Holds the character map's arithmetic: the Unicode block captions, their names in another
 * language, the first code parsed from a caption, the grid shape for a font size, a code's label
 * and which codes may be inserted. Every caption ends in " (first-last)". BlockStart reads that
 * range back, so a caption given a translated name keeps its range and still yields its first
 * code.
 */
#include "tools/char_map.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

const std::vector<std::string>& UnicodeBlockCaptions() {
  static const std::vector<std::string> captions = {
      "Basic Latin (0-127)",
      "Latin-1 Supplement (128-255)",
      "Latin Extended-A (256-383)",
      "Latin Extended-B (384-591)",
      "Greek (880-1023)",
      "Cyrillic (1024-1279)",
      "Armenian (1328-1423)",
      "Hebrew (1424-1535)",
      "Arabic (1536-1791)",
      "Thai (3584-3711)",
      "Mongolian (6144-6319)",
      "General Punctuation (8192-8303)",
      "Super- and Subscripts (8304-8351)",
      "Currency Symbols (8352-8399)",
      "Letterlike Symbols (8448-8527)",
      "Number Forms (8528-8591)",
      "Arrows (8592-8703)",
      "Mathematical Operators (8704-8959)",
      "Miscellaneous Technical (8960-9215)",
      "Block Elements (9600-9631)",
      "Geometric Shapes (9632-9727)",
      "Miscellaneous Symbols (9728-9983)",
  };
  return captions;
}

std::vector<std::string> NamedBlockCaptions(const std::string& names) {
  const std::vector<std::string>& english = UnicodeBlockCaptions();
  std::vector<std::string> captions;
  size_t from = 0;
  for (const std::string& caption : english) {
    // `from` past the end means the names ran out before the captions did, so English is used.
    if (from > names.size()) return english;
    const size_t bar = std::min(names.find('|', from), names.size());
    const std::string name = names.substr(from, bar - from);
    if (name.empty()) return english;
    // The range is cut at the last " (", so "Cyrillic (1024-1279)" with the name "Кириллица" gives
    // "Кириллица (1024-1279)".
    captions.push_back(name + caption.substr(caption.rfind(" (")));
    from = bar + 1;
  }
  // Once the last name reaches the end of `names`, `from` sits one past the end; a "|" after it
  // would mean more names than blocks.
  return from > names.size() ? captions : english;
}

int BlockStartingAt(int code) {
  const std::vector<std::string>& captions = UnicodeBlockCaptions();
  for (size_t i = 0; i < captions.size(); ++i)
    if (BlockStart(captions[i]) == code) return int(i);
  return -1;
}

int BlockStart(const std::string& caption) {
  const size_t open = caption.rfind('(');
  if (open == std::string::npos) return -1;
  const size_t dash = caption.find('-', open);
  if (dash == std::string::npos) return -1;
  int value = -1;
  // The whole span between "(" and "-" must be digits: "(0-127)" gives 0, while "(x-1)" or an
  // empty span gives -1.
  const auto [end, ec] = std::from_chars(caption.data() + open + 1, caption.data() + dash, value);
  return ec == std::errc() && end == caption.data() + dash ? value : -1;
}

TCharGridShape CharGridForSize(int size) {
  if (size < 16) return {16, 24};
  if (size < 24) return {12, 32};
  if (size < 36) return {8, 48};
  return {4, 96};
}

std::string CharCodeLabel(int code) {
  char text[32];
  std::snprintf(text, sizeof text, "%d (#%X)", code, unsigned(code));
  return text;
}

bool IsInsertableChar(int code) {
  // Codes above 0xFFFF are excluded because each cell is drawn as a single char16_t; the same
  // applies to DEL and the C1 controls 0x7F-0x9F.
  return code >= 0x20 && !(code >= 0x7F && code <= 0x9F) && !(code >= 0xD800 && code <= 0xDFFF) && code <= 0xFFFF;
}
