#include "tools/mail_decoder.h"

#include "platform/code_pages.h"
#include "textcore/locale_text.h"

namespace {

constexpr unsigned kMailCodePage = 1251;
constexpr int kStepEvery = 4096;  // characters between progress reports
constexpr int kMaxDecimalDigits = 7;

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The byte of two hexadecimal digits at `pos`; -1 when there are none there (or they give 0).
int ReadHexCode(std::u16string_view text, size_t pos) {
  if (pos + 2 > text.size()) return -1;
  const int high = HexValue(text[pos]), low = HexValue(text[pos + 1]);
  if (high < 0 || low < 0 || high + low == 0) return -1;
  return high * 16 + low;
}

// Bytes of a run of codes: UTF-8 when they are valid UTF-8 (as most mail and web addresses
// write them), else code page 1251 characters one a byte.
std::u16string DecodeBytes(const std::string& bytes) {
  const std::u16string utf8 = Utf8ToWide(bytes);
  if (WideToUtf8(utf8) == bytes) return utf8;
  return AnsiToWideString(bytes, kMailCodePage);
}

// The number of characters of a quoted-printable soft line break at `pos` (right after an "="):
// blanks up to a line end and the line end itself; 0 when the line goes on.
size_t SoftBreakAt(std::u16string_view text, size_t pos) {
  size_t end = pos;
  while (end < text.size() && (text[end] == u' ' || text[end] == u'\t')) ++end;
  if (end >= text.size()) return 0;
  if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') return end + 2 - pos;
  if (text[end] == u'\r' || text[end] == u'\n' || text[end] == u'\v') return end + 1 - pos;
  return 0;
}

// The decimal code at `pos` as text; its length in `used`; empty when there is no valid code there.
std::u16string ReadDecimalCode(std::u16string_view text, size_t pos, size_t& used) {
  used = 0;
  uint32_t code = 0;
  size_t end = pos;
  while (end < text.size() && text[end] >= u'0' && text[end] <= u'9' && end - pos < kMaxDecimalDigits)
    code = code * 10 + uint32_t(text[end++] - u'0');
  // More digits than any code point has: the number is left as it is.
  if (end == pos || (end < text.size() && text[end] >= u'0' && text[end] <= u'9')) return {};
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  used = end - pos;
  if (code < 0x10000) return std::u16string(1, char16_t(code));
  code -= 0x10000;
  return {char16_t(0xD800 + (code >> 10)), char16_t(0xDC00 + (code & 0x3FF))};
}

}  // namespace

bool DecodeMailCodes(std::u16string_view text, const TMailCodes& codes, std::u16string& out, const TMailStep& step) {
  std::u16string result;
  result.reserve(text.size());
  const std::u16string_view prefix = codes.Prefix, suffix = codes.Suffix;
  // Quoted-printable mail breaks its long lines with an "=" at the line end.
  const bool quotedPrintable = !codes.Decimal && prefix == u"=";
  size_t pos = 0, nextStep = 0;
  // Asks the progress every few thousand characters, also inside a long run of codes.
  auto stopped = [&] {
    if (!step || pos < nextStep) return false;
    nextStep = pos + kStepEvery;
    return step(int64_t(pos), int64_t(text.size()));
  };
  while (pos < text.size()) {
    if (stopped()) return false;
    const size_t found = prefix.empty() ? std::u16string_view::npos : text.find(prefix, pos);
    if (found == std::u16string_view::npos) {
      result.append(text.substr(pos));
      break;
    }
    result.append(text.substr(pos, found - pos));
    size_t codeStart = found + prefix.size();
    if (codes.Decimal) {
      size_t used = 0;
      const std::u16string decoded = ReadDecimalCode(text, codeStart, used);
      if (decoded.empty()) {
        // Not a code: the prefix stays and the search goes on right after its first character.
        result += text[found];
        pos = found + 1;
        continue;
      }
      result += decoded;
      pos = codeStart + used;
      if (!suffix.empty() && text.substr(pos, suffix.size()) == suffix) pos += suffix.size();
      continue;
    }
    // A run of codes, one after the other (soft line breaks between them go), is read as a whole.
    std::string bytes;
    pos = found;
    while (text.substr(pos, prefix.size()) == prefix) {
      if (stopped()) return false;
      codeStart = pos + prefix.size();
      if (const size_t soft = quotedPrintable ? SoftBreakAt(text, codeStart) : 0) {
        pos = codeStart + soft;
        continue;
      }
      const int byte = ReadHexCode(text, codeStart);
      if (byte < 0) break;
      bytes += char(byte);
      pos = codeStart + 2;
      if (!suffix.empty() && text.substr(pos, suffix.size()) == suffix) pos += suffix.size();
    }
    if (!bytes.empty()) {
      result += DecodeBytes(bytes);
    } else if (pos == found) {
      // Not a code: the prefix stays and the search goes on right after its first character.
      result += text[found];
      pos = found + 1;
    }
  }
  out = std::move(result);
  return true;
}
