// The character map's blocks, grid shapes, cell codes and code labels.
#include <gtest/gtest.h>

#include "tools/char_map.h"

namespace {

TEST(CharMap, Blocks) {
  // BlockStart reads the start number out of a caption's "(start-end)" part and gives -1 when
  // there is none.
  const auto& blocks = UnicodeBlockCaptions();
  ASSERT_EQ(blocks.size(), 22u);
  EXPECT_EQ(BlockStart(blocks[0]), 0);
  EXPECT_EQ(BlockStart("Cyrillic (1024-1279)"), 1024);
  EXPECT_EQ(BlockStart("Super- and Subscripts (8304-8351)"), 8304);
  EXPECT_EQ(BlockStart(blocks.back()), 9728);
  EXPECT_EQ(BlockStart("Nothing"), -1);
  // Only an exact block start finds a block, so 1030, which lies inside Cyrillic, gives -1.
  EXPECT_EQ(BlockStartingAt(1024), 5);
  EXPECT_EQ(BlockStartingAt(9728), 21);
  EXPECT_EQ(BlockStartingAt(1030), -1);
}

// A language's names go before the blocks' own ranges; a list that does not name every block
// once is not used.
TEST(CharMap, BlockNamesOfALanguage) {
  std::string names;
  // These names build "N0|N1|…|N21", one name for each of the 22 blocks.
  for (int i = 0; i < 22; ++i) names += (i ? "|" : "") + std::string("N") + std::to_string(i);
  const std::vector<std::string> named = NamedBlockCaptions(names);
  ASSERT_EQ(named.size(), 22u);
  EXPECT_EQ(named[0], "N0 (0-127)");
  EXPECT_EQ(named[12], "N12 (8304-8351)");
  EXPECT_EQ(BlockStart(named[5]), 1024);
  // An empty list, 21 names, 23 names and a list with an empty name each fall back to the built-in
  // captions.
  for (const std::string& wrong : {std::string(), names.substr(0, names.rfind('|')), names + "|N22", std::string("N0||N2")})
    EXPECT_EQ(NamedBlockCaptions(wrong), UnicodeBlockCaptions()) << wrong;
}

TEST(CharMap, GridShapeFollowsTheSize) {
  struct Case {
    int size, columns, cell;
  } cases[] = {{8, 16, 24}, {15, 16, 24}, {16, 12, 32}, {23, 12, 32}, {24, 8, 48}, {35, 8, 48}, {36, 4, 96}, {72, 4, 96}};
  for (const Case& c : cases) {
    const TCharGridShape shape = CharGridForSize(c.size);
    EXPECT_EQ(shape.Columns, c.columns) << c.size;
    EXPECT_EQ(shape.CellSize, c.cell) << c.size;
  }
}

TEST(CharMap, CellCodesAndLabels) {
  // The code is start + column + row*columns, so 1024 + 3 + 2*16 = 1059. The label gives the code
  // in decimal, then in hex after "#" (1025 is 0x401).
  EXPECT_EQ(CellCode(1024, 3, 2, 16), 1059);
  EXPECT_EQ(CharCodeLabel(1025), "1025 (#401)");
  EXPECT_EQ(CharCodeLabel(169), "169 (#A9)");
  // C0 and C1 controls, DEL, a surrogate and a code above 0xFFFF cannot be inserted.
  for (int code : {0, 9, 31, 127, 0x85, 0xD800, 0x10000}) EXPECT_FALSE(IsInsertableChar(code)) << code;
  for (int code : {32, 65, 169, 1025, 0xFFFD}) EXPECT_TRUE(IsInsertableChar(code)) << code;
}

}  // namespace
