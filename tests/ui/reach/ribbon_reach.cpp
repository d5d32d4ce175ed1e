// Every element of the ribbon, reached as a user reaches it: the quick access bar with the lists
// of its Undo and Redo, the tab row's buttons and their menus, the application menu with its
// drop-downs, and each shown category (its tab clicked) with every element of its panels and the
// drop-downs, galleries and colour palettes they open, in every state the window takes: no part,
// a part, each kind of cut selected, all cuts selected, something to paste, something to undo and
// redo, inside each editor and each of its modes, and on the 3D view. The walk only looks: it
// opens menus and tabs but presses no command.
//
// It fails on an element that is enabled in none of the states in which it was shown (a user
// can never use it), and on an element or menu entry that assistive technology cannot name in a
// state in which it was shown. Menu entries are judged as assistive technology meets them (the
// menu's accessible children), so a heading must read as a named heading, not as an entry to
// press, and a gallery's pictures must each be a named button.
#include "accessiblenames.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/preview/photorender.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonundobutton.h"
#include "ui/view3d/view3d.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace {

// The commands the walk uses to reach its states.
constexpr int kLineSelect = 32917;
constexpr int kClosed = 32811;
constexpr int kCancel = 32799;
constexpr int kLineX = 3202;
constexpr int kLineY = 3203;
constexpr int kSymmetric = 32887;
constexpr int kOffsetDistance = 32980;
constexpr int kOutside = 32983;
constexpr int kUseTabs = 32986;
constexpr int kBuildTabs = 33019;
constexpr int kTextBox = 32966;
constexpr int kTextPath = 32968;
constexpr int kTextPick = 32972;
constexpr int kRenderStart = 32779;
constexpr int kRenderStop = 32780;
// The pictures of the Shapes gallery.
constexpr int kShapeCount = 11;
// The fixture's circle (everykind.MirvexPart), in the part's coordinates.
const CDPoint2D kCircleCentre(-3.5, -0.25);
constexpr double kCircleRadius = 0.5;

// Elements a user rightly never finds enabled in the walk's states, and why.
const std::map<QString, const char*> kNeverEnabled = {
    {QStringLiteral("Style/Classic Blue"),
     "the look is listed but its entry stays disabled; a stored choice of it is still applied"},
    {QStringLiteral("Group Cut/Change Cut/Point Move"),
     "the shared Change Cut panel; a group has no points of its own to move"},
    {QStringLiteral("Combined Cut/Change Cut/Point Move"),
     "the shared Change Cut panel; a combination has no points of its own to move"},
    {QStringLiteral("Split Line/Finished/Finished"),
     "enabled once a joint or segment of the line is picked (test_lineediting: splitLines)"},
    {QStringLiteral("Size and Move/Position/Apply"),
     "enabled once a handle is picked (test_lineediting reaches it)"},
    {QStringLiteral("Group Cut//Layout"),
     "the shared layout panel; a group is made of cuts, never laid out by dragging"},
    {QStringLiteral("Combined Cut//Layout"),
     "the shared layout panel; a combination is made of cuts, never laid out by dragging"},
    {QStringLiteral("Drill Cut/Change Cut/Rotate"),
     "a single hole does not turn; a grid or a ring of holes does"},
    {QStringLiteral("Tabs/Manual Tabs/Delete Selected"),
     "enabled once a tab is picked (test_placementeditors reaches it)"},
};

// Opens a ribbon button's drop-down as a click does and clicks the entry of a command in it.
void InDropDown(QToolButton& button, int command)
{
    QObject scope;
    QTimer::singleShot(0, &scope, [command] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (QAction* entry : menu->actions())
            if (entry->property("commandId").toInt() == command) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                return;
            }
        menu->close();
        QFAIL("no such entry");
    });
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.width() / 2, button.height() / 2));
    RunSentCommands();
}

// Opens a gallery and clicks its picture number index.
void InGallery(QToolButton& gallery, int index)
{
    QObject scope;
    QTimer::singleShot(0, &scope, [index] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        auto* picture = menu->findChild<QToolButton*>(QStringLiteral("galleryIcon%1").arg(index));
        QVERIFY(picture != nullptr);
        QTest::mouseClick(picture, Qt::LeftButton);
    });
    QTest::mouseClick(&gallery, Qt::LeftButton);
    RunSentCommands();
}

QString Plain(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    return (newline < 0 ? text : text.left(newline)).trimmed();
}

// What a user sees of one element over all states.
struct CSeen
{
    QStringList shownIn;
    bool enabled = false;
    QString unnamedIn;
};

class CRibbonSurvey
{
  public:
    explicit CRibbonSurvey(CMainFrame& frame) : m_frame(frame), m_ribbon(*frame.GetRibbon()) {}

    // Walks everything the user can reach now.
    void Walk(const QString& state)
    {
        m_state = state;
        m_frame.UpdateFromDocument();
        for (QWidget* element : m_ribbon.GetQuickAccessElements()) {
            const QString where = QStringLiteral("Quick access/") + ElementLabel(*element);
            RecordControl(where, *element, *element);
            // The lists of Undo and Redo.
            if (auto* button = qobject_cast<QToolButton*>(element);
                button != nullptr && button->menu() != nullptr && button->isEnabled())
                OpenDropDown(*button, where);
        }
        WalkTabRow();
        WalkApplicationMenu();
        WalkCategories();
    }

    // The problems found over all walks, one line each.
    [[nodiscard]] QStringList Problems() const
    {
        QStringList problems;
        for (const auto& [where, seen] : m_seen) {
            if (!seen.enabled && !kNeverEnabled.contains(where))
                problems.append(QStringLiteral("never enabled: %1 (shown %2)")
                                    .arg(where, seen.shownIn.join(QStringLiteral(", "))));
            if (!seen.unnamedIn.isEmpty())
                problems.append(QStringLiteral("no name: %1 (in %2)").arg(where, seen.unnamedIn));
        }
        return problems;
    }
    [[nodiscard]] bool WasShown(const QString& where) const { return m_seen.contains(where); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_seen.size()); }

  private:
    static QString ElementLabel(const QWidget& element)
    {
        const QString label = Plain(element.property("ribbonLabel").toString());
        if (!label.isEmpty()) return label;
        return QString::number(element.property("commandId").toInt());
    }

    void Record(const QString& where, bool enabled, const QString& name)
    {
        CSeen& seen = m_seen[where];
        if (!seen.shownIn.contains(m_state)) seen.shownIn.append(m_state);
        seen.enabled = seen.enabled || enabled;
        if (name.trimmed().isEmpty() && seen.unnamedIn.isEmpty()) seen.unnamedIn = m_state;
    }

    // An element of a page or bar: enabled as its element is, named as its control is.
    void RecordControl(const QString& where, const QWidget& element, const QWidget& control)
    {
        Record(where, element.isEnabled(), ACCESSIBLE_NAMES::NameOf(control));
    }

    // Opens a menu by open() and walks it while it is open, then closes it. open() may return at
    // once (a popup) or only when the menu closes (a button's menu runs its own loop).
    void WithMenu(const std::function<void()>& open, const QString& where)
    {
        bool walked = false;
        const auto walk = [this, &walked, where] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (walked || menu == nullptr) return;
            walked = true;
            WalkMenu(*menu, where);
            menu->close();
        };
        // The timer goes with this call, so it never fires after it.
        QObject scope;
        QTimer::singleShot(0, &scope, walk);
        open();
        walk();
        QVERIFY2(walked, qPrintable(QStringLiteral("no menu opened: ") + where));
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // A menu as assistive technology meets it: every entry it can press is named; a heading
    // is read, not pressed; submenus that can open are opened (Right) and walked.
    void WalkMenu(QMenu& menu, const QString& where)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&menu);
        QVERIFY(face != nullptr);
        ForgetOldRows(menu);
        WalkAccessible(*face, where);
        for (QAction* entry : menu.actions()) {
            if (entry->menu() == nullptr || !entry->isEnabled() || !entry->isVisible()) continue;
            menu.setActiveAction(entry);
            QTest::keyClick(&menu, Qt::Key_Right);
            auto* submenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY2(submenu == entry->menu(),
                     qPrintable(QStringLiteral("no drop-down: ") + Plain(entry->text())));
            WalkMenu(*submenu, where + QLatin1Char('/') + Plain(entry->text()));
            submenu->close();
        }
    }

    // Qt tells a list's interface that its rows were refilled (the lists of Undo and Redo, each
    // time they open) only while assistive technology listens, which it does not in the walk: the
    // interface is told here, as it would be, so that it reads the rows shown rather than the
    // rows it kept from an earlier opening.
    static void ForgetOldRows(QMenu& menu)
    {
        for (QAbstractItemView* list : menu.findChildren<QAbstractItemView*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
            if (face == nullptr || face->tableInterface() == nullptr) continue;
            QAccessibleTableModelChangeEvent refilled(list,
                                                      QAccessibleTableModelChangeEvent::ModelReset);
            face->tableInterface()->modelChange(&refilled);
        }
    }

    void WalkAccessible(QAccessibleInterface& node, const QString& where)
    {
        for (int i = 0; i < node.childCount(); ++i) {
            QAccessibleInterface* child = node.child(i);
            if (child == nullptr) continue;
            const QString name = child->text(QAccessible::Name);
            QAccessibleActionInterface* actions = child->actionInterface();
            const bool pressable = actions != nullptr && !actions->actionNames().isEmpty();
            if (child->role() == QAccessible::Separator) {
                // A heading is a named section, never an entry to press.
                QVERIFY2(!pressable, qPrintable(where + QStringLiteral(": a pressable heading")));
                continue;
            }
            if (pressable && !child->state().invisible)
                Record(where + QLatin1Char('/') +
                           (name.isEmpty() ? QStringLiteral("#%1").arg(i) : Plain(name)),
                       !child->state().disabled, name);
            WalkAccessible(*child, where);
        }
    }

    void WalkTabRow()
    {
        for (QToolButton* button : m_ribbon.findChildren<QToolButton*>()) {
            if (button->parentWidget() != &m_ribbon || button->menu() == nullptr ||
                button == m_ribbon.GetApplicationButton() ||
                qobject_cast<CRibbonUndoButton*>(button) != nullptr)
                continue;
            const QString where = button == m_ribbon.GetHelpButton() ? QStringLiteral("Help")
                                                                     : QStringLiteral("Style");
            RecordControl(where, *button, *button);
            if (button->isEnabled()) OpenDropDown(*button, where);
        }
    }

    void OpenDropDown(QToolButton& button, const QString& where)
    {
        // A split button opens its list on the arrow at its right side.
        const QPoint at = button.popupMode() == QToolButton::MenuButtonPopup
                              ? QPoint(button.width() - 3, button.height() / 2)
                              : QPoint(button.width() / 2, button.height() / 2);
        WithMenu([&button, at] { QTest::mouseClick(&button, Qt::LeftButton, {}, at); }, where);
    }

    void WalkApplicationMenu()
    {
        QToolButton* file = m_ribbon.GetApplicationButton();
        RecordControl(QStringLiteral("File"), *file, *file);
        WithMenu([file] { QTest::mouseClick(file, Qt::LeftButton); }, QStringLiteral("File"));
    }

    void WalkCategories()
    {
        auto* tabs = m_ribbon.findChild<QTabBar*>(QStringLiteral("categoryTabs"));
        QVERIFY(tabs != nullptr);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            CRibbonCategory* category = m_ribbon.GetActiveCategory();
            QVERIFY(category != nullptr);
            QCOMPARE(category->GetName(),
                     tabs->tabText(tab).replace(QStringLiteral("&&"), QStringLiteral("&")));
            for (CRibbonPanel* panel : category->GetPanels())
                for (QWidget* element : panel->GetElements())
                    WalkElement(*element,
                                category->GetName() + QLatin1Char('/') + panel->GetCaption());
        }
    }

    void WalkElement(QWidget& element, const QString& panel)
    {
        if (!element.isVisible()) return;
        if (element.objectName() == QStringLiteral("buttonGroup")) {
            for (QWidget* member : element.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                WalkElement(*member, panel);
            return;
        }
        if (!element.property("commandId").isValid()) return;  // separators
        if (qobject_cast<QLabel*>(&element) != nullptr) return;
        const QString where = panel + QLatin1Char('/') + ElementLabel(element);
        // A field's name is its own: the box or slider inside the element.
        const QWidget* control = &element;
        for (const QWidget* child : element.findChildren<QWidget*>())
            if (ACCESSIBLE_NAMES::IsOperable(*child) &&
                qobject_cast<const QAbstractButton*>(child) == nullptr)
                control = child;
        RecordControl(where, element, *control);
        auto* button = qobject_cast<QToolButton*>(&element);
        if (button != nullptr && button->menu() != nullptr && button->isEnabled())
            OpenDropDown(*button, where);
    }

    CMainFrame& m_frame;
    CRibbonBar& m_ribbon;
    QString m_state;
    std::map<QString, CSeen> m_seen;
};

}  // namespace

class CRibbonReachTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    void everyElementIsUsableAndNamed()
    {
        {
            CProgram empty;
            empty.frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&empty.frame));
            CRibbonSurvey survey(empty.frame);
            survey.Walk(QStringLiteral("no part"));
            // Kept apart: the program below starts afresh.
            m_noPart = survey.Problems();
        }
        CShownProgram program;
        CRibbonSurvey survey(program.frame);
        WalkEveryState(program, survey);
        QVERIFY(survey.Count() > 300);
        QStringList problems = survey.Problems();
        // What the empty window shows is judged with the rest: an element enabled only with a
        // part is fine. Only its names count here.
        for (const QString& problem : m_noPart)
            if (problem.startsWith(QStringLiteral("no name"))) problems.append(problem);
        // One line each: a long message would be cut.
        for (const QString& problem : problems)
            qWarning("%s", qPrintable(problem));
        QVERIFY2(problems.isEmpty(), "elements a user cannot use or name: see the lines above");
    }

  private:
    void WalkEveryState(CShownProgram& program, CRibbonSurvey& survey);

    QStringList m_noPart;
};

void CRibbonReachTest::WalkEveryState(CShownProgram& program, CRibbonSurvey& survey)
{
    CMirvexDoc& document = program.Document();
    CDesignView& view = program.View();
    CRibbonBar& ribbon = program.Ribbon();
    const auto walk = [&](const QString& state) {
        program.frame.UpdateFromDocument();
        survey.Walk(state);
    };
    const auto select = [&](std::initializer_list<CSharedPointerWContainer> cuts) {
        document.ClearSelection(false);
        for (const CSharedPointerWContainer& cut : cuts)
            document.SelectCut(cut, false, true);
        program.frame.UpdateFromDocument();
    };
    const auto first = [&](const char* className) { return FirstCut(document, className); };
    // Starts an editor (or a mode of one) as the user does, by its element on the page shown.
    const auto press = [&](const QString& category, int id) {
        ClickCategory(ribbon, category);
        ClickElement(ribbon, id);
    };
    const auto leave = [&] {
        view.CloseEditor();
        program.frame.UpdateFromDocument();
    };

    walk(QStringLiteral("a part"));

    // A new text laid along the fixture's circle, while the circle is where the fixture has it.
    press(QStringLiteral("Insert"), RIBBON_COMMAND::kText);
    ClickCategory(ribbon, QStringLiteral("Font and Layout"));
    // A short text, which fits around the small circle.
    program.TypeInBox(kTextBox, QStringLiteral("HHHH"));
    ClickElement(ribbon, kTextPath);
    program.frame.UpdateFromDocument();
    ClickElement(ribbon, kTextPick);
    // Just inside the outline: a pixel beyond its bounding box would miss it.
    program.Click(program.At({kCircleCentre.x + 0.95 * kCircleRadius, kCircleCentre.y}));
    walk(QStringLiteral("text along a path"));
    leave();

    // Each kind of cut alone, and inside its editor with its modes (Size, Rotate, Point Move,
    // the line's Select).
    const std::vector<CSharedPointerWContainer> cuts(document.GetCutList().begin(),
                                                     document.GetCutList().end());
    for (const CSharedPointerWContainer& cut : cuts) {
        const QString kind = QString::fromLatin1(cut->GetCut()->GetClassName());
        select({cut});
        walk(kind + QStringLiteral(" selected"));
        press(QStringLiteral("Edit"), RIBBON_COMMAND::kEdit);
        if (view.GetActiveEditor() == nullptr) continue;
        walk(kind + QStringLiteral(" editor"));
        for (const int mode : {RIBBON_COMMAND::kSize, RIBBON_COMMAND::kRotate,
                               RIBBON_COMMAND::kPointMove, kLineSelect}) {
            QWidget* element = VisibleWidget(ribbon, mode);
            if (element == nullptr || !element->isEnabled()) continue;
            ClickElement(ribbon, mode);
            walk(kind + QStringLiteral(" editor, mode %1").arg(mode));
        }
        leave();
    }
    // The parallel lines' right end, offered once the lines are not symmetric.
    select({first("CParallelLineCut")});
    press(QStringLiteral("Edit"), RIBBON_COMMAND::kEdit);
    ClickCategory(ribbon, QStringLiteral("Configuration"));
    ClickElement(ribbon, kSymmetric);
    walk(QStringLiteral("parallel lines, not symmetric"));
    leave();
    // A closed line can be filled; Cancel opens it again.
    select({first("CLineCut")});
    press(QStringLiteral("Edit"), RIBBON_COMMAND::kEdit);
    ClickElement(ribbon, kClosed);
    walk(QStringLiteral("closed line"));
    press(QStringLiteral("Line Cut"), kCancel);
    QVERIFY(view.GetActiveEditor() == nullptr);

    // The tools that work on a selection.
    const struct CTool
    {
        const char* category;
        int id;
        const char* selected;
    } tools[] = {
        {"Edit", RIBBON_COMMAND::kSize, "CCircleCut"},
        {"Edit", RIBBON_COMMAND::kRotate, "CRectangleCut"},
        {"Edit", RIBBON_COMMAND::kPointMove, "CEllipseCut"},
        {"Advanced", RIBBON_COMMAND::kSplit, "CLineCut"},
    };
    for (const CTool& tool : tools) {
        select({first(tool.selected)});
        press(QString::fromLatin1(tool.category), tool.id);
        QVERIFY2(view.GetActiveEditor() != nullptr, tool.category);
        walk(QStringLiteral("tool %1").arg(tool.id));
        leave();
    }
    // Offset, with a distance typed.
    select({first("CCircleCut")});
    press(QStringLiteral("Advanced"), RIBBON_COMMAND::kOffsetCut);
    walk(QStringLiteral("offset"));
    program.TypeInBox(kOffsetDistance, QStringLiteral("0.25"));
    walk(QStringLiteral("offset, a distance typed"));
    leave();
    // The flip and mirror tools; the mirror line with its first point set.
    for (const int mirror : {RIBBON_COMMAND::kFlipLine, RIBBON_COMMAND::kMirrorHorizontal,
                             RIBBON_COMMAND::kMirrorVertical, RIBBON_COMMAND::kMirrorLine}) {
        select({first("CRectangleCut")});
        ClickCategory(ribbon, QStringLiteral("Advanced"));
        InDropDown(*VisibleElement(ribbon, RIBBON_COMMAND::kMirrorMenu), mirror);
        QVERIFY(view.GetActiveEditor() != nullptr);
        walk(QStringLiteral("mirror %1").arg(mirror));
        if (mirror == RIBBON_COMMAND::kMirrorLine) {
            program.Click(program.At({0.0, 0.0}));
            walk(QStringLiteral("mirror line begun"));
        }
        leave();
    }
    // A cut's tool path outside its line, and its holding tabs: on, then built.
    select({first("CRectangleCut")});
    press(QStringLiteral("ToolPath"), kOutside);
    walk(QStringLiteral("tool path outside"));
    press(QStringLiteral("ToolPath"), RIBBON_COMMAND::kConfigureTabs);
    walk(QStringLiteral("tabs"));
    ClickElement(ribbon, kUseTabs);
    walk(QStringLiteral("tabs used"));
    ClickElement(ribbon, kBuildTabs);
    walk(QStringLiteral("tabs built"));
    leave();

    // The creation tools, each shape of the gallery, a placed drill pattern and a text along
    // a path.
    document.ClearSelection(true);
    for (const int tool : {RIBBON_COMMAND::kLine, RIBBON_COMMAND::kArc, RIBBON_COMMAND::kSmooth,
                           RIBBON_COMMAND::kSharp, RIBBON_COMMAND::kText, RIBBON_COMMAND::kDrill}) {
        press(QStringLiteral("Insert"), tool);
        QVERIFY(view.GetActiveEditor() != nullptr);
        walk(QStringLiteral("new %1").arg(tool));
        if (tool == RIBBON_COMMAND::kLine) {
            program.TypeInBox(kLineX, QStringLiteral("1"));
            program.TypeInBox(kLineY, QStringLiteral("1"));
            walk(QStringLiteral("new line, a point typed"));
        }
        if (tool == RIBBON_COMMAND::kDrill) {
            program.Click(program.At({1.0, 1.0}));
            walk(QStringLiteral("drill pattern placed"));
        }
        leave();
    }
    for (int shape = 0; shape < kShapeCount; ++shape) {
        ClickCategory(ribbon, QStringLiteral("Insert"));
        InGallery(*VisibleElement(ribbon, RIBBON_COMMAND::kShapes), shape);
        QVERIFY(view.GetActiveEditor() != nullptr);
        walk(QStringLiteral("new shape %1").arg(shape));
        leave();
    }

    // Two shapes selected (to combine), two lines that meet (to connect), everything selected,
    // something on the clipboard with and without a group to paste into, a step to undo and one
    // to redo.
    select({first("CCircleCut"), first("CRectangleCut")});
    walk(QStringLiteral("two shapes selected"));
    select({first("CCircleCut"), first("CRectangleCut"), first("CEllipseCut")});
    walk(QStringLiteral("three shapes selected"));
    const CSharedPointerWContainer line = first("CLineCut");
    select({line});
    ClickCategory(ribbon, QStringLiteral("Edit"));
    program.Send(RIBBON_COMMAND::kCopy);
    program.Send(RIBBON_COMMAND::kPaste);
    // The copy, pasted at the end, lies on the line: their ends meet.
    const CSharedPointerWContainer copy = document.GetCutList().back();
    QVERIFY(!(copy == line));
    QCOMPARE(std::string_view(copy->GetCut()->GetClassName()), "CLineCut");
    select({line, copy});
    walk(QStringLiteral("two lines that meet"));
    program.Send(RIBBON_COMMAND::kUndo);
    select({first("CGroupCut")});
    walk(QStringLiteral("a group selected, cuts to paste"));
    ClickCategory(ribbon, QStringLiteral("Edit"));
    program.Send(RIBBON_COMMAND::kSelectAll);
    walk(QStringLiteral("all selected"));
    select({first("CCircleCut")});
    program.Send(RIBBON_COMMAND::kDelete);
    walk(QStringLiteral("a step to undo"));
    program.Send(RIBBON_COMMAND::kUndo);
    walk(QStringLiteral("a step to redo"));

    // A picture to trace.
    {
        CDialogScript script;
        script.ChooseFile(QStringLiteral(MIRVEX_TEST_DATA_DIR "/ui/designview-everykind.png"));
        press(QStringLiteral("Trace Image"), RIBBON_COMMAND::kTraceLoad);
        QVERIFY(script.IsDone());
        walk(QStringLiteral("a picture to trace"));
    }

    // The 3D view once it has computed the stock, and while a picture is under way.
    CTabbedView& tabs = *program.frame.GetTabbedView();
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                      tabs.tabBar()->tabRect(CTabbedView::k3DViewTab).center());
    QCOMPARE(tabs.currentIndex(), int(CTabbedView::k3DViewTab));
    QTRY_VERIFY_WITH_TIMEOUT(ribbon.GetCommand(kRenderStart)->isEnabled(), 300000);
    walk(QStringLiteral("3D view"));
    QSemaphore started;
    QSemaphore goOn;
    CPhotoRender& render = tabs.Get3DView()->GetPhotoRender();
    render.SetStartedHook([&](long long, const QString&) {
        started.release();
        goOn.acquire();
    });
    QSignalSpy ended(&render, &CPhotoRender::Ended);
    press(QStringLiteral("3D Display"), kRenderStart);
    QVERIFY(started.tryAcquire(1, 300000));
    walk(QStringLiteral("a picture under way"));
    // Stopped while the renderer is held, so that the picture cannot end first.
    ClickCategory(ribbon, QStringLiteral("3D Display"));
    ClickElement(ribbon, kRenderStop);
    goOn.release();
    QVERIFY(ended.wait(300000));
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                      tabs.tabBar()->tabRect(CTabbedView::kDesignTab).center());
}

QTEST_MAIN(CRibbonReachTest)
#include "ribbon_reach.moc"
