/*
 * Pick fills the lists through LookUp, shows the window modally and returns the chosen synonym, or
 * an empty string. LookUp picks the Russian or English data by whether the word holds a Cyrillic
 * letter, lists one line per meaning, and selects the first meaning, whose synonyms
 * ListMeaningsClick lists. Replace stores the selected synonym in chosen_ and, with close-on-copy,
 * ends the dialog. Data loads each language's files once on first use and keeps them in data_.
 * Words are UTF-8 in the data and ANSI in the controls, converted at each crossing.
 */
#include "tools/thesaurus/thesaurus_form.h"

#include "platform/code_pages.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/locale.h"
#include "tools/tool_messages.h"

QM_CLASS_INFO(TThesaurusForm, TForm, [](TClassBuilder<TThesaurusForm>&) {})

namespace {

// Whether UTF-8 text holds a Cyrillic letter.
bool HasCyrillic(const std::string& word) {
  // Only the basic Cyrillic block, U+0400 to U+04FF, counts.
  for (char16_t c : Utf8ToWide(word))
    if (c >= 0x0400 && c <= 0x04FF) return true;
  return false;
}

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  // Only spaces and tabs are trimmed; an all-blank word becomes empty.
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

TThesaurusForm::TThesaurusForm(TComponent* owner, bool closeOnCopy) : TForm(owner), closeOnCopy_(closeOnCopy) {
  Handler("BtnLookupClick", &TThesaurusForm::BtnLookupClick);
  Handler("ListMeaningsClick", &TThesaurusForm::ListMeaningsClick);
  Handler("BtnReplaceClick", &TThesaurusForm::BtnReplaceClick);
  Field("LabelWord", LabelWord);
  Field("LabelStatus", LabelStatus);
  Field("EditWord", EditWord);
  Field("BtnLookup", BtnLookup);
  Field("BtnReplace", BtnReplace);
  Field("BtnCancel", BtnCancel);
  Field("ListMeanings", ListMeanings);
  Field("ListSynonyms", ListSynonyms);
  ReadForm();
  // Enter in the look-up box looks the word up; elsewhere it takes the default button.
  EditWord->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) {
    // Enter with Alt or Ctrl passes through; Shift+Enter still looks up.
    if (key != VK_RETURN || (shift & (ssAlt | ssCtrl))) return;
    key = 0;
    BtnLookupClick(EditWord);
  };
  // With close-on-copy, "Replace" ends the window; otherwise it only takes the word.
  BtnReplace->SetModalResult(closeOnCopy ? mrOk : mrNone);
}

TThesaurusForm::~TThesaurusForm() = default;

const TThesaurusData& TThesaurusForm::Data(bool russian) {
  // Slot 1 holds the Russian data and slot 0 the English data, each loaded on first use and kept
  // for the form's life.
  auto& data = data_[russian ? 1 : 0];
  if (!data) {
    const TThesaurusFiles files = FindThesaurusFiles(russian);
    try {
      data = std::make_unique<TThesaurusData>(files.Idx, files.Dat);
    } catch (const EThesaurusData&) {
      // The failed slot stays empty, so the next call tries to load again; the rethrow names the
      // file that could not be read.
      throw EThesaurusData(std::string("The ") + (russian ? "Russian" : "English") +
                           " thesaurus is not installed: " + files.Idx + " cannot be read. Install the package " +
                           (russian ? "mythes-ru" : "mythes-en-us") + ".");
    }
  }
  return *data;
}

namespace {

// A message of the interface language with `word` (UTF-8) in place of its "%s".
std::string MessageAbout(const std::string& key, const std::string& english, const std::string& word) {
  std::string text = ToolMessage(key, english);
  // Only the first "%s" is replaced.
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, Utf8ToAnsi(word));
  return text;
}

// A part of speech of the data ("(noun)", UTF-8) as the interface language names it.
std::string PartOfSpeechText(const std::string& part) {
  static const std::pair<const char*, const char*> kParts[] = {
      {"(noun)", "ThesaurusNoun"}, {"(verb)", "ThesaurusVerb"}, {"(adj)", "ThesaurusAdj"}, {"(adv)", "ThesaurusAdv"}};
  for (const auto& [shown, key] : kParts)
    if (part == shown) return ToolMessage(key, shown);
  // Parts not in the table are shown as the data gives them.
  return Utf8ToAnsi(part);
}

}  // namespace

void TThesaurusForm::LookUp(const std::string& word) {
  const std::string text = Trimmed(word);
  // The box shows the trimmed word, and everything from an earlier lookup is cleared before Data
  // can throw.
  EditWord->SetText(Utf8ToAnsi(text));
  ListMeanings->Clear();
  ListSynonyms->Clear();
  meanings_.clear();
  if (text.empty()) {
    LabelStatus->SetCaption("");
    return;
  }
  meanings_ = Data(HasCyrillic(text)).Lookup(text);
  for (const TThesMeaning& m : meanings_) {
    std::string line = PartOfSpeechText(m.PartOfSpeech);
    // A meaning's line is its part of speech and then its first synonym, for example a noun with
    // its first synonym after it.
    if (!m.Synonyms.empty()) line.append(" ").append(Utf8ToAnsi(PlainSynonym(m.Synonyms.front())));
    ListMeanings->Items()->Add(line);
  }
  LabelStatus->SetCaption(meanings_.empty() ? MessageAbout("ThesaurusNoSynonyms", "No synonyms found for \"%s\".", text) : "");
  if (!meanings_.empty()) {
    // Selecting the first meaning and calling the click handler fills the synonym list without
    // waiting for a user click.
    ListMeanings->SetItemIndex(0);
    ListMeaningsClick(ListMeanings);
  }
}

void TThesaurusForm::BtnLookupClick(TObject*) {
  try {
    LookUp(AnsiToUtf8(EditWord->GetText()));
  } catch (const EThesaurusData& e) {
    MessageDlg(e.Message, mtError, mbOK);
  }
}

void TThesaurusForm::ListMeaningsClick(TObject*) {
  ListSynonyms->Clear();
  const int i = ListMeanings->ItemIndex();
  // No selection, or an index past the meanings, leaves the synonym list empty.
  if (i < 0 || i >= int(meanings_.size())) return;
  for (const std::string& s : meanings_[size_t(i)].Synonyms) ListSynonyms->Items()->Add(Utf8ToAnsi(PlainSynonym(s)));
  if (ListSynonyms->Items()->Count() > 0) ListSynonyms->SetItemIndex(0);
}

std::string TThesaurusForm::SelectedSynonym() const {
  const int meaning = ListMeanings->ItemIndex(), synonym = ListSynonyms->ItemIndex();
  // Gives an empty string when either list has no valid selection.
  if (meaning < 0 || meaning >= int(meanings_.size()) || synonym < 0) return {};
  const std::vector<std::string>& synonyms = meanings_[size_t(meaning)].Synonyms;
  return synonym < int(synonyms.size()) ? PlainSynonym(synonyms[size_t(synonym)]) : std::string();
}

void TThesaurusForm::BtnReplaceClick(TObject*) {
  const std::string synonym = SelectedSynonym();
  if (synonym.empty()) return;
  // chosen_ is kept even when the dialog later closes another way.
  chosen_ = synonym;
  if (closeOnCopy_)
    SetModalResult(mrOk);
  else
    LabelStatus->SetCaption(MessageAbout("ThesaurusTaken", "Taken: \"%s\"", chosen_));
}

std::string TThesaurusForm::Pick(const std::string& word) {
  LookUp(word);
  SetActiveControl(EditWord);
  const int result = ShowModalDialog(*this);
  // "Replace" (or OK) takes the selected synonym; a window closed otherwise keeps what an
  // earlier "Replace" took without close-on-copy.
  if (result == mrOk) {
    const std::string synonym = SelectedSynonym();
    // OK with nothing selected falls back to what an earlier Replace took.
    return synonym.empty() ? chosen_ : synonym;
  }
  // With close-on-copy, any close other than OK returns an empty string.
  return closeOnCopy_ ? "" : chosen_;
}
