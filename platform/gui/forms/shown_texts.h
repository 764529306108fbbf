// The texts a window shows its user (its title, its controls' captions, radio items, tab texts,
// the items of its lists and drop-downs, the column captions of its headers, the panels of its
// status bar) and whether each fits its control, measured with the control's font, and is not
// covered by a neighbour: for the checks of the interface languages.
#pragma once

#include <string>
#include <vector>

class TCustomForm;

struct TShownText {
  std::string Path;     // "Form.Component", with ".Items[n]"/".Tabs[n]"/".Columns[n]" for a part of one
  std::string Kind;     // title, label, button, check, group, combo, tab, item, column
  std::string Text;     // as shown, without the accelerator mark, in the system code page
  bool Clipped = false;  // wider (or, wrapped, taller) than the room its control gives it
  int Need = 0, Room = 0;  // pixels the text needs and its control gives (0 room: not measured)
  std::string CoveredBy;   // the neighbour control drawn over the text, "" for none
  std::string Letter;      // its access letter, upper case, in UTF-8; "" for none
};

// A control that paints texts of its own (rows, column captions) tells them here: each with
// its part of the control's path (".Columns[1]"), its kind and, where its room is known, the
// pixels it needs and has.
class IShownItems {
public:
  virtual ~IShownItems() = default;
  virtual std::vector<TShownText> ShownItems() = 0;
};

// The texts of the form and of every control a user can make appear on it (pages not in
// front included); controls hidden by the program are left out.
std::vector<TShownText> ShownTexts(TCustomForm& form);
// The form of the modal window on top, nullptr when none is up (or it is no form of ours).
TCustomForm* TopModalForm();
