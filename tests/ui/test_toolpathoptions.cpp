// How each cut is machined, from the window: the option sheet's pages filled through their
// widgets (also under a decimal comma), the ribbon's "ToolPath" category (side of the line and
// offset) clicked and typed into, each change one undo step that gives the file back byte for
// byte, and a cut set to an outside profile with tabs machined into a program the judge accepts
// and whose moves keep the tool outside the cut. (The tabs themselves are laid out with the
// commands the tab editor records.)
#include "commands/attributecommands.h"
#include "commands/commandmanager.h"
#include "commands/toolpathcommands.h"
#include "cuts/basecut.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "machine/toollibrary.h"
#include "programfixture.h"
#include "support/rs274judge.h"
#include "toolpath/pocketkind.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/toolpathcreationdlg.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/toolpathoptions/cuttoolpathribbon.h"
#include "ui/toolpathoptions/toolpathoptionpages.h"
#include "ui/toolpathoptions/toolpathoptionssheet.h"
#include "widgetclicks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numeric>
#include <span>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kOptions = 32982;
constexpr int kOutside = 32983;
constexpr int kInside = 32979;
constexpr int kOffsetBox = 32980;
// The first circle of the document, filled (as the Filled command fills it).
CSharedPointerWContainer FilledCircle(CMirvexDoc& document)
{
    const CSharedPointerWContainer circle = FirstCut(document, "CCircleCut");
    if (!circle->GetCut()->IsFilled())
        document.GetCommandManager().DoCommand(
            std::make_unique<UNDO::CChangeCutFilledCommand>(document, circle, true), false);
    return circle;
}

// The document as its file, written to a fresh path of folder.
std::string SavedText(CMirvexDoc& document, const fs::path& folder, const std::string& name)
{
    const fs::path path = folder / name;
    if (!document.OnSaveDocument(path)) return {};
    return ReadBytes(path);
}

// Makes a page of the sheet current by clicking its tab.
void ClickTab(QTabWidget* pages, const QString& title)
{
    QTabBar* bar = pages->tabBar();
    for (int tab = 0; tab < bar->count(); ++tab)
        if (bar->tabText(tab) == title) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            QCOMPARE(pages->currentIndex(), tab);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no page ") + title));
}

// The distance from p to the axis-parallel rectangle [low, high]; negative inside it.
double SignedDistanceToBox(double x, double y, const CDPoint2D& low, const CDPoint2D& high)
{
    const double dx = std::max(low.x - x, x - high.x);
    const double dy = std::max(low.y - y, y - high.y);
    if (dx <= 0.0 && dy <= 0.0) return std::max(dx, dy);
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
}

}  // namespace

class CToolPathOptionsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // A filled cut gets all five pages. Each page is filled through its widgets under a decimal
    // comma; OK puts every value into the cut as one undo step, and undoing it gives the file
    // back byte for byte. The start point typed in origin coordinates is stored in model ones.
    void sheetSetsEveryPageAsOneStep()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const CSharedPointerWContainer cut = FilledCircle(document);
        QVERIFY(cut->GetCut()->IsFilled());
        document.SetSelectMode(true);
        document.SelectCut(cut, true, true);
        const std::string original =
            SavedText(document, program.folder.Path(), "before.MirvexPart");
        const int steps = document.GetCommandManager().GetUndoCount();

        std::vector<std::string> descriptions;
        std::vector<std::string> toolIDs;
        program.app.GetToolLibrary().GetToolsForMaterial(
            cut->GetCut()->GetToolPathConfig().GetPartMaterial(), descriptions, toolIDs);
        QVERIFY(toolIDs.size() >= 2);

        QStringList titles;
        CDialogScript script;
        script.Then([&](QWidget* dialog) {
            auto* pages = Child<QTabWidget>(dialog, "pages");
            for (int page = 0; page < pages->count(); ++page)
                titles.append(pages->tabText(page));
            // Tool: the second tool of the material.
            auto* tools = Child<QListWidget>(dialog, "tools");
            QCOMPARE(tools->count(), static_cast<int>(toolIDs.size()) + 1);
            QTest::mouseClick(tools->viewport(), Qt::LeftButton, {},
                              tools->visualItemRect(tools->item(2)).center());
            auto* ramp = Child<QSpinBox>(dialog, "rampAngle");
            ramp->setFocus();
            ramp->selectAll();
            QTest::keyClicks(ramp, QStringLiteral("30"));
            // Depth: override with 0,3 and start at 0,05.
            ClickTab(pages, QStringLiteral("Depth"));
            auto* overrideDepth = Child<QCheckBox>(dialog, "overrideDepth");
            auto* finalDepth = Child<CNumberEdit>(dialog, "finalDepth");
            QVERIFY(overrideDepth->isChecked() || !finalDepth->isEnabled());
            if (!overrideDepth->isChecked()) ClickIndicator(overrideDepth);
            QVERIFY(finalDepth->isEnabled());
            TypeInto(finalDepth, QStringLiteral("0,3"));
            TypeInto(Child<CNumberEdit>(dialog, "startDepth"), QStringLiteral("0,05"));
            // Pocket: zig zag, which makes the Zig Zag page editable.
            ClickTab(pages, QStringLiteral("Pocket Type"));
            ClickIndicator(Child<QRadioButton>(dialog, "zigZag"));
            ClickTab(pages, QStringLiteral("Zig Zag Settings"));
            auto* angle = Child<CNumberEdit>(dialog, "angle");
            QVERIFY(angle->isEnabled());
            TypeInto(angle, QStringLiteral("22,5"));
            ClickIndicator(Child<QCheckBox>(dialog, "crosshatch"));
            ClickIndicator(Child<QRadioButton>(dialog, "specifyStart"));
            TypeInto(Child<CNumberEdit>(dialog, "startX"), QStringLiteral("0"));
            TypeInto(Child<CNumberEdit>(dialog, "startY"), QStringLiteral("0"));
            // Special: a stepover of 0,125.
            ClickTab(pages, QStringLiteral("Special"));
            auto* stepover = Child<CNumberEdit>(dialog, "stepover");
            auto* useStepover = Child<QCheckBox>(dialog, "useStepover");
            if (useStepover->isChecked()) ClickIndicator(useStepover);
            QVERIFY(!stepover->isEnabled());
            ClickIndicator(useStepover);
            QVERIFY(stepover->isEnabled());
            TypeInto(stepover, QStringLiteral("0,125"));
            ClickOk(dialog);
        });
        ClickCategory(*program.frame.GetRibbon(), QStringLiteral("ToolPath"));
        ClickElement(*program.frame.GetRibbon(), kOptions);
        QTRY_VERIFY(script.IsDone());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QCOMPARE(titles,
                 (QStringList{"Tool", "Depth", "Pocket Type", "Zig Zag Settings", "Special"}));

        const CCutToolPathConfig& config = cut->GetCut()->GetToolPathConfig();
        QCOMPARE(config.GetLibraryToolToUse(), toolIDs[1]);
        QCOMPARE(config.GetRampAngle(true), 30);
        QVERIFY(config.GetOverrideDefault());
        QCOMPARE(config.GetFinishDepth(false), 0.3);
        QCOMPARE(config.GetStartDepth(), 0.05);
        QCOMPARE(config.GetPocketType(), EPocketType::ZigZag);
        QCOMPARE(config.GetZigZagAngle(), 22.5);
        QVERIFY(config.GetZigZagCrosshatch());
        QVERIFY(config.GetUseZigZagStart());
        CDPoint2D originZero(0.0, 0.0);
        document.ConvertOrigin(originZero, false);
        QCOMPARE(config.GetZigZagStart().x, originZero.x);
        QCOMPARE(config.GetZigZagStart().y, originZero.y);
        QVERIFY(config.GetUseStepover());
        QCOMPARE(config.GetStepover(), 0.125);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 1);

        program.frame.OnUndoRedo(true);
        QCOMPARE(SavedText(document, program.folder.Path(), "after.MirvexPart"), original);
    }

    // Cancel changes nothing and records nothing; OK without a change records nothing either.
    void cancelAndUnchangedOkRecordNothing()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        const CSharedPointerWContainer cut = FirstCut(document, "CRectangleCut");
        document.SetSelectMode(true);
        document.SelectCut(cut, true, true);
        const CCutToolPathConfig before = cut->GetCut()->GetToolPathConfig();
        const int steps = document.GetCommandManager().GetUndoCount();
        const bool modified = document.IsModified();

        CDialogScript script;
        script
            .Then([](QWidget* dialog) {
                TypeInto(Child<CNumberEdit>(dialog, "startDepth"), QStringLiteral("0.2"));
                QTest::keyClick(dialog, Qt::Key_Escape);
            })
            .Then([](QWidget* dialog) { ClickOk(dialog); });
        for (int run = 0; run < 2; ++run)
            program.frame.GetCutToolPathCommands()->OnOptions();
        QVERIFY(script.IsDone());
        QVERIFY(cut->GetCut()->GetToolPathConfig() == before);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps);
        QCOMPARE(document.IsModified(), modified);
        // An unfilled cut has no pocket pages.
        CToolPathOptionsSheet sheet(before, false, program.app.GetToolLibrary(), document);
        QCOMPARE(sheet.GetPages()->count(), 2);
    }

    // The Zig Zag page is read-only while the pocket is a contour and becomes editable when the
    // Pocket page switches to zig zag; a lock the caller holds makes every page read-only until
    // it is released.
    void pagesFollowPocketStyleAndLock()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CCutToolPathConfig config = FilledCircle(program.Document())->GetCut()->GetToolPathConfig();
        config.SetPocketType(EPocketType::Contour);
        config.SetFilled(true);
        CToolPathOptionsSheet sheet(config, true, program.app.GetToolLibrary(), program.Document());
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QTabWidget* pages = sheet.GetPages();
        ClickTab(pages, QStringLiteral("Zig Zag Settings"));
        QVERIFY(!Child<CNumberEdit>(&sheet, "angle")->isEnabled());
        ClickTab(pages, QStringLiteral("Pocket Type"));
        ClickIndicator(Child<QRadioButton>(&sheet, "zigZag"));
        ClickTab(pages, QStringLiteral("Zig Zag Settings"));
        QVERIFY(Child<CNumberEdit>(&sheet, "angle")->isEnabled());
        sheet.reject();

        bool locked = true;
        CToolPathDepthPage page(config, &locked);
        page.show();
        QVERIFY(!Child<CNumberEdit>(&page, "startDepth")->isEnabled());
        locked = false;
        page.Refresh();
        QVERIFY(Child<CNumberEdit>(&page, "startDepth")->isEnabled());
    }

    // The Pocket page offers one choice per pocket kind, in the kinds' order, captioned and named
    // by the kind's row; choosing one gives the cut that kind, and the Zig Zag page takes input
    // exactly while the chosen kind uses the zig-zag settings.
    void pocketPageOffersEveryKindOfTheTable()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CCutToolPathConfig config = FilledCircle(program.Document())->GetCut()->GetToolPathConfig();
        config.SetFilled(true);
        const std::span<const CPocketKind> kinds = CPocketKind::Kinds();
        // Start on the last kind, so that every kind is chosen by a click of its own.
        config.SetPocketType(kinds.back().type);
        CToolPathOptionsSheet sheet(config, true, program.app.GetToolLibrary(), program.Document());
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QTabWidget* pages = sheet.GetPages();
        ClickTab(pages, QStringLiteral("Pocket Type"));
        QStringList offered;
        for (const QRadioButton* choice : pages->currentWidget()->findChildren<QRadioButton*>())
            offered.append(choice->objectName());
        QStringList named;
        for (const CPocketKind& kind : kinds)
            named.append(QString::fromLatin1(kind.name.data(), qsizetype(kind.name.size())));
        QCOMPARE(offered, named);
        for (const CPocketKind& kind : kinds) {
            const std::string name(kind.name);
            QVERIFY(Child<QRadioButton>(&sheet, name.c_str())->isChecked() ==
                    (kind.type == kinds.back().type));
        }
        for (const CPocketKind& kind : kinds) {
            const std::string name(kind.name);
            ClickTab(pages, QStringLiteral("Pocket Type"));
            auto* choice = Child<QRadioButton>(&sheet, name.c_str());
            QCOMPARE(choice->text(), UiString(kind.caption));
            ClickIndicator(choice);
            QVERIFY(choice->isChecked());
            QCOMPARE(sheet.GetConfig().GetPocketType(), kind.type);
            ClickTab(pages, QStringLiteral("Zig Zag Settings"));
            QCOMPARE(Child<CNumberEdit>(&sheet, "angle")->isEnabled(), kind.usesZigZagSettings);
        }
        sheet.reject();
    }

    // The ribbon's ToolPath category appears with a selected cut. "Outside" and a typed offset
    // are one undo step each; a text that is no number is refused with a message and changes
    // nothing; the box follows the cut under a decimal comma. With the cut's editor open the same
    // box stays enabled and takes numbers by the same rules, for the edited cut.
    void ribbonSetsSideAndOffset()
    {
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        QVERIFY(ribbon.FindCategoryByData(CCutToolPathRibbon::kCategory)->isHidden() ||
                !ribbon.GetVisibleCategories().empty());
        const auto shown = [&ribbon] {
            for (const CRibbonCategory* category : ribbon.GetVisibleCategories())
                if (category->GetDataId() == CCutToolPathRibbon::kCategory) return true;
            return false;
        };
        QVERIFY(!shown());
        const CSharedPointerWContainer cut = FirstCut(document, "CRectangleCut");
        document.SetSelectMode(true);
        document.SelectCut(cut, true, true);
        QVERIFY(shown());
        const int steps = document.GetCommandManager().GetUndoCount();

        ClickCategory(ribbon, QStringLiteral("ToolPath"));
        ClickElement(ribbon, kOutside);
        const CCutToolPathConfig& config = cut->GetCut()->GetToolPathConfig();
        QCOMPARE(config.GetLocationType(), int(CCutToolPathConfig::LOCATION_OUTSIDE));
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 1);
        QVERIFY(program.Command(kOutside)->isChecked());
        QVERIFY(!program.Command(kInside)->isChecked());
        // A second click on the side it has already records nothing.
        ClickElement(ribbon, kOutside);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 1);

        auto* offset = ribbon.findChild<QLineEdit*>(QStringLiteral("toolPathOffset"));
        QVERIFY(offset != nullptr && offset->isEnabled());
        EnterInBox(offset, QStringLiteral("0,0625"));
        QCOMPARE(config.GetOffset(), 0.0625);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 2);
        QCOMPARE(offset->text(), QStringLiteral("0,0625"));
        QString message;
        {
            CDialogScript script;
            script.EscapeMessage(message);
            EnterInBox(offset, QStringLiteral("-"));
            QVERIFY(script.IsDone());
        }
        QCOMPARE(message, QStringLiteral("Enter a number: Offset"));
        QCOMPARE(config.GetOffset(), 0.0625);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 2);
        // Within a thousandth of the present offset is no change.
        EnterInBox(offset, QStringLiteral("0,063"));
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 2);

        program.frame.OnUndoRedo(true);
        QCOMPARE(config.GetOffset(), 0.0);
        QCOMPARE(offset->text(), QStringLiteral("0,0000"));

        // The cut's editor: the box is its own now, enabled for an outside tool path.
        program.Send(32830);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        ClickCategory(ribbon, QStringLiteral("ToolPath"));
        offset = VisibleBox(ribbon, kOffsetBox);
        QVERIFY(offset != nullptr);
        QVERIFY(offset->isEnabled());
        QVERIFY(program.IsEnabled(kOffsetBox));
        // More decimals than the box shows are kept and shown.
        EnterInBox(offset, QStringLiteral("0,12345"));
        QCOMPARE(config.GetOffset(), 0.12345);
        offset->clearFocus();
        program.frame.UpdateFromDocument();
        QCOMPARE(offset->text(), QStringLiteral("0,12345"));
        const int editorSteps = document.GetCommandManager().GetUndoCount();
        {
            CDialogScript script;
            script.EscapeMessage(message);
            EnterInBox(offset, QStringLiteral("abc"));
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
        }
        QCOMPARE(message, QStringLiteral("Enter a number: Offset"));
        QCOMPARE(document.GetCommandManager().GetUndoCount(), editorSteps);
        QCOMPARE(config.GetOffset(), 0.12345);
        program.Send(32829);
        QVERIFY(program.View().GetActiveEditor() == nullptr);
        document.ClearSelection(true);
        QVERIFY(!shown());
        QVERIFY(!program.Command(kOptions)->isEnabled());
    }

    // A rectangle set to an outside profile (ribbon) cutting nearly through the part (option sheet)
    // with four tabs is machined into a program the judge accepts; every cutting move stays outside
    // the rectangle, about a tool radius from it, and the tabs leave moves above the final depth.
    void outsideProfileWithTabsMachines()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        const CSharedPointerWContainer cut = FirstCut(document, "CRectangleCut");
        document.SetSelectMode(true);
        document.SelectCut(cut, true, true);
        QVERIFY(!cut->GetCut()->IsFilled());
        ClickCategory(ribbon, QStringLiteral("ToolPath"));
        ClickElement(ribbon, kOutside);

        // Nearly through the part (Options, Depth page), which is where tabs hold it.
        const double finalDepth = document.GetPart()->GetThickness() - 0.05;
        CDialogScript script;
        script.Then([finalDepth](QWidget* dialog) {
            ClickTab(Child<QTabWidget>(dialog, "pages"), QStringLiteral("Depth"));
            auto* overrideDepth = Child<QCheckBox>(dialog, "overrideDepth");
            if (!overrideDepth->isChecked()) ClickIndicator(overrideDepth);
            TypeInto(Child<CNumberEdit>(dialog, "finalDepth"),
                     FormatUserNumber(QLocale(), finalDepth));
            ClickOk(dialog);
        });
        ClickElement(ribbon, kOptions);
        QVERIFY(script.IsDone());

        // The tabs, as the tab editor records them: switched on, then placed.
        UNDO::CCommandManager& commands = document.GetCommandManager();
        QVERIFY(commands.DoCommand(
            std::make_unique<UNDO::CChangeCutToolPathTabHoldersCommand>(document, cut, true),
            false));
        CToolPathTabHolders holders = cut->GetCut()->GetToolPathConfig().GetTabHolders();
        for (const double position : {12.5, 37.5, 62.5, 87.5})
            holders.AddPosition(0, 0, position);
        QVERIFY(
            commands.DoCommand(std::make_unique<UNDO::CChangeCutToolPathTabHoldersCommand>(
                                   document, cut, holders,
                                   UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_ADD |
                                       UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_HEIGHT),
                               false));
        const CCutToolPathConfig& config = cut->GetCut()->GetToolPathConfig();
        QVERIFY(config.GetUseTabs());

        QCOMPARE(config.GetFinishDepth(true), finalDepth);
        const fs::path target = program.folder / "out" / "outside.nc";
        fs::create_directories(target.parent_path());
        script.Then([&target](QWidget* dialog) {
            auto* format = Child<QComboBox>(dialog, "format");
            format->setCurrentIndex(format->findData(ToFileNumber(EProgramDialect::GCode)));
            auto* units = Child<QComboBox>(dialog, "units");
            units->setCurrentIndex(units->findData(static_cast<int>(ELengthUnit::Inches)));
            Child<QLineEdit>(dialog, "fileName")->setText(ToQString(target));
            ClickIndicator(Child<QRadioButton>(dialog, "selectedCuts"));
            ClickOk(dialog);
        });
        program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
        QVERIFY(script.IsDone());
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));

        std::vector<int> tools(99);
        std::iota(tools.begin(), tools.end(), 1);
        std::vector<CRs274Move> moves;
        const ::testing::AssertionResult judged =
            InterpretWithRs274(ReadBytes(target), tools, moves);
        QVERIFY2(judged, judged.message());

        // The rectangle's outline in the program's coordinates (origin coordinates, inches).
        QCOMPARE(document.GetPart()->GetUnits(), ELengthUnit::Inches);
        const CDAxisAlignedRect& bounds = cut->GetCut()->GetAxisAlignedRect();
        const CDPoint2D centre = bounds.GetCenter();
        CDPoint2D low(centre.x - bounds.GetWidth() / 2.0, centre.y - bounds.GetHeight() / 2.0);
        CDPoint2D high(centre.x + bounds.GetWidth() / 2.0, centre.y + bounds.GetHeight() / 2.0);
        document.ConvertOrigin(low, true);
        document.ConvertOrigin(high, true);
        const double radius = config.GetToolDiameter() / 2.0;
        double deepest = 0.0;
        for (const CRs274Move& move : moves)
            deepest = std::min(deepest, move.z);
        QVERIFY(deepest < -0.01);
        QVERIFY(std::abs(deepest + finalDepth) < 1e-3);
        // Tabs stand on the part's bottom.
        const double tabTop =
            -(document.GetPart()->GetThickness() - config.GetTabHolders().GetHeight());
        int cutting = 0;
        int onTabs = 0;
        for (const CRs274Move& move : moves) {
            if (move.kind == CRs274Move::EKind::Rapid || move.z > -1e-6) continue;
            ++cutting;
            const double distance = SignedDistanceToBox(move.x, move.y, low, high);
            QVERIFY2(std::abs(distance - radius) < 0.01,
                     qPrintable(QStringLiteral("(%1, %2) lies %3 from the rectangle")
                                    .arg(move.x)
                                    .arg(move.y)
                                    .arg(distance)));
            if (std::abs(move.z - tabTop) < 1e-4) ++onTabs;
        }
        QVERIFY(cutting > 8);
        QVERIFY2(onTabs >= 4, "the tabs raise the tool to their tops on the last pass");
    }
};

QTEST_MAIN(CToolPathOptionsTest)
#include "test_toolpathoptions.moc"
