#include "gfx/qt/program_identity.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QString>

namespace gfx {

QIcon program_icon() {
    // Every size scripts/make-icon.sh renders: the resource of gfx/qt/CMakeLists.txt holds the
    // pictures of gfx/qt/icon/; each picture's size is read from the picture.
    QIcon icon;
    const QDir pictures(QStringLiteral(":/pelidor/icon"));
    for (const QString& name : pictures.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        icon.addFile(pictures.filePath(name));
    }
    return icon;
}

void set_program_identity() {
    QApplication::setWindowIcon(program_icon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(k_desktop_file_name));
}

}  // namespace gfx
