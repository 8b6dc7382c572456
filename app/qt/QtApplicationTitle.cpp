#include "QtApplicationTitle.h"

#include "ApplicationTitle.h"

#include <QChar>

QString ApplicationTitle(const QString& executablePath)
{
    const auto toLower = [](char16_t unit) { return static_cast<char16_t>(QChar::toLower(unit)); };
    return QString::fromStdU16String(mpremark::ApplicationTitle(executablePath.toStdU16String(), toLower));
}
