#include "tools/mail_decoder.h"

#include <optional>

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

bool IsBlankOrBreak(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v'; }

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

// The code page of a mail character set name ("koi8-r", "UTF-8"); 0 for one we do not read.
unsigned MailCharsetCodePage(std::u16string_view name) {
  std::string lower;
  for (char16_t c : name) lower += c < 0x80 ? char(c >= u'A' && c <= u'Z' ? c + 32 : c) : '?';
  static const struct {
    const char* Name;
    unsigned CodePage;
  } kCharsets[] = {{"utf-8", CP_UTF8},         {"koi8-r", 20866},      {"koi8-u", 21866},
                   {"windows-1251", 1251},     {"cp1251", 1251},       {"ibm866", 866},
                   {"cp866", 866},             {"iso-8859-5", 28595},  {"x-mac-cyrillic", 10007},
                   {"windows-1252", 1252},     {"iso-8859-1", 28591},  {"us-ascii", 28591}};
  for (const auto& charset : kCharsets)
    if (lower == charset.Name) return charset.CodePage;
  return 0;
}

int Base64Value(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a' + 26;
  if (c >= u'0' && c <= u'9') return c - u'0' + 52;
  if (c == u'+') return 62;
  if (c == u'/') return 63;
  return -1;
}

// The bytes of a base64 text ("=" padding at its end); nothing when it is no base64.
std::optional<std::string> Base64Bytes(std::u16string_view text) {
  while (!text.empty() && text.back() == u'=') text.remove_suffix(1);
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char16_t c : text) {
    const int value = Base64Value(c);
    if (value < 0) return std::nullopt;
    bits = (bits << 6) | uint32_t(value);
    if ((count += 6) >= 8) bytes += char((bits >> (count -= 8)) & 0xFF);
  }
  return bytes;
}

// The bytes of the text of a "Q" encoded word: "=XX" codes, "_" for a blank.
std::optional<std::string> QBytes(std::u16string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'=') {
      const int byte = ReadHexCode(text, i + 1);
      if (byte < 0) return std::nullopt;
      bytes += char(byte);
      i += 2;
    } else if (text[i] == u'_') {
      bytes += ' ';
    } else if (text[i] < 0x80) {
      bytes += char(text[i]);
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

// A mail header's encoded word at `pos` ("=?koi8-r?Q?=F0=D2=C9=D7=C5=D4?=", "=?UTF-8?B?0J/RgNC40LLQtdGC?="),
// read in its own character set; its length in `used`, 0 when there is none there.
std::u16string ReadEncodedWord(std::u16string_view text, size_t pos, size_t& used) {
  used = 0;
  if (text.substr(pos, 2) != u"=?") return {};
  const size_t charsetEnd = text.find(u'?', pos + 2);
  if (charsetEnd == std::u16string_view::npos || charsetEnd + 2 >= text.size() || text[charsetEnd + 2] != u'?') return {};
  const size_t end = text.find(u"?=", charsetEnd + 3);
  if (end == std::u16string_view::npos) return {};
  std::u16string_view charset = text.substr(pos + 2, charsetEnd - pos - 2);
  charset = charset.substr(0, charset.find(u'*'));  // a language after "*" is no part of it
  const unsigned codePage = MailCharsetCodePage(charset);
  const std::u16string_view encoded = text.substr(charsetEnd + 3, end - charsetEnd - 3);
  const char16_t kind = text[charsetEnd + 1];
  const std::optional<std::string> bytes = kind == u'B' || kind == u'b'   ? Base64Bytes(encoded)
                                           : kind == u'Q' || kind == u'q' ? QBytes(encoded)
                                                                          : std::nullopt;
  if (!codePage || !bytes) return {};
  used = end + 2 - pos;
  return codePage == CP_UTF8 ? Utf8ToWide(*bytes) : AnsiToWide(*bytes, codePage);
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
    if (quotedPrintable) {
      // Encoded words of a mail header, each in its own character set; the blanks between two
      // of them go.
      size_t used = 0;
      const std::u16string word = ReadEncodedWord(text, found, used);
      if (used > 0) {
        result += word;
        pos = found + used;
        size_t next = pos;
        while (next < text.size() && IsBlankOrBreak(text[next])) ++next;
        size_t nextUsed = 0;
        if (next > pos && (ReadEncodedWord(text, next, nextUsed), nextUsed > 0)) pos = next;
        continue;
      }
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
