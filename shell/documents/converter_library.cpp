/*
 * Provides the converter memory blocks and the loading of a converter library. TConvBlock owns a
 * zeroed buffer one byte longer than its reported size. TConverterLibrary::Load resolves the five
 * entry points by name, and Unload clears them before closing the handle.
 */
#include "shell/documents/converter_library.h"

#include <dlfcn.h>

#include "platform/files.h"

// The extra zero byte always follows the usable size.
TConvBlock::TConvBlock(size_t size) : data_(size + 1, '\0') {
  block_.Data = data_.data();
  block_.Size = long(size);
}

// Data is taken from this block's own vector, not from other's block.
TConvBlock::TConvBlock(TConvBlock&& other) noexcept : data_(std::move(other.data_)) {
  block_.Data = data_.data();
  block_.Size = other.block_.Size;
}

TConvBlock TConvBlock::Text(const std::string& text) {
  // Example: a 5-byte path gives size 11 and 12 bytes.
  TConvBlock block(text.size() * 2 + 1);
  text.copy(block.Data(), text.size());
  return block;
}

TConvBlock ConverterFileName(const std::string& fileName) {
  return TConvBlock::Text(NativePath(fileName).string());
}

namespace {

template <class F>
F Entry(void* handle, const char* name) {
  return reinterpret_cast<F>(::dlsym(handle, name));
}

}  // namespace

void TConverterLibrary::Load(const std::string& path) {
  Unload();
  // RTLD_NOW resolves every symbol at load, so a library with unresolved dependencies fails here
  // rather than mid-call.
  handle_ = ::dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) return;
  InitConverter = Entry<QM_INIT_CONVERTER>(handle_, "InitConverter32");
  IsFormatCorrect = Entry<QM_IS_FORMAT_CORRECT>(handle_, "IsFormatCorrect32");
  ForeignToRtf = Entry<QM_FOREIGN_TO_RTF>(handle_, "ForeignToRtf32");
  RtfToForeign = Entry<QM_RTF_TO_FOREIGN>(handle_, "RtfToForeign32");
  FetchError = Entry<QM_FETCH_ERROR>(handle_, "CchFetchLpszError");
}

void TConverterLibrary::Unload() {
  InitConverter = nullptr;
  IsFormatCorrect = nullptr;
  ForeignToRtf = nullptr;
  RtfToForeign = nullptr;
  FetchError = nullptr;
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}
