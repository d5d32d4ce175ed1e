#include "ui/app/mainwindow.h"

CMainWindow::CMainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Mirvex"));
    resize(1200, 800);
}
