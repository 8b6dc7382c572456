#pragma once

#include <QString>

// The program's title (app/ApplicationTitle.h) from the executable's path,
// with Qt's lower case.
QString ApplicationTitle(const QString& executablePath);
