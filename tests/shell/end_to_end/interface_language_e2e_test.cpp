// End to end: the real program in the Russian interface says in Russian what it builds itself:
// the new document's name in the title and in the question before it is closed, the reason a
// save failed, the limit of numbers in words, the run time of an engine; the spin edits write
// numbers with the interface's decimal sign in either language; a menu walk leaves no copy of
// the program running.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "shell/preferences/language_list.h"
#include "tests/shell/end_to_end/program_test_util.h"

namespace {

using namespace std::chrono_literals;

// Runs `script` with `languageFile` chosen ("" for English) and no document; fails the test on
// a failed script.
void RunIn(const ProgramFolders& f, const std::string& languageFile, const std::string& script) {
  {
    ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
    StoreLanguage(languageFile);
  }
  f.Write("run.script", script);
  ProgramRun run({}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
}

bool Holds(const std::string& file, const std::string& text) {
  return ProgramRun::ReadText(file).find(text) != std::string::npos;
}

// The title and the closing question name a new document "Без имени"; a save into a folder
// that does not exist says why in Russian; a number beyond the words' limit is refused in
// Russian.
TEST(InterfaceLanguageEndToEnd, RussianNamesTheNewDocumentAndTheReasons) {
  ProgramFolders f;
  const std::string none = "\xD0\x9D\xD0\xB5\xD1\x82 \xD1\x82\xD0\xB0\xD0\xBA\xD0\xBE\xD0\xB3\xD0\xBE";  // "Нет такого"
  const std::string untitled = "\xD0\x91\xD0\xB5\xD0\xB7 \xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB8";  // "Без имени"
  RunIn(f, "russian.lng",
        "idle 100\nsave-shown " + f.Path("start.txt") + "\n"
        "type 1234567890\nkey Left\nanswer messagebox 1\nclick ToolsVerbal\nasked 999 999 999\n"
        "answer savefile 1 " + f.Path("missing/letter.txt") + "\nanswer messagedlg 1\nclick FileSaveCmd\n"
        "asked " + none + "\n"
        "answer messagedlg 7\nclick FileNewCmd\nasked " + untitled + "?\nclose\n");
  EXPECT_TRUE(Holds(f.Path("start.txt"), untitled + " - Quillomark"))
      << ProgramRun::ReadText(f.Path("start.txt"));
  EXPECT_FALSE(Holds(f.Path("start.txt"), "Untitled"));
}

// The finding window names a repeated word in Russian (its messages were English texts of a
// hidden list the language file never reached).
TEST(InterfaceLanguageEndToEnd, TheFindingWindowSpeaksRussian) {
  ProgramFolders f;
  {
    ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
    StoreLanguage("russian.lng");
  }
  f.Write("note.txt", "It is the the end.\n");
  f.Write("run.script", "wait-text end\nin-window SCStart 1 click:BtnStart\n"
                        "in-window SCMessage 3 shown:" + f.Path("finding.txt") + "\nclick CheckStart\nclose\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  // "Повторенное слово"
  EXPECT_TRUE(Holds(f.Path("finding.txt"), "SCMessage.Label1\t\xD0\x9F\xD0\xBE\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80\xD0\xB5\xD0\xBD\xD0\xBD\xD0\xBE\xD0\xB5 \xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE"))
      << ProgramRun::ReadText(f.Path("finding.txt"));
}

// The decoder's status window names the chain in Russian ("WIN в KOI") and the button its
// message names is the button shown ("Далее").
TEST(InterfaceLanguageEndToEnd, TheDecoderSpeaksRussian) {
  ProgramFolders f;
  {
    ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
    StoreLanguage("russian.lng");
  }
  // "Съешь же этих мягких французских булок, да выпей чаю." in code page 1251 read as KOI8-R.
  f.Write("damaged.txt", WideToUtf8(u"яЗЕЬЭ ФЕ ЩРХУ ЛЪЦЙХУ ТПЮМЖСГЯЙХУ АСКНЙ, ДЮ БШОЕИ ВЮЧ."));
  f.Write("run.script", "wait-text ВЮЧ\nin-window CyrForm 1 click:BtnAuto\n"
                        "in-window AutoForm 6 shown:" + f.Path("variant.txt") + "\nanswer messagedlg 1\n"
                        "click AutoDecodeCyrillic1\nanswer messagedlg 7\nclose\n");
  ProgramRun run({f.Path("damaged.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const std::string shown = ProgramRun::ReadText(f.Path("variant.txt"));
  EXPECT_TRUE(Holds(f.Path("variant.txt"), WideToUtf8(u"WIN в KOI"))) << shown;
  EXPECT_TRUE(Holds(f.Path("variant.txt"), WideToUtf8(u"\"Далее\""))) << shown;
  EXPECT_TRUE(Holds(f.Path("variant.txt"), WideToUtf8(u"AutoForm.BtnContinue\tДалее"))) << shown;
  EXPECT_FALSE(Holds(f.Path("variant.txt"), " to ")) << shown;
}

// The decoder's queue is a list under the column captions "From" and "To" ("Из", "В"), a change
// a row; Apply converts by it.
TEST(InterfaceLanguageEndToEnd, TheDecodersQueueShowsFromAndToColumns) {
  struct Case {
    const char* language;
    std::u16string from, to;
  };
  for (const Case& c : {Case{"", u"From", u"To"}, Case{"russian.lng", u"Из", u"В"}}) {
    SCOPED_TRACE(c.language);
    ProgramFolders f;
    // "Тест" in KOI8-R read as code page 1251.
    RunIn(f, c.language,
          "type " + WideToUtf8(AnsiToWide(WideToAnsi(u"Тест", 20866), 1251)) + "\nclick SelectAll1\n"
          "in-window CyrForm 10 Ctrl+Tab click:BtnEnqueue shown:" + f.Path("queue.txt") + "\n"
          "click AutoDecodeCyrillic1\nsave-text " + f.Path("text.txt") + "\nanswer messagedlg 7\nclose\n");
    const std::string shown = ProgramRun::ReadText(f.Path("queue.txt"));
    EXPECT_TRUE(Holds(f.Path("queue.txt"), "CyrForm.CueList.Columns[0]\t" + WideToUtf8(c.from) + "\n")) << shown;
    EXPECT_TRUE(Holds(f.Path("queue.txt"), "CyrForm.CueList.Columns[1]\t" + WideToUtf8(c.to) + "\n")) << shown;
    EXPECT_TRUE(Holds(f.Path("queue.txt"), "CyrForm.CueList.Items[0]\tKOI\n")) << shown;
    EXPECT_EQ(ProgramRun::ReadText(f.Path("text.txt")), WideToUtf8(u"Тест"));
  }
}

// The about box writes the memory figure with the language's thousands separator (the Russian
// interface wrote "24,682,192 КБ" with English commas).
TEST(InterfaceLanguageEndToEnd, TheAboutBoxGroupsThousandsTheLanguagesWay) {
  const struct {
    const char* language;
    std::string separator, other;
  } cases[] = {{"", ",", "\xC2\xA0"}, {"russian.lng", "\xC2\xA0", ","}};  // a no-break space in Russian
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ProgramFolders f;
    RunIn(f, c.language, "answer form 1 shown:" + f.Path("about.txt") + "\nclick HelpAboutItem\nclose\n");
    std::string memory = ProgramRun::ReadText(f.Path("about.txt"));
    const size_t at = memory.find("AboutBox.PhysMem\t");
    ASSERT_NE(at, std::string::npos) << memory;
    memory = memory.substr(at, memory.find('\n', at) - at);
    EXPECT_NE(memory.find(c.separator), std::string::npos) << memory;  // test machines have over 1 MB
    EXPECT_EQ(memory.find(c.other), std::string::npos) << memory;
  }
}

// An object's size counts its bytes in the interface language's forms: "1 byte", "43 bytes";
// "1 байт", "43 байта", "12 байт".
TEST(InterfaceLanguageEndToEnd, AnObjectsSizeCountsBytesInTheLanguagesForms) {
  struct Case {
    const char* language;
    std::vector<std::u16string> sizes;
  };
  const Case cases[] = {{"", {u"1 byte", u"43 bytes", u"12 bytes"}},
                        {"russian.lng", {u"1 байт", u"43 байта", u"12 байт"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ProgramFolders f;
    // Three embedded objects side by side, of 1, 43 and 12 bytes.
    std::string rtf = "{\\rtf1\\ansi ";
    for (const size_t bytes : {1, 43, 12})
      rtf += "{\\object\\objemb\\objw600\\objh600{\\*\\objclass Package}{\\*\\objdata " + std::string(bytes * 2, 'a') + "}}";
    f.Write("objects.rtf", rtf + " end\\par}");
    std::string script = "wait-text end\nkey Ctrl+Home\n";
    for (int i = 0; i < 3; ++i)
      script += "key Shift+Right\nanswer form 2 shown:" + f.Path("size" + std::to_string(i)) + "\nclick ObjectProperties1\nkey Right\n";
    {
      ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
      StoreLanguage(c.language);
    }
    f.Write("run.script", script + "close\n");
    ProgramRun run({f.Path("objects.rtf")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
    for (size_t i = 0; i < 3; ++i)
      EXPECT_TRUE(Holds(f.Path("size" + std::to_string(i)), "ObjectPropsForm.SizeValue\t" + WideToUtf8(c.sizes[i]) + "\n"))
          << ProgramRun::ReadText(f.Path("size" + std::to_string(i)));
  }
}

// Whether `utf8`, out of parentheses (encoding names), holds an English word: Latin letters
// with a small one among them (names such as "RTF" read the same in both languages).
bool HasEnglishWord(const std::string& utf8) {
  int depth = 0;
  bool small = false;
  int run = 0;
  for (const char c : utf8) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    const bool latin = depth == 0 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    run = latin ? run + 1 : 0;
    small = latin && (small || (c >= 'a' && c <= 'z'));
    if (run >= 2 && small) return true;
  }
  return false;
}

// The file dialogs of Open, Save As, the replace list's Load and the Sort window's input file
// offer each filter as "NAME (PATTERNS)" with the patterns once, and in the Russian interface the
// names are Russian.
TEST(InterfaceLanguageEndToEnd, FileDialogsNameTheirFiltersOnceInTheInterfaceLanguage) {
  for (const std::string language : {"", "russian.lng"}) {
    SCOPED_TRACE(language);
    ProgramFolders f;
    f.Write("note.txt", "word\n");
    f.Write("list.txt", "a=b\n");
    {
      ScopedEnv config("QUILLOMARK_CONFIG_DIR", f.Path("config"));
      StoreLanguage(language);
    }
    f.Write("run.script", "wait-text word\n"
                          "answer openfile 1 " + f.Path("note.txt") + "\nclick FileOpenCmd\n"
                          "answer savefile 1 " + f.Path("copy.txt") + "\nclick FileSaveAsCmd\n"
                          "answer openfile 1 " + f.Path("list.txt") + "\nin-window SortForm 2 click:RBInFile click:InFile Alt+Down\n"
                          "click ListOperations1\n"
                          "click MultiReplace1\nanswer openfile 1 " + f.Path("list.txt") + "\nclick FindForm.SpeedButton1\n"
                          "save-asked " + f.Path("asked.txt") + "\nclose\n");
    ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
    ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
    std::istringstream lines(ProgramRun::ReadText(f.Path("asked.txt")));
    int filters = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("filter\t", 0) != 0) continue;
      ++filters;
      const std::string entry = line.substr(7), patterns = entry.substr(entry.rfind(" ("));
      const std::string name = entry.substr(0, entry.size() - patterns.size());
      EXPECT_FALSE(name.size() >= patterns.size() && name.compare(name.size() - patterns.size(), patterns.size(), patterns) == 0)
          << "patterns shown twice: " << entry;
      if (!language.empty()) EXPECT_FALSE(HasEnglishWord(name)) << "English in the Russian interface: " << entry;
    }
    EXPECT_GE(filters, 6) << ProgramRun::ReadText(f.Path("asked.txt"));
  }
}

// Every item of the menu bar and of each of its menus has an access letter, and no two items of
// one menu share one, in either interface language.
TEST(InterfaceLanguageEndToEnd, EveryMenuItemHasAnAccessLetterOfItsOwn) {
  for (const std::string language : {"", "russian.lng"}) {
    SCOPED_TRACE(language);
    ProgramFolders f;
    // The history pane shown: its menu is on the bar too.
    RunIn(f, language, "click HistoryPane1\nsave-menus " + f.Path("menus.txt") + "\nclose\n");
    std::map<std::string, std::map<char16_t, std::string>> letters;  // menu -> letter -> caption
    std::istringstream lines(ProgramRun::ReadText(f.Path("menus.txt")));
    int items = 0;
    for (std::string line; std::getline(lines, line); ++items) {
      const std::string menu = line.substr(0, line.find('\t')), caption = line.substr(line.find('\t') + 1);
      const std::u16string text = Utf8ToWide(caption);
      char16_t letter = 0;
      for (size_t i = 0; i + 1 < text.size() && !letter; ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&') letter = text[i + 1];
        ++i;
      }
      if (letter >= u'a' && letter <= u'z') letter = char16_t(letter - 32);
      if (letter >= u'\u0430' && letter <= u'\u044F') letter = char16_t(letter - 32);
      if (letter == u'\u0451') letter = u'\u0401';
      EXPECT_NE(letter, 0) << (menu.empty() ? "the menu bar" : menu) << ": no access letter in " << caption;
      if (!letter) continue;
      const auto [at, added] = letters[menu].emplace(letter, caption);
      EXPECT_TRUE(added) << (menu.empty() ? "the menu bar" : menu) << ": " << caption << " shares its letter with " << at->second;
    }
    EXPECT_GT(items, 50);
  }
}

// The history names a change of encoding in Russian too ("WIN в KOI").
TEST(InterfaceLanguageEndToEnd, TheHistoryNamesAnEncodingChangeInRussian) {
  ProgramFolders f;
  RunIn(f, "russian.lng",
        "in-window PrefForm 2 click:Button1\nin-window SpeedForm 1 click:CBEnableHist\nclick FileSettings\n"
        "type Тест\nclick Win1251toKOI1\nsave-shown " + f.Path("shown.txt") + "\nanswer messagedlg 7\nclose\n");
  const std::string shown = ProgramRun::ReadText(f.Path("shown.txt"));
  EXPECT_TRUE(Holds(f.Path("shown.txt"), WideToUtf8(u"WIN в KOI"))) << shown;
  EXPECT_FALSE(Holds(f.Path("shown.txt"), "WIN to KOI")) << shown;
}

// The list of spelling while typing opens below the word just typed, not at the editor's left
// edge over its line.
TEST(InterfaceLanguageEndToEnd, TheTypingSpellingListOpensBelowTheCaret) {
  ProgramFolders f;
  RunIn(f, "", "click EditAutoSpell\ntype The quick brwon \nidle 100\nsave-places " + f.Path("places.txt") +
                   " Editor SuggList\nanswer messagedlg 7\nclose\n");
  std::istringstream places(ProgramRun::ReadText(f.Path("places.txt")));
  std::map<std::string, std::pair<int, int>> at;
  std::string name, parent;
  int left = 0, top = 0, width = 0, height = 0;
  while (places >> name >> parent >> left >> top >> width >> height) at[name] = {left, top};
  ASSERT_TRUE(at.count("SuggList") && at.count("Editor")) << ProgramRun::ReadText(f.Path("places.txt"));
  EXPECT_GT(at["SuggList"].first, at["Editor"].first + 40);  // under "brwon", past "The quick"
  EXPECT_GT(at["SuggList"].second, at["Editor"].second + 10);  // below the first line
}

// The status bar's panels of a window 800 pixels wide ("PANEL<TAB>fit<TAB>text" a line) from a
// "save-shown" report.
std::map<int, std::pair<std::string, std::string>> StatusPanels(const std::string& report) {
  std::map<int, std::pair<std::string, std::string>> panels;
  std::istringstream lines(report);
  const std::string prefix = "MainForm.StatusBar.Panels[";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::istringstream fields(line.substr(prefix.size()));
    std::string index, kind, fit, text;
    std::getline(fields, index, ']');
    std::getline(fields, kind, '\t');  // the rest of the path
    std::getline(fields, kind, '\t');
    std::getline(fields, fit, '\t');
    std::getline(fields, text);
    panels[std::stoi(index)] = {fit, text};
  }
  return panels;
}

// In a window 800 pixels wide every status panel shows its whole text in both languages:
// Cyrillic codes, a selection of four-digit numbers, an engine's run time. Switched to Russian
// in the preferences, the panels speak Russian at once, without a caret move or another run.
TEST(InterfaceLanguageEndToEnd, TheStatusBarFitsAndFollowsALanguageSwitchAtOnce) {
  ProgramFolders f;
  std::string text;
  for (int i = 0; i < 110; ++i) text += "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\n";  // "привет мир"
  f.Write("note.txt", text);
  f.Write("run.script", "wait-text \xD0\xBC\xD0\xB8\xD1\x80\nanswer form 1\nclick TranslittoWin12511\n"
                        "click SelectAll1\nsave-shown " + f.Path("english.txt") + "\n"
                        "in-window PrefForm 1 pick:LangCombo:1\nclick FileSettings\n"
                        "save-shown " + f.Path("russian.txt") + "\nanswer messagedlg 7\nclose\n");
  ProgramRun run({f.Path("note.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const auto english = StatusPanels(ProgramRun::ReadText(f.Path("english.txt")));
  const auto russian = StatusPanels(ProgramRun::ReadText(f.Path("russian.txt")));
  const struct {
    int Panel;
    std::string English, Russian;
  } kPanels[] = {
      {0, "Line: 1 of 111    Col: 1", "\xD0\xA1\xD1\x82\xD1\x80. 1 \xD0\xB8\xD0\xB7 111"},  // "Стр. 1 из 111"
      {1, "(1210 chars)", "(1210 \xD1\x81\xD0\xB8\xD0\xBC\xD0\xB2.)"},  // "(1210 симв.)"
      {2, "Code: 1087 (#43f)", "\xD0\x9A\xD0\xBE\xD0\xB4: 1087 (#43f)"},  // "Код"
      {9, "Processed in", "\xD0\x9E\xD0\xB1\xD1\x80\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x82\xD0\xBA\xD0\xB0"},  // "Обработка"
  };
  for (const auto& c : kPanels) {
    ASSERT_TRUE(english.count(c.Panel) && russian.count(c.Panel)) << c.Panel;
    EXPECT_NE(english.at(c.Panel).second.find(c.English), std::string::npos) << english.at(c.Panel).second;
    EXPECT_NE(russian.at(c.Panel).second.find(c.Russian), std::string::npos) << russian.at(c.Panel).second;
  }
  for (const auto* panels : {&english, &russian})
    for (const auto& [index, shown] : *panels)
      EXPECT_EQ(shown.first.rfind("fits", 0), 0u) << "panel " << index << " (" << shown.first << "): " << shown.second;
}

// A large document in a window 800 pixels wide: a six-digit line count and a five-digit column,
// and a selection of six-digit numbers, shorten the line and position panels to their numbers
// rather than clip them.
TEST(InterfaceLanguageEndToEnd, TheStatusBarShortensItsTextsForALargeDocument) {
  ProgramFolders f;
  f.Write("big.txt", std::string(120000, '\n') + std::string(12000, 'x'));
  f.Write("run.script", "wait-text xxx\nkey Ctrl+End\nsave-shown " + f.Path("end.txt") +
                            "\nkey Ctrl+Shift+Home\nsave-shown " + f.Path("all.txt") + "\nclose\n");
  ProgramRun run({f.Path("big.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  const auto end = StatusPanels(ProgramRun::ReadText(f.Path("end.txt")));
  const auto all = StatusPanels(ProgramRun::ReadText(f.Path("all.txt")));
  ASSERT_TRUE(end.count(0) && all.count(1));
  EXPECT_EQ(end.at(0).second, "120001:12001");
  EXPECT_EQ(all.at(1).second, "0-132000 (132000)");
  for (const auto* panels : {&end, &all})
    for (const auto& [index, shown] : *panels)
      EXPECT_EQ(shown.first.rfind("fits", 0), 0u) << "panel " << index << " (" << shown.first << "): " << shown.second;
}

// The panels choose between their full and short texts again as the window is resized, both
// ways: narrowed until the code panel is cut by the window's edge it shows the code alone, and
// the run-time panel its span alone; widened again, both show their full texts.
TEST(InterfaceLanguageEndToEnd, TheStatusBarChoosesItsTextsAgainAsTheWindowIsResized) {
  const struct {
    std::string Language, Code;
  } kLanguages[] = {{"", "Code: 1087 (#43f)"}, {"russian.lng", "\xD0\x9A\xD0\xBE\xD0\xB4: 1087 (#43f)"}};  // "Код"
  for (const auto& language : kLanguages) {
    ProgramFolders f;
    f.Write("note.txt", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\n");  // "привет мир"
    RunIn(f, language.Language,
          "open " + f.Path("note.txt") + "\nanswer form 1\nclick TranslittoWin12511\nkey Ctrl+Home\n"
          "resize 440 600\nsave-shown " + f.Path("narrow.txt") + "\nresize 1000 600\nsave-shown " + f.Path("wide.txt") +
          "\nresize 440 600\nsave-shown " + f.Path("again.txt") + "\nanswer messagedlg 7\nclose\n");
    const auto narrow = StatusPanels(ProgramRun::ReadText(f.Path("narrow.txt")));
    const auto wide = StatusPanels(ProgramRun::ReadText(f.Path("wide.txt")));
    const auto again = StatusPanels(ProgramRun::ReadText(f.Path("again.txt")));
    ASSERT_TRUE(narrow.count(2) && narrow.count(9) && wide.count(2) && wide.count(9)) << ProgramRun::ReadText(f.Path("narrow.txt"));
    EXPECT_EQ(narrow.at(2).second, "1087");
    EXPECT_EQ(narrow.at(2).first.rfind("fits", 0), 0u) << narrow.at(2).first;
    // The run's span alone: the end of the full text.
    const std::string& span = narrow.at(9).second;
    EXPECT_TRUE(!span.empty() && span.size() < wide.at(9).second.size() && wide.at(9).second.ends_with(span))
        << span << " / " << wide.at(9).second;
    EXPECT_EQ(wide.at(2).second, language.Code);
    for (const int panel : {0, 1, 2, 9}) {
      EXPECT_EQ(wide.at(panel).first.rfind("fits", 0), 0u) << panel << ": " << wide.at(panel).second;
      EXPECT_EQ(again.at(panel).second, narrow.at(panel).second) << panel;
    }
  }
}

// A walk of the File menu, told to skip nothing there, starts no second copy of the program
// (New Instance would leave one running after the script).
TEST(InterfaceLanguageEndToEnd, AWalkLeavesNoProgramBehind) {
  ProgramFolders f;
  RunIn(f, "", "walk-menus " + f.Path("walk.txt") +
                   " FileExitItem EditMenu SearchMenu ViewMenu HistoryMain FormatMenu ConvertMenu ToolsMenu HelpMenu\n"
                   "close\n");
  EXPECT_TRUE(Holds(f.Path("walk.txt"), "New Instance (skipped)")) << ProgramRun::ReadText(f.Path("walk.txt"));
  EXPECT_FALSE(f.WaitForCopy(3s));
}

// The interface language switched live over a plain text: the menus speak Russian at once, and
// the preferences applied leave the text as it was, with nothing to undo.
TEST(InterfaceLanguageEndToEnd, ALiveSwitchLeavesThePlainTextWithNothingToUndo) {
  ProgramFolders f;
  f.Write("plain.txt", "text\n");
  f.Write("run.script", SwitchToRussianSteps() + "save-states " + f.Path("states.txt") + " EditUndoCmd\n"
                            "save-menus " + f.Path("menus.txt") + "\nclose\n");
  ProgramRun run({f.Path("plain.txt")}, f.Env("run.script"));
  ASSERT_EQ(run.Wait(60s), 0) << run.Stderr();
  EXPECT_TRUE(Holds(f.Path("menus.txt"), WideToUtf8(u"\t&Правка\n"))) << ProgramRun::ReadText(f.Path("menus.txt"));
  EXPECT_EQ(ProgramRun::ReadText(f.Path("states.txt")).rfind("EditUndoCmd\tunusable", 0), 0u)
      << ProgramRun::ReadText(f.Path("states.txt"));
}

}  // namespace
