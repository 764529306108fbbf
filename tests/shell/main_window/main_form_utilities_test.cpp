// The Tools menu shows the utilities beside the main window, linked to its editor.
#include <gtest/gtest.h>

#include "components/clipboard_viewer.h"
#include "components/ex_draw_grid.h"
#include "platform/gui/application.h"
#include "platform/gui/desktop/clipboard_image.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/forms/control_grab.h"
#include "platform/gui/graphics.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "tests/shell/preferences/preferences_test_env.h"
#include "proofing/spell_windows.h"
#include "shell/main_window/main_form.h"
#include "shell/dialogs/virtual_keyboard.h"
#include "textcore/rich_edit.h"
#include "tools/adv_spinner.h"
#include "tools/calc_form.h"
#include "tools/char_map_form.h"
#include "tools/collect_form.h"
#include "tools/rev_form.h"
#include "tools/special_char_form.h"

namespace {

// Each test gets a main window and the utility windows, all owned by Application. TearDown frees
// them again, so every test starts from the same set of windows.
class UtilityCommandsTest : public ::testing::Test {
protected:
  // The globals CalcForm, FormGenChar, SpecialCharForm and CollectForm are pointed at the new
  // windows, so the main window's commands act on these windows. The TRevForm pointer is not kept
  // here; TearDown frees it through the RevForm global.
  void SetUp() override {
    EnsureGuiApplication();
    main = new TMainForm(Application);
    CalcForm = new TCalcForm(Application);
    FormGenChar = new TFormGenChar(Application);
    SpecialCharForm = new TSpecialCharForm(Application);
    CollectForm = new TCollectForm(Application);
    new TRevForm(Application);
    main->BindInsertingWindows();  // as the start-up does once every window exists
  }
  // The globals are set to null after freeing. A later test that checks for a missing window, such
  // as the one that frees FormGenChar, then sees null and not a freed window. Last, the scripted
  // dialogs must have recorded nothing in Unexpected().
  void TearDown() override {
    TComponent::Free(RevForm);
    TComponent::Free(CollectForm);
    TComponent::Free(SpecialCharForm);
    CollectForm = nullptr;
    SpecialCharForm = nullptr;
    TComponent::Free(FormGenChar);
    TComponent::Free(CalcForm);
    TComponent::Free(main);
    FormGenChar = nullptr;
    CalcForm = nullptr;
    EXPECT_TRUE(dialogs.Unexpected().empty());
  }
  // Finds a menu item of the main window by its component name and clicks it. ASSERT_NE inside a
  // void helper returns only from the helper, so a missing item fails the test while the caller
  // goes on.
  void Click(const char* name) {
    auto* item = dynamic_cast<TMenuItem*>(main->FindComponent(name));
    ASSERT_NE(item, nullptr) << name;
    item->Click();
  }

  TTestWorld world;
  TScriptedDialogs dialogs;
  TMainForm* main = nullptr;
};

// The two Tools items make their windows visible, and the character map works on the very editor
// object of the main window.
TEST_F(UtilityCommandsTest, ToolsMenuShowsTheUtilitiesLinkedToTheEditor) {
  Click("GraphicCalculator1");
  EXPECT_TRUE(CalcForm->Visible());
  Click("CharacterMap1");
  EXPECT_TRUE(FormGenChar->Visible());
  EXPECT_EQ(FormGenChar->Editor, main->Editor);
}

// The character map and the special symbols are made when first needed, also by each other:
// the symbols' "Add..." shows the character map, whose Add adds to the symbols.
TEST_F(UtilityCommandsTest, SymbolsAndCharacterMapMakeEachOtherWhenFirstNeeded) {
  // With the character map gone and its global null, the symbols window's "Add..." item has to
  // create a new one.
  TComponent::Free(FormGenChar);
  FormGenChar = nullptr;
  auto* add = dynamic_cast<TMenuItem*>(SpecialCharForm->FindComponent("AddItem"));
  ASSERT_NE(add, nullptr);
  add->Click();
  // The global must have been set by that creation before its state can be read.
  ASSERT_TRUE(FormGenChar);
  EXPECT_TRUE(FormGenChar->Visible());
  EXPECT_EQ(FormGenChar->Editor, main->Editor);

  // Now the other way round: with the symbols window freed, adding from the character map has to
  // create the symbols window.
  TComponent::Free(SpecialCharForm);
  SpecialCharForm = nullptr;
  // Block 5 with column 1 and row 0 selects one cell; the added symbol's entry must then begin
  // with "1025=".
  FormGenChar->ApplyBlock(5);
  FormGenChar->Grid->SetCol(1);
  FormGenChar->Grid->SetRow(0);
  FormGenChar->AddSelected();
  ASSERT_TRUE(SpecialCharForm);
  EXPECT_TRUE(SpecialCharForm->Visible());
  // rfind with a start of 0 looks for a match only at position 0, so a result of 0 means the entry
  // begins with "1025=".
  EXPECT_EQ(SpecialCharForm->Symbols().back().rfind("1025=", 0), 0u);
  EXPECT_EQ(SpecialCharForm->Editor, main->Editor);
}

// Pixels of a control as it shows on the screen.
TColor PixelOf(TControl& control, int x, int y) {
  TBitmap picture;
  GrabControl(control, picture);
  return picture.Canvas()->Pixel(x, y);
}

TEST_F(UtilityCommandsTest, CalculatorNumberSystemsPopUpInColumnsAndShowTheChoice) {
  Click("GraphicCalculator1");
  // The input 255 gives the result boxes a value, so switching the number system changes their
  // text.
  CalcForm->Edit1->SetText("255");
  CalcForm->Calculate();
  TAdvSpinner* spin = CalcForm->SpinHex;
  // A break of 2 starts a new column every two items. For the five systems that gives bar breaks
  // before Oct (index 2) and Roman (index 4), as the expected list says.
  spin->SetBreak(2);
  spin->Button(sbValue)->Click();
  TMenuItem* items = spin->ValuePopup()->Items();
  std::vector<std::string> captions;
  std::vector<TMenuBreakKind> breaks;
  for (int i = 0; i < items->Count(); ++i) {
    captions.push_back(items->Items(i)->Caption());
    breaks.push_back(items->Items(i)->Break());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Dec", "Hex", "Oct", "Bin", "Roman"}));
  EXPECT_EQ(breaks, (std::vector<TMenuBreakKind>{mbNone, mbNone, mbBarBreak, mbNone, mbBarBreak}));
  // Position 0 is Dec, so its item is checked at first.
  EXPECT_TRUE(items->Items(0)->Checked());
  // Choosing Hex moves the spinner to position 1, and ResDec shows 255 as "FF".
  items->Items(1)->Click();
  EXPECT_EQ(spin->Position(), 1);
  EXPECT_EQ(CalcForm->ResDec->GetText(), "FF");

  // The value's text follows the spinner's font and alignment.
  spin->Font()->SetColor(clRed);
  TAdvSpinButton* value = spin->Button(sbValue);
  EXPECT_EQ(value->Font()->Color(), clRed);
  // For each alignment the loop finds the leftmost and rightmost columns that hold red text
  // pixels.
  for (const TAlignment align : {taLeftJustify, taRightJustify}) {
    spin->SetValueAlign(align);
    TBitmap picture;
    GrabControl(*value, picture);
    // first starts past the right edge and last at -1. If no pixel matches, last stays -1 and the
    // assert below stops the test.
    int first = value->Width(), last = -1;
    for (int x = 0; x < value->Width(); ++x)
      for (int y = 0; y < value->Height(); ++y) {
        const TColor c = picture.Canvas()->Pixel(x, y);
        // Takes the low byte as red, as with the clRed set above. A strong red with weak green and
        // blue counts as text, which lets anti-aliased edges through.
        if ((c & 0xFF) > 150 && ((c >> 8) & 0xFF) < 100 && ((c >> 16) & 0xFF) < 100) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    ASSERT_GE(last, 0) << "no text painted";
    // Left-aligned text must end in the left half, and right-aligned text must start in the right
    // half.
    if (align == taLeftJustify) EXPECT_LT(last, value->Width() / 2);
    else EXPECT_GT(first, value->Width() / 2);
  }
}

TEST_F(UtilityCommandsTest, CalculatorSpinnerPaintsItsBarStylesAndTakesPresses) {
  Click("GraphicCalculator1");
  CalcForm->Edit1->SetText("255");
  CalcForm->Calculate();
  TAdvSpinner* spin = CalcForm->SpinHex;  // five positions on a value button 110 wide
  TAdvSpinButton* value = spin->Button(sbValue);
  ASSERT_EQ(value->Width(), 110);
  spin->SetPosition(1);
  // Four pixels above the bottom edge is a row that each bar style paints.
  const int bottom = value->Height() - 4;
  // Cells are 21 pixels wide and start 2 pixels in. For example, centre(3) = 2 + 63 + 10 = 75, and
  // the five cells end at 2 + 105 = 107, inside the 110 width.
  const auto centre = [](int cell) { return 2 + 21 * cell + 10; };
  const TColor bar = spin->BarColor(), thumb = spin->ThumbColor();
  EXPECT_EQ(bar, TColor(0xC08080));
  EXPECT_EQ(thumb, TColor(10877688));
  // With position 1, cell 0 lies before the thumb and cell 1 is the thumb in every style. Cell 3,
  // after the thumb, keeps the bar colour only in the scroll-bar style; the two gauges paint it in
  // another colour.
  for (const TSpinValueStyle style : {vsScrollBar, vsGauge, vsVolumeGauge}) {
    spin->SetValueStyle(style);
    EXPECT_EQ(PixelOf(*value, centre(0), bottom), bar) << style;
    EXPECT_EQ(PixelOf(*value, centre(1), bottom), thumb) << style;
    const TColor after = PixelOf(*value, centre(3), bottom);
    if (style == vsScrollBar) EXPECT_EQ(after, bar);
    else EXPECT_TRUE(after != bar && after != thumb) << style;
  }
  // A volume gauge's bars rise: the first is low, so its top row is no bar.
  EXPECT_NE(PixelOf(*value, centre(0), 3), bar);
  // A press picks the cell under it, and the calculator shows the result in that system.
  value->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(centre(3), 5));
  // Down and up at the same point make one press. It lands in cell 3 at x = 75.
  value->Perform(WM_LBUTTONUP, 0, MakeLParam(centre(3), 5));
  // Position 3 is Bin, so 255 shows as eight ones.
  EXPECT_EQ(spin->Position(), 3);
  EXPECT_EQ(CalcForm->ResDec->GetText(), "11111111");
  // Owner drawing is asked for every cell with its position.
  std::vector<int> drawn;
  // Records the position of each cell that the owner-draw handler is asked to paint.
  spin->OnDraw = [&](TObject*, TCanvas*, int pos, const TRect&) { drawn.push_back(pos); };
  spin->SetValueStyle(vsOwnerDraw);
  // The grab is only there to make the button paint; the pixel it returns is not used.
  PixelOf(*value, 0, 0);
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(UtilityCommandsTest, SpecialSymbolsAndTheClipboardWindowFollowTheirItems) {
  Click("InsertSymbol1");
  EXPECT_TRUE(SpecialCharForm->Visible());
  EXPECT_EQ(SpecialCharForm->Editor, main->Editor);
  // The same item toggles the clipboard window, so a second click hides it again.
  Click("ClipboardPane1");
  EXPECT_TRUE(CollectForm->Visible());
  EXPECT_EQ(CollectForm->Editor, main->Editor);
  Click("ClipboardPane1");
  EXPECT_FALSE(CollectForm->Visible());
}

TEST_F(UtilityCommandsTest, TheClipboardWindowShowsPicturesAndText) {
  Click("ClipboardPane1");
  TClipboardViewer* viewer = CollectForm->ClipboardViewer1;
  // A 30 by 20 picture filled red. The viewer must show it at that size and with that colour.
  TBitmap picture(30, 20);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 30, 20));
  SetClipboardImage(picture);
  auto* image = dynamic_cast<TImage*>(viewer->View());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Picture()->Width(), 30);
  EXPECT_EQ(image->Picture()->Height(), 20);
  EXPECT_EQ(PixelOf(*image, 15, 10), clRed);
  // Each check comes straight after a clipboard change with no call in between, so the viewer
  // switches its view by itself: an image, then a rich edit for text, then no view at all.
  Clipboard()->SetAsUnicodeText(u"Ω один");
  auto* text = dynamic_cast<TRichEditW*>(viewer->View());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetTextW(), u"Ω один");
  Clipboard()->Clear();
  EXPECT_EQ(viewer->View(), nullptr);
  EXPECT_EQ(viewer->ViewFormat(), cvEmpty);
}

TEST_F(UtilityCommandsTest, CaptureModeFollowsTheClipboardWindowAndWaitsForARunningOperation) {
  // Kept so that its check mark can be read after the menu is refreshed.
  auto* item = dynamic_cast<TMenuItem*>(main->FindComponent("Autopaste1"));
  Click("Autopaste1");
  EXPECT_TRUE(CollectForm->BtnCollect->Down());
  // The check mark is read only after EditMenuClick, because the menu's state is updated there.
  main->EditMenuClick(nullptr);
  EXPECT_TRUE(item->Checked());

  // When the clipboard changes while capture is on, the text is added after the editor's text,
  // following a "\r".
  main->Editor->SetTextW(u"doc");
  Clipboard()->SetAsUnicodeText(u"Ω one");
  CollectForm->ClipboardChanged();
  EXPECT_EQ(main->Editor->GetTextW(), u"doc\rΩ one");
  // Text copied while an operation runs waits for its end, then comes in the order it came (it
  // used to be dropped).
  main->SetBusy(true);
  for (const char16_t* text : {u"two", u"three"}) {
    Clipboard()->SetAsUnicodeText(text);
    CollectForm->ClipboardChanged();
  }
  EXPECT_EQ(main->Editor->GetTextW(), u"doc\rΩ one");
  main->SetBusy(false);
  EXPECT_EQ(main->Editor->GetTextW(), u"doc\rΩ one\rtwo\rthree");

  // The capture button is released in the clipboard window, and the refreshed menu loses its check
  // mark.
  CollectForm->BtnCollect->SetDown(false);  // released in the clipboard window itself
  main->EditMenuClick(nullptr);
  EXPECT_FALSE(item->Checked());
}

TEST_F(UtilityCommandsTest, HistoryManagerLoadsClearsOrChoosesAnEntry) {
  main->Editor->SetTextW(u"first Ω");
  main->AddToHistory("one");
  main->Editor->SetTextW(u"second");
  main->AddToHistory("two");
  // Close: nothing changes.
  dialogs.Answer(TDialogKind::Form, mrCancel);
  Click("RevisionsManager1");
  EXPECT_EQ(main->History().Count(), 2);
  // Open as a new document: the chosen entry, characters outside 1251 kept.
  main->ResetDocument();
  // The callback picks an entry in the manager before it closes with OK. Entry 1 must give "first
  // Ω", the text that was in the editor when "one" was added.
  dialogs.Answer(TDialogKind::Form, mrOk, [](TDialogRequest& r) {
    auto* form = dynamic_cast<TRevForm*>(r.Form);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->List->Items()->Count(), 2);
    form->List->SetItemIndex(1);  // the older entry
  });
  dialogs.Answer(TDialogKind::MessageDlg, mrYes);  // "load it as a new document?"
  Click("RevisionsManager1");
  EXPECT_EQ(main->Editor->GetTextW(), u"first Ω");
  // Clear all, after the question.
  dialogs.Answer(TDialogKind::Form, mrAbort);
  dialogs.Answer(TDialogKind::MessageDlg, mrYes);
  Click("RevisionsManager1");
  EXPECT_EQ(main->History().Count(), 0);
}

// With the SpellWindows global null, none of the three spelling commands may change the text.
TEST_F(UtilityCommandsTest, SpellingCommandsWithoutTheSpellingWindowsDoNothing) {
  TSpellWindows* saved = SpellWindows;
  SpellWindows = nullptr;
  main->Editor->SetTextW(u"teh text");
  for (const char* item : {"CheckStart", "Configure1", "AddSpellWords"}) Click(item);
  EXPECT_EQ(main->Editor->GetTextW(), u"teh text");
  // Click's ASSERT returns only from Click, so this restore still runs if an item is missing.
  SpellWindows = saved;
}

}  // namespace
