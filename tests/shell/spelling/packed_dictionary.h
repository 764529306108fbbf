// A packed English dictionary of four words for the tests of unpacking.
#pragma once

#include <cstdint>
#include <string>

// Writes "golden.qdp" (the packed words "oxcatdogcats", 12 bytes) and its header "golden.qdi"
// into `folder` (ending in a separator); the header claims `dataSize` bytes of data.
void WritePackedDictionary(const std::string& folder, uint32_t dataSize);
