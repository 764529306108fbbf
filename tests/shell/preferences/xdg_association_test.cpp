// The desktop entry and the default applications of mimeapps.list, in a temporary XDG home.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/files.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "shell/preferences/xdg_association.h"

namespace {

// Points XDG_DATA_HOME at a "data" folder inside the test world for each case, so desktop entries
// and the user's MIME database are written there. TearDown puts the variable back as it was.
class XdgAssociation : public ::testing::Test {
protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    // A separate flag is kept because a variable that was unset must be unset again, not set to an
    // empty value.
    hadData_ = old != nullptr;
    if (old) oldData_ = old;
    // The last argument 1 overwrites any value already set.
    setenv("XDG_DATA_HOME", (world_.ProgramFolder + "data").c_str(), 1);
  }
  void TearDown() override {
    if (hadData_) setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }
  TTestWorld world_;  // also points XDG_CONFIG_HOME at a temporary folder
  bool hadData_ = false;
  std::string oldData_;
};

// A path with a space, quotes and a dollar sign must reach the Exec line as one quoted argument.
TEST_F(XdgAssociation, DesktopEntryPassesDocumentAsOneArgument) {
  std::string path = WriteDesktopEntry("/opt/my \"q\" $app/quillomark", "text/plain;");
  EXPECT_EQ(path, world_.ProgramFolder + "data/applications/quillomark.desktop");
  std::string text = ReadFileBytes(path);
  // In the file the whole path is in double quotes, each inner quote and the dollar sign carry two
  // backslashes, and %f follows.
  EXPECT_NE(text.find("Exec=\"/opt/my \\\\\"q\\\\\" \\\\$app/quillomark\" %f\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MimeType=text/plain;\n"), std::string::npos);
}

TEST_F(XdgAssociation, DefaultApplicationSetAndRestored) {
  std::string list = world_.XdgConfigHome + "mimeapps.list";
  // An empty result means no default was set before, and no mimeapps.list exists yet.
  EXPECT_EQ(SetDefaultApplication("text/plain", kDesktopEntryName), "");
  EXPECT_EQ(DefaultApplication("text/plain"), "quillomark.desktop");
  // Restoring an empty previous value removes the entry again.
  RestoreDefaultApplication("text/plain", "");
  EXPECT_EQ(DefaultApplication("text/plain"), "");

  // The list also has an Added Associations section, so the test checks that setting and restoring
  // leave that section alone.
  WriteFileAtomic(list, "[Added Associations]\ntext/rtf=other.desktop;\n[Default Applications]\ntext/rtf=other.desktop\n");
  std::string previous = SetDefaultApplication("text/rtf", kDesktopEntryName);
  EXPECT_EQ(previous, "other.desktop");
  EXPECT_EQ(DefaultApplication("text/rtf"), "quillomark.desktop");
  RestoreDefaultApplication("text/rtf", previous);
  // The restore puts the file back byte for byte.
  EXPECT_EQ(ReadFileBytes(list),
            "[Added Associations]\ntext/rtf=other.desktop;\n[Default Applications]\ntext/rtf=other.desktop\n");
}

}  // namespace

namespace {

TEST_F(XdgAssociation, MimeTypeOfAnExtensionByTheHeaviestGlob) {
  const std::string system = world_.ProgramFolder + "system/";
  ForceDirectories(system + "mime");
  // For *.txt the weights 40 and 50 compete, and the heavier text/plain wins. The comment line
  // must be passed over.
  WriteFileAtomic(system + "mime/globs2", "# comment\n40:text/x-low:*.txt\n50:text/plain:*.txt\n50:text/rtf:*.rtf:cs\n");
  const char* old = std::getenv("XDG_DATA_DIRS");
  const std::string oldValue = old ? old : "";
  // The first entry names a missing folder, which must be skipped without failing the lookup.
  setenv("XDG_DATA_DIRS", ("/nonexistent-qm:" + system).c_str(), 1);
  struct Case { const char* ext; const char* mime; } cases[] = {
      {".txt", "text/plain"}, {"TXT", "text/plain"}, {".rtf", "text/rtf"}, {".xyz", ""}, {"", ""}, {".", ""}};
  // The extension may lack its dot or be upper case. An unknown extension, an empty one and a lone
  // dot all give an empty type.
  for (const auto& c : cases) EXPECT_EQ(MimeTypeOfExtension(c.ext), c.mime) << c.ext;
  // The user's own database comes first.
  ForceDirectories(world_.ProgramFolder + "data/mime");
  // This has the same weight 50 as the system entry, yet the XDG_DATA_HOME set by SetUp is
  // searched first and wins.
  WriteFileAtomic(world_.ProgramFolder + "data/mime/globs2", "50:text/x-mine:*.txt\n");
  EXPECT_EQ(MimeTypeOfExtension(".txt"), "text/x-mine");
  // The caller's XDG_DATA_DIRS is restored, or unset if it had none.
  if (old) setenv("XDG_DATA_DIRS", oldValue.c_str(), 1);
  else unsetenv("XDG_DATA_DIRS");
}

}  // namespace
