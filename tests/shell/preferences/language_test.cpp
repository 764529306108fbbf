// The interface language component: translating live forms, message look-ups and the template.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/gui/controls/actions.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/forms/form_reader.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/ini_file.h"
#include "shell/preferences/lang_messages.h"
#include "shell/preferences/language.h"
#include "tests/shell/preferences/preferences_test_env.h"

namespace {

void WriteText(const std::string& file, const std::string& text) { WriteFileAtomic(file, text); }

// Makes a component with the given owner and name. Only controls take a parent, so actions and
// menu items can come from the same helper.
template <class C>
C* Make(TComponent* owner, const std::string& name, TWinControl* parent = nullptr) {
  auto* c = new C(owner);
  c->SetName(name);
  if constexpr (std::is_base_of_v<TControl, C>) {
    if (parent) c->SetParent(parent);
  }
  return c;
}

class LanguageTest : public ::testing::Test {
protected:
  // Makes sure the global Application exists before forms and windows are owned by it.
  void SetUp() override { EnsureGuiApplication(); }
  void TearDown() override { forms_.clear(); }
  // A form owned by the application, as the program makes them.
  TForm* AddForm(const std::string& name, const std::string& caption) {
    forms_.push_back(std::make_unique<TForm>(Application));
    TForm* form = forms_.back().get();
    form->SetName(name);
    form->SetCaption(caption);
    return form;
  }

  TTestWorld world_;
  // world_ is declared first and so is built first, which lets folder_ copy its program folder.
  const std::string folder_ = world_.ProgramFolder;
  std::vector<std::unique_ptr<TForm>> forms_;
};

TEST_F(LanguageTest, LoadLanguageTranslatesLiveFormsAndSharesKeysBetweenInstances) {
  TForm* pref = AddForm("PrefForm", "Preferences...");
  auto* ok = Make<TButton>(pref, "Button2", pref);
  ok->SetCaption("&OK");
  ok->SetHint("Keep the changes");
  auto* box = Make<TCheckBox>(pref, "CBTray", pref);
  box->SetCaption("Run in the &System Tray");
  auto* fixed = Make<TLabel>(pref, "Special", pref);
  fixed->SetCaption("\"");
  fixed->SetTag(kNoTranslationTag);
  auto* edit = Make<TEdit>(pref, "EditAdd", pref);
  edit->SetText("txt");
  auto* group = Make<TRadioGroup>(pref, "ModeGroup", pref);
  group->Items()->SetText("One\r\nTwo\r\n");
  auto* shortGroup = Make<TRadioGroup>(pref, "ShortGroup", pref);
  shortGroup->Items()->SetText("One\r\nTwo\r\nThree\r\n");
  TForm* ask = AddForm("AskForm", "Question");
  auto* yes = Make<TButton>(ask, "YesBtn", ask);
  TForm* ask1 = AddForm("AskForm_1", "Question");
  auto* yes1 = Make<TButton>(ask1, "YesBtn", ask1);

  // Keys are form name, component name and property. The values cover an empty text, a tagged
  // label, an edit, and item lists longer and shorter than their groups. The lists are split at
  // the separator set below, with blanks trimmed.
  WriteText(folder_ + "russian.lng",
            "[Caption]\r\nPrefForm.Caption=\xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe8...\r\n"
            "PrefForm.Button2.Caption=&\xce\xca\r\nPrefForm.CBTray.Caption=\r\n"
            "PrefForm.Special.Caption=X\r\nPrefForm.EditAdd.Caption=X\r\n"
            "AskForm.Caption=Vopros\r\nAskForm.YesBtn.Caption=&Da\r\n"
            "[Hint]\r\nPrefForm.Button2.Hint=Sohranit\r\n"
            "[Items]\r\nPrefForm.ModeGroup.Items=Odin | Dva|Tri|\r\nPrefForm.ShortGroup.Items=Raz\r\n");
  TLanguage language(nullptr);
  // AskForm_1 has no keys of its own but is translated with AskForm's. MissingForm names no window
  // and is passed over.
  language.Forms()->SetText("PrefForm\r\nAskForm\r\nAskForm_1\r\nMissingForm\r\n");
  language.SetSeparator("|");
  language.SetLanguageFile("/somewhere/else/russian.lng");  // the folder is ignored
  int changes = 0;
  // The handler counts the loads. It fires once per LoadLanguage, whether or not the file exists.
  language.OnChangeLanguage = [&](TObject*) { ++changes; };
  language.LoadLanguage();

  EXPECT_EQ(pref->Caption(), "\xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe8...");
  EXPECT_EQ(ok->Caption(), "&\xce\xca");
  EXPECT_EQ(ok->Hint(), "Sohranit");
  EXPECT_EQ(box->Caption(), "Run in the &System Tray") << "an empty value changes nothing";
  EXPECT_EQ(fixed->Caption(), "\"") << "tag -999 is never translated";
  EXPECT_EQ(edit->GetText(), "txt") << "an edit's text is no caption";
  EXPECT_EQ(group->Items()->Text(), "Odin\r\nDva\r\nTri\r\n") << "parts beyond the items are added";
  // Fewer parts than items replace only the first items and leave the rest as they were.
  EXPECT_EQ(shortGroup->Items()->Text(), "Raz\r\nTwo\r\nThree\r\n");
  EXPECT_EQ(ask->Caption(), "Vopros");
  EXPECT_EQ(yes->Caption(), "&Da");
  EXPECT_EQ(ask1->Caption(), "Vopros");
  EXPECT_EQ(yes1->Caption(), "&Da");
  EXPECT_EQ(changes, 1);

  // A missing file changes nothing but still reports the change of language.
  ok->SetCaption("&OK");
  language.SetLanguageFile("german.lng");
  language.LoadLanguage();
  EXPECT_EQ(ok->Caption(), "&OK");
  EXPECT_EQ(changes, 2);
}

TEST_F(LanguageTest, WindowsOtherComponentsOwnAndWindowsMadeLaterAreTranslated) {
  WriteText(folder_ + "russian.lng", "[Caption]\r\nGotoLineForm.Caption=Perehod\r\n");
  // A window owned by a component of the application (as the spelling windows are), and one
  // made for each showing after the language was applied.
  auto owner = std::make_unique<TComponent>(Application);
  // This window is owned by a component rather than by the application itself, and it is still
  // found and translated.
  std::unique_ptr<TComponent> owned(CreateComponent("TGotoLineForm", owner.get()));
  TLanguage language(nullptr);
  language.Forms()->SetText("GotoLineForm\r\n");
  language.SetLanguageFile("russian.lng");
  language.LoadLanguage();
  EXPECT_EQ(static_cast<TCustomForm*>(owned.get())->Caption(), "Perehod");
  // A window made after the load gets the translation when it is created, with no further
  // LoadLanguage call.
  std::unique_ptr<TComponent> later(CreateComponent("TGotoLineForm", nullptr));
  EXPECT_EQ(static_cast<TCustomForm*>(later.get())->Caption(), "Perehod");
  // Once the language is gone, windows keep the texts of their layouts.
  later.reset();
  {
    // This second language object is destroyed at the end of the block. A window made afterwards
    // shows its layout's own caption.
    TLanguage other(nullptr);
    other.Forms()->SetText("GotoLineForm\r\n");
    other.SetLanguageFile("russian.lng");
    other.LoadLanguage();
  }
  later.reset(CreateComponent("TGotoLineForm", nullptr));
  EXPECT_EQ(static_cast<TCustomForm*>(later.get())->Caption(), "Go to");
}

TEST_F(LanguageTest, AutoLoadAppliesTheFileWhenItIsSet) {
  TForm* pref = AddForm("PrefForm", "Preferences...");
  WriteText(folder_ + "russian.lng", "[Caption]\r\nPrefForm.Caption=Nastroiki\r\n");
  TLanguage language(nullptr);
  language.Forms()->Add("PrefForm");
  // Without AutoLoad, setting the file only selects it. Once AutoLoad is on, setting the file
  // again loads it at once.
  language.SetLanguageFile("russian.lng");
  EXPECT_EQ(pref->Caption(), "Preferences...");
  language.SetAutoLoad(true);
  language.SetLanguageFile("russian.lng");
  EXPECT_EQ(pref->Caption(), "Nastroiki");
}

TEST_F(LanguageTest, MessagesComeFromTheCurrentFile) {
  WriteText(folder_ + "english.lng", "[Messages]\r\nFindEnd=end\r\n");
  WriteText(folder_ + "russian.lng", "[Messages]\r\nFindEnd=\xea\xee\xed\xe5\xf6\r\n");
  TLanguage language(nullptr);
  EXPECT_EQ(language.GetMessage("FindEnd"), "") << "no language file";
  EXPECT_EQ(language.GetMessage(""), "???");
  language.SetLanguageFile(folder_ + "english.lng");
  EXPECT_EQ(language.GetMessage("FindEnd"), "end");
  EXPECT_EQ(language.GetMessage("NoSuchKey"), "");
  EXPECT_EQ(language.GetMessage(""), "???");
  language.SetLanguageFile("russian.lng");
  EXPECT_EQ(language.GetMessage("FindEnd"), "\xea\xee\xed\xe5\xf6");
  // Folders before the name never lead out of the program folder.
  WriteText(folder_ + "../outside.lng", "[Messages]\r\nFindEnd=outside\r\n");
  WriteText(folder_ + "outside.lng", "[Messages]\r\nFindEnd=inside\r\n");
  // Slash and backslash folder parts are dropped alike. Each name resolves to outside.lng in the
  // program folder, which holds "inside".
  for (const char* name : {"../outside.lng", "sub/../../outside.lng", "..\\outside.lng"}) {
    language.SetLanguageFile(name);
    EXPECT_EQ(language.GetMessage("FindEnd"), "inside") << name;
  }
  language.SetLanguageFile("russian.lng");

  EXPECT_EQ(GetLangMessage(""), "???");
  SetLangMessageSource(&language);
  EXPECT_EQ(GetLangMessage("FindEnd"), "\xea\xee\xed\xe5\xf6");
  EXPECT_EQ(GetLangMessage("NoSuchKey"), "");
  EXPECT_EQ(GetLangMessage(""), "???");
  // The source is cleared before the local language object goes out of scope, so the global
  // look-up no longer reaches it.
  SetLangMessageSource(nullptr);
  EXPECT_EQ(GetLangMessage("FindEnd"), "");
}

TEST_F(LanguageTest, BlankSeparatorStoresComma) {
  TLanguage language(nullptr);
  // The default is a comma, and a blank or empty separator is replaced by it.
  EXPECT_EQ(language.Separator(), ",");
  language.SetSeparator("|");
  EXPECT_EQ(language.Separator(), "|");
  language.SetSeparator(" ");
  EXPECT_EQ(language.Separator(), ",");
  language.SetSeparator("");
  EXPECT_EQ(language.Separator(), ",");
}

TEST_F(LanguageTest, TemplateHoldsTheWorthwhileTextsWithoutAccelerators) {
  struct Case {
    const char* name;
    const char* caption;
    const char* expected;  // nullptr: not written
  };
  // The traced rules are: the first single & is removed, and a doubled && stays unless it opens
  // the text, where one & goes. Blanks are trimmed. A dash, a blank text, or a caption equal to
  // the component's own name is not written.
  const Case cases[] = {
      {"Plain", "&File", "File"},
      {"Doubled", "Fish && Chips", "Fish && Chips"},
      {"DoubledFirst", "&&Tools", "&Tools"},
      {"TrailingAmp", "Tail&", "Tail"},
      {"OnlyFirstRemoved", "&Save &As", "Save &As"},
      {"Trimmed", "  Blank  ", "Blank"},
      {"Dash", "-", nullptr},
      {"Empty", "   ", nullptr},
      {"OwnName", "OwnName", nullptr},
  };
  TForm* pref = AddForm("PrefForm", "&Preferences...");
  for (const Case& c : cases) Make<TLabel>(pref, c.name, pref)->SetCaption(c.caption);
  // The caption equals the name and is skipped, but the hint is written with its access mark
  // removed.
  auto* hinted = Make<TButton>(pref, "Hinted", pref);
  hinted->SetCaption("Hinted");
  hinted->SetHint("Press &here");
  auto* skipped = Make<TLabel>(pref, "Skipped", pref);
  skipped->SetCaption("Symbol");
  // The tag keeps the label out of the template, as it does when a language is loaded.
  skipped->SetTag(kNoTranslationTag);
  auto* actionList = Make<TActionList>(pref, "Actions");
  auto* action = Make<TAction>(pref, "OpenCmd");
  action->SetActionList(actionList);
  action->SetCaption("&Open");
  // A button bound to an action gets no key of its own; the action's caption is written instead.
  auto* bound = Make<TButton>(pref, "BoundButton", pref);
  bound->SetAction(action);
  auto* group = Make<TRadioGroup>(pref, "ModeGroup", pref);
  group->SetCaption("&Mode");
  // Items are written joined by bars with their access marks kept, and the empty last line is
  // dropped.
  group->Items()->SetText("&One\r\nTwo\r\n\r\n");
  auto* item = Make<TMenuItem>(pref, "FileMenu");
  item->SetCaption("&File menu");
  AddForm("AskForm", "Question");
  AddForm("AskForm_1", "Question");

  TLanguage language(nullptr);
  language.Forms()->SetText("PrefForm\r\nAskForm\r\nAskForm_1\r\n");
  language.SetLanguageFile("english.lng");
  language.SaveLanguage("english.new");

  ASSERT_TRUE(FileExists(folder_ + "english.new")) << "a name without a folder goes to the program folder";
  TMemIniFile ini(folder_ + "english.new");
  EXPECT_EQ(ini.ReadString("Caption", "PrefForm.Caption", "?"), "Preferences...");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = std::string("PrefForm.") + c.name + ".Caption";
    EXPECT_EQ(ini.ReadString("Caption", key, "<none>"), c.expected ? c.expected : "<none>");
  }
  EXPECT_FALSE(ini.ValueExists("Caption", "PrefForm.Hinted.Caption"));
  EXPECT_EQ(ini.ReadString("Hint", "PrefForm.Hinted.Hint", ""), "Press here");
  EXPECT_FALSE(ini.ValueExists("Caption", "PrefForm.Skipped.Caption"));
  EXPECT_FALSE(ini.ValueExists("Caption", "PrefForm.BoundButton.Caption")) << "actions carry the text";
  EXPECT_EQ(ini.ReadString("Caption", "PrefForm.OpenCmd.Caption", ""), "Open");
  EXPECT_EQ(ini.ReadString("Caption", "PrefForm.FileMenu.Caption", ""), "File menu");
  EXPECT_EQ(ini.ReadString("Caption", "PrefForm.ModeGroup.Caption", ""), "Mode");
  EXPECT_EQ(ini.ReadString("Items", "PrefForm.ModeGroup.Items", ""), "&One|Two");
  EXPECT_EQ(ini.ReadString("Caption", "AskForm.Caption", ""), "Question");
  TStringList keys;
  ini.ReadSection("Caption", keys);
  // Only the first instance of a form goes into the template, so no key may start with AskForm_1.
  for (int i = 0; i < keys.Count(); ++i) EXPECT_NE(keys[i].rfind("AskForm_1", 0), 0u) << keys[i];

  // A template read back as a language file restores the texts it holds.
  language.SetLanguageFile("english.new");
  Make<TLabel>(pref, "Later", pref)->SetCaption("Later");
  // The form caption changes after saving, and loading the template must put the saved text back.
  pref->SetCaption("Changed");
  language.LoadLanguage();
  EXPECT_EQ(pref->Caption(), "Preferences...");
}

}  // namespace
