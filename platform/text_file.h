// Text files however other programs wrote them: the encoding told by a byte order mark or by
// the bytes themselves, and lines ended by CR LF, LF or CR.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// True when `bytes` are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes);

enum class TTextEncoding { Ansi, Utf16, Utf16BE, Utf8, Utf8Bom };

struct TTextFileEncoding {
  TTextEncoding Encoding = TTextEncoding::Ansi;
  size_t MarkLength = 0;  // bytes of the byte order mark before the text
};
// The encoding of a text file: a byte order mark of UTF-16 (either byte order), else UTF-16
// without a mark when NUL bytes tell it (text of 8 bits or UTF-8 holds none; most characters
// of the Latin and Cyrillic ranges have one zero byte, mostly on one side), else a UTF-8 mark
// before well-formed UTF-8, else well-formed UTF-8 (plain ASCII included), else 8-bit text.
// A UTF-8 mark before a body that is no UTF-8 is 8-bit text (the mark is part of it).
TTextFileEncoding DetectTextEncoding(std::string_view bytes);

// UTF-16 text from its bytes in either byte order; an odd last byte is left out.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian);

// The text of a text file's bytes as UTF-16; 8-bit text is read in `codePage`.
std::u16string DecodeTextFile(std::string_view bytes, unsigned codePage);
// The same as 8-bit text in the system code page (what it cannot hold becomes '?').
std::string TextFileToAnsi(std::string_view bytes);

// The lines of a text ending in CR LF, LF or CR; a final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
