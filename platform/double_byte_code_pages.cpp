/*
 * Decodes text in the double-byte code pages into UTF-16 through ICU converters. ConverterName is
 * the only table of supported pages, so it also answers IsDoubleByteCodePage. Each decoding opens
 * its own converter and installs Replace, so bytes that stand for no character become U+FFFD.
 */
#include "platform/double_byte_code_pages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>

#include "platform/exceptions.h"

namespace {

const char* ConverterName(unsigned codePage) {
  switch (codePage) {
    // 10001 is read with the same converter as 932.
    case 932: case 10001: return "windows-932";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    default: return nullptr;
  }
}

// Every byte or pair that stands for no character gives U+FFFD (the converters' own
// substitute may be the control character U+001A).
void Replace(const void*, UConverterToUnicodeArgs* args, const char*, int32_t, UConverterCallbackReason reason,
             UErrorCode* status) {
  // The reasons up to UCNV_IRREGULAR are the bad-input cases (unassigned, illegal, irregular).
  // Reset, close and clone pass through with no output.
  if (reason > UCNV_IRREGULAR) return;
  *status = U_ZERO_ERROR;
  static const UChar kReplacement = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, status);
}

}  // namespace

bool IsDoubleByteCodePage(unsigned codePage) { return ConverterName(codePage) != nullptr; }

std::u16string DoubleByteToWide(std::string_view bytes, unsigned codePage) {
  const char* name = ConverterName(codePage);
  if (!name) throw EConvertError("Code page " + std::to_string(codePage) + " is not a double-byte code page");
  UErrorCode status = U_ZERO_ERROR;
  // The unique_ptr closes the converter on every way out, including the throws below.
  std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(name, &status), ucnv_close);
  ucnv_setToUCallBack(converter.get(), Replace, nullptr, nullptr, nullptr, &status);
  // ICU calls return at once when given a failing status, so this one check covers both a failed
  // open and a failed callback setup.
  if (U_FAILURE(status)) throw EConvertError("Code page " + std::to_string(codePage) + " is not supported");
  // The extra unit leaves room for the terminator ucnv_toUChars writes. The resize below cuts the
  // string back to the converted length.
  std::u16string out(bytes.size() + 1, u'\0');  // never more characters than bytes
  const int length = ucnv_toUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) throw EConvertError("The text cannot be read in code page " + std::to_string(codePage));
  out.resize(static_cast<std::size_t>(length));
  return out;
}
