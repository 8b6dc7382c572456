#pragma once

#include <QString>

// The title the program goes by, for the caption of its message boxes: the
// executable's file name up to its first ".", every character after the
// first in lower case ("/usr/bin/MPREMARK-GUI" gives "Mpremark-gui").
QString ApplicationTitle(const QString& executablePath);
