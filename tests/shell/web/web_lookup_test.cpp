// Web look-up addresses and their hand-over to the desktop.
#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "platform/gui/desktop/shell_open.h"
#include "shell/web/web_lookup.h"

namespace {

// The cases show each '#' in the template replaced by the percent-encoded UTF-8 of the word, with
// both marks filled when there are two. A template without '#' comes back unchanged, and a scheme
// written in capitals is still accepted.
TEST(WebLookup, WordIsEncodedAsUtf8) {
  struct Case { std::string tmpl, word, address; };
  const Case cases[] = {
      {"https://example.org/?q=#", "\xEC\xE8\xF0", "https://example.org/?q=%D0%BC%D0%B8%D1%80"},  // "мир" in 1251
      {"http://x.test/#/#", "a b&c", "http://x.test/a%20b%26c/a%20b%26c"},
      {"HTTPS://x.test/w", "word", "HTTPS://x.test/w"},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupAddress(c.tmpl, c.word), c.address) << c.tmpl;
}

// A file scheme, a plain path, a script scheme and an empty template each throw instead of giving
// an address.
TEST(WebLookup, NonWebTemplateIsRefused) {
  for (const char* tmpl : {"file:///etc/#", "/usr/bin/x #", "javascript:#", ""})
    EXPECT_THROW(LookupAddress(tmpl, "w"), Exception) << tmpl;
}

TEST(WebLookup, OpensTheAddressThroughTheDesktop) {
  std::vector<std::string> opened;
  // The handler records each target instead of opening it, and the refused ftp template never
  // reaches it. Resetting the handler to nullptr before the check keeps it, and the local vector
  // it captures, from outliving this test.
  SetShellOpenHandler([&](const std::string& target) { opened.push_back(target); return true; });
  EXPECT_TRUE(WebLookup("https://example.org/?q=#", "cat"));
  EXPECT_THROW(WebLookup("ftp://example.org/#", "cat"), Exception);
  SetShellOpenHandler(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/?q=cat"});
}

}  // namespace
