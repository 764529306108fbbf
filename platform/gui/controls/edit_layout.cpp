/*
 * Reaches through a TCustomEdit to its Qt widget and acts only when that widget is a QLineEdit.
 * For that widget it sets the side text margins or the text alignment; any other widget is left
 * unchanged.
 */
#include "platform/gui/controls/edit_layout.h"

#include <QLineEdit>

#include "platform/gui/controls/std_controls.h"

void SetEditTextMargins(TCustomEdit& edit, int left, int right) {
  if (auto* line = qobject_cast<QLineEdit*>(edit.Widget())) line->setTextMargins(left, 0, right, 0);
}

void SetEditAlignment(TCustomEdit& edit, TAlignment alignment) {
  auto* line = qobject_cast<QLineEdit*>(edit.Widget());
  if (!line) return;
  // Any alignment other than right or centre maps to left, and vertical centring is added on every
  // call.
  const Qt::Alignment h = alignment == taRightJustify ? Qt::AlignRight
                          : alignment == taCenter     ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
  line->setAlignment(h | Qt::AlignVCenter);
}
