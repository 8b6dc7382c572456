#include "ProgramIcon.h"

#include <QDir>

QIcon ProgramIcon()
{
    // Every size compiled into the program, one folder "NxN" each (the
    // sizes are listed once, in app/CMakeLists.txt).
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        icon.addFile(sizes.filePath(size + QStringLiteral("/apps/mpremark-gui.png")));
    return icon;
}
