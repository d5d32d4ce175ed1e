// The small question dialogs filled through their widgets: "Cut Order", "Clean Cuts" (also under a
// decimal comma), "Cut Alignment Selection", "Select Target" and "AI Import Options", each with
// what OK and Cancel leave in the caller's data; and the commands that ask them from the window,
// each one undo step that Undo takes back to the file as it was.
#include "core/xmlmarkup.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "programfixture.h"
#include "ui/base/numberedit.h"
#include "ui/dialogs/aioptionsdlg.h"
#include "ui/dialogs/cleancutsdlg.h"
#include "ui/dialogs/cutalignselectdlg.h"
#include "ui/dialogs/cutorderdlg.h"
#include "ui/dialogs/selecttargetdlg.h"
#include "windowtestsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Three named cuts of the fixture: the circle, the rectangle and the ellipse.
CCutArray ThreeCuts(const CMirvexDoc& document)
{
    return {FirstCut(document, "CCircleCut"), FirstCut(document, "CRectangleCut"),
            FirstCut(document, "CEllipseCut")};
}

QPushButton* Button(const QWidget& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

void ClickOk(QWidget& dialog)
{
    ClickButton(dialog, QStringLiteral("OK"));
}

}  // namespace

class CQuestionDialogsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Up on the first entry and Down on the last change nothing; down and back up again is no
    // change and ends as cancelled; a real move rearranges the caller's list.
    void cutOrder()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        const CCutArray three = ThreeCuts(program.Document());
        {
            CCutList cuts(three.begin(), three.end());
            CCutOrderDlg dialog(cuts);
            QVERIFY(ShowDialog(dialog));
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("cutOrderList"));
            QCOMPARE(list->currentRow(), 0);
            QTest::mouseClick(Button(dialog, "upButton"), Qt::LeftButton);
            QCOMPARE(list->currentRow(), 0);
            QTest::mouseClick(Button(dialog, "downButton"), Qt::LeftButton);
            QTest::mouseClick(Button(dialog, "upButton"), Qt::LeftButton);
            ClickRow(*list, 2);
            QTest::mouseClick(Button(dialog, "downButton"), Qt::LeftButton);
            QCOMPARE(list->currentRow(), 2);
            ClickOk(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(std::equal(cuts.begin(), cuts.end(), three.begin()));
        }
        {
            CCutList cuts(three.begin(), three.end());
            CCutOrderDlg dialog(cuts);
            QVERIFY(ShowDialog(dialog));
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("cutOrderList"));
            ClickRow(*list, 2);
            QTest::mouseClick(Button(dialog, "upButton"), Qt::LeftButton);
            QTest::mouseClick(Button(dialog, "upButton"), Qt::LeftButton);
            ClickOk(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            const CCutArray expected{three[2], three[0], three[1]};
            QVERIFY(std::equal(cuts.begin(), cuts.end(), expected.begin()));
        }
    }

    // The area is typed in the user's locale; a negative area is 0; text that is no number is
    // refused with a message that names the field and keeps the dialog open; Cancel leaves the
    // area.
    void cleanCuts()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        struct CCase
        {
            const char* typed;
            bool accepted;
            double area;
        };
        for (const CCase& c :
             {CCase{"0,25", true, 0.25}, CCase{"-1", true, 0.0}, CCase{"abc", false, 0.0035}}) {
            double area = 0.0035;
            CCleanCutsDlg dialog(area);
            QVERIFY(ShowDialog(dialog));
            auto* edit = dialog.findChild<CNumberEdit*>(QStringLiteral("minimumArea"));
            QCOMPARE(edit->text(), QStringLiteral("0,0035"));
            edit->selectAll();
            edit->del();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            QCOMPARE(edit->text(), QString::fromLatin1(c.typed));
            QString message;
            CDialogScript script;
            if (!c.accepted) script.EscapeMessage(message);
            ClickOk(dialog);
            QVERIFY2(script.IsDone(), c.typed);
            QVERIFY2(c.accepted || message.startsWith(QStringLiteral("Enter a number: ")), c.typed);
            QVERIFY2(dialog.isVisible() != c.accepted, c.typed);
            QVERIFY2(std::abs(area - c.area) < 1e-12, c.typed);
        }
        double area = 0.0035;
        CCleanCutsDlg dialog(area);
        QVERIFY(ShowDialog(dialog));
        dialog.findChild<CNumberEdit*>(QStringLiteral("minimumArea"))->setText(QStringLiteral("2"));
        ClickButton(dialog, QStringLiteral("Cancel"));
        QCOMPARE(area, 0.0035);
    }

    // Picking the third of three cuts puts it first: third, second, first.
    void alignSelection()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        const CCutArray three = ThreeCuts(program.Document());
        CCutArray cuts = three;
        CCutAlignSelectDlg dialog(cuts);
        QVERIFY(ShowDialog(dialog));
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("alignList"));
        QCOMPARE(list->currentRow(), 0);
        ClickRow(*list, 2);
        ClickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY((cuts == CCutArray{three[2], three[1], three[0]}));
    }

    // OK without a pick ends as cancelled with every flag clear; with picks, exactly those are
    // flagged. The operation is named.
    void selectTarget()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        const CCutArray three = ThreeCuts(program.Document());
        std::vector<CSelectTargetDlg::CCutWSelection> cuts;
        for (const CSharedPointerWContainer& cut : three)
            cuts.push_back({cut, true});
        {
            CSelectTargetDlg dialog(cuts, 1);
            QVERIFY(ShowDialog(dialog));
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("operationName"))->text(),
                     QStringLiteral("Intersection"));
            ClickOk(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            for (const auto& entry : cuts)
                QVERIFY(!entry.Selected);
        }
        CSelectTargetDlg dialog(cuts, 0);
        QVERIFY(ShowDialog(dialog));
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("targetList"));
        ClickRow(*list, 0);
        ClickRow(*list, 2);
        ClickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(cuts[0].Selected && !cuts[1].Selected && cuts[2].Selected);
    }

    // The options dialog shows the options it was given and writes the boxes back on OK only.
    void importOptions()
    {
        CImportOptions options;
        {
            CAIOptionsDlg dialog(options);
            QVERIFY(ShowDialog(dialog));
            QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("ignoreSmall")),
                              Qt::LeftButton);
            ClickButton(dialog, QStringLiteral("Cancel"));
            QVERIFY(options.bIgnoreSmall);
        }
        CAIOptionsDlg dialog(options);
        QVERIFY(ShowDialog(dialog));
        QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("whiteAsHoles")),
                          Qt::LeftButton);
        ClickOk(dialog);
        QVERIFY(!options.bWhiteAsHoles);
        QVERIFY(options.bMergeTouching && options.bRemoveBoundingRect && options.bIgnoreSmall);
    }

    // From the window: Set Order, Clean, Left alignment and Subtract each ask their dialog and
    // make one undo step that Undo takes back to the file as it was; cancelling makes none.
    void commandsFromTheWindow()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const CCutArray three = ThreeCuts(document);
        const auto select = [&](const CCutArray& cuts) {
            document.ClearSelection(false);
            for (const CSharedPointerWContainer& cut : cuts)
                document.SelectCut(cut, false, false);
            program.frame.UpdateFromDocument();
        };
        const auto undoBack = [&](const char* what) {
            QVERIFY2(document.GetCommandManager().GetUndoCount() == 1, what);
            document.UndoRedo(true, 1);
            QVERIFY2(FileText(document) == before, what);
            document.GetCommandManager().Clear();
        };
        {
            CDialogScript script;
            script.Then([](QWidget* dialog) {
                auto* list = dialog->findChild<QListWidget*>(QStringLiteral("cutOrderList"));
                ClickRow(*list, 1);
                QTest::mouseClick(Button(*dialog, "upButton"), Qt::LeftButton);
                ClickOk(*dialog);
            });
            program.Command(32919)->trigger();
            QVERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Cut Order")});
            undoBack("Set Order");
        }
        {
            CDialogScript script;
            script.Then([](QWidget* dialog) { ClickButton(*dialog, QStringLiteral("Cancel")); });
            program.Command(32810)->trigger();
            QVERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Clean Cuts")});
            QVERIFY(!document.CanUndo());
        }
        {
            select({three[0], three[1]});
            QVERIFY(program.IsEnabled(32791));
            CDialogScript script;
            script.Then([](QWidget* dialog) {
                ClickRow(*dialog->findChild<QListWidget*>(QStringLiteral("alignList")), 1);
                ClickOk(*dialog);
            });
            const CDAxisAlignedRect reference = three[1]->GetCut()->GetAxisAlignedRect();
            program.Command(32791)->trigger();
            QVERIFY(script.IsDone());
            QCOMPARE(three[1]->GetCut()->GetAxisAlignedRect(), reference);
            QVERIFY(std::abs(three[0]->GetCut()->GetAxisAlignedRect().GetEdge(
                                 CDAxisAlignedRect::EDGE_LEFT) -
                             reference.GetEdge(CDAxisAlignedRect::EDGE_LEFT)) < 1e-9);
            undoBack("Left");
        }
        {
            select({three[0], three[1]});
            QVERIFY(program.IsEnabled(32826));
            const int count = document.GetCutCount();
            CDialogScript script;
            script.Then([](QWidget* dialog) {
                ClickRow(*dialog->findChild<QListWidget*>(QStringLiteral("targetList")), 1);
                ClickOk(*dialog);
            });
            program.Command(32826)->trigger();
            QVERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Select Target")});
            QCOMPARE(document.GetCutCount(), count - 1);
            QCOMPARE(document.GetSelectedCuts().size(), std::size_t{1});
            QCOMPARE(std::string_view(document.GetSelectedCuts().front()->GetCut()->GetClassName()),
                     std::string_view("CCombinedCut"));
            undoBack("Subtract");
        }
        // A member of a group is no top-level cut: no combination.
        select({three[0], AsParentCutMember(document)});
        QVERIFY(!program.IsEnabled(32826));
    }

  private:
    static CSharedPointerWContainer AsParentCutMember(const CMirvexDoc& document)
    {
        CCutArray members;
        FirstCut(document, "CGroupCut")->GetCut()->GetChildren(members, false);
        return members.front();
    }
};

QTEST_MAIN(CQuestionDialogsTest)
#include "test_questiondialogs.moc"
