// TAboutBox: the about box: product, author, the machine's memory, the version and links to the
// maker's web page and mail addresses (opened with the desktop's own programs).
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/forms/form.h"
#include "shell/operations/memory_status.h"

class TLabel;

// "Version 3.7 (Build 019)" in the interface language, as the about box and the splash window
// show it.
std::string ProgramVersionText();

// "#,###" with `separator` between thousands; 0 gives "".
std::string FormatThousands(uint64_t value, const std::string& separator = ",");
// The value as a pattern such as "#,### KB" writes it: the text between the first "#" and the
// last three gives the separator, the texts around them stand before and after the figure.
std::string FormatByPattern(uint64_t value, const std::string& pattern);

class TAboutBox : public TForm {
  QM_CLASS(TAboutBox, TForm)
public:
  explicit TAboutBox(TComponent* owner);

  TLabel *PhysMem = nullptr, *FreeRes = nullptr, *LabelVer = nullptr;
  TLabel *LinkWeb = nullptr, *LinkMail = nullptr, *LinkSupport = nullptr, *LinkAuthor = nullptr;

  // Shows the figures of `status`.
  void ShowMemory(const TMemoryStatus& status);

private:
  void FormCreate(TObject* Sender);
  void LinkClick(TObject* Sender);
};
