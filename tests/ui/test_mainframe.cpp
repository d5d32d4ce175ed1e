// The main window with the real application object and document: what it shows at start, and the
// New, Open, Save, Save As and Close flows with the user's answers scripted, including the save
// question before changes could be lost, failed opens that leave the document as it was, and the
// recent-file list.
#include "commands/layercommands.h"
#include "cuts/parts/registerparts.h"
#include "cuts/registercuts.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "geometry/boundingrect.h"
#include "geometry/registergeometry.h"
#include "programfixture.h"
#include "support/tempfolder.h"
#include "ui/app/doctemplatewpart.h"
#include "ui/app/mirvexapp.h"
#include "ui/app/recentfilelist.h"
#include "ui/mainframe/mainframe.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonlayercombobox.h"
#include "ui/ribbon/ribbonundobutton.h"
#include "ui/views/designview.h"
#include "ui/views/tabbedview.h"

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QtTest>

#include <cmath>
#include <memory>
#include <string_view>

namespace fs = std::filesystem;

namespace {

using namespace RIBBON_COMMAND;

const QString kPartTitle = QStringLiteral("Every kind - Mirvex");
const QString kEmptyTitle = QStringLiteral("Empty - Mirvex");
constexpr int kSaveButton = 100;
constexpr int kSaveAsButton = 101;
constexpr int kDontSaveButton = 102;
constexpr int kCancelButton = 103;

}  // namespace

class CMainFrameTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterGeometryClasses();
        RegisterCutClasses();
        RegisterPartClasses();
    }

    void startsWithAnEmptyDocument()
    {
        CProgram program;
        QVERIFY(program.libraryProblems.empty());
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        QCOMPARE(program.frame.windowTitle(), kEmptyTitle);

        const CTabbedView* tabs = program.frame.GetTabbedView();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(CTabbedView::kDesignTab), QStringLiteral("Design"));
        QCOMPARE(tabs->tabText(CTabbedView::k3DViewTab), QStringLiteral("3D View"));
        QCOMPARE(tabs->currentIndex(), int(CTabbedView::kDesignTab));

        QCOMPARE(program.frame.dockWidgetArea(program.frame.GetInstructorPane()),
                 Qt::RightDockWidgetArea);
        QCOMPARE(program.frame.GetInstructorPane()->windowTitle(), QStringLiteral("Instructor"));
        QCOMPARE(program.frame.dockWidgetArea(program.frame.GetCutListPane()),
                 Qt::LeftDockWidgetArea);
        QCOMPARE(program.frame.GetCutListPane()->windowTitle(), QStringLiteral("Cut List"));
        QCOMPARE(program.frame.GetPositionPane()->text(), QStringLiteral("0, 0"));
        program.frame.SetPositionText(QStringLiteral("Pos= 1.00, 2.00"));
        QCOMPARE(program.frame.GetPositionPane()->text(), QStringLiteral("Pos= 1.00, 2.00"));

        // Nothing to save or close without a part.
        for (const int command : {kFileSave, kFileSaveAs, kFileClose})
            QVERIFY2(!program.IsEnabled(command), qPrintable(QString::number(command)));
        QVERIFY(program.IsEnabled(kFileNew) && program.IsEnabled(kFileOpen));
    }

    // The visual style is stored by its id; an id the program does not know is kept, with the
    // default colours.
    void looksAreStoredById()
    {
        CProgram program;
        QCOMPARE(program.settings.value(QStringLiteral("ApplicationLook")).toUInt(), 33001u);
        const QColor blue = QApplication::palette().color(QPalette::Window);

        const QList<QAction*> looks = program.frame.GetRibbon()->GetStyleMenu()->actions();
        const auto look = [&](unsigned id) -> QAction* {
            for (QAction* action : looks)
                if (action->data().toUInt() == id && action->isCheckable()) return action;
            return nullptr;
        };
        QVERIFY(look(33001)->isChecked());
        QVERIFY(!look(32998)->isEnabled());
        look(33005)->trigger();
        QVERIFY(look(33005)->isChecked() && !look(33001)->isChecked());
        QCOMPARE(program.settings.value(QStringLiteral("ApplicationLook")).toUInt(), 33005u);
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 128);

        program.frame.OnApplicationLook(12345);
        QCOMPARE(program.settings.value(QStringLiteral("ApplicationLook")).toUInt(), 12345u);
        QCOMPARE(QApplication::palette().color(QPalette::Window), blue);
        QVERIFY(std::none_of(looks.begin(), looks.end(), [](const QAction* action) {
            return action->isCheckable() && action->data().isValid() && action->isChecked();
        }));
    }

    void fontListArrivesAndTheWorkerIsJoined()
    {
        {
            CProgram program;
            QTRY_VERIFY_WITH_TIMEOUT(program.frame.HasFontFamilies(), 60000);
            QVERIFY(!program.frame.GetFontFamilies().isEmpty());
        }
        // A frame that goes at once stops and joins its worker; nothing reports to it afterwards.
        for (int i = 0; i < 5; ++i)
            CProgram program;
        QCoreApplication::processEvents();
    }

    void openShowsThePart()
    {
        CProgram program;
        const fs::path part = program.CopyOfFixture();
        CDialogScript script;
        script.ChooseFile(ToQString(part));
        QVERIFY(program.frame.OnFileOpen());
        QCOMPARE(program.frame.windowTitle(), kPartTitle);
        QCOMPARE(program.Document().GetPathName(), part);
        QVERIFY(!program.Document().IsModified());
        for (const int command : {kFileSave, kFileSaveAs, kFileClose})
            QVERIFY2(program.IsEnabled(command), qPrintable(QString::number(command)));
        QCOMPARE(program.recentFiles.GetFiles(), std::vector<fs::path>{part});
        QCOMPARE(program.frame.findChild<QMenu*>(QStringLiteral("recentFiles"))->actions().size(),
                 1);
        QVERIFY(script.IsDone());
        QVERIFY(script.Unexpected().isEmpty());
    }

    // One selected cut shows its own categories (active) with its context category; without a
    // single selected cut the default categories come back.
    void ribbonFollowsTheSelection()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        const CRibbonBar& ribbon = *program.frame.GetRibbon();
        const auto shown = [&ribbon] {
            QStringList names;
            for (const CRibbonCategory* category : ribbon.GetVisibleCategories())
                names.append(category->GetName());
            return names;
        };
        const QStringList defaults = {"Edit",
                                      "View",
                                      "Insert",
                                      "Combinations",
                                      "Advanced",
                                      "Trace Image",
                                      "ToolPath & Machine"};
        QCOMPARE(shown(), defaults);

        struct CCase
        {
            const char* className;
            QStringList categories;
            const char* active;
        };
        const CCase cases[] = {
            {"CCircleCut",
             {"View", "Trace Image", "Circle Cut", "Configuration", "ToolPath"},
             "Circle Cut"},
            {"CLineCut", {"View", "Trace Image", "Line Cut", "Operations", "ToolPath"}, "Line Cut"},
            {"CGroupCut", {"View", "Trace Image", "Group Cut", "ToolPath"}, "Group Cut"},
        };
        CMirvexDoc& document = program.Document();
        for (const CCase& c : cases) {
            CSharedPointerWContainer cut;
            for (const CSharedPointerWContainer& candidate : document.GetCutList())
                if (std::string_view(candidate->GetCut()->GetClassName()) == c.className)
                    cut = candidate;
            QVERIFY2(!cut.IsNull(), c.className);
            document.SelectCut(cut, true, true);
            QCOMPARE(shown(), c.categories);
            QCOMPARE(ribbon.GetActiveCategory()->GetName(), QString::fromLatin1(c.active));
        }
        QCOMPARE(ribbon.FindCategoryByData(37)->GetContextCaption(), "Configuration");

        document.ClearSelection(true);
        QCOMPARE(shown(), defaults);
        QCOMPARE(ribbon.GetActiveCategory()->GetName(), "Edit");
    }

    // The Undo and Redo lists show the newest ten steps; a line undoes or redoes that many steps,
    // the face and the keys one.
    void undoAndRedoFromTheRibbon()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        program.frame.show();
        program.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.frame));
        CMirvexDoc& document = program.Document();
        for (int i = 0; i < 12; ++i)
            QVERIFY(document.GetCommandManager().DoCommand(
                std::make_unique<UNDO::CLayerVisible>(document, 1), false));
        program.frame.UpdateFromDocument();
        UNDO::CCommandManager& history = document.GetCommandManager();

        QTest::keySequence(&program.frame, QKeySequence::Undo);
        QCOMPARE(history.GetUndoCount(), 11);
        document.UndoRedo(true, 11);
        program.frame.UpdateFromDocument();

        CRibbonUndoButton* redo = program.frame.GetRibbon()->GetUndoButton(false);
        redo->OpenList();
        const QStringList lines = redo->GetActions();
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.front(), QString::fromStdString(document.GetUndoRedoList(false).front()));
        QVERIFY(lines.front().startsWith(QStringLiteral("Redo ")));
        redo->HoverLine(3);
        QCOMPARE(redo->GetLabelText(), "Redo 3 Actions");
        redo->PickLine(3);
        QCOMPARE(history.GetUndoCount(), 3);
        redo->click();
        QCOMPARE(history.GetUndoCount(), 4);
        QTest::keySequence(&program.frame, QKeySequence::Redo);
        QCOMPARE(history.GetUndoCount(), 5);

        CRibbonUndoButton* undo = program.frame.GetRibbon()->GetUndoButton(true);
        undo->OpenList();
        QCOMPARE(undo->GetActions().size(), 5);
        QVERIFY(undo->GetActions().front().startsWith(QStringLiteral("Undo ")));
        undo->PickLine(5);
        QVERIFY(!history.CanUndo());
        QVERIFY(!program.IsEnabled(kUndo));
    }

    // Group makes one group of the selected top-level cuts and selects it; Explode and Uncombine
    // dissolve the one selected group or combination; each is one step of the history.
    void groupExplodeAndUncombine()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        document.SetSelectMode(true);
        const auto first = [&document](std::string_view className) {
            for (const CSharedPointerWContainer& cut : document.GetCutList())
                if (std::string_view(cut->GetCut()->GetClassName()) == className) return cut;
            return CSharedPointerWContainer();
        };
        const int cuts = document.GetCutCount();
        QVERIFY(!program.IsEnabled(kGroupCreate));
        document.SelectCut(first("CCircleCut"), true, false);
        document.SelectCut(first("CRectangleCut"), false, true);
        QVERIFY(program.IsEnabled(kGroupCreate));
        QVERIFY(!program.IsEnabled(kGroupExplode));
        program.frame.GetRibbon()->GetCommand(kGroupCreate)->trigger();
        QCOMPARE(document.GetCutCount(), cuts - 1);
        QCOMPARE(std::string_view(document.GetSingleSelectedCut()->GetCut()->GetClassName()),
                 "CGroupCut");
        QVERIFY(program.IsEnabled(kGroupExplode) && !program.IsEnabled(kUncombine));
        program.frame.GetRibbon()->GetCommand(kGroupExplode)->trigger();
        QCOMPARE(document.GetCutCount(), cuts);
        QVERIFY(document.GetSelectedCuts().empty());
        QCOMPARE(document.GetCommandManager().GetUndoCount(), 2);

        document.SelectCut(first("CCombinedCut"), true, true);
        QVERIFY(program.IsEnabled(kUncombine) && !program.IsEnabled(kGroupCreate));
        program.frame.GetRibbon()->GetCommand(kUncombine)->trigger();
        QVERIFY(first("CCombinedCut").IsNull());
        document.UndoRedo(true, 1);
        QVERIFY(!first("CCombinedCut").IsNull());
    }

    // Distribute, centre on part and the flips act on the selection when it is large enough and
    // every cut can take the change.
    void selectionCommands()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        document.SetSelectMode(true);
        std::vector<CSharedPointerWContainer> shapes;
        for (const CSharedPointerWContainer& cut : document.GetCutList()) {
            const std::string_view kind = cut->GetCut()->GetClassName();
            if (kind == "CCircleCut" || kind == "CRectangleCut" || kind == "CEllipseCut")
                shapes.push_back(cut);
        }
        QVERIFY(shapes.size() >= 3);
        struct CCase
        {
            int selected;
            int command;
            bool enabled;
        };
        const CCase cases[] = {
            {0, 32788, false}, {1, 32788, true},  {1, 32789, true}, {1, 32790, true},
            {2, 32827, false}, {3, 32827, true},  {3, 32828, true}, {1, 32842, true},
            {1, 32846, true},  {0, 32842, false}, {1, 32792, true}, {0, 32792, false},
            {1, 32791, false},  // aligning to a reference cut asks which one: not yet
        };
        for (const CCase& c : cases) {
            document.ClearSelection(false);
            for (int i = 0; i < c.selected; ++i)
                document.SelectCut(shapes[static_cast<std::size_t>(i)], false, false);
            program.frame.UpdateFromDocument();
            QVERIFY2(program.IsEnabled(c.command) == c.enabled,
                     qPrintable(QStringLiteral("%1 with %2").arg(c.command).arg(c.selected)));
        }

        document.SelectCut(shapes[0], true, true);
        const int steps = document.GetCommandManager().GetUndoCount();
        program.frame.GetRibbon()->GetCommand(32788)->trigger();
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 1);
        const CDPoint2D centre = shapes[0]->GetCut()->GetBoundingRect().GetCenter();
        QVERIFY(std::abs(centre.x) < 1e-9 && std::abs(centre.y) < 1e-9);
    }

    // The layer box lists the layers from the highest down with the current one picked; picking
    // another makes it current, and the Visible switch runs an undoable command.
    void layerControls()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        CRibbonLayerComboBox* box = program.frame.GetRibbon()->GetLayerComboBox(kActiveLayer);
        const int layers = static_cast<int>(document.GetLayers().size());
        QCOMPARE(box->count(), layers);
        QCOMPARE(static_cast<int>(box->GetLayerWord(0) & 0x3F), layers - 1);
        QCOMPARE(static_cast<int>(box->GetLayerWord(-1) & 0x3F), document.GetCurrentLayerIndex());

        box->setCurrentIndex(layers - 1);  // layer 0
        emit box->activated(layers - 1);
        QCOMPARE(document.GetCurrentLayerIndex(), 0);
        QAction* locked = program.frame.GetRibbon()->GetCommand(kLayerLocked);
        QVERIFY(locked->isChecked() && !locked->isEnabled());  // layer 0 stays locked

        QAction* visible = program.frame.GetRibbon()->GetCommand(kLayerVisible);
        QVERIFY(visible->isEnabled() && visible->isChecked());
        visible->trigger();
        QVERIFY(!document.GetLayers()[0].Visible);
        QVERIFY(!visible->isChecked());
        QVERIFY(document.CanUndo());

        // Commands whose handlers are not part of the program are there, and off.
        for (const int command : {kCut, kCopy, kPaste, kFilePrint})
            QVERIFY2(!program.IsEnabled(command), qPrintable(QString::number(command)));
        // ...with their keys kept for them.
        struct CKeys
        {
            int command;
            const char* keys;
        };
        for (const CKeys& c :
             {CKeys{kCut, "Shift+Del"}, CKeys{kCopy, "Ctrl+Ins"}, CKeys{kPaste, "Shift+Ins"},
              CKeys{kPaste, "Ctrl+V"}, CKeys{kFilePrint, "Ctrl+P"}, CKeys{kDelete, "Del"},
              CKeys{kSelectAll, "Ctrl+A"}, CKeys{kRedo, "Ctrl+Shift+Z"}})
            QVERIFY2(program.frame.GetRibbon()->GetCommand(c.command)->shortcuts().contains(
                         QKeySequence(QString::fromLatin1(c.keys))),
                     c.keys);
    }

    // The Design tab: "No Part Defined" on white without a part; the part and its cuts drawn over
    // the grey background with one.
    void designTabDrawsThePart()
    {
        CProgram program;
        program.frame.resize(800, 600);
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        QWidget* design = program.frame.GetTabbedView()->widget(CTabbedView::kDesignTab);
        const auto count = [design](QRgb colour) {
            const QImage image = design->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int found = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    found += (image.pixel(x, y) & 0xffffffU) == (colour & 0xffffffU) ? 1 : 0;
            return std::pair(found, image.width() * image.height());
        };
        const QRgb white = qRgb(255, 255, 255);
        const QRgb grey = qRgb(240, 240, 240);
        auto [whites, all] = count(white);
        QVERIFY2(whites > all * 9 / 10, "an empty document shows white");

        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        auto [greys, total] = count(grey);
        QVERIFY2(greys > total / 2, "the background is grey");
        QVERIFY2(greys < total - 1000, "the part and its cuts are drawn");
    }

    // The position pane follows the mouse over the Design tab in the part's origin coordinates.
    void positionPaneFollowsTheMouse()
    {
        CProgram program;
        program.frame.resize(800, 600);
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        auto* design = qobject_cast<CDesignView*>(
            program.frame.GetTabbedView()->widget(CTabbedView::kDesignTab));
        QVERIFY(design != nullptr);
        // The fixture's origin is the part's bottom-left corner.
        const QPoint corner = design->ModelToScreen(CDPoint2D(1.5, 2.25), true);
        QTest::mouseMove(design->viewport(), corner);
        const CDPoint2D shown = design->ScreenToModel(corner, true);
        QCOMPARE(program.frame.GetPositionPane()->text(),
                 QStringLiteral("Pos= %1, %2").arg(shown.x, 0, 'f', 2).arg(shown.y, 0, 'f', 2));
        QVERIFY(std::fabs(shown.x - 1.5) < 0.05 && std::fabs(shown.y - 2.25) < 0.05);
    }

    void failedOpenLeavesTheDocument_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("told");
        QTest::newRow("not XML") << "this is not a part"
                                 << "File Load Error";
        QTest::newRow("no part document") << "<?xml version=\"1.0\"?><Other/>"
                                          << "File Load Problems";
        QTest::newRow("no file") << QString() << "File Load Error";
    }
    void failedOpenLeavesTheDocument()
    {
        QFETCH(QString, content);
        QFETCH(QString, told);
        CProgram program;
        const fs::path part = program.CopyOfFixture();
        QVERIFY(program.frame.OpenFile(part));
        program.Document().SetModifiedFlag(true);

        const fs::path bad = content.isEmpty()
                                 ? program.folder / "missing.MirvexPart"
                                 : program.folder.Write("bad.MirvexPart", content.toStdString());
        // The changes may go, but the failed open keeps them all the same.
        CDialogScript script;
        script.Click(kDontSaveButton).Escape();
        QVERIFY(!program.frame.OpenFile(bad));
        QCOMPARE(script.Titles(), QStringList({"File Changed", told}));
        QCOMPARE(program.frame.windowTitle(), kPartTitle);
        QCOMPARE(program.Document().GetPathName(), part);
        QVERIFY(program.Document().IsModified());
        QCOMPARE(program.recentFiles.GetFiles(), std::vector<fs::path>{part});
    }

    void saveAsWritesTheFile()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CDialogScript script;
        script.ChooseFile(ToQString(program.folder / "copy"));
        QVERIFY(program.frame.OnFileSaveAs());
        const fs::path copy = program.folder / "copy.MirvexPart";
        QVERIFY(fs::exists(copy));
        QCOMPARE(program.Document().GetPathName(), copy);
        QCOMPARE(program.recentFiles.GetFiles().front(), copy);

        // The copy opens again as the same part.
        QVERIFY(program.frame.OnFileClose());
        QCOMPARE(program.frame.windowTitle(), kEmptyTitle);
        QVERIFY(program.frame.OpenFile(copy));
        QCOMPARE(program.frame.windowTitle(), kPartTitle);
        QVERIFY(script.Unexpected().isEmpty());
    }

    // Close with unsaved changes: the save question decides.
    void closeAsksAboutChanges_data()
    {
        QTest::addColumn<int>("answer");  // 0: Escape
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("savedInPlace");
        QTest::addColumn<bool>("savedElsewhere");
        QTest::newRow("save") << kSaveButton << true << true << false;
        QTest::newRow("save as") << kSaveAsButton << true << false << true;
        QTest::newRow("do not save") << kDontSaveButton << true << false << false;
        QTest::newRow("cancel") << kCancelButton << false << false << false;
        QTest::newRow("escape") << 0 << false << false << false;
    }
    void closeAsksAboutChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, savedInPlace);
        QFETCH(bool, savedElsewhere);
        CProgram program;
        const fs::path part = program.CopyOfFixture();
        QVERIFY(program.frame.OpenFile(part));
        fs::resize_file(part, 0);  // a save in place writes it again
        program.Document().SetModifiedFlag(true);

        CDialogScript script;
        if (answer == 0)
            script.Escape();
        else
            script.Click(answer);
        if (answer == kSaveAsButton) script.ChooseFile(ToQString(program.folder / "other"));
        QCOMPARE(program.frame.OnFileClose(), closed);

        QCOMPARE(script.Titles().value(0), QStringLiteral("File Changed"));
        QVERIFY(script.IsDone());
        QCOMPARE(program.frame.windowTitle(), closed ? kEmptyTitle : kPartTitle);
        QCOMPARE(fs::file_size(part) > 0, savedInPlace);
        QCOMPARE(fs::exists(program.folder / "other.MirvexPart"), savedElsewhere);
        QCOMPARE(program.Document().IsModified(), !closed);
    }

    void saveQuestionNamesTheFile()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture("named.MirvexPart")));
        program.Document().SetModifiedFlag(true);
        CDialogScript script;
        script.Then([](QWidget* dialog) {
            QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("mainInstruction"))->text(),
                     QStringLiteral("Save changes to named.MirvexPart?"));
            qobject_cast<CXTaskDialog*>(dialog)->FindButton(kCancelButton)->click();
        });
        QVERIFY(!program.frame.OnFileNew());
        QVERIFY(script.IsDone());
        QCOMPARE(program.frame.windowTitle(), kPartTitle);
    }

    void closingTheWindowAsks()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        program.Document().SetModifiedFlag(true);
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));

        CDialogScript script;
        script.Click(kCancelButton).Click(kDontSaveButton);
        program.frame.close();
        QVERIFY(program.frame.isVisible());
        program.frame.close();
        QVERIFY(!program.frame.isVisible());
        QCOMPARE(script.Titles(), QStringList({"File Changed", "File Changed"}));
    }

    void recentFiles()
    {
        CProgram program;
        const fs::path first = program.CopyOfFixture("first.MirvexPart");
        const fs::path gone = program.CopyOfFixture("gone.MirvexPart");
        QVERIFY(program.frame.OpenFile(first));
        QVERIFY(program.frame.OpenFile(gone));
        QCOMPARE(program.recentFiles.GetFiles(), (std::vector<fs::path>{gone, first}));

        // Kept when the user keeps the changed document; dropped when it cannot be opened.
        fs::remove(gone);
        program.Document().SetModifiedFlag(true);
        CDialogScript script;
        script.Click(kCancelButton).Click(kDontSaveButton).Click(TASK_DIALOG::IDOK);
        QVERIFY(!program.frame.OnOpenRecentFile(0));
        QCOMPARE(program.recentFiles.GetFiles(), (std::vector<fs::path>{gone, first}));
        QVERIFY(!program.frame.OnOpenRecentFile(0));
        QCOMPARE(script.Titles(), QStringList({"File Changed", "File Changed", "File Load Error"}));
        QCOMPARE(program.recentFiles.GetFiles(), std::vector<fs::path>{first});

        // The list outlives the program.
        CRecentFileList reread(program.settings);
        QCOMPARE(reread.GetFiles(), std::vector<fs::path>{first});
    }
};

QTEST_MAIN(CMainFrameTest)
#include "test_mainframe.moc"
