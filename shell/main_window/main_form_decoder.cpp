// The Cyrillic decoder in the main window: the decoder window's choices, the silent decoding of
// opened plain files and of pasted text.
#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/gui/application.h"
#include "platform/gui/controls/actions.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/locale.h"
#include "platform/scope_exit.h"
#include "proofing/language.h"
#include "proofing/spell.h"
#include "proofing/word_frequencies.h"
#include "proofing/spell_global.h"
#include "shell/preferences/lang_messages.h"
#include "shell/main_window/main_form.h"
#include "shell/documents/open_save.h"
#include "shell/operations/operation.h"
#include "shell/documents/plain_text.h"
#include "shell/documents/converter_list.h"
#include "shell/preferences/settings.h"
#include "shell/operations/speed_form.h"
#include "textcore/rich_edit.h"
#include "tools/cyr_form.h"

namespace {

constexpr unsigned kWorkCodePage = 1251;
constexpr int mrSearch = 1, mrSimple = 6, mrQueue = 10;
constexpr int kSilentDepth = 1;

// "Auto-detect encoding in plain files" of the preferences.
bool DetectEncoding() { return ProgramSettings() && ProgramSettings()->DetectEncodingOnOpen; }

// Whether the dictionary knows a Russian word, and its frequency class: the search ranks its
// readings by them (empty without the spelling component: no dictionary).
std::function<bool(const std::string&)> KnownWordTest() {
  if (!SpellingInitialized()) return nullptr;
  return [](const std::string& word) { return SpellChecker().IsValidWord(word, LANG_RUSSIAN); };
}

std::function<int(const std::string&)> WordClassTest() {
  if (!SpellingInitialized()) return nullptr;
  return [](const std::string& word) {
    const TQLanguage* russian = SpellChecker().FindLanguage(LANG_RUSSIAN);
    return russian ? russian->Frequencies().ClassOf(FrequencyKey(word, LANG_RUSSIAN)) : 0;
  };
}

// The silent decoding of a text being opened or pasted (code page 1251): a search one step
// deep that asks nothing and shows no window. True when `bytes` was repaired.
bool DecodeSilently(std::string& bytes) {
  TCyrSearchEvents events;
  events.IsKnownWord = KnownWordTest();
  events.WordClass = WordClassTest();
  const TCyrSearchResult found = SearchCyrChain(bytes, kSilentDepth, events);
  if (found.Outcome != TCyrSearchOutcome::Accepted) return false;
  UndoCyrDamage(bytes, found.Chain, found.Damage, events.IsKnownWord, events.WordClass);
  return true;
}

}  // namespace

TCyrForm* TMainForm::Decoder() {
  Application->EnsureForm(CyrForm);
  CyrForm->OnProgress = [this](TObject* sender, int percent) { return OperationProgress(sender, percent); };
  CyrForm->OnProgressCaption = [](const std::string& caption) { ProgressSetCaption(caption); };
  CyrForm->OnGetMessage = [](const std::string& key) { return GetLangMessage(key); };
  // "Options...": the processing options, styles included (decoding keeps them).
  CyrForm->OnOptions = [](TObject*) { ShowProcessingOptions(true); };
  CyrForm->OnKnownWord = KnownWordTest();
  CyrForm->OnWordClass = WordClassTest();
  return CyrForm;
}

void TMainForm::ToolsAutoConvertExecute(TObject*) {
  TCyrForm* decoder = Decoder();
  if (!decoder) return;
  switch (decoder->ShowModal()) {
    case mrSearch:
    case mrQueue: {
      const bool search = decoder->ModalResult() == mrSearch;
      {
        // The document counts as changed only when the text was decoded.
        const bool wasModified = DocModified();
        bool changed = false;
        const ScopeExit ended([&] {
          EndOperation(changed ? GetLangMessage("HistAutoDecode") : "");
          if (!changed) SetModified(wasModified);
        });
        BeginOperation("...", false);
        GetWorkText();
        TCyrChain chain;
        bool misread = true;
        if (!search) {
          decoder->ApplyQueue(WorkText);
          chain = decoder->Queue();
        } else if (decoder->AutoDecode(WorkText, kCyrMaxDepth, workWide_)) {
          chain = decoder->LastSearch().Chain;
          misread = decoder->LastSearch().Damage == TCyrDamage::Misreading;
        }
        changed = !chain.empty();
        if (changed) {
          const TEditorUndoStep oneStep(*Editor);  // letters and signs: one Undo takes both back
          PutWorkText();
          // Undone conversions moved only letters: the signs stay as the document holds them.
          if (misread) RepairWorkSigns(chain);
        }
      }
      // The user reads the report over the repaired text, never over the damaged one.
      if (search) {
        Editor->Repaint();
        decoder->ReportLastSearch();
      }
      break;
    }
    case mrSimple:
      RecodeCommand(decoder->Enc1->ItemIndex(), decoder->Enc2->ItemIndex());
      break;
    default:
      break;
  }
}

void TMainForm::PasteRussian1Click(TObject*) {
  if (!Clipboard()->HasFormat(CF_UNICODETEXT)) return;
  const std::u16string text = Clipboard()->AsUnicodeText();
  std::u16string pasted = text;
  if (DetectEncoding()) {
    // Only a text that was decoded changes; what code page 1251 cannot hold stays as it was.
    std::string bytes = WideToAnsi(text, kWorkCodePage);
    if (DecodeSilently(bytes)) pasted = WorkTextToWide(text, WideToAnsi(text, kWorkCodePage), bytes);
  }
  Editor->SetSelTextW(pasted);
}

void TMainForm::EditorPaste(bool& allow) {
  // The plain view takes text as Paste Russian does: decoded when the preferences ask.
  if (!PlainView() || !Clipboard()->HasFormat(CF_UNICODETEXT)) return;
  allow = false;
  PasteRussian1Click(this);
}

void TMainForm::DecodeOpenedText() {
  const TConverterRec* format = OS->CurrentFormat();
  if (!format || format->Class != "TXT" || OS->TextFormat().Encoding != TTextEncoding::Ansi) return;
  const bool russian = ProgramSettings() && ProgramSettings()->RussianOnOpen;
  if (!russian && !DetectEncoding()) return;
  // The file's bytes, read again as code page 1251.
  const std::u16string loaded = Editor->GetTextW();
  std::string bytes = WideToAnsi(loaded, SystemCodePage());
  std::u16string text = AnsiToWide(bytes, kWorkCodePage);
  if (DetectEncoding()) {
    bytes = WideToAnsi(text, kWorkCodePage);
    if (DecodeSilently(bytes)) text = AnsiToWide(bytes, kWorkCodePage);
  }
  // The file's own bytes stay with the document for a Save without an edit.
  if (text != loaded) OS->SetDecodedText(text);
}
