// The component classes of the platform that layouts can name: listed here so that they are
// registered even when nothing else in the program mentions them.
#include "platform/gui/controls/actions.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/controls/grids.h"
#include "platform/gui/controls/image_list.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/scroll_box.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/gui/timer.h"

// Calling this passes every listed class to RegisterClass, whether or not other code refers to it;
// a class a layout names must appear in this list to be registered here.
void RegisterStandardClasses() {
  // The braced list is an initializer_list of pointers, so the classes are registered in the order
  // written, and a class listed twice would be passed to RegisterClass twice.
  for (const TClassInfo* info :
       {&TForm::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass(), &TBitBtn::StaticClass(),
        &TSpeedButton::StaticClass(), &TCheckBox::StaticClass(), &TRadioButton::StaticClass(),
        &TGroupBox::StaticClass(), &TEdit::StaticClass(), &TMemo::StaticClass(), &TComboBox::StaticClass(),
        &TListBox::StaticClass(), &TScrollBar::StaticClass(), &TMainMenu::StaticClass(),
        &TPopupMenu::StaticClass(), &TMenuItem::StaticClass(), &TAction::StaticClass(),
        &TActionList::StaticClass(), &TImageList::StaticClass(), &TTimer::StaticClass(),
        &TOpenDialog::StaticClass(), &TSaveDialog::StaticClass(), &TFontDialog::StaticClass(),
        &TColorDialog::StaticClass(), &TPanel::StaticClass(), &TBevel::StaticClass(), &TShape::StaticClass(),
        &TImage::StaticClass(), &TPaintBox::StaticClass(), &TSplitter::StaticClass(), &TRadioGroup::StaticClass(),
        &TPageControl::StaticClass(), &TTabSheet::StaticClass(), &TTrackBar::StaticClass(),
        &TProgressBar::StaticClass(), &TUpDown::StaticClass(), &TStatusBar::StaticClass(),
        &TScrollBox::StaticClass(), &TDrawGrid::StaticClass()})
    RegisterClass(*info);
}
