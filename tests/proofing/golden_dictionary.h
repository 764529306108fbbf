// The packed dictionary of the unpacking tests, written byte by byte: header, then the
// front-coded stream 1 "cat" 4 "s" 1 "dog" 1 "ox": cat, cats, dog, ox (three characters of
// "cat" shared by "cats"), 12 bytes unpacked ("oxcatdogcats"). Its data file is "golden".
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/locale.h"
#include "proofing/dictionary_format.h"

// The packed file ("golden.qdp"), whose header claims `dataSize` bytes of data; its first
// kDictHeaderSize bytes are also the dictionary's header file ("golden.qdi").
inline std::string GoldenPacked(uint32_t dataSize) {
  TQDictHeader header;
  header.SetLcid(LANG_ENGLISH_US);
  header.SetTitle("Golden");
  header.SetDataName("golden");
  header.SetGroupNumber(1);
  header.SetOnByDefault(1);
  header.SetDataSize(dataSize);
  header.SetWordCount(4);
  header.SetGroup(2, 0, 1);
  header.SetGroup(3, 2, 2);
  header.SetGroup(4, 8, 1);
  return std::string(header.Bytes.data(), kDictHeaderSize) + std::string("\x01" "cat" "\x04" "s" "\x01" "dog" "\x01" "ox");
}

// Writes "golden.qdp" and "golden.qdi" into `folder` (ending in a separator).
inline void WriteGoldenPacked(const std::string& folder, uint32_t dataSize) {
  const std::string packed = GoldenPacked(dataSize);
  WriteFileAtomic(folder + "golden.qdp", packed);
  WriteFileAtomic(folder + "golden.qdi", packed.substr(0, kDictHeaderSize));
}
