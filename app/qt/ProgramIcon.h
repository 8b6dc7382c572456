#pragma once

#include <QIcon>

// The program's icon, from the PNG sizes compiled into the program.
QIcon ProgramIcon();
