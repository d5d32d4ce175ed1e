// What the window's command gate tells when a command runs out of memory outside the history's
// catch (ui/base/commandgate.h): that the command was undone and the drawing is as it was only
// when the drawing did not change while it ran; a command whose step was recorded before the
// memory ran out (the new group made, its editor being opened) leaves the step, and the message
// says that the drawing keeps it.
#include "commands/cutcommands.h"
#include "cuts/circlecut.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "programfixture.h"
#include "ui/base/commandgate.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <new>

class TestCommandGate : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    void aCommandThatRunsOutOfMemoryIsToldAsWhatItLeft_data()
    {
        const QString undone = QStringLiteral("It was undone: the drawing is as it was before.");
        const QString kept =
            QStringLiteral("The drawing keeps what was changed before the memory ran out.");
        QTest::addColumn<bool>("recordsFirst");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("untold");
        QTest::newRow("before any change") << false << undone << kept;
        QTest::newRow("after a step was recorded") << true << kept << undone;
    }
    // The Group command's handler stood in for by one that records a step (a new circle) or not,
    // and then runs out of memory; the window's gate tells the user which it was.
    void aCommandThatRunsOutOfMemoryIsToldAsWhatItLeft()
    {
        QFETCH(bool, recordsFirst);
        QFETCH(QString, told);
        QFETCH(QString, untold);
        CShownProgram window;
        CMirvexDoc& document = window.Document();
        const int steps = window.UndoCount();
        QString message;
        CDialogScript script;
        script.Then([&message](QWidget* dialog) {
            message = TextOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        const bool ran =
            CCommandGate(window.frame)
                .Run(
                    [&] {
                        if (recordsFirst) {
                            auto circle = std::make_unique<CCircleCut>();
                            circle->SetCenter(CDPoint2D(0, 0));
                            circle->SetRadius(1.0);
                            document.GetCommandManager().DoCommand(
                                std::make_unique<UNDO::CCreateCutCommand>(
                                    document, CSharedPointerWContainer(std::move(circle))),
                                false);
                        }
                        throw std::bad_alloc();
                    },
                    window.Command(RIBBON_COMMAND::kGroupCreate));
        QVERIFY(ran);
        RunSentCommands();
        QVERIFY(script.IsDone());
        QVERIFY2(message.contains(QStringLiteral("There was not enough memory for \"Create\".")),
                 qPrintable(message));
        QVERIFY2(message.contains(told), qPrintable(message));
        QVERIFY2(!message.contains(untold), qPrintable(message));
        QCOMPARE(window.UndoCount(), steps + (recordsFirst ? 1 : 0));
    }
};

QTEST_MAIN(TestCommandGate)
#include "test_commandgate.moc"
