/*
 * Grabs the control's widget, children included, as a pixmap. It converts the image to 32-bit ARGB
 * and stores it in the bitmap, which is resized to match.
 */
#include "platform/gui/forms/control_grab.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/gui/control.h"
#include "platform/gui/graphics.h"

void GrabControl(TControl& control, TBitmap& bitmap) {
  QImage image = control.Widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  bitmap.SetSize(image.width(), image.height());
  bitmap.Image() = image;
}
