/*
 * Shows a main window, waits until the window system has exposed it, and checks that its title is
 * "Mirvex".
 */
#include "ui/app/mainwindow.h"

#include <QApplication>
#include <QtTest>

class CMainWindowTest : public QObject
{
    Q_OBJECT

  private slots:
    void showsItsTitle()
    {
        CMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Mirvex"));
    }
};

QTEST_MAIN(CMainWindowTest)
#include "test_mainwindow.moc"
