/*
 * Implements the preferences window, which shows the program settings, global hot-key rows, file
 * associations and interface language choice. On hiding, it either commits the edits or puts the
 * shown values back. FormShow records the state of each showing (shown_, shownLanguage_), which
 * FormHide and FormCloseQuery later test, so a language previewed through the combo is undone when
 * the dialog is not confirmed. The window's Language1 becomes the program-wide message source on
 * creation and is detached on destruction. The settings edited are the shared ones from
 * ProgramSettings, written out through the placement storage.
 */
#include "shell/preferences/preferences.h"

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/graphics.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/locale_names.h"
#include "shell/preferences/autostart.h"
#include "shell/preferences/file_association.h"
#include "shell/preferences/lang_messages.h"
#include "shell/preferences/language.h"
#include "shell/preferences/preferences_key.h"
#include "components/color_menu.h"
#include "components/form_placement.h"
#include "shell/preferences/preferences_key_list.h"
#include "shell/operations/speed_form.h"
#include "shell/desktop/sys_hot_key.h"
#include "shell/preferences/settings.h"

// Cleared by the destructor of the window it points to.
TPrefForm* PrefForm = nullptr;

namespace {

// The shortcut that writes the language template: Ctrl+Alt+Shift+F10.
bool IsTemplateKey(uint16_t key, TShiftState shift) {
  // Only the Ctrl, Alt and Shift bits are compared, so any other bits in Shift do not prevent a
  // match, while a missing one of the three does.
  return key == VK_F1 + 9 && (shift & (ssCtrl | ssAlt | ssShift)) == (ssCtrl | ssAlt | ssShift);
}

// The program's options; a window made again after they were dropped reads them anew.
TSettings& Settings() { return ProgramSettings() ? *ProgramSettings() : LoadProgramSettings(); }

}  // namespace

// No published members are registered; handlers and fields are bound by name in the constructor
// instead.
QM_CLASS_INFO(TPrefForm, TForm, [](TClassBuilder<TPrefForm>&) {})

TPrefForm::TPrefForm(TComponent* owner) : TForm(owner) {
  // Every handler and field is registered under the name the layout uses, before ReadForm reads
  // that layout.
  Handler("FormCreate", &TPrefForm::FormCreate);
  Handler("FormShow", &TPrefForm::FormShow);
  Handler("FormHide", &TPrefForm::FormHide);
  Handler("FormCloseQuery", &TPrefForm::FormCloseQuery);
  Handler("FormKeyDown", &TPrefForm::FormKeyDown);
  Handler("FormKeyPress", &TPrefForm::FormKeyPress);
  Handler("LangComboChange", &TPrefForm::LangComboChange);
  Handler("DefFontClick", &TPrefForm::DefFontClick);
  Handler("BtnSetBackClick", &TPrefForm::BtnSetBackClick);
  Handler("Button1Click", &TPrefForm::Button1Click);
  Handler("BackgroundMenuColorSelect", &TPrefForm::BackgroundMenuColorSelect);
  Handler("BtnEnableAllClick", &TPrefForm::BtnEnableAllClick);
  Handler("BtnDisableAllClick", &TPrefForm::BtnDisableAllClick);
  Handler("BtnDefaultKeysClick", &TPrefForm::BtnDefaultKeysClick);
  Handler("BtnSelectAllClick", &TPrefForm::BtnSelectAllClick);
  Handler("SpeedButton1Click", &TPrefForm::SpeedButton1Click);
  Field("TabAssoc", TabAssoc);
  Field("AssList", AssList);
  Field("BtnSelectAll", BtnSelectAll);
  Field("BtnDeselectAll", BtnDeselectAll);
  Field("EditAdd", EditAdd);
  Field("SpeedButton1", SpeedButton1);
  Field("PageControl1", PageControl1);
  Field("TabGeneral", TabGeneral);
  Field("TabEditor", TabEditor);
  Field("TabExternal", TabExternal);
  Field("CBConfirmExit", CBConfirmExit);
  Field("CBStartup", CBStartup);
  Field("CBTray", CBTray);
  Field("CBNoSplash", CBNoSplash);
  Field("CBExitOnESC", CBExitOnESC);
  Field("CBRusOnOpen", CBRusOnOpen);
  Field("CBEncOnOpen", CBEncOnOpen);
  Field("CBAutoSave", CBAutoSave);
  Field("CBMakeBackup", CBMakeBackup);
  Field("CBSaveBm", CBSaveBm);
  Field("CBEnforceCyr", CBEnforceCyr);
  Field("CBSmartQuotes", CBSmartQuotes);
  Field("CBDetectURLs", CBDetectURLs);
  Field("LangCombo", LangCombo);
  Field("SpinSaveInt", SpinSaveInt);
  Field("SpinSaveEdit", SpinSaveEdit);
  Field("Shape1", Shape1);
  Field("DefFont", DefFont);
  Field("BtnSetFont", BtnSetFont);
  Field("BtnSetBack", BtnSetBack);
  Field("KeyList", KeyList);
  Field("Button2", Button2);
  Field("BtnCancel", BtnCancel);
  Field("Button1", Button1);
  Field("FontDialog1", FontDialog1);
  Field("BackgroundMenu", BackgroundMenu);
  Field("Language1", Language1);
  Field("FormStorage1", FormStorage1);
  ReadForm();
  FileAssociations = new TFileAssociation(this);
  // The options are stored with the window's place: on OK, and as the window closes or goes.
  FormStorage1->OnSavePlacement = [](TObject*) {
    if (const TSettings* settings = ProgramSettings()) SaveSettings(*settings);
  };
}

TPrefForm::~TPrefForm() {
  // Only detaches the source while it is still this window's Language1, so a source set elsewhere
  // stays.
  if (LangMessageSource() == Language1) SetLangMessageSource(nullptr);
  if (PrefForm == this) PrefForm = nullptr;
  // The next window made reloads the settings through Settings().
  DropProgramSettings();
}

void TPrefForm::FormCreate(TObject*) {
  LoadHotKeys();
  ApplyHotKeys();
  // Set before ShowSettings, so the font caption built there can already look up "PrefPoints".
  SetLangMessageSource(Language1);
  PageControl1->SetActivePage(TabGeneral);
  FormStorage1->RestoreFormPlacement();
  ShowSettings(LoadProgramSettings());
  languages_ = ListLanguages();
  // One empty item per language file; ShowLanguageTexts fills in their texts, so combo item i
  // always stands for languages_[i].
  for (size_t i = 0; i < languages_.size(); ++i) LangCombo->Items()->Add({});
  // With apply false, the stored file is only set as LanguageFile; it is applied at once only if
  // Language1 has AutoLoad on.
  UseLanguage(StoredLanguageIndex(languages_), false);
}

void TPrefForm::FormShow(TObject*) {
  LoadHotKeys();
  FillAssociations();
  // shown_ makes FormHide act once per showing; shownLanguage_ is the index DropChanges goes back
  // to.
  shown_ = true;
  ShowSettings(Settings());
  shownLanguage_ = LangCombo->ItemIndex();
}

void TPrefForm::FormHide(TObject*) {
  // A hide with no showing in between changes nothing.
  if (!shown_) return;
  shown_ = false;
  if (ModalResult() == mrOk) CommitChanges();
  else DropChanges();
  // Reported on every hide, confirmed or not; after DropChanges it is the unchanged stored value.
  if (OnApplyTray) OnApplyTray(Settings().RunInTray);
}

void TPrefForm::FormCloseQuery(TObject*, bool&) {
  // The storage saves the options as the window closes: edits not confirmed go first.
  if (shown_ && ModalResult() != mrOk) DropChanges();
}

void TPrefForm::CommitChanges() {
  // Settings are copied into the shared object before SaveFormPlacement, whose OnSavePlacement
  // handler writes them out.
  TakeSettings(Settings());
  FormStorage1->SaveFormPlacement();
  SaveHotKeys();
  ApplyHotKeys();
  const int index = LangCombo->ItemIndex();
  // No selection (-1) stores an empty file name.
  StoreLanguage(index >= 0 ? languages_[size_t(index)].FileName : std::string());
  SetStartWithSession(Settings().StartWithSession, Application->ExeName());
  ApplyAssociations();
}

void TPrefForm::DropChanges() {
  ShowSettings(Settings());
  LoadHotKeys();
  // Only reapplies when the combo moved away from the shown language, with apply true, so the
  // forms and the action names follow it back.
  if (LangCombo->ItemIndex() != shownLanguage_) UseLanguage(shownLanguage_, true);
}

void TPrefForm::ShowSettings(const TSettings& settings) {
  CBConfirmExit->SetChecked(settings.ConfirmExit);
  CBStartup->SetChecked(settings.StartWithSession);
  CBTray->SetChecked(settings.RunInTray);
  CBNoSplash->SetChecked(settings.NoSplash);
  CBExitOnESC->SetChecked(settings.ExitOnEsc);
  CBRusOnOpen->SetChecked(settings.RussianOnOpen);
  CBEncOnOpen->SetChecked(settings.DetectEncodingOnOpen);
  CBAutoSave->SetChecked(settings.AutoSave);
  SpinSaveInt->SetPosition(settings.AutoSaveMinutes);
  CBMakeBackup->SetChecked(settings.MakeBackup);
  CBSaveBm->SetChecked(settings.SaveBookmarks);
  CBSmartQuotes->SetChecked(settings.SmartQuotes);
  CBDetectURLs->SetChecked(settings.DetectURLs);
  DefFont->SetFont(settings.DefaultFont);
  Shape1->Brush()->SetColor(settings.Background);
  UpdateDefFontCaption();
}

void TPrefForm::TakeSettings(TSettings& settings) const {
  settings.ConfirmExit = CBConfirmExit->Checked();
  settings.StartWithSession = CBStartup->Checked();
  settings.RunInTray = CBTray->Checked();
  settings.NoSplash = CBNoSplash->Checked();
  settings.ExitOnEsc = CBExitOnESC->Checked();
  settings.RussianOnOpen = CBRusOnOpen->Checked();
  settings.DetectEncodingOnOpen = CBEncOnOpen->Checked();
  settings.AutoSave = CBAutoSave->Checked();
  settings.AutoSaveMinutes = SpinSaveInt->Position();
  settings.MakeBackup = CBMakeBackup->Checked();
  settings.SaveBookmarks = CBSaveBm->Checked();
  settings.SmartQuotes = CBSmartQuotes->Checked();
  settings.DetectURLs = CBDetectURLs->Checked();
  settings.DefaultFont.Assign(*DefFont->Font());
  settings.Background = Shape1->Brush()->Color();
}

void TPrefForm::UseLanguage(int index, bool apply) {
  LangCombo->SetItemIndex(index);
  // An index of -1 clears LanguageFile, so Language1 finds no file and LoadLanguage translates
  // nothing. TLanguage keeps only the name part of the full path given here.
  Language1->SetLanguageFile(index >= 0 ? ProgramFolder() + languages_[size_t(index)].FileName : std::string());
  if (apply) {
    Language1->LoadLanguage();
    // Action names come from Language1 through ActionName, so they are refreshed after the new
    // file is applied.
    UpdateActionNames();
  }
  // Runs even without apply, so the combo texts and font caption match the current interface
  // language.
  ShowLanguageTexts();
}

void TPrefForm::ShowLanguageTexts() {
  // A language is named in the interface's language when its file is named after one.
  const int index = LangCombo->ItemIndex();
  for (size_t i = 0; i < languages_.size(); ++i) {
    const LCID lcid = LanguageOfFile(languages_[i].FileName);
    // For example, a file named after an English locale name such as "russian.lng" shows that
    // locale's name in the interface language; a file such as "mine.lng" that no locale matches
    // shows its caption "Mine".
    LangCombo->Items()->SetStrings(int(i), lcid ? InterfaceLanguageName(lcid) : languages_[i].Caption);
  }
  // The selection read before the items were rewritten is set again.
  LangCombo->SetItemIndex(index);
  // Rebuilt because the "PrefPoints" text can differ in the new language.
  UpdateDefFontCaption();
}

void TPrefForm::LangComboChange(TObject*) { UseLanguage(LangCombo->ItemIndex(), true); }

void TPrefForm::UpdateDefFontCaption() {
  const TFont* font = DefFont->Font();
  const std::string points = GetLangMessage("PrefPoints");
  // Falls back to "pt." when no text is found; for example Arial at size 10 gives "Arial, 10 pt.".
  DefFont->SetCaption(font->Name() + ", " + std::to_string(font->Size()) + " " + (points.empty() ? "pt." : points));
}

void TPrefForm::DefFontClick(TObject*) {
  FontDialog1->Font()->Assign(*DefFont->Font());
  // Cancelling the dialog leaves the font as it was.
  if (!FontDialog1->Execute()) return;
  DefFont->SetFont(*FontDialog1->Font());
  UpdateDefFontCaption();
}

void TPrefForm::BtnSetBackClick(TObject*) {
  // The menu's colour dialog starts at the current background.
  BackgroundMenu->ColorDialog()->SetColor(Shape1->Brush()->Color());
  BackgroundMenu->PopupUnder(BtnSetBack);
}

void TPrefForm::Button1Click(TObject*) { ShowProcessingOptions(true); }

void TPrefForm::BackgroundMenuColorSelect(TObject*, int, TColor Color) {
  // The automatic colour is the window colour.
  Shape1->Brush()->SetColor(Color == kAutoColor ? clWindow : Color);
  Shape1->Invalidate();
}

// --- Hot keys ---------------------------------------------------------------------------------

std::string TPrefForm::ActionName(int index) { return GlobalActionName(index, Language1); }

// Rows come from the stored hot keys; ShowKeyRows labels each by its position.
void TPrefForm::LoadHotKeys() { ShowKeyRows(LoadHotKeyRows()); }

void TPrefForm::SaveHotKeys() { SaveHotKeyRows(KeyRows()); }

void TPrefForm::ApplyHotKeys() {
  std::vector<THotKey> hotKeys;
  // Built from the rows currently in KeyList, not from storage; nothing happens without an
  // OnApplyHotKeys handler.
  for (const THotKeyRow& row : KeyRows()) hotKeys.push_back(RowHotKey(row));
  if (OnApplyHotKeys) OnApplyHotKeys(hotKeys);
}

bool TPrefForm::OnKeyPage() const { return PageControl1->ActivePage() == TabExternal; }

void TPrefForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  // On the hot-key page, every key ends here, so the template shortcut works only on the other
  // pages.
  if (OnKeyPage()) {
    const int row = KeyList->Selected();
    // With no row selected, the key passes on unchanged.
    if (row < 0) return;
    const std::string text = CapturedKeyText(Key, Shift);
    if (!text.empty()) {
      // A recognised combination replaces the row's key text, keeps its enabled flag and is
      // consumed.
      KeyList->SetRow(row, {text, KeyList->Row(row).Enabled});
      Key = 0;
    } else if (!IsModifierKey(Key) && !HotKeyIndexOf(Key)) {
      Key = 0;
      MessageDlg(GetLangMessage("PrefKeyNotGlobal"), mtInformation, mbOK);
    }
    return;
  }
  // Needs a language file set, because the template is named after it.
  if (IsTemplateKey(Key, Shift) && !Language1->LanguageFile().empty()) {
    // The program folder may be read-only: the template goes to the user's data folder.
    const std::string folder = UserDataFolder();
    // A folder that cannot be made raises EFCreateError instead of writing elsewhere.
    if (!ForceDirectories(folder)) throw EFCreateError("Cannot create the folder " + folder);
    // For example, LanguageFile ".../russian.lng" gives the data folder followed by "russian.new".
    const std::string target = folder + ExtractFileName(ChangeFileExt(Language1->LanguageFile(), ".new"));
    Language1->SaveLanguage(target);
    Key = 0;
    MessageDlg(GetLangMessage("PrefTemplateSaved") + "\n" + target, mtInformation, mbOK);
  }
}

void TPrefForm::FormKeyPress(TObject*, char& Key) {
  // Typed characters are swallowed on the hot-key page, matching the consumed key-downs.
  if (OnKeyPage()) Key = 0;
}

void TPrefForm::BtnEnableAllClick(TObject*) {
  // Keeps each row's key text and only sets its enabled flag.
  for (int i = 0; i < KeyList->RowCount(); ++i) KeyList->SetRow(i, {KeyList->Row(i).KeyText, true});
}

void TPrefForm::BtnDisableAllClick(TObject*) {
  for (int i = 0; i < KeyList->RowCount(); ++i) KeyList->SetRow(i, {KeyList->Row(i).KeyText, false});
}

void TPrefForm::BtnDefaultKeysClick(TObject*) {
  // Resets key texts to the defaults by row index, keeping each enabled flag.
  for (int i = 0; i < KeyList->RowCount(); ++i) KeyList->SetRow(i, {DefaultHotKeyText(i), KeyList->Row(i).Enabled});
}

std::vector<THotKeyRow> TPrefForm::KeyRows() const { return KeyList->Rows(); }

void TPrefForm::ShowKeyRows(const std::vector<THotKeyRow>& rows) {
  std::vector<std::string> actions;
  // Row i is labelled with global action i, translated through Language1.
  for (size_t i = 0; i < rows.size(); ++i) actions.push_back(ActionName(int(i)));
  KeyList->SetRows(rows, actions);
}

void TPrefForm::UpdateActionNames() {
  // Rewrites only the labels, leaving keys and flags as edited.
  for (int i = 0; i < KeyList->RowCount(); ++i) KeyList->SetActionName(i, ActionName(i));
}
