/*
 * Tests TRichEditW through its own methods, through window messages sent with Perform, and through
 * Qt mouse, wheel and key events sent straight to the QTextEdit behind it. The fixture gives every
 * test a fresh control, and each test sets up the text, selection and handlers it needs. Offsets
 * in the expected values count a paragraph break as one \r, which is how the control stores text.
 */
#include "textcore/rich_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTextEdit>

#include "platform/code_pages.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "textcore/rich_edit_attributes.h"
#include "textcore/rich_edit_messages.h"

namespace {

// Three paragraphs split by bare carriage returns. The first paragraph has 31 characters, so its
// \r is at index 31 and "English" starts at 32.
const std::u16string kText = u"Съешь же ещё этих мягких булок.\rEnglish text\rВторой абзац";

class RichEditTest : public ::testing::Test {
protected:
  // gtest runs SetUp before each test, so no state carries over from one test to the next; the
  // control is made with no parent.
  void SetUp() override { edit = std::make_unique<TRichEditW>(nullptr); }
  std::unique_ptr<TRichEditW> edit;
};

TEST_F(RichEditTest, DefaultsAfterConstruction) {
  EXPECT_EQ(edit->AutoURLDetect(), adNone);
  EXPECT_EQ(edit->URLColor(), clBlue);
  EXPECT_EQ(edit->URLCursor(), crHandPoint);
  // The default language is the system's locale id, not a fixed language.
  EXPECT_EQ(edit->Language(), SystemDefaultLcid());
  EXPECT_EQ(edit->LangOptions(), loAutoFont);
  EXPECT_TRUE(edit->WordFormatting());
  EXPECT_EQ(edit->InputFormat(), ifRTF);
  EXPECT_EQ(edit->OutputFormat(), ofRTF);
  EXPECT_TRUE(edit->AllowObjects());
  EXPECT_EQ(edit->CustomURLs()->Count(), 0);
  EXPECT_EQ(GetRichEditVersion(), 3);  // our own control: current, so start-up says nothing
}

TEST_F(RichEditTest, WideTextRoundTripsAndEightBitTextFollowsTheLanguage) {
  edit->SetTextW(kText);
  EXPECT_EQ(edit->GetTextW(), kText);
  // The language chooses the code page for the 8-bit methods; the wide text is not changed.
  edit->SetLanguage(LANG_RUSSIAN);
  EXPECT_EQ(edit->CodePage(), 1251u);
  // GetText writes each paragraph break as \r\n and encodes the text in code page 1251.
  EXPECT_EQ(edit->GetText(), WideToAnsi(u"Съешь же ещё этих мягких булок.\r\nEnglish text\r\nВторой абзац", 1251));
  edit->SetText(WideToAnsi(u"Ёлка\r\nfir", 1251));
  // SetText reads \r\n back as a single \r break.
  EXPECT_EQ(edit->GetTextW(), u"Ёлка\rfir");
  edit->SetLanguage(LANG_ENGLISH_US);
  // The US English code page cannot hold Cyrillic, so each of the four letters comes out as "?",
  // while the wide getters still return them.
  EXPECT_EQ(edit->GetText(), "????\r\nfir");
  edit->SetSelStart(0);
  edit->SetSelLength(4);
  EXPECT_EQ(edit->SelText(), "????");
  EXPECT_EQ(edit->GetSelTextW(), u"Ёлка");
}

TEST_F(RichEditTest, SelectedTextReplacementIsUndoable) {
  edit->SetTextW(kText);
  edit->SetSelStart(32);
  edit->SetSelLength(7);
  EXPECT_EQ(edit->GetSelTextW(), u"English");
  edit->SetSelTextW(u"Русский");
  EXPECT_EQ(edit->GetTextW(), u"Съешь же ещё этих мягких булок.\rРусский text\rВторой абзац");
  ASSERT_TRUE(edit->CanUndo());
  edit->Undo();
  EXPECT_EQ(edit->GetTextW(), kText);
  EXPECT_TRUE(edit->CanRedo());
}

TEST_F(RichEditTest, FindTextRangesAndOptions) {
  // "Абзац" is at 0, "один" at 6, "абзац" at 12, "два" at 18 and "АБЗАЦ" at 23, in 33 characters.
  // Searches ignore case unless stMatchCase is given.
  edit->SetTextW(u"Абзац один. абзац два. АБЗАЦ три.");
  edit->SetLanguage(LANG_RUSSIAN);
  EXPECT_EQ(edit->FindTextW(u"абзац", 1, 0, 0), 12);          // length 0: to the end
  EXPECT_EQ(edit->FindTextW(u"абзац", 0, 5, 0), 0);
  EXPECT_EQ(edit->FindTextW(u"абзац", 1, 10, 0), -1);         // beyond the range
  // Searching backward from the end finds the last match in any case, at 23.
  EXPECT_EQ(edit->FindTextW(u"абзац", 33, 0, stBackward), 23);
  // Searching backward from 22 over 22 characters covers 0..22, and the last match that starts
  // there is at 12.
  EXPECT_EQ(edit->FindTextW(u"абзац", 22, 22, stBackward), 12);
  // With stMatchCase only the lowercase "абзац" at 12 matches.
  EXPECT_EQ(edit->FindTextW(u"абзац", 33, 0, stBackward | stMatchCase), 12);
  EXPECT_EQ(edit->FindTextW(u"один", 0, 0, stWholeWord), 6);
  // "оди" is only part of the word "один", so stWholeWord rejects it.
  EXPECT_EQ(edit->FindTextW(u"оди", 0, 0, stWholeWord), -1);
  // The 8-bit pattern is decoded with the language's code page and matches "два" at 18 without
  // regard to case.
  EXPECT_EQ(edit->FindText(WideToAnsi(u"ДВА", 1251), 0, 0, 0), 18);
}

TEST_F(RichEditTest, UpdateLockNests) {
  edit->BeginUpdate();
  edit->BeginUpdate();
  EXPECT_EQ(edit->UpdateLock(), 2);
  edit->EndUpdate();
  EXPECT_EQ(edit->UpdateLock(), 1);
  edit->EndUpdate();
  // An EndUpdate when the lock is already zero leaves it at zero.
  edit->EndUpdate();
  EXPECT_EQ(edit->UpdateLock(), 0);
}

TEST_F(RichEditTest, PasteHandlerCanStopThePaste) {
  edit->SetTextW(u"ab");
  edit->SetSelStart(1);
  edit->SetSelLength(1);
  // Copies "b", so that pasting it at the caret at 0 gives "bab".
  edit->CopyToClipboard();
  edit->SetSelStart(0);
  bool allow = false;
  int asked = 0;
  // The handler runs before each paste, and a false flag cancels the paste.
  edit->OnPaste = [&](TObject*, bool& a) { ++asked; a = allow; };
  edit->PasteFromClipboard();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(edit->GetTextW(), u"ab");
  allow = true;
  // A WM_PASTE sent with Perform goes through the same handler as PasteFromClipboard.
  edit->Perform(WM_PASTE);
  EXPECT_EQ(edit->GetTextW(), u"bab");
}

TEST_F(RichEditTest, ClearLeavesTheTextUnmodified) {
  edit->SetTextW(u"text");
  // Setting text marks the control modified; Clear empties it and also resets the flag.
  EXPECT_TRUE(edit->Modified());
  edit->Clear();
  EXPECT_EQ(edit->GetTextW(), u"");
  EXPECT_FALSE(edit->Modified());
}

TEST_F(RichEditTest, UndoLimitZeroDisablesUndo) {
  edit->SetTextW(u"abc");
  edit->SetSelStart(3);
  edit->SetSelTextW(u"d");
  EXPECT_TRUE(edit->CanUndo());
  // A zero limit also drops the step already recorded, and later edits are not recorded.
  edit->SetUndoLimit(0);
  EXPECT_FALSE(edit->CanUndo());
  edit->SetSelTextW(u"e");
  EXPECT_FALSE(edit->CanUndo());
  // Perform with EM_SETUNDOLIMIT returns the limit now in force, here 500.
  EXPECT_EQ(edit->Perform(EM_SETUNDOLIMIT, 500), 500);
  edit->SetSelTextW(u"f");
  EXPECT_TRUE(edit->CanUndo());
  edit->Undo();
  // Only "f" is undone. "e" was typed while undo was off, so it stays.
  EXPECT_EQ(edit->GetTextW(), u"abcde");
}

TEST_F(RichEditTest, CaretLineAndColumnCountParagraphs) {
  // The paragraphs start at 0, 6 and 18.
  edit->SetTextW(u"first\rsecond line\rthird");
  edit->SetCaretPos(1, 3);
  EXPECT_EQ(edit->SelStart(), 9);
  EXPECT_EQ(edit->GetCaretLine(), 1);
  EXPECT_EQ(edit->GetCaretColumn(), 3);
  edit->SetCaretLine(2);
  EXPECT_EQ(edit->SelStart(), 21);
  edit->SetCaretPos(7, 0);  // no such line: the caret stays
  EXPECT_EQ(edit->SelStart(), 21);
  edit->SaveSelection();
  edit->SetSelStart(0);
  edit->RestoreSelection();
  EXPECT_EQ(edit->SelStart(), 21);
}

TEST_F(RichEditTest, RestoreSelectionEndsWhenAStepPassesOverTheKeptLine) {
  // Paragraphs lower than one scroll step: a step can pass over the kept first line.
  auto* window = static_cast<QTextEdit*>(edit->Control().Widget());
  window->resize(300, 200);
  window->show();
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"x\r";
  edit->SetTextW(text);
  edit->SelectAll();
  // At size 2 each paragraph is shorter than one scroll step, so a step can pass over the kept
  // first visible line.
  edit->SelAttributes()->SetSize(2);
  // Processing events lets the layout and the scroll bar range update before singleStep is read.
  QApplication::processEvents();
  QScrollBar* bar = window->verticalScrollBar();
  // Tries first-line positions across one whole scroll step, 3 pixels at a time.
  for (int offset = 0; offset < bar->singleStep(); offset += 3) {
    edit->SetSelStart(100);
    bar->setValue(bar->singleStep() + offset);
    edit->SaveSelection();
    const int kept = edit->GetFirstVisibleLine();
    bar->setValue(0);
    // After the restore, the selection must be exact and the first visible line within one step of
    // the kept one.
    edit->RestoreSelection();
    EXPECT_EQ(edit->SelStart(), 100);
    EXPECT_NEAR(edit->GetFirstVisibleLine(), kept, bar->singleStep());
  }
}

TEST_F(RichEditTest, UndoLimitKeepsOnlyTheLastSteps) {
  edit->SetUndoLimit(3);
  for (const char16_t* s : {u"a", u" b", u" c", u" d", u" e"}) {
    edit->SetSelStart(edit->Control().TextLength());
    edit->SetSelTextW(s);
  }
  int steps = 0;
  for (; edit->CanUndo() && steps < 10; ++steps) edit->Undo();
  EXPECT_EQ(steps, 3);
  // Undoing " e", " d" and " c" leaves "a b".
  EXPECT_EQ(edit->GetTextW(), u"a b");
  for (int i = 0; i < 3; ++i) edit->Redo();
  EXPECT_EQ(edit->GetTextW(), u"a b c d e");
  // After undoing, a new step replaces what could be redone and the limit still holds.
  edit->Undo();
  edit->SetSelTextW(u"!");
  steps = 0;
  for (; edit->CanUndo() && steps < 10; ++steps) edit->Undo();
  EXPECT_EQ(steps, 3);
  // Once nothing is left to undo, EM_UNDO returns 0.
  EXPECT_EQ(edit->Perform(EM_UNDO), 0);
  // A larger limit lets earlier steps count again only for steps made after it.
  edit->SetUndoLimit(100);
  EXPECT_FALSE(edit->CanUndo());
}

TEST_F(RichEditTest, RichEditMessagesThroughPerform) {
  // "beta" spans 6..9, the \r is at 10 and "gamma" starts at 11.
  edit->SetTextW(u"alpha beta\rgamma");
  CHARRANGE range{6, 10};
  edit->Perform(EM_EXSETSEL, 0, reinterpret_cast<intptr_t>(&range));
  EXPECT_EQ(edit->GetSelTextW(), u"beta");
  CHARRANGE got;
  edit->Perform(EM_EXGETSEL, 0, reinterpret_cast<intptr_t>(&got));
  EXPECT_EQ(got.cpMin, 6);
  EXPECT_EQ(got.cpMax, 10);
  EXPECT_EQ(edit->Perform(EM_EXLINEFROMCHAR, 0, 12), 1);
  EXPECT_EQ(edit->Perform(EM_LINEINDEX, 1), 11);
  FINDTEXTW find{{0, -1}, u"GAMMA"};
  // The range {0, -1} covers the whole text, and without FR_MATCHCASE "GAMMA" matches "gamma" at
  // 11.
  EXPECT_EQ(edit->Perform(EM_FINDTEXTW, FR_DOWN, reinterpret_cast<intptr_t>(&find)), 11);
  // Moving right from inside "alpha" stops at the start of "beta", 6; moving left from 8 goes back
  // to that same start.
  EXPECT_EQ(edit->Perform(EM_FINDWORDBREAK, WB_MOVEWORDRIGHT, 1), 6);
  EXPECT_EQ(edit->Perform(EM_FINDWORDBREAK, WB_MOVEWORDLEFT, 8), 6);
  // Character 5 is the space between the words, so it is classed as white space.
  EXPECT_EQ(edit->Perform(EM_FINDWORDBREAK, WB_CLASSIFY, 5) & WBF_ISWHITE, WBF_ISWHITE);
  edit->Perform(EM_HIDESELECTION, 1);
  EXPECT_TRUE(edit->Control().SelectionHidden());
  const uint32_t mask = uint32_t(edit->Perform(EM_GETEVENTMASK));
  EXPECT_EQ(mask, 0x042C0001u);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  // Clearing only ENM_CHANGE silences OnChange for the next edit; restoring the mask turns it back
  // on.
  edit->Perform(EM_SETEVENTMASK, 0, intptr_t(mask & ~ENM_CHANGE));
  edit->SetSelTextW(u"x");
  EXPECT_EQ(changes, 0);
  edit->Perform(EM_SETEVENTMASK, 0, intptr_t(mask));
  edit->SetSelTextW(u"y");
  EXPECT_GT(changes, 0);
}

// A refused ratio leaves the zoom as it was; the message and the method take the same ratios.
TEST_F(RichEditTest, ZoomTakesNoneOrARatioWithinSixtyFourTimes) {
  struct Case {
    int numerator, denominator;
    bool taken;
  };
  // Ratios from 1/64 up to 64/1 are taken, and 0/0 turns the zoom off. Ratios beyond 64 either
  // way, a zero numerator over a nonzero denominator, and negative values are refused.
  const Case cases[] = {{150, 100, true}, {1, 64, true}, {64, 1, true}, {0, 0, true},
                        {1, 65, false}, {65, 1, false}, {0, 100, false}, {-1, -1, false}};
  for (const Case& c : cases) {
    // Each case starts from 3/2, so a refused ratio can be seen leaving 3/2 in place.
    ASSERT_TRUE(edit->SetZoom(3, 2));
    EXPECT_EQ(edit->SetZoom(c.numerator, c.denominator), c.taken) << c.numerator << '/' << c.denominator;
    EXPECT_EQ(edit->ZoomNumerator(), c.taken ? c.numerator : 3);
    EXPECT_EQ(edit->ZoomDenominator(), c.taken ? c.denominator : 2);
    edit->SetZoom(3, 2);
    // EM_SETZOOM returns nonzero for exactly the ratios that SetZoom takes.
    EXPECT_EQ(edit->Perform(EM_SETZOOM, uintptr_t(c.numerator), c.denominator) != 0, c.taken);
  }
}

TEST_F(RichEditTest, TextChangesAreReportedWhereTheyHappen) {
  struct Change {
    int Pos, Removed, Added;
    bool operator==(const Change&) const = default;
  };
  std::vector<Change> seen;
  edit->OnTextChange = [&](TObject*, int Pos, int Removed, int Added) { seen.push_back({Pos, Removed, Added}); };
  struct Case {
    const char* What;
    std::function<void()> Edit;
    Change Expected;
  };
  // Each edit works on the text the one before it left. "new " makes the text 20 long, "A" over
  // 0..5 makes it 16, and the deletion makes it 15. Undo removes the \r and "x" brings it back to
  // 16, so "short" then reports 16 characters removed.
  const Case cases[] = {
      {"whole text set", [&] { edit->SetTextW(u"alpha beta gamma"); }, {0, 0, 16}},
      {"typed in the middle", [&] { edit->SetSelStart(6); edit->SetSelTextW(u"new "); }, {6, 0, 4}},
      {"selection replaced", [&] { edit->Control().SetSel(0, 5); edit->SetSelTextW(u"A"); }, {0, 5, 1}},
      {"deleted at the end", [&] { edit->Control().SetSel(15, 16); edit->SetSelTextW(u""); }, {15, 1, 0}},
      {"paragraph inserted", [&] { edit->SetSelStart(2); edit->SetSelTextW(u"\r"); }, {2, 0, 1}},
      {"undone", [&] { edit->Undo(); }, {2, 1, 0}},
      // Held-back change events do not hold these back.
      {"while OnChange is off", [&] { edit->Perform(EM_SETEVENTMASK, 0, 0); edit->SetSelStart(0); edit->SetSelTextW(u"x"); }, {0, 0, 1}},
      {"text replaced", [&] { edit->SetTextW(u"short"); }, {0, 16, 5}},
      {"text cleared", [&] { edit->SetTextW(u""); }, {0, 5, 0}},
  };
  for (const Case& c : cases) {
    seen.clear();
    c.Edit();
    ASSERT_FALSE(seen.empty()) << c.What;
    // Only the last report of each edit is compared, so earlier reports from the same edit do not
    // fail the case.
    EXPECT_EQ(seen.back(), c.Expected) << c.What << ": " << seen.back().Pos << "," << seen.back().Removed << ","
                                       << seen.back().Added;
  }
}

TEST_F(RichEditTest, AttributesThroughProperties) {
  edit->SetTextW(u"bold and plain");
  edit->SetSelStart(0);
  edit->SetSelLength(4);
  // sel reads whatever is selected at the time it is used, as the later selection changes show.
  TTextAttributesW& sel = *edit->SelAttributes();
  sel.SetSize(12);
  EXPECT_EQ(sel.Size(), 12);
  sel.SetWeight(300);
  EXPECT_EQ(sel.Weight(), 300);
  EXPECT_FALSE(sel.Bold());
  sel.SetWeight(800);
  EXPECT_EQ(sel.Weight(), 800);
  EXPECT_TRUE(sel.Bold());
  sel.SetBold(true);
  // SetBold(true) sets a weight of exactly 700, whatever the weight was before.
  EXPECT_EQ(sel.Weight(), 700);
  sel.SetColor(clWindowText);
  EXPECT_EQ(sel.Color(), clWindowText);
  sel.SetColor(clRed);
  EXPECT_EQ(sel.Color(), clRed);
  sel.SetName(std::string(40, 'F'));
  // A name longer than 31 characters is cut to 31.
  EXPECT_EQ(sel.Name(), std::string(31, 'F'));
  edit->SetSelLength(8);
  // Eight characters cover "bold and". Bold differs between "bold" and " and", while italic, set
  // on neither, is consistent.
  EXPECT_FALSE(sel.ConsistentAttributes() & caBold);
  EXPECT_TRUE(sel.ConsistentAttributes() & caItalic);
  EXPECT_EQ(edit->DefAttributes()->ConsistentAttributes(), 0u);
  // With nothing selected the word at the caret takes the change.
  edit->SetSelStart(10);
  edit->SetSelLength(0);
  // With the caret at 10, inside "plain" (9..13), only that word becomes italic.
  sel.SetItalic(true);
  edit->SetSelStart(9);
  edit->SetSelLength(5);
  EXPECT_TRUE(sel.Italic());
  edit->SetSelStart(5);
  edit->SetSelLength(3);
  // "and" at 5..7 is outside that word and stays upright.
  EXPECT_FALSE(sel.Italic());

  TParaAttributesW& para = *edit->Paragraph();
  para.SetNumbering(7);
  para.SetNumberingStart(1072);
  para.SetNumberingStyle(2);
  EXPECT_EQ(para.NumberingStyle(), 2);
  EXPECT_EQ(para.NumberingStart(), 1072);
  para.SetAlignment(paJustify);
  EXPECT_EQ(para.Alignment(), paJustify);
  para.SetFirstIndent(20);
  para.SetLeftIndent(10);
  EXPECT_EQ(para.FirstIndent(), 20);
  EXPECT_EQ(para.LeftIndent(), 10);
  para.SetLineSpacingRule(4);
  para.SetLineSpacing(15.5);
  EXPECT_EQ(para.LineSpacingRule(), 4);
  EXPECT_DOUBLE_EQ(para.LineSpacing(), 15.5);
}

TEST_F(RichEditTest, LinkKindOfALinkText) {
  TURLCollection& urls = *edit->CustomURLs();
  EXPECT_EQ(urls.KindOf("http://x.ru"), nullptr);  // an empty list names no kind
  for (const char* name : {"e-mail", "http", "file", "mailto", "ftp"}) urls.AddOrUpdate(name, clWindowText, crDefault, true);
  // AddOrUpdate with a name already in the list changes that item's look and adds nothing, so the
  // count stays 5.
  urls.AddOrUpdate("http", clRed, crDefault, false);  // updated in place
  EXPECT_EQ(urls.Count(), 5);
  EXPECT_EQ(urls.Items(1)->Color, clRed);
  // Scheme matching ignores case.
  EXPECT_EQ(urls.KindOf("HTTP://example.com"), urls.Items(1));
  EXPECT_EQ(urls.KindOf("ftp://example.com"), urls.Items(4));
  EXPECT_EQ(urls.KindOf("gopher://example.com"), urls.Items(4));  // the last one compared
  // An address with "@" and no scheme gets the e-mail kind; a bare host name gets the http kind.
  EXPECT_EQ(urls.KindOf("user@example.com"), urls.Items(0));
  EXPECT_EQ(urls.KindOf("example.com"), urls.Items(1));
  TURLCollection only;
  only.AddOrUpdate("e-mail", clWindowText, crDefault, true);
  // Without an http kind in the list, a bare host name has no kind.
  EXPECT_EQ(only.KindOf("example.com"), nullptr);
  TURLCollection copy;
  // Assign copies the items in their order.
  copy.Assign(urls);
  EXPECT_EQ(copy.Count(), 5);
  EXPECT_EQ(copy.Items(1)->Name, "http");
}

TEST_F(RichEditTest, ClickInTheSelectionBarSelectsLines) {
  edit->SetTextW(u"первая строка\rвторая строка\rтретья");
  edit->SetShowSelectionBar(true);
  auto* window = static_cast<QTextEdit*>(edit->Control().Widget());
  window->resize(300, 200);
  window->show();
  // The second line runs from 14 to 26, and its \r is at 27, so character 16 is inside it.
  // Character 30 is in "третья", which starts at 28.
  const auto [x, y] = edit->Control().PosFromChar(16);  // inside the second line
  // Three pixels left of the viewport lands in the selection bar, three pixels below the line's
  // top.
  const QPoint bar = window->viewport()->geometry().topLeft() + QPoint(-3, y + 3);
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, window->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(window, &e);
  };
  send(QEvent::MouseButtonPress, bar, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, bar, Qt::NoButton);
  // A click in the bar selects the whole line, including its paragraph break.
  EXPECT_EQ(edit->GetSelTextW(), u"вторая строка\r");
  // Dragging down the bar takes the following lines too.
  const auto [x3, y3] = edit->Control().PosFromChar(30);
  const QPoint third = window->viewport()->geometry().topLeft() + QPoint(-3, y3 + 3);
  send(QEvent::MouseButtonPress, bar, Qt::LeftButton);
  send(QEvent::MouseMove, third, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, third, Qt::NoButton);
  EXPECT_EQ(edit->GetSelTextW(), u"вторая строка\rтретья");
  // Without the bar a click there selects nothing.
  edit->SetSelStart(0);
  edit->SetShowSelectionBar(false);
  // With the bar hidden, a press at the same point selects nothing.
  send(QEvent::MouseButtonPress, bar, Qt::LeftButton);
  EXPECT_EQ(edit->SelLength(), 0);
}

// The wheel with Ctrl zooms what the window shows in steps of 10 %, as EM_GETZOOM then says,
// and tells the owner; the text's fonts stay (Qt's own Ctrl+wheel made them larger).
TEST_F(RichEditTest, CtrlWheelZoomsTheViewAndLeavesTheFonts) {
  edit->SetTextW(u"слово");
  auto* window = static_cast<QTextEdit*>(edit->Control().Widget());
  window->resize(300, 200);
  window->show();
  const int x = edit->Control().PosFromChar(5).first;
  const QFont font = window->document()->defaultFont();
  int changes = 0;
  edit->OnZoomChange = [&](TObject*) { ++changes; };
  auto turn = [&](int delta) {
    const QPointF at(20, 20);
    QWheelEvent e(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->viewport(), &e);
  };
  // A delta of 240 is two notches of 120. The zoom rises by two 10 % steps to 120 %, with a single
  // OnZoomChange.
  turn(240);
  int numerator = 0, denominator = 0;
  edit->Perform(EM_GETZOOM, reinterpret_cast<uintptr_t>(&numerator), reinterpret_cast<intptr_t>(&denominator));
  // Comparing percentages keeps the check independent of how the ratio is stored.
  EXPECT_EQ(numerator * 100 / denominator, 120);
  EXPECT_EQ(changes, 1);
  // The shown positions grow with the zoom (within 3 pixels), while the document font does not
  // change.
  EXPECT_NEAR(edit->Control().PosFromChar(5).first, x * 1.2, 3);
  EXPECT_EQ(window->document()->defaultFont(), font);
  // One notch back gives 110 % and a second notification.
  turn(-120);
  edit->Perform(EM_GETZOOM, reinterpret_cast<uintptr_t>(&numerator), reinterpret_cast<intptr_t>(&denominator));
  EXPECT_EQ(numerator * 100 / denominator, 110);
  EXPECT_EQ(changes, 2);
}

TEST_F(RichEditTest, ClickInTheSelectionBarSelectsAShownLineOfAParagraphLaidOutInPieces) {
  std::u16string text;
  while (text.size() < 100000) text += u"съешь же ещё этих мягких французских булок ";
  // The text is one paragraph of at least 100000 characters with spaces between the words and no
  // break.
  edit->SetTextW(text);
  edit->SetShowSelectionBar(true);
  auto* window = static_cast<QTextEdit*>(edit->Control().Widget());
  window->resize(300, 200);
  window->show();
  const auto [x, top] = edit->Control().PosFromChar(0);
  const QPoint bar = window->viewport()->geometry().topLeft() + QPoint(-3, top + 3);
  const int lineHeight = window->fontMetrics().height();
  // The press is two line heights below the first line's top, inside the bar.
  QMouseEvent press(QEvent::MouseButtonPress, bar + QPoint(0, 2 * lineHeight), window->mapToGlobal(bar),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &press);
  // The third shown line: whole words up to the next line's start, its space included.
  const std::u16string line = edit->GetSelTextW();
  const int start = edit->SelStart();
  ASSERT_GT(line.size(), 5u);
  EXPECT_LT(line.size(), 100u);
  EXPECT_GT(start, 20);
  // The selected shown line starts just after a space and ends with its own trailing space.
  EXPECT_EQ(text[size_t(start) - 1], u' ');
  EXPECT_EQ(line.back(), u' ');
  EXPECT_EQ(line, text.substr(size_t(start), line.size()));
}

TEST_F(RichEditTest, SaveClipboardIsAskedWhenTheControlGoesWithItsCopyOnTheClipboard) {
  // Runs once with the handler keeping the clipboard contents and once with it dropping them.
  for (const bool keep : {true, false}) {
    auto* owned = new TRichEditW(nullptr);
    // "копия" (5 characters), U+FFFC (1) and "текста" (6) make the 12 characters reported.
    owned->SetTextW(u"копия\uFFFCтекста");
    owned->SelectAll();
    owned->CopyToClipboard();
    int objects = -1, chars = -1;
    owned->OnSaveClipboard = [&](TObject*, int numObjects, int numChars, bool& save) {
      objects = numObjects;
      chars = numChars;
      save = keep;
    };
    // Freeing the control while its copy is on the clipboard calls the handler, and the save flag
    // decides whether the text stays on the clipboard.
    TComponent::Free(owned);
    EXPECT_EQ(chars, 12);
    EXPECT_EQ(objects, 0);  // the character is not an object of the control
    EXPECT_EQ(QApplication::clipboard()->text().isEmpty(), !keep);
  }
  // A clipboard that holds someone else's data is not the control's to keep or drop.
  auto* other = new TRichEditW(nullptr);
  other->SetTextW(u"x");
  other->SelectAll();
  other->CopyToClipboard();
  // Once other text replaces the control's copy on the clipboard, freeing the control does not
  // call the handler and leaves that text alone.
  QApplication::clipboard()->setText("чужое");
  bool asked = false;
  other->OnSaveClipboard = [&](TObject*, int, int, bool&) { asked = true; };
  TComponent::Free(other);
  EXPECT_FALSE(asked);
  EXPECT_EQ(QApplication::clipboard()->text(), "чужое");
}

TEST_F(RichEditTest, AltWithALetterTypesNothing) {
  edit->SetTextW(u"текст");
  edit->SetSelStart(5);
  QWidget* window = edit->Widget();
  window->show();
  // Alt+X is sent first and a plain x second. Only the plain key adds a character, at the caret at
  // the end of the text.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, "x");
  QApplication::sendEvent(window, &press);
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(window, &plain);
  EXPECT_EQ(edit->GetTextW(), u"текстx");
}

}  // namespace
