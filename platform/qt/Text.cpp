// Text conversion with the toolkit's Unicode case mapping.

#include "SysUtils.h"

#include <QString>

AnsiString AnsiUpperCase(const AnsiString& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

AnsiString AnsiLowerCase(const AnsiString& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}
