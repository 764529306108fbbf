#include "platform/double_byte_code_pages.h"

#include <unicode/ucnv.h>

#include <memory>

#include "platform/exceptions.h"

namespace {

const char* ConverterName(unsigned codePage) {
  switch (codePage) {
    case 932: case 10001: return "windows-932";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    default: return nullptr;
  }
}

}  // namespace

bool IsDoubleByteCodePage(unsigned codePage) { return ConverterName(codePage) != nullptr; }

std::u16string DoubleByteToWide(std::string_view bytes, unsigned codePage) {
  const char* name = ConverterName(codePage);
  if (!name) throw EConvertError("Code page " + std::to_string(codePage) + " is not a double-byte code page");
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(name, &status), ucnv_close);
  if (U_FAILURE(status)) throw EConvertError("Code page " + std::to_string(codePage) + " is not supported");
  std::u16string out(bytes.size() + 1, u'\0');  // never more characters than bytes
  const int length = ucnv_toUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) throw EConvertError("The text cannot be read in code page " + std::to_string(codePage));
  out.resize(static_cast<std::size_t>(length));
  return out;
}
