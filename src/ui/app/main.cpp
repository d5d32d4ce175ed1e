#include "cuts/parts/registerparts.h"
#include "cuts/registercuts.h"
#include "geometry/registergeometry.h"
#include "ui/app/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ostrand"));
    QApplication::setApplicationName(QStringLiteral("Mirvex"));

    RegisterGeometryClasses();
    RegisterCutClasses();
    RegisterPartClasses();

    CMainWindow window;
    window.show();
    return QApplication::exec();
}
