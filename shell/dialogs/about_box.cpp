/*
 * Fills the about box with the version line, the machine's total memory and memory load, and link
 * labels that open their targets with the desktop's handler. The memory figure is formatted
 * through a pattern taken from the interface language. A built-in pattern is used when the
 * language gives none, or gives one without enough '#'.
 */
#include "shell/dialogs/about_box.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/gui/desktop/shell_open.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/preferences/lang_messages.h"

std::string ProgramVersionText() {
  const std::string version = GetLangMessage("AboutVersion"), build = GetLangMessage("AboutBuild");
  // Parts that have no translation fall back to the English words.
  return (version.empty() ? "Version" : version) + " 3.7 (" + (build.empty() ? "Build" : build) + " 019)";
}

QM_CLASS_INFO(TAboutBox, TForm, [](TClassBuilder<TAboutBox>&) {})

std::string FormatThousands(uint64_t value, const std::string& separator) {
  if (value == 0) return {};
  std::string digits = std::to_string(value), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit that has a multiple of three digits after it: 1234567
    // gives "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string FormatByPattern(uint64_t value, const std::string& pattern) {
  const size_t first = pattern.find('#'), last = pattern.rfind('#');
  // An empty or short pattern falls back to "#,### KB". For that pattern first is 0 and last is 4,
  // so the separator is the one character after the first '#', and " KB" follows the figure:
  // 1048576 gives "1,048,576 KB".
  if (first == std::string::npos || last < first + 3) return FormatByPattern(value, "#,### KB");
  return pattern.substr(0, first) + FormatThousands(value, pattern.substr(first + 1, last - 3 - first)) +
         pattern.substr(last + 1);
}

TAboutBox::TAboutBox(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TAboutBox::FormCreate);
  Handler("LinkClick", &TAboutBox::LinkClick);
  Field("PhysMem", PhysMem);
  Field("FreeRes", FreeRes);
  Field("LabelVer", LabelVer);
  Field("LinkWeb", LinkWeb);
  Field("LinkMail", LinkMail);
  Field("LinkSupport", LinkSupport);
  Field("LinkAuthor", LinkAuthor);
  ReadForm();
}

namespace {

// Where each link label leads.
std::string LinkTarget(const std::string& label) {
  if (label == "LinkWeb") return "https://www.vortanel.com/";
  if (label == "LinkMail") return "mailto:info@vortanel.com";
  if (label == "LinkSupport") return "mailto:support@vortanel.com";
  if (label == "LinkAuthor") return "mailto:author@vortanel.com";
  // Any other label name gives an empty target.
  return {};
}

}  // namespace

void TAboutBox::FormCreate(TObject*) {
  for (TLabel* link : {LinkWeb, LinkMail, LinkSupport, LinkAuthor}) link->SetCursor(crHandPoint);
  ShowMemory(ReadMemoryStatus());
  LabelVer->SetCaption(ProgramVersionText());
}

void TAboutBox::ShowMemory(const TMemoryStatus& status) {
  // An empty "AboutMemory" message has no '#', so FormatByPattern uses its built-in pattern.
  PhysMem->SetCaption(FormatByPattern(status.TotalKB, GetLangMessage("AboutMemory")));
  FreeRes->SetCaption(std::to_string(status.LoadPercent) + " %");
}

void TAboutBox::LinkClick(TObject* Sender) {
  // A sender that is not a label does nothing. A label is mapped by its component name, so the
  // names in LinkTarget have to match the form's.
  if (auto* label = dynamic_cast<TLabel*>(Sender)) ShellOpen(LinkTarget(label->Name()));
}
