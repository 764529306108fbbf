// The East Asian double-byte code pages (Japanese, Simplified and Traditional Chinese, Korean),
// read through ICU: a byte of 0x80 and above may lead a pair that stands for one character.
#pragma once

#include <string>
#include <string_view>

// True for 932, 936, 949, 950 and the Mac's Japanese 10001.
bool IsDoubleByteCodePage(unsigned codePage);
// The text of `bytes` in a double-byte code page; a byte or pair that stands for no character
// becomes U+FFFD.
std::u16string DoubleByteToWide(std::string_view bytes, unsigned codePage);
