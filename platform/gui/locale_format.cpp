/*
 * Reads the interface locale's decimal point from Qt, giving '.' whenever that point is not one
 * ASCII character.
 */
#include "platform/gui/locale_format.h"

#include <QLocale>
#include <QString>

#include "platform/locale.h"
#include "platform/locale_names.h"

char InterfaceDecimalSeparator() {
  const std::string name(LocaleIcuName(InterfaceLcid()));
  const QString point = QLocale(QString::fromStdString(name)).decimalPoint();
  return point.size() == 1 && point.at(0).unicode() < 0x80 ? char(point.at(0).unicode()) : '.';
}
