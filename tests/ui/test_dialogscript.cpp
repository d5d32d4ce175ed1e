// The dialog script that the window tests answer modal dialogs with, when several are alive at
// once: each dialog goes to the script that waits for it, a finished script never closes a dialog
// a later script is waiting for, and a dialog nobody waits for is closed once, so exec returns.
#include "dialogscript.h"

#include <QDialog>
#include <QtTest>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<QStringList>)

namespace {

// Shows a modal dialog of that title and waits until someone closes it.
int RunDialog(const QString& title)
{
    QDialog dialog;
    dialog.setWindowTitle(title);
    return dialog.exec();
}

}  // namespace

class CDialogScriptTest : public QObject
{
    Q_OBJECT

  private slots:
    // Scripts made in order, each with a number of Escape answers; then the dialogs run one after
    // another. Which script answered or dismissed each dialog is what the scripts record.
    void dialogsGoToTheScriptWaitingForThem_data()
    {
        QTest::addColumn<std::vector<int>>("answers");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<std::vector<QStringList>>("titles");
        QTest::addColumn<std::vector<QStringList>>("unexpected");
        QTest::newRow("a finished script leaves the next dialog to a later one")
            << std::vector<int>{0, 1} << QStringList{"one"} << std::vector<QStringList>{{}, {"one"}}
            << std::vector<QStringList>{{}, {}};
        QTest::newRow("the older script answers first")
            << std::vector<int>{1, 1} << QStringList{"one", "two"}
            << std::vector<QStringList>{{"one"}, {"two"}} << std::vector<QStringList>{{}, {}};
        QTest::newRow("the older script keeps its turn until it is done")
            << std::vector<int>{2, 1} << QStringList{"one", "two", "three"}
            << std::vector<QStringList>{{"one", "two"}, {"three"}}
            << std::vector<QStringList>{{}, {}};
        QTest::newRow("nobody waits: the newest closes it")
            << std::vector<int>{0, 0} << QStringList{"one"} << std::vector<QStringList>{{}, {}}
            << std::vector<QStringList>{{}, {"one"}};
        QTest::newRow("answers used up: the newest closes the rest")
            << std::vector<int>{1, 0, 1} << QStringList{"one", "two", "three"}
            << std::vector<QStringList>{{"one"}, {}, {"two"}}
            << std::vector<QStringList>{{}, {}, {"three"}};
    }
    void dialogsGoToTheScriptWaitingForThem()
    {
        QFETCH(std::vector<int>, answers);
        QFETCH(QStringList, dialogs);
        QFETCH(std::vector<QStringList>, titles);
        QFETCH(std::vector<QStringList>, unexpected);
        std::vector<std::unique_ptr<CDialogScript>> scripts;
        for (const int count : answers) {
            scripts.push_back(std::make_unique<CDialogScript>());
            for (int answer = 0; answer < count; ++answer)
                scripts.back()->Escape();
        }
        for (const QString& title : dialogs)
            QCOMPARE(RunDialog(title), int(QDialog::Rejected));
        for (std::size_t script = 0; script < scripts.size(); ++script) {
            QCOMPARE(scripts[script]->Titles(), titles[script]);
            QCOMPARE(scripts[script]->Unexpected(), unexpected[script]);
            QVERIFY(scripts[script]->IsDone());
        }
    }

    // A question asked while an answer runs goes to the next script waiting, and the dialog that
    // asked it, active again when the question closes, is not answered a second time.
    void aQuestionFromAnAnswerGoesToTheNextScript()
    {
        CDialogScript outer;
        outer.Then([](QWidget* dialog) {
            QCOMPARE(RunDialog(QStringLiteral("question")), int(QDialog::Rejected));
            qobject_cast<QDialog*>(dialog)->accept();
        });
        CDialogScript questions;
        questions.Escape();
        QCOMPARE(RunDialog(QStringLiteral("asks")), int(QDialog::Accepted));
        QCOMPARE(outer.Titles(), QStringList{QStringLiteral("asks")});
        QCOMPARE(questions.Titles(), QStringList{QStringLiteral("question")});
        QVERIFY(outer.Unexpected().isEmpty());
        QVERIFY(questions.Unexpected().isEmpty());
    }
};

QTEST_MAIN(CDialogScriptTest)
#include "test_dialogscript.moc"
