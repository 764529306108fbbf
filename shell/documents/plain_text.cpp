/*
 * Turns plain-text file bytes into UTF-16 text and writes the document's text back with the file's
 * encoding, marks, stray bytes and line ends. ReadPlainText detects and decodes, and ScanLineEnds
 * records the line ends in a TPlainTextFormat. EncodePlainText turns the document's CR paragraph
 * ends into file ends; for mixed files, PlanLineEnds matches per-line fingerprints first.
 * KeepLineEnds must follow a save so that the fingerprints describe the file as written.
 */
#include "shell/documents/plain_text.h"

#include <algorithm>

#include "platform/code_pages.h"

namespace {

constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// Indexed by line-end kind (0 CR LF, 1 LF, 2 CR). PlanLineEnds finds the main kind by searching
// for LineEnd here, so LineEnd must be one of these three.
constexpr std::u16string_view kLineEnds[] = {u"\r\n", u"\n", u"\r"};  // by TMixedLineEnds kind
constexpr uint64_t kHashStart = 14695981039346656037ull, kHashFactor = 1099511628211ull;

bool StartsWith(std::string_view bytes, std::string_view head) { return bytes.substr(0, head.size()) == head; }

void AppendUtf16(std::string& bytes, std::u16string_view text, bool bigEndian) {
  const size_t start = bytes.size();
  bytes.resize(start + text.size() * 2);
  // high is the position of the high byte within each pair. Example: little-endian U+0416 gives
  // 0x16 then 0x04.
  const int high = bigEndian ? 0 : 1;
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[start + 2 * i + 1 - high] = char(text[i] & 0xFF);
    bytes[start + 2 * i + high] = char(text[i] >> 8);
  }
}

uint64_t Hash(uint64_t hash, char16_t c) { return (hash ^ c) * kHashFactor; }

// The kind of each line end of the file text, the fingerprint of each line, and the most
// frequent kind (the first met on a tie; LF when there is none).
void ScanLineEnds(std::u16string_view text, TPlainTextFormat& format) {
  TMixedLineEnds ends;
  size_t counts[3] = {0, 0, 0}, first[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
  uint64_t hash = kHashStart;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t kind;
    // A CR followed by LF is one CR LF end, and the LF is skipped below. A lone CR is kind 2.
    // Line-end characters never enter a line's fingerprint.
    if (text[i] == u'\r') kind = i + 1 < text.size() && text[i + 1] == u'\n' ? 0 : 2;
    else if (text[i] == u'\n') kind = 1;
    else {
      hash = Hash(hash, text[i]);
      continue;
    }
    if (kind == 0) ++i;
    if (counts[kind]++ == 0) first[kind] = ends.Kinds.size();
    ends.Kinds.push_back(kind);
    ends.Lines.push_back(hash);
    hash = kHashStart;
  }
  // The text after the last end is a line too, so Lines has one more entry than Kinds. An empty
  // text gives one line and no ends.
  ends.Lines.push_back(hash);
  // Starting from LF, a kind wins with more ends, or with an equal count met earlier. With no
  // ends, LF stays. Example: 3 CR LF and 3 LF ends, CR LF met first, gives CR LF.
  int main = 1;
  for (int kind = 0; kind < 3; ++kind)
    if (counts[kind] > counts[main] || (counts[kind] == counts[main] && first[kind] < first[main])) main = kind;
  format.LineEnd = kLineEnds[main];
  const int kinds = (counts[0] > 0) + (counts[1] > 0) + (counts[2] > 0);
  // Per-end data is kept only when two or more kinds appear; a uniform file is written with
  // LineEnd alone.
  format.Mixed = kinds > 1 ? std::move(ends) : TMixedLineEnds();
}

// The fingerprint of each line of the document text (paragraph ends CR).
std::vector<uint64_t> LineHashes(std::u16string_view text) {
  // This uses the same hash as ScanLineEnds, splitting only at CR, so an unedited paragraph
  // matches its file line.
  std::vector<uint64_t> lines;
  uint64_t hash = kHashStart;
  for (char16_t c : text) {
    if (c != u'\r') {
      hash = Hash(hash, c);
      continue;
    }
    lines.push_back(hash);
    hash = kHashStart;
  }
  lines.push_back(hash);
  return lines;
}

// The end each paragraph end of the document text gets: lines that match the file's from the
// start or from the end keep their ends; between them, lines edited in place keep theirs and
// lines added get the main line end.
std::vector<uint8_t> PlanLineEnds(const std::vector<uint64_t>& lines, const TPlainTextFormat& format) {
  const TMixedLineEnds& file = format.Mixed;
  const size_t n = lines.size(), m = file.Lines.size();
  // prefix counts lines equal from the start and suffix those equal from the end. The cap keeps
  // the two from overlapping. Example: file A B C D and document A X C D give prefix 1 and suffix
  // 2.
  size_t prefix = 0, suffix = 0;
  while (prefix < std::min(n, m) && lines[prefix] == file.Lines[prefix]) ++prefix;
  while (suffix < std::min(n, m) - prefix && lines[n - 1 - suffix] == file.Lines[m - 1 - suffix]) ++suffix;
  const uint8_t main = uint8_t(std::find(std::begin(kLineEnds), std::end(kLineEnds), format.LineEnd) - std::begin(kLineEnds));
  std::vector<uint8_t> kinds(n - 1, main);
  // With equal line counts, each end keeps its file kind by position. Otherwise, ends in the
  // prefix keep theirs. Ends whose next line lies in the suffix take the file end at the same
  // distance from the end. The rest get the main kind. Example: file A B C with ends CR LF, LF and
  // document A X B C give CR LF, CR LF, LF.
  for (size_t j = 0; j + 1 < n; ++j) {
    // End j closes line j and opens line j + 1.
    if (j < prefix || n == m) kinds[j] = file.Kinds[j];
    else if (j + 1 >= n - suffix) kinds[j] = file.Kinds[j + m - n];
  }
  return kinds;
}

}  // namespace

TPlainText ReadPlainText(std::string_view bytes, unsigned codePage) {
  TPlainText result;
  TPlainTextFormat& format = result.Format;
  format.CodePage = codePage;
  const TTextFileEncoding found = DetectTextEncoding(bytes);
  format.Encoding = found.Encoding;
  switch (found.Encoding) {
    case TTextEncoding::Utf16:
    case TTextEncoding::Utf16BE:
      // A save writes the mark back only when the file had one. An odd last byte is kept in Tail
      // and appended after the text.
      format.Mark = found.MarkLength > 0;
      bytes.remove_prefix(found.MarkLength);
      if (bytes.size() % 2) format.Tail = bytes.substr(bytes.size() - 1);
      result.Text = DecodeUtf16(bytes, found.Encoding == TTextEncoding::Utf16BE);
      break;
    case TTextEncoding::Utf8:
    case TTextEncoding::Utf8Bom:
      result.Text = Utf8ToWide(bytes.substr(found.MarkLength));
      break;
    case TTextEncoding::Ansi:
      // Not UTF-8 whatever a mark says: 8-bit text, the mark kept as it stands.
      if (StartsWith(bytes, kUtf8Mark)) {
        // Head is written back before the 8-bit text, so such a file keeps its first three bytes.
        format.Head = kUtf8Mark;
        bytes.remove_prefix(kUtf8Mark.size());
      }
      result.Text = AnsiToWide(bytes, codePage);
      break;
  }
  ScanLineEnds(result.Text, format);
  return result;
}

std::string EncodePlainText(std::u16string_view text, const TPlainTextFormat& format, bool* lossy) {
  std::u16string lines;
  lines.reserve(text.size() + text.size() / 32);
  if (format.Mixed.Kinds.empty()) {
    for (char16_t c : text) {
      if (c == u'\r') lines += format.LineEnd;
      else lines += c;
    }
  } else {
    const std::vector<uint8_t> kinds = PlanLineEnds(LineHashes(text), format);
    size_t line = 0;
    for (char16_t c : text) {
      if (c == u'\r') lines += kLineEnds[kinds[line++]];
      else lines += c;
    }
  }
  std::string bytes;
  switch (format.Encoding) {
    case TTextEncoding::Utf16:
    case TTextEncoding::Utf16BE: {
      const bool bigEndian = format.Encoding == TTextEncoding::Utf16BE;
      if (format.Mark) bytes = bigEndian ? kUtf16BEMark : kUtf16Mark;
      AppendUtf16(bytes, lines, bigEndian);
      return bytes + format.Tail;
    }
    case TTextEncoding::Utf8:
      // lossy is passed on so the caller learns of characters the encoding lacks. The UTF-16
      // branch never sets it.
      return WideToAnsi(lines, CP_UTF8, lossy);
    case TTextEncoding::Utf8Bom:
      return std::string(kUtf8Mark) + WideToAnsi(lines, CP_UTF8, lossy);
    case TTextEncoding::Ansi:
      break;
  }
  return format.Head + WideToAnsi(lines, format.CodePage, lossy);
}

void KeepLineEnds(std::u16string_view text, TPlainTextFormat& format) {
  // Only mixed files need this. The kinds and fingerprints become the document's own, so the next
  // save matches against the file as it now stands.
  if (format.Mixed.Kinds.empty()) return;
  std::vector<uint64_t> lines = LineHashes(text);
  format.Mixed.Kinds = PlanLineEnds(lines, format);
  format.Mixed.Lines = std::move(lines);
}

unsigned EncodingCodePage(const TPlainTextFormat& format) {
  switch (format.Encoding) {
    case TTextEncoding::Utf16: return CP_UTF16;
    case TTextEncoding::Utf16BE: return CP_UTF16BE;
    case TTextEncoding::Utf8:
    case TTextEncoding::Utf8Bom: return CP_UTF8;
    case TTextEncoding::Ansi: break;
  }
  return format.CodePage;
}

TPlainTextFormat WithCodePage(const TPlainTextFormat& format, unsigned codePage) {
  // An unchanged encoding keeps everything, including the mark, Head and Tail. A new one starts
  // from the defaults: CP_UTF8 gives UTF-8 without a mark, and UTF-16 gets Mark true.
  if (EncodingCodePage(format) == codePage) return format;
  TPlainTextFormat result;
  result.LineEnd = format.LineEnd;
  result.Mixed = format.Mixed;
  if (codePage == CP_UTF16) result.Encoding = TTextEncoding::Utf16;
  else if (codePage == CP_UTF16BE) result.Encoding = TTextEncoding::Utf16BE;
  else if (codePage != CP_UTF8) result.Encoding = TTextEncoding::Ansi, result.CodePage = codePage;
  return result;
}

std::string EncodingName(unsigned codePage) {
  switch (codePage) {
    case CP_UTF8: return "UTF-8";
    case CP_UTF16: return "UTF-16";
    case CP_UTF16BE: return "UTF-16 BE";
    case 866: return "DOS-866";
    case 20866: return "KOI-8";
    case 21866: return "KOI-8U";
    case 10007: return "Mac";
    case 10000: return "Mac Roman";
    default: break;
  }
  // Example: 28595 gives "ISO-8859-5". A number with no name gives "CP" and the number.
  if (codePage >= 28591 && codePage <= 28595) return "ISO-8859-" + std::to_string(codePage - 28590);
  if (codePage >= 1250 && codePage <= 1258) return "Windows-" + std::to_string(codePage);
  return "CP" + std::to_string(codePage);
}
