/*
 * Builds one dictionary header and writes it twice: followed by the packed word bytes as the .qdp
 * file, and alone as the .qdi file. The data size comes from the caller, so a test can make the
 * header agree or disagree with the bytes that follow.
 */
#include "tests/shell/spelling/packed_dictionary.h"

#include "platform/files.h"
#include "proofing/dictionary_format.h"
#include "platform/locale.h"

void WritePackedDictionary(const std::string& folder, uint32_t dataSize) {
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
  // Exactly kDictHeaderSize bytes of the header buffer are taken.
  const std::string bytes(header.Bytes.data(), kDictHeaderSize);
  // Each hex escape is closed by its own literal, because an escape would otherwise run on into
  // following hex digits such as "c" or "d".
  WriteFileAtomic(folder + "golden.qdp", bytes + "\x01" "cat" "\x04" "s" "\x01" "dog" "\x01" "ox");
  WriteFileAtomic(folder + "golden.qdi", bytes);
}
