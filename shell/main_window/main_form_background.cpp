// The editor background of the main window: View > "Background Color..." pops up the colour
// menu; the chosen colour becomes the editor background option, stored at once.
#include "components/color_menu.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/desktop/system_tray.h"
#include "shell/main_window/main_form.h"
#include "shell/preferences/settings.h"

void TMainForm::BindBackground() {
  Handler("BackgroundColor2Click", &TMainForm::BackgroundColor2Click);
  Handler("BackgroundMenuColorSelect", &TMainForm::BackgroundMenuColorSelect);
  Field("BackgroundMenu", BackgroundMenu);
}

void TMainForm::SetEditorBackground(TColor color) {
  TSettings* settings = ProgramSettings();
  if (!settings) return;
  // The window colour and the default colour both mean the system's own background.
  const TColor background = color == clWindow || color == clDefault ? clWindow : color;
  settings->Background = background;
  ApplyDefaultFormat();
}

void TMainForm::BackgroundColor2Click(TObject*) {
  if (const TSettings* settings = ProgramSettings()) BackgroundMenu->ColorDialog()->SetColor(settings->Background);
  const TPoint cursor = CursorPos();
  BackgroundMenu->Popup(cursor.X, cursor.Y);
}

void TMainForm::BackgroundMenuColorSelect(TObject*, int, TColor Color) {
  if (!ProgramSettings()) return;
  SetEditorBackground(Color == kAutoColor ? clWindow : Color);
  SaveSettings(*ProgramSettings());
}
