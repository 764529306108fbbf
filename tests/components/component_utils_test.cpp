// Helpers of the component library: folder names and creation, file-name checks, glyph cells
// and gradient bands.
#include <gtest/gtest.h>

#include "components/draw_utils.h"
#include "components/file_util.h"
#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/controls/std_controls.h"
#include "tests/platform/temp_folder.h"

namespace {

TEST(FileUtil, FolderNamesAndCreation) {
  EXPECT_EQ(FileUtil::NormalizeDirName(""), "");
  EXPECT_EQ(FileUtil::NormalizeDirName("/tmp"), "/tmp/");
  EXPECT_EQ(FileUtil::NormalizeDirName("/tmp/"), "/tmp/");
  TempFolder folder;
  ASSERT_TRUE(ForceDirectories(folder.Name() + "a"));
  EXPECT_TRUE(FileUtil::CreateDirPath(folder.Name() + "a/b/c/"));
  EXPECT_TRUE(FileUtil::DirExists(folder.Name() + "a/b/c"));
  // A folder under a file cannot be made, and says so.
  ASSERT_TRUE(FileUtil::CreateDirPath(folder.Name() + "x"));
  { std::FILE* f = std::fopen((folder.Name() + "file").c_str(), "w"); std::fclose(f); }
  EXPECT_FALSE(FileUtil::CreateDirPath(folder.Name() + "file/sub"));
  EXPECT_FALSE(FileUtil::CreateDirPath(""));
  for (auto [name, ok] : {std::pair{"", false}, {"a|b", true}, {"a*b", true}, {"a/b", false}, {"[x]", true},
                          {"a\tb", false}})
    EXPECT_EQ(FileUtil::ValidFileName(name), ok) << name;
  EXPECT_EQ(FileUtil::LongFileName(folder.Name() + "*"), "");
  EXPECT_EQ(FileUtil::LongFileName(folder.Name() + "file"), folder.Name() + "file");
  EXPECT_EQ(FileUtil::ShortFileName(folder.Name() + "nothing"), "");
}

TEST(DrawUtils, CellsAndBands) {
  EXPECT_EQ(BitmapCellRect(64, 32, 4, 2, 5), Bounds(16, 16, 16, 16));
  EXPECT_EQ(BitmapCellRect(64, 32, 0, 0, -3), Bounds(0, 0, 64, 32));
  // Fewer than 2 colours: one band of the begin colour.
  EXPECT_EQ(GradientBands(Rect(0, 0, 10, 100), clRed, clBlue, gdTopToBottom, 1),
            (std::vector<TGradientBand>{{Rect(0, 0, 10, 100), clRed}}));
  // The menu margin: 32 bands from blue to a quarter of it, the far band taking the rest.
  auto bands = GradientBands(Rect(0, 0, 16, 100), 0xFF0000, 0x3F0000, gdTopToBottom, 32);
  ASSERT_EQ(bands.size(), 32u);
  EXPECT_EQ(bands.front().Color, 0xFF0000);
  EXPECT_EQ(bands.back().Color, 0x3F0000);
  EXPECT_EQ(bands.back().Rect.Bottom, 100);
  EXPECT_EQ(bands[1].Rect, Rect(0, 3, 16, 6));
  // Never more bands than pixels, never fewer than 2; reversed directions run end to begin.
  EXPECT_EQ(GradientBands(Rect(0, 0, 5, 5), clBlack, clWhite, gdLeftToRight, 32).size(), 5u);
  EXPECT_EQ(GradientBands(Rect(0, 0, 5, 5), clBlack, clWhite, gdRightToLeft, 32).front().Color, clWhite);
}

}  // namespace
