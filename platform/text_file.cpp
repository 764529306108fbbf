#include "platform/text_file.h"

#include "platform/code_pages.h"

bool IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return false;
    if (i + size_t(length) > bytes.size()) return false;
    const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > high) return false;
    for (int k = 2; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + size_t(k)]) & 0xC0) != 0x80) return false;
    i += size_t(length);
  }
  return true;
}

namespace {

constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool StartsWith(std::string_view bytes, std::string_view head) { return bytes.substr(0, head.size()) == head; }

// Whether unmarked bytes are UTF-16, and in which order: a text of 8 bits or UTF-8 holds no
// NUL, while UTF-16 of Latin or Cyrillic text has a high byte below 9 (0 for Latin, 4 for
// Cyrillic) in nearly every unit. Three in four high bytes must be such, and at most one in
// four of the others (text in other scripts stays undetected rather than being misread).
bool IsUnmarkedUtf16(std::string_view bytes, bool& bigEndian) {
  if (bytes.size() < 2 || bytes.size() % 2 || bytes.find('\0') == std::string_view::npos) return false;
  size_t low[2] = {0, 0};  // bytes below 9 at even and at odd places
  for (size_t i = 0; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) < 9) ++low[i % 2];
  const size_t units = bytes.size() / 2;
  for (int high = 0; high < 2; ++high) {
    if (low[high] * 4 >= units * 3 && low[1 - high] * 4 <= units) {
      bigEndian = high == 0;
      return true;
    }
  }
  return false;
}

}  // namespace

TTextFileEncoding DetectTextEncoding(std::string_view bytes) {
  if (StartsWith(bytes, kUtf16Mark)) return {TTextEncoding::Utf16, kUtf16Mark.size()};
  if (StartsWith(bytes, kUtf16BEMark)) return {TTextEncoding::Utf16BE, kUtf16BEMark.size()};
  bool bigEndian = false;
  if (IsUnmarkedUtf16(bytes, bigEndian)) return {bigEndian ? TTextEncoding::Utf16BE : TTextEncoding::Utf16, 0};
  if (StartsWith(bytes, kUtf8Mark) && IsUtf8(bytes.substr(kUtf8Mark.size())))
    return {TTextEncoding::Utf8Bom, kUtf8Mark.size()};
  return {IsUtf8(bytes) ? TTextEncoding::Utf8 : TTextEncoding::Ansi, 0};
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text(bytes.size() / 2, u'\0');
  const int high = bigEndian ? 0 : 1;
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = char16_t(static_cast<unsigned char>(bytes[2 * i + 1 - high]) |
                       (static_cast<unsigned char>(bytes[2 * i + high]) << 8));
  return text;
}

std::u16string DecodeTextFile(std::string_view bytes, unsigned codePage) {
  const TTextFileEncoding found = DetectTextEncoding(bytes);
  const std::string_view body = bytes.substr(found.MarkLength);
  switch (found.Encoding) {
    case TTextEncoding::Utf16: return DecodeUtf16(body, false);
    case TTextEncoding::Utf16BE: return DecodeUtf16(body, true);
    case TTextEncoding::Utf8:
    case TTextEncoding::Utf8Bom: return Utf8ToWide(body);
    case TTextEncoding::Ansi: break;
  }
  return AnsiToWide(body, codePage);
}

std::string TextFileToAnsi(std::string_view bytes) {
  const TTextFileEncoding found = DetectTextEncoding(bytes);
  if (found.Encoding == TTextEncoding::Ansi) return std::string(bytes);  // already the bytes wanted
  return WideToAnsi(DecodeTextFile(bytes, CP_ACP));
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  const size_t size = text.size();
  while (pos < size) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = size;
    lines.emplace_back(text.substr(pos, end - pos));
    pos = end;
    if (pos < size && text[pos] == '\r') ++pos;
    if (pos < size && text[pos] == '\n') ++pos;
  }
  return lines;
}
