// The main window with the real application object and document: what it shows at start, and the
// New, Open, Save, Save As and Close flows with the user's answers scripted, including the save
// question before changes could be lost, failed opens that leave the document as it was, and the
// recent-file list.
#include "commands/layercommands.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "geometry/boundingrect.h"
#include "programfixture.h"
#include "support/tempfolder.h"
#include "ui/app/mirvexapp.h"
#include "ui/base/applicationlook.h"
#include "ui/base/commandids.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editors.h"
#include "ui/mainframe/doctemplatewpart.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/recentfilelist.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/panes/modulepane.h"
#include "ui/panes/quickhelppane.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonlayercombobox.h"
#include "ui/ribbon/ribbonundobutton.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using namespace RIBBON_COMMAND;

// The fixture's copy opened as part.MirvexPart; "[*]" is where the modified mark shows.
const QString kPartTitle = QStringLiteral("part.MirvexPart[*] - Mirvex");
const QString kEmptyTitle = QStringLiteral("Empty[*] - Mirvex");
constexpr int kSaveButton = 100;
constexpr int kSaveAsButton = 101;
constexpr int kDontSaveButton = 102;
constexpr int kCancelButton = 103;

// The names of the categories the ribbon shows, left to right.
QStringList ShownCategories(const CRibbonBar& ribbon)
{
    QStringList names;
    for (const CRibbonCategory* category : ribbon.GetVisibleCategories())
        names.append(category->GetName());
    return names;
}

// The Style menu's entry of a look (null: the menu lists none).
QAction* StyleEntry(const CProgram& program, unsigned look)
{
    for (QAction* action : program.frame.GetRibbon()->GetStyleMenu()->actions())
        if (action->isCheckable() && action->data().toUInt() == look) return action;
    return nullptr;
}

// Opens a copy of the part fixture and shows the window active, so that keys reach it.
bool OpenShownAndActive(CProgram& program)
{
    if (!program.frame.OpenFile(program.CopyOfFixture())) return false;
    program.frame.show();
    program.frame.activateWindow();
    return QTest::qWaitForWindowActive(&program.frame);
}

}  // namespace

class CMainFrameTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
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

    // The 3D view's categories are made when its tab first shows, not with the window; then
    // Start shows and Stop does not, as the view is drawing no picture.
    void view3DPagesAreMadeWhenItsTabFirstShows()
    {
        CProgram program;
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        for (const int category : {RIBBON_TAB::k3DDisplay, RIBBON_TAB::k3DToolPath})
            QVERIFY(ribbon.FindCategoryByData(category)->findChildren<QWidget*>().isEmpty());

        CTabbedView& tabs = *program.frame.GetTabbedView();
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                          tabs.tabBar()->tabRect(CTabbedView::k3DViewTab).center());
        const CRibbonCategory* display = ribbon.GetActiveCategory();
        QCOMPARE(display->GetDataId(), RIBBON_TAB::k3DDisplay);
        const auto shown = [display](int id) {
            for (const QWidget* element : display->findChildren<QWidget*>())
                if (element->property("commandId").toInt() == id) return element->isVisible();
            return false;
        };
        QVERIFY(shown(k3DRenderOptions));
        QVERIFY(shown(k3DRenderStart));
        QVERIFY(!shown(k3DRenderStop));
    }

    // The README's list of what the program does not do names each colour style the Style menu
    // lists but does not let the user choose, as the menu shows it, and no other.
    void readmeNamesTheLooksThatCannotBeChosenAsTheMenuDoes()
    {
        CProgram program;
        QStringList notOffered;
        for (QAction* action : program.frame.GetRibbon()->GetStyleMenu()->actions())
            if (action->isCheckable() && !action->isEnabled())
                notOffered.append(action->text().remove(QLatin1Char('&')));
        QVERIFY(!notOffered.isEmpty());

        const std::string readme =
            ReadBytes(fs::path(MIRVEX_TEST_DATA_DIR).parent_path().parent_path() / "README.md");
        const QString text = QString::fromStdString(readme);
        const qsizetype start = text.indexOf(QStringLiteral("\n## What it does not do\n"));
        QVERIFY(start >= 0);
        const QString section =
            text.mid(start + 1, text.indexOf(QStringLiteral("\n## "), start + 1) - start);
        QStringList named;
        const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
        for (const QString& item : section.split(QStringLiteral("\n- ")))
            if (item.contains(QStringLiteral("colour style")))
                for (const QRegularExpressionMatch& match : quoted.globalMatch(item))
                    named.append(match.captured(1));
        QCOMPARE(named, notOffered);
    }

    // The visual style is stored by its id; an id the program does not know is kept, with the
    // default colours.
    void looksAreStoredById()
    {
        CProgram program;
        QCOMPARE(program.settings.value(QStringLiteral("ApplicationLook")).toUInt(), 33001u);
        const QColor blue = QApplication::palette().color(QPalette::Window);

        const QList<QAction*> looks = program.frame.GetRibbon()->GetStyleMenu()->actions();
        const auto look = [&program](unsigned id) { return StyleEntry(program, id); };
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
        // A frame that goes at once stops and joins its worker, and takes every window it made
        // along. That the worker reports nothing to a frame that is gone (a use after free) is
        // for the sanitizer build of this test to see.
        const qsizetype before = QApplication::topLevelWidgets().size();
        for (int i = 0; i < 5; ++i) {
            {
                CProgram program;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::topLevelWidgets().size(), before);
        }
    }

    // A start that finds things as it left them (the look stored, the part it opens first among
    // the recent files) writes nothing to the settings, whose every write waits for the disk
    // before the window can show.
    void startingAsLeftWritesNoSettings()
    {
        CProgram program;
        const fs::path part = program.CopyOfFixture();
        QVERIFY(program.frame.OpenFile(part));
        program.settings.sync();
        const fs::path file = program.folder / "settings.ini";
        const auto written = [&file] {
            struct stat status = {};
            return ::stat(file.c_str(), &status) == 0 ? status.st_ino : ino_t{0};
        };
        const ino_t before = written();
        QVERIFY(before != 0);

        // The look already chosen, chosen again from the Style menu, and the same part opened.
        QAction* const stored = StyleEntry(program, ReadApplicationLook(program.settings));
        QVERIFY(stored != nullptr && stored->isEnabled() && stored->isChecked());
        stored->trigger();
        QVERIFY(program.frame.OpenFile(part));
        program.settings.sync();
        QCOMPARE(written(), before);
        QCOMPARE(program.recentFiles.GetFiles().front(), part);

        // Another look is written, and shown.
        QAction* const black = StyleEntry(program, RIBBON_COMMAND::kLookBlack);
        QVERIFY(black != nullptr && black->isEnabled());
        black->trigger();
        program.settings.sync();
        QVERIFY(written() != before);
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 128);
        StyleEntry(program, APPLICATION_LOOK::kDefault)->trigger();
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

    // Open by its shortcut, as a user does: the design view shows the part once, already fitted
    // to the window. The picture on the screen is the fitted render (a fresh render changes
    // nothing), and every cut shows in its layer's colour.
    void openByItsShortcutShowsThePartFitted()
    {
        CProgram program;
        const fs::path part = program.CopyOfFixture();
        CDialogScript script;
        script.ChooseFile(ToQString(part));
        program.PressShortcut(kFileOpen);
        QVERIFY(script.IsDone());
        QCOMPARE(program.Document().GetPathName(), part);

        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        QVERIFY(!view.IsRenderPending());
        QWidget* client = view.viewport();
        const QImage screen = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage opened = view.GetCachedPicture();
        view.Render();
        QCOMPARE(view.GetCachedPicture(), opened);

        const CMirvexDoc& document = program.Document();
        QVERIFY(document.GetCutCount() > 0);
        for (const CSharedPointerWContainer& cut : document.GetCutList()) {
            const CBaseCut& drawn = *cut->GetCut();
            CDPoint2D ul;
            CDPoint2D lr;
            drawn.GetAxisAlignedRect().GetCorners(ul, lr);
            QVERIFY(client->rect().contains(view.ModelToScreen(ul, false)) &&
                    client->rect().contains(view.ModelToScreen(lr, false)));
            const QRgb colour = LayerColorToArgb(document.GetLayers()[drawn.GetLayer()].Color);
            const double coverage = OutlineCoverage(screen, drawn, view.GetModelToClient(), colour);
            QVERIFY2(coverage > 0.6,
                     qPrintable(QStringLiteral("%1: %2 of the outline shown")
                                    .arg(QString::fromStdString(drawn.GetName(false)))
                                    .arg(coverage)));
        }
    }

    // Every look shows a disabled command unlike an enabled one: its text fades toward the
    // background (a look's colours must not give the disabled group the enabled text colour).
    void disabledCommandsLookDisabledInEveryLook()
    {
        CProgram program;
        QToolButton enabled;
        QToolButton disabled;
        for (QToolButton* button : {&enabled, &disabled}) {
            button->setText(QStringLiteral("Copy"));
            button->setAutoRaise(true);
            button->resize(button->sizeHint());
        }
        disabled.setEnabled(false);
        // How far the button's pixels stand from its background, summed: its text's ink.
        const auto ink = [](QToolButton& button) {
            const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb background = image.pixel(1, 1);
            long long sum = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    sum += std::abs(qRed(p) - qRed(background)) +
                           std::abs(qGreen(p) - qGreen(background)) +
                           std::abs(qBlue(p) - qBlue(background));
                }
            return sum;
        };
        for (const CApplicationLook& look : GetApplicationLooks()) {
            program.frame.OnApplicationLook(look.id);
            const long long on = ink(enabled);
            const long long off = ink(disabled);
            QVERIFY2(on > 0 && off * 4 < on * 3,
                     qPrintable(QStringLiteral("look %1: disabled %2, enabled %3")
                                    .arg(look.id)
                                    .arg(off)
                                    .arg(on)));
            const QPalette palette = QApplication::palette();
            QVERIFY2(palette.color(QPalette::Disabled, QPalette::ButtonText) !=
                         palette.color(QPalette::Active, QPalette::ButtonText),
                     qPrintable(QString::number(look.id)));
        }
    }

    // The category the user opened stays while the document changes under it: two flips in a
    // row need one click on "Advanced", and selecting one cut changes no category. A new or
    // opened document starts again on "Edit".
    void ribbonKeepsTheCategoryTheUserOpened()
    {
        CShownProgram program;
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        const QStringList defaults = {"Edit",
                                      "View",
                                      "Insert",
                                      "Combinations",
                                      "Advanced",
                                      "Trace Image",
                                      "ToolPath & Machine"};
        QCOMPARE(ShownCategories(ribbon), defaults);
        QCOMPARE(ribbon.GetActiveCategory()->GetName(), "Edit");

        CMirvexDoc& document = program.Document();
        document.SetSelectMode(true);
        document.SelectCut(FirstCut(document, "CCircleCut"), true, false);
        document.SelectCut(FirstCut(document, "CRectangleCut"), false, true);
        ClickCategory(ribbon, QStringLiteral("Advanced"));
        const int steps = document.GetCommandManager().GetUndoCount();
        for (int flip = 1; flip <= 2; ++flip) {
            ClickElement(ribbon, 32842);
            QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + flip);
            QCOMPARE(ribbon.GetActiveCategory()->GetName(), "Advanced");
        }

        document.SelectCut(FirstCut(document, "CGroupCut"), true, true);
        QCOMPARE(ShownCategories(ribbon), defaults);
        QCOMPARE(ribbon.GetActiveCategory()->GetName(), "Advanced");
        document.ClearSelection(true);
        QCOMPARE(ribbon.GetActiveCategory()->GetName(), "Advanced");

        CDialogScript script;
        script.Click(kDontSaveButton);
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture("again.MirvexPart")));
        QCOMPARE(ribbon.GetActiveCategory()->GetName(), "Edit");
        QVERIFY(script.IsDone());
    }

    // With one group or one combination selected, Explode and Uncombine are clicked on the
    // Combinations category; Select All in Layer is picked from the Select drop-down.
    void explodeUncombineAndSelectAllInLayerAreReachable()
    {
        CShownProgram program;
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        CMirvexDoc& document = program.Document();
        document.SetSelectMode(true);

        ClickCategory(ribbon, QStringLiteral("Combinations"));
        struct CCase
        {
            const char* className;
            int command;
        };
        for (const CCase& c :
             {CCase{"CGroupCut", kGroupExplode}, CCase{"CCombinedCut", kUncombine}}) {
            const CSharedPointerWContainer cut = FirstCut(document, c.className);
            QVERIFY2(!cut.IsNull(), c.className);
            document.SelectCut(cut, true, true);
            QCOMPARE(ribbon.GetActiveCategory()->GetName(), "Combinations");
            ClickElement(ribbon, c.command);
            QVERIFY2(!document.IsCutInDocument(cut), c.className);
        }

        ClickCategory(ribbon, QStringLiteral("Edit"));
        QToolButton* select = VisibleElement(ribbon, 32914);
        QVERIFY(select != nullptr && select->isEnabled());
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            for (QAction* entry : menu->actions())
                if (entry->property("commandId").toInt() == kSelectAllInLayer) {
                    QVERIFY(entry->isEnabled());
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(entry).center());
                    return;
                }
            menu->close();
            QFAIL("no Select All in Layer entry");
        });
        // The arrow at the button's right side opens the drop-down.
        QTest::mouseClick(select, Qt::LeftButton, {},
                          QPoint(select->width() - 3, select->height() / 2));
        RunSentCommands();
        const int current = document.GetCurrentLayerIndex();
        int onLayer = 0;
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            onLayer += cut->GetCut()->GetLayer() == current ? 1 : 0;
        QVERIFY(onLayer > 0);
        QCOMPARE(static_cast<int>(document.GetSelectedCuts().size()), onLayer);
        for (const CSharedPointerWContainer& cut : document.GetSelectedCuts())
            QCOMPARE(cut->GetCut()->GetLayer(), current);
    }

    // Edits keep the zoom and the pan the user chose; only a new or opened document is fitted
    // again. The keys undo and redo (Ctrl+Y as well as Ctrl+Shift+Z).
    void editsKeepTheZoom()
    {
        CProgram program;
        QVERIFY(OpenShownAndActive(program));
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        QWidget* client = view.viewport();
        const QPoint off(client->width() / 4, client->height() / 3);
        for (int i = 0; i < 3; ++i) {
            QWheelEvent wheel(off, client->mapToGlobal(off), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(client, &wheel);
        }
        const double zoom = view.GetZoomFactor();
        const QPoint pan = view.GetPanOffset();
        QVERIFY(zoom > 1.1);

        CMirvexDoc& document = program.Document();
        document.SetSelectMode(true);
        const int cuts = document.GetCutCount();
        document.SelectCut(FirstCut(document, "CCircleCut"), true, true);
        struct CStep
        {
            QKeyCombination key;
            int cuts;
        };
        for (const CStep& step :
             {CStep{Qt::Key_Delete, cuts - 1}, CStep{Qt::CTRL | Qt::Key_Z, cuts},
              CStep{Qt::CTRL | Qt::Key_Y, cuts - 1}, CStep{Qt::CTRL | Qt::Key_Z, cuts},
              CStep{Qt::CTRL | Qt::SHIFT | Qt::Key_Z, cuts - 1}}) {
            QTest::keyClick(&program.frame, step.key.key(), step.key.keyboardModifiers());
            QCOMPARE(document.GetCutCount(), step.cuts);
            QCOMPARE(view.GetZoomFactor(), zoom);
            QCOMPARE(view.GetPanOffset(), pan);
        }

        CDialogScript script;
        script.Click(kDontSaveButton);
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture("again.MirvexPart")));
        QCOMPARE(view.GetZoomFactor(), 1.0);
        QCOMPARE(view.GetPanOffset(), QPoint(0, 0));
        QVERIFY(script.IsDone());
    }

    // The title names the document's file and marks unsaved changes; after Save As it names the
    // new file.
    void titleNamesTheFileAndItsChanges()
    {
        CProgram program;
        QCOMPARE(program.frame.windowTitle(), kEmptyTitle);
        QVERIFY(!program.frame.isWindowModified());
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        QCOMPARE(program.frame.windowTitle(), kPartTitle);
        QVERIFY(!program.frame.isWindowModified());

        program.frame.show();
        program.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.frame));
        QTest::keyClick(&program.frame, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&program.frame, Qt::Key_Delete);
        QVERIFY(program.Document().GetCutCount() == 0);
        QVERIFY(program.frame.isWindowModified());

        CDialogScript script;
        script.ChooseFile(ToQString(program.folder / "other"));
        QVERIFY(program.frame.OnFileSaveAs());
        QCOMPARE(program.frame.windowTitle(), QStringLiteral("other.MirvexPart[*] - Mirvex"));
        QVERIFY(!program.frame.isWindowModified());
        QVERIFY(script.IsDone());
    }

    // File > Open of a part file past the size limit: the error box says, where the user reads
    // it, that the file is too large and how large, and the part shown stays open.
    void openingAFileTooLargeSaysSoWithItsSize()
    {
        CProgram program;
        const fs::path part = program.CopyOfFixture();
        QVERIFY(program.frame.OpenFile(part));
        const fs::path large =
            program.folder.Write("large.MirvexPart", "<?xml version=\"1.0\"?>\n<Mirvex");
        fs::resize_file(large, PART_FILE::MAX_FILE_BYTES + 1);

        QString instruction;
        QString content;
        CDialogScript script;
        script.ChooseFile(ToQString(large)).Then([&](QWidget* dialog) {
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("mainInstruction")))
                instruction = label->text();
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("content")))
                content = label->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        program.PressShortcut(kFileOpen);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles().value(1), QStringLiteral("File Load Error"));
        QCOMPARE(instruction,
                 QStringLiteral("An error occured when trying to open or load the file."));
        QCOMPARE(content, QStringLiteral("The file is too large to be a part file: %1 (257 MB, "
                                         "more than the 256 MB a part file may hold)")
                              .arg(ToQString(large)));
        QCOMPARE(program.Document().GetPathName(), part);
        QCOMPARE(program.frame.windowTitle(), kPartTitle);
        QCOMPARE(program.recentFiles.GetFiles(), std::vector<fs::path>{part});
    }

    // A file that cannot be opened is named, with the system's reason, in the dialog's details.
    void openingAMissingFileNamesIt()
    {
        CProgram program;
        const fs::path missing = program.folder / "missing.MirvexPart";
        QString details;
        CDialogScript script;
        script.Then([&details](QWidget* dialog) {
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("expandedInformation"));
            if (label != nullptr) details = label->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(!program.frame.OpenFile(missing));
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("File Load Error")});
        QVERIFY2(details.contains(ToQString(missing)), qPrintable(details));
        QVERIFY2(details.contains(QStringLiteral("No such file or directory")),
                 qPrintable(details));
    }

    // The grid's Show box is checked while the grid is drawn and switches it; Ticks and Snap
    // need the grid.
    void gridShowSwitchesTheGrid()
    {
        CProgram program;
        QVERIFY(!program.IsEnabled(32851));
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        QAction* show = program.Command(32851);
        QVERIFY(show->isEnabled() && show->isChecked());
        QVERIFY(program.IsEnabled(32977) && program.IsEnabled(32925));
        const QImage withGrid = view.GetCachedPicture();

        ClickCategory(ribbon, QStringLiteral("View"));
        auto* box = qobject_cast<QAbstractButton*>(VisibleWidget(ribbon, 32851));
        QVERIFY(box != nullptr && box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        RunSentCommands();
        QVERIFY(!view.GetGrid().IsGridShown());
        QVERIFY(!show->isChecked() && !box->isChecked());
        QVERIFY(!program.IsEnabled(32977) && !program.IsEnabled(32925));
        QVERIFY(view.GetCachedPicture() != withGrid);
        QTest::mouseClick(box, Qt::LeftButton);
        RunSentCommands();
        QVERIFY(view.GetGrid().IsGridShown() && show->isChecked());
        QCOMPARE(view.GetCachedPicture(), withGrid);
    }

    // The Undo and Redo lists show the newest ten steps; a line undoes or redoes that many steps,
    // the face and the keys one.
    void undoAndRedoFromTheRibbon()
    {
        CProgram program;
        QVERIFY(OpenShownAndActive(program));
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

    // An undo that finds the document other than its step left it (a member of the exploded
    // group gone without a step) changes nothing: the window tells the user which step could not
    // be undone and that it stays on the undo list with the steps before it, in the string
    // table's words, and every step stays where it was.
    void aRefusedUndoIsToldAndKeepsTheHistory()
    {
        CProgram program;
        QVERIFY(OpenShownAndActive(program));
        CMirvexDoc& document = program.Document();
        UNDO::CCommandManager& history = document.GetCommandManager();
        QVERIFY(history.DoCommand(std::make_unique<UNDO::CLayerVisible>(document, 1), false));
        QVERIFY(history.DoCommand(std::make_unique<UNDO::CLayerVisible>(document, 1), false));
        const CSharedPointerWContainer group = FirstCut(document, "CGroupCut");
        QVERIFY(!group.IsNull());
        const std::string groupName = group->GetCut()->GetName(false);
        CCutArray members;
        group->GetCut()->GetChildren(members, false);
        QVERIFY(members.size() >= 2);
        document.SetSelectMode(true);
        document.SelectCut(group, true, true);
        program.frame.UpdateFromDocument();
        QVERIFY(program.IsEnabled(kGroupExplode));
        program.Command(kGroupExplode)->trigger();
        QCOMPARE(history.GetUndoCount(), 3);
        document.RemoveCut(members.front());
        document.UpdateAllViews(nullptr, EViewHint::Full, nullptr);
        const int cuts = document.GetCutCount();

        QString instruction;
        QString content;
        CDialogScript script;
        script.Then([&](QWidget* dialog) {
            auto* task = qobject_cast<CXTaskDialog*>(dialog);
            QVERIFY(task != nullptr);
            instruction = task->GetElementLabel(TASK_DIALOG::EElement::MainInstruction)->text();
            content = task->GetElementLabel(TASK_DIALOG::EElement::Content)->text();
            QTest::keyClick(task, Qt::Key_Escape);
        });
        program.PressShortcut(kUndo);
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Undo Warning")});
        QVERIFY(script.Unexpected().isEmpty());
        QCOMPARE(instruction, QStringLiteral("\"Explode %1\" could not be undone.")
                                  .arg(QString::fromStdString(groupName)));
        QVERIFY(content.contains(QStringLiteral("stays on the undo list")));
        QCOMPARE(document.GetCutCount(), cuts);
        QVERIFY(document.GetCutIndex(group) < 0);
        QCOMPARE(history.GetUndoCount(), 3);
        QVERIFY(program.IsEnabled(kUndo));
    }

    // Group makes one group of the selected top-level cuts, selects it and opens its editor;
    // Explode and Uncombine dissolve the one selected group or combination; each is one step of
    // the history.
    void groupExplodeAndUncombine()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        document.SetSelectMode(true);
        const int cuts = document.GetCutCount();
        QVERIFY(!program.IsEnabled(kGroupCreate));
        document.SelectCut(FirstCut(document, "CCircleCut"), true, false);
        document.SelectCut(FirstCut(document, "CRectangleCut"), false, true);
        QVERIFY(program.IsEnabled(kGroupCreate));
        QVERIFY(!program.IsEnabled(kGroupExplode));
        program.frame.GetRibbon()->GetCommand(kGroupCreate)->trigger();
        QCOMPARE(document.GetCutCount(), cuts - 1);
        QCOMPARE(std::string_view(document.GetSingleSelectedCut()->GetCut()->GetClassName()),
                 "CGroupCut");
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        QVERIFY(view.GetActiveEditor() != nullptr);
        QVERIFY(view.GetActiveEditor()->GetEditedCut() == document.GetSingleSelectedCut());
        QVERIFY(!program.IsEnabled(kGroupExplode));
        program.Command(RIBBON_COMMAND::kDone)->trigger();
        QCOMPARE(view.GetActiveEditor(), nullptr);
        QVERIFY(program.IsEnabled(kGroupExplode) && !program.IsEnabled(kUncombine));
        program.frame.GetRibbon()->GetCommand(kGroupExplode)->trigger();
        QCOMPARE(document.GetCutCount(), cuts);
        QVERIFY(document.GetSelectedCuts().empty());
        QCOMPARE(document.GetCommandManager().GetUndoCount(), 2);

        document.SelectCut(FirstCut(document, "CCombinedCut"), true, true);
        QVERIFY(program.IsEnabled(kUncombine) && !program.IsEnabled(kGroupCreate));
        program.frame.GetRibbon()->GetCommand(kUncombine)->trigger();
        QVERIFY(FirstCut(document, "CCombinedCut").IsNull());
        document.UndoRedo(true, 1);
        QVERIFY(!FirstCut(document, "CCombinedCut").IsNull());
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
        // The box has room for every layer's name beside its swatch.
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        ClickCategory(*program.frame.GetRibbon(), QStringLiteral("View"));
        QVERIFY(box->isVisible());
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.rect = box->rect();
        QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, box);
        QImage scratch(box->size(), QImage::Format_ARGB32);
        QPainter painter(&scratch);
        const int textLeft = box->DrawLayerItem(painter, field, box->GetLayerWord(0), false);
        for (const CLayer& layer : document.GetLayers()) {
            const QString name = QString::fromStdString(layer.Name);
            QVERIFY2(field.right() - textLeft >= box->fontMetrics().horizontalAdvance(name),
                     qPrintable(name));
        }
        // ...and its list for every name beside its icons and swatch.
        box->showPopup();
        QAbstractItemView* list = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        QVERIFY(list->viewport()->width() >= list->sizeHintForColumn(0));
        box->hidePopup();

        box->setCurrentIndex(layers - 1);  // layer 0
        emit box->activated(layers - 1);
        RunSentCommands();
        QCOMPARE(document.GetCurrentLayerIndex(), 0);
        QAction* locked = program.frame.GetRibbon()->GetCommand(kLayerLocked);
        QVERIFY(locked->isChecked() && !locked->isEnabled());  // layer 0 stays locked

        QAction* visible = program.frame.GetRibbon()->GetCommand(kLayerVisible);
        QVERIFY(visible->isEnabled() && visible->isChecked());
        visible->trigger();
        QVERIFY(!document.GetLayers()[0].Visible);
        QVERIFY(!visible->isChecked());
        QVERIFY(document.CanUndo());

        // Without a selection or cuts on the clipboard the clipboard commands are off; Print
        // works while there is a part.
        for (const int command : {kCut, kCopy, kPaste})
            QVERIFY2(!program.IsEnabled(command), qPrintable(QString::number(command)));
        QVERIFY(program.IsEnabled(kFilePrint));
        // ...with their keys kept for them.
        struct CKeys
        {
            int command;
            const char* keys;
        };
        for (const CKeys& c :
             {CKeys{kCut, "Shift+Del"}, CKeys{kCopy, "Ctrl+Ins"}, CKeys{kPaste, "Shift+Ins"},
              CKeys{kPaste, "Ctrl+V"}, CKeys{kFilePrint, "Ctrl+P"}, CKeys{kDelete, "Del"},
              CKeys{kSelectAll, "Ctrl+A"}, CKeys{kRedo, "Ctrl+Shift+Z"}, CKeys{kRedo, "Ctrl+Y"},
              CKeys{kUndo, "Ctrl+Z"}, CKeys{kFileNew, "Ctrl+N"}, CKeys{kFileOpen, "Ctrl+O"},
              CKeys{kFileSave, "Ctrl+S"}})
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
        QVERIFY(program.frame.isWindowModified());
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
        program.PressShortcut(kFileClose);
        QCOMPARE(program.frame.windowTitle(), kEmptyTitle);
        QVERIFY(program.frame.OpenFile(copy));
        QCOMPARE(program.frame.windowTitle(), QStringLiteral("copy.MirvexPart[*] - Mirvex"));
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
        QCOMPARE(program.frame.isWindowModified(), !closed);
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
        QCOMPARE(program.frame.windowTitle(), QStringLiteral("named.MirvexPart[*] - Mirvex"));
        QVERIFY(program.frame.isWindowModified());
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
