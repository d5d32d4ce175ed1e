// "Layer Settings" and "Layer Delete" driven through their widgets on the part fixture (the part
// design layer and two layers of cuts): what each layer allows, new and deleted layers as undo
// steps that Undo takes back to the file as it was, the question before a layer with cuts goes,
// why the last cut layer cannot go, renaming, the 63-layer limit, and the picked layer becoming
// the current one.
#include "accessiblenames.h"
#include "commands/layercommands.h"
#include "core/xmlmarkup.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "programfixture.h"
#include "ui/dialogs/layeroptionsdlg.h"
#include "windowtestsupport.h"

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <string>

namespace {

QPushButton* Button(const QWidget& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    if (button == nullptr) qFatal("no button %s", name);
    return button;
}

QListWidget* List(const QWidget& dialog, const char* name)
{
    return dialog.findChild<QListWidget*>(QString::fromLatin1(name));
}

// Picks the entry of a layer (the list runs from the highest layer down).
void PickLayer(const CMirvexDoc& document, QListWidget& list, int layer)
{
    const int row = static_cast<int>(document.GetLayers().size()) - 1 - layer;
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
}

// The number of top-level cuts on a layer.
int CutsOn(const CMirvexDoc& document, int layer)
{
    int count = 0;
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        count += cut->GetCut()->GetLayer() == layer ? 1 : 0;
    return count;
}

// What a button says of itself: its tooltip, its accessible description, and the description
// assistive technology reads.
QStringList Says(QPushButton& button)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    return {button.toolTip(), button.accessibleDescription(),
            face != nullptr ? face->text(QAccessible::Description) : QString()};
}

struct CDialogOnFixture
{
    CDialogOnFixture()
    {
        if (!program.frame.OpenFile(program.CopyOfFixture())) qFatal("fixture not opened");
        before = FileText(program.Document());
        dialog = std::make_unique<CLayerOptionsDlg>(program.Document());
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get())) qFatal("dialog not shown");
    }
    CMirvexDoc& Document() { return program.Document(); }
    QListWidget& Layers() const { return *List(*dialog, "layerList"); }

    CProgram program;
    std::string before;
    std::unique_ptr<CLayerOptionsDlg> dialog;
};

}  // namespace

class CLayerOptionsDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // The part design layer may be hidden and coloured, never locked, renamed or deleted; with
    // three layers the others may be deleted.
    void whatEachLayerAllows()
    {
        CDialogOnFixture fixture;
        CLayerOptionsDlg& dialog = *fixture.dialog;
        QCOMPARE(fixture.Document().GetLayers().size(), std::size_t{3});
        QCOMPARE(dialog.GetSelectedLayer(), fixture.Document().GetCurrentLayerIndex());
        QCOMPARE(fixture.Layers().item(2)->text(), QStringLiteral("Part Design"));
        PickLayer(fixture.Document(), fixture.Layers(), 0);
        QVERIFY(Button(dialog, "visible")->isEnabled());
        QVERIFY(Button(dialog, "color")->isEnabled());
        QVERIFY(!Button(dialog, "locked")->isEnabled());
        QVERIFY(!Button(dialog, "deleteLayer")->isEnabled());
        QVERIFY(!dialog.findChild<QLineEdit*>(QStringLiteral("layerName"))->isEnabled());
        for (const int layer : {1, 2}) {
            PickLayer(fixture.Document(), fixture.Layers(), layer);
            QVERIFY(Button(dialog, "deleteLayer")->isEnabled());
            QVERIFY(Button(dialog, "locked")->isEnabled());
        }
        // Visible is an undo step, and its text follows the switch.
        QCOMPARE(Button(dialog, "visible")->text(), QStringLiteral("Visible"));
        QTest::mouseClick(Button(dialog, "visible"), Qt::LeftButton);
        QVERIFY(!fixture.Document().GetLayers()[2].Visible);
        QCOMPARE(Button(dialog, "visible")->text(), QStringLiteral("Invisible"));
        QCOMPARE(fixture.Document().GetCommandManager().GetUndoCount(), 1);
        // Closing makes the picked layer current.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(fixture.Document().GetCurrentLayerIndex(), 2);
        fixture.Document().UndoRedo(true, 1);
        fixture.Document().SetCurrentLayerIndex(1);
        QCOMPARE(FileText(fixture.Document()), fixture.before);
    }

    // A new layer is picked and deleted again without a question; afterwards nothing is picked.
    // A layer with cuts asks first: Cancel keeps it, shifting moves its cuts; Undo gives the file
    // back.
    void newAndDeletedLayers()
    {
        CDialogOnFixture fixture;
        CLayerOptionsDlg& dialog = *fixture.dialog;
        CMirvexDoc& document = fixture.Document();
        QTest::mouseClick(Button(dialog, "newLayer"), Qt::LeftButton);
        QCOMPARE(document.GetLayers().size(), std::size_t{4});
        QCOMPARE(dialog.GetSelectedLayer(), 3);
        {
            CDialogScript script;
            QTest::mouseClick(Button(dialog, "deleteLayer"), Qt::LeftButton);
            QVERIFY(script.Unexpected().isEmpty());
        }
        QCOMPARE(document.GetLayers().size(), std::size_t{3});
        QCOMPARE(dialog.GetSelectedLayer(), -1);
        QVERIFY(!Button(dialog, "deleteLayer")->isEnabled());

        const int layer = CutsOn(document, 1) > 0 ? 1 : 2;
        const int other = 3 - layer;
        const int moved = CutsOn(document, layer);
        QVERIFY(moved > 0);
        PickLayer(document, fixture.Layers(), layer);
        {
            CDialogScript script;
            // Opened only from Layer Settings, the question is checked for its names here.
            QStringList unnamed;
            script.Then([&unnamed](QWidget* ask) {
                unnamed = UnnamedControls(*ask) + DoublyNamedControls(*ask);
                QTest::keyClick(ask, Qt::Key_Escape);
            });
            QTest::mouseClick(Button(dialog, "deleteLayer"), Qt::LeftButton);
            QVERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Layer Delete")});
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        }
        QCOMPARE(document.GetLayers().size(), std::size_t{3});
        const int before = CutsOn(document, other);
        {
            CDialogScript script;
            script.Then([](QWidget* ask) {
                QCOMPARE(List(*ask, "replacementList")->count(), 1);
                QTest::mouseClick(Button(*ask, "shiftCuts"), Qt::LeftButton);
            });
            QTest::mouseClick(Button(dialog, "deleteLayer"), Qt::LeftButton);
            QVERIFY(script.IsDone());
        }
        QCOMPARE(document.GetLayers().size(), std::size_t{2});
        QCOMPARE(CutsOn(document, 1), before + moved);
        dialog.accept();
        document.UndoRedo(true, document.GetCommandManager().GetUndoCount());
        document.SetCurrentLayerIndex(1);
        QCOMPARE(FileText(document), fixture.before);
    }

    // On a new part's one cut layer Delete is greyed, and its tooltip and what assistive
    // technology reads of it say that the last cut layer cannot go; with a second layer made by
    // New it is offered on both with the text of what it does, and once that layer is deleted
    // again the reason is back.
    void theLastCutLayerSaysWhyItCannotBeDeleted()
    {
        CProgram program;
        CMirvexDoc& document = program.Document();
        QCOMPARE(document.GetLayers().size(), std::size_t{2});
        CLayerOptionsDlg dialog(document);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPushButton& remove = *Button(dialog, "deleteLayer");
        const QString deletes = QStringLiteral(
            "Delete the selected layer.  Any cuts in the layer will be shifted to the next layer.");
        const QString cannot = QStringLiteral("The last cut layer cannot be deleted: a part always "
                                              "keeps one layer for its cuts.");
        PickLayer(document, *List(dialog, "layerList"), 1);
        QCOMPARE(dialog.GetSelectedLayer(), 1);
        QVERIFY(!remove.isEnabled());
        QCOMPARE(Says(remove), QStringList(3, cannot));

        QTest::mouseClick(Button(dialog, "newLayer"), Qt::LeftButton);
        QCOMPARE(document.GetLayers().size(), std::size_t{3});
        QCOMPARE(dialog.GetSelectedLayer(), 2);
        QVERIFY(remove.isEnabled());
        QCOMPARE(Says(remove), QStringList(3, deletes));
        PickLayer(document, *List(dialog, "layerList"), 1);
        QVERIFY(remove.isEnabled());
        QCOMPARE(Says(remove), QStringList(3, deletes));

        PickLayer(document, *List(dialog, "layerList"), 2);
        QTest::mouseClick(&remove, Qt::LeftButton);
        QCOMPARE(document.GetLayers().size(), std::size_t{2});
        PickLayer(document, *List(dialog, "layerList"), 1);
        QVERIFY(!remove.isEnabled());
        QCOMPARE(Says(remove), QStringList(3, cannot));
    }

    // A name changes the list at once, is no undo step, and marks the document changed.
    void renaming()
    {
        CDialogOnFixture fixture;
        CMirvexDoc& document = fixture.Document();
        document.SetModifiedFlag(false);
        PickLayer(document, fixture.Layers(), 2);
        auto* name = fixture.dialog->findChild<QLineEdit*>(QStringLiteral("layerName"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Pockets"));
        QCOMPARE(document.GetLayers()[2].Name, std::string("Pockets"));
        QCOMPARE(fixture.Layers().item(0)->text(), QStringLiteral("Pockets"));
        QVERIFY(!document.CanUndo());
        QVERIFY(document.IsModified());
    }

    // With 62 layers New is offered; the 63rd is the last.
    void atMost63Layers()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        while (document.GetLayers().size() < 62)
            document.GetCommandManager().DoCommand(
                std::make_unique<UNDO::CNewLayerCommand>(
                    document, CLayer(static_cast<unsigned>(document.GetLayers().size()))),
                true);
        CLayerOptionsDlg dialog(document);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(Button(dialog, "newLayer")->isEnabled());
        QTest::mouseClick(Button(dialog, "newLayer"), Qt::LeftButton);
        QCOMPARE(document.GetLayers().size(), std::size_t{63});
        QVERIFY(!Button(dialog, "newLayer")->isEnabled());
    }

    // The ribbon's Settings opens the dialog on the document.
    void settingsFromTheWindow()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        QVERIFY(program.IsEnabled(32860));
        CDialogScript script;
        script.Escape();
        program.Command(32860)->trigger();
        QVERIFY(script.IsDone());
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Layer Settings")});
    }
};

QTEST_MAIN(CLayerOptionsDlgTest)
#include "test_layeroptionsdlg.moc"
