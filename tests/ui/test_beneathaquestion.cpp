// Nothing runs beneath a question. While a modal question stands over the main window, Qt keeps
// the mouse and the keys from the window, but a screen reader still reaches every control in it.
// The walk presses, through assistive technology, every action of every enabled control of the
// ribbon (every page, the open editor's categories among them, the drop-downs of its buttons, the
// application menu with its lists), of the views' tabs and of the cut list's rows, and writes a
// number into every box that takes text, and after each press the window must be as it was (a box
// written into showing again what it showed): no command sent, no other window open, the view's tab
// and the ribbon's category, the document with its selection and history, the look and the open
// editor all as before. And the cases met so: the rectangle editor's "Toolpath Offset Information"
// and its "Undo Warning" with the view's "3D View" tab pressed beneath them, and "File Changed" of
// Close with the "ToolPath & Machine" tab and Materials pressed beneath it.
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "programfixture.h"
#include "ui/base/applicationlook.h"
#include "ui/panes/modulepane.h"
#include "ui/panes/moduleview.h"
#include "ui/panes/multitreewidget.h"
#include "ui/taskdialog/taskdialogconfig.h"
#include "ui/toolpathoptions/toolpathoffsetwarningdlg.h"

#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QTabBar>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kRectangleConfiguration = 31;
constexpr int kWidthBox = 2763;
constexpr int kCancelButton = 103;  // "File Changed"

// What a press beneath a question could change, as a user would see it.
struct CWindowState
{
    std::string file;
    std::filesystem::path path;
    bool modified = false;
    int undoSteps = 0;
    bool canRedo = false;
    std::vector<const CBaseCut*> selection;
    const CEditors* editor = nullptr;
    int viewTab = -1;
    int category = -1;
    unsigned look = 0;
    // The windows on the screen (menus and tooltips aside).
    std::vector<const QWidget*> windows;
};

CWindowState StateOf(CShownProgram& program)
{
    CWindowState state;
    const CMirvexDoc& document = program.Document();
    state.file = FileText(document);
    state.path = document.GetPathName();
    state.modified = document.IsModified();
    state.undoSteps = program.UndoCount();
    state.canRedo = document.CanRedo();
    for (const CSharedPointerWContainer& cut : document.GetSelectedCuts())
        state.selection.push_back(cut->PeekCut());
    state.editor = program.View().GetActiveEditor();
    state.viewTab = program.frame.GetTabbedView()->currentIndex();
    const CRibbonCategory* active = program.Ribbon().GetActiveCategory();
    state.category = active != nullptr ? active->GetDataId() : -1;
    state.look = ReadApplicationLook(program.settings);
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() != Qt::Popup &&
            window->windowType() != Qt::ToolTip)
            state.windows.push_back(window);
    std::sort(state.windows.begin(), state.windows.end());
    return state;
}

// What differs between two states, by name.
QStringList Differences(const CWindowState& before, const CWindowState& after)
{
    QStringList changed;
    const auto note = [&changed](bool differs, const char* what) {
        if (differs) changed.append(QString::fromLatin1(what));
    };
    note(before.file != after.file || before.path != after.path, "the document");
    note(before.modified != after.modified, "the modified mark");
    note(before.undoSteps != after.undoSteps || before.canRedo != after.canRedo, "the history");
    note(before.selection != after.selection, "the selection");
    note(before.editor != after.editor, "the editor");
    note(before.viewTab != after.viewTab, "the view's tab");
    note(before.category != after.category, "the ribbon's category");
    note(before.look != after.look, "the look");
    note(before.windows != after.windows, "the windows shown");
    return changed;
}

// Records the ribbon's commands sent while it lives.
class CCommandSpy
{
  public:
    explicit CCommandSpy(const CRibbonBar& ribbon)
    {
        for (const auto& [id, command] : ribbon.GetCommands())
            QObject::connect(command, &QAction::triggered, &m_scope,
                             [this, id = id] { m_sent.append(QString::number(id)); });
    }
    [[nodiscard]] QStringList Take() { return std::exchange(m_sent, {}); }

  private:
    QObject m_scope;
    QStringList m_sent;
};

void CloseMenus()
{
    for (int open = 0; open < 10 && QApplication::activePopupWidget() != nullptr; ++open)
        QApplication::activePopupWidget()->close();
}

// Presses every action of every control below a root, as assistive technology presses it, once
// (a disabled one too: assistive technology may press it all the same); after each press the
// commands it sent run, what popped up closes, and the judge looks at the window.
class CAccessibleWalk
{
  public:
    using CJudge = std::function<void(const QString& press)>;
    explicit CAccessibleWalk(CJudge judge) : m_judge(std::move(judge)) {}

    // rows: whether the rows of the item views below root count as controls (the cut list's do;
    // the items a combo box drops down do not).
    void Walk(QAccessibleInterface* root, bool rows)
    {
        if (root != nullptr) Visit(QAccessible::uniqueId(root), {}, rows);
    }
    [[nodiscard]] int Presses() const { return m_presses; }
    // The boxes that went on showing what was written into them.
    [[nodiscard]] const QStringList& Unapplied() const { return m_unapplied; }
    // Whether a control of that name was pressed while it was enabled.
    [[nodiscard]] bool PressedEnabled(const QString& name) const
    {
        return m_enabled.contains(name);
    }

  private:
    void Visit(QAccessible::Id id, const QString& path, bool rows)
    {
        if (!m_seen.insert(id).second) return;
        QAccessibleInterface* face = QAccessible::accessibleInterface(id);
        if (face == nullptr || !face->isValid()) return;
        const QString name = face->text(QAccessible::Name);
        const QString where = path + QLatin1Char('/') + name;
        std::vector<QAccessible::Id> children;
        if (rows || face->tableInterface() == nullptr)
            for (int index = 0; index < face->childCount(); ++index)
                if (QAccessibleInterface* child = face->child(index))
                    children.push_back(QAccessible::uniqueId(child));
        if (QAccessibleActionInterface* actions = face->actionInterface()) {
            if (!face->state().disabled) m_enabled.insert(name);
            for (const QString& action : actions->actionNames()) {
                actions->doAction(action);
                RunSentCommands();
                CloseMenus();
                ++m_presses;
                m_judge(where + QStringLiteral(" (") + action + QLatin1Char(')'));
            }
        }
        if (QAccessibleEditableTextInterface* editable = face->editableTextInterface())
            Write(*face, *editable, where);
        for (const QAccessible::Id child : children)
            Visit(child, where, rows);
    }

    // Writes a number into a box as a screen reader does (it has no Enter to confirm it with):
    // beneath a question nothing is applied, so the box shows what it showed before.
    void Write(QAccessibleInterface& face, QAccessibleEditableTextInterface& editable,
               const QString& where)
    {
        const QString shown = face.text(QAccessible::Value);
        editable.replaceText(0, static_cast<int>(shown.size()), QStringLiteral("7"));
        RunSentCommands();
        ++m_presses;
        if (face.isValid() && face.text(QAccessible::Value) != shown)
            m_unapplied.append(where + QStringLiteral(" shows ") + face.text(QAccessible::Value));
        m_judge(where + QStringLiteral(" (written)"));
    }

    CJudge m_judge;
    std::set<QAccessible::Id> m_seen;
    std::set<QString> m_enabled;
    QStringList m_unapplied;
    int m_presses = 0;
};

// The child of an accessible interface with that name (null: none).
QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, const QString& name)
{
    for (int index = 0; parent != nullptr && index < parent->childCount(); ++index)
        if (QAccessibleInterface* child = parent->child(index);
            child != nullptr && child->text(QAccessible::Name) == name)
            return child;
    return nullptr;
}

// Answers a task dialog with the button of an id.
void Answer(QWidget* question, int id)
{
    auto* task = qobject_cast<CXTaskDialog*>(question);
    QVERIFY(task != nullptr && task->FindButton(id) != nullptr);
    task->FindButton(id)->click();
}

// Presses a control as assistive technology does and runs what it sent.
void Press(QAccessibleInterface* control)
{
    QVERIFY(control != nullptr && control->actionInterface() != nullptr);
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    RunSentCommands();
}

QAccessibleInterface* ViewTab(CShownProgram& program, const char* name)
{
    return ChildNamed(
        QAccessible::queryAccessibleInterface(program.frame.GetTabbedView()->tabBar()),
        QString::fromUtf8(name));
}

QAccessibleInterface* CategoryTab(CShownProgram& program, const char* name)
{
    auto* tabs = program.Ribbon().findChild<QTabBar*>(QStringLiteral("categoryTabs"));
    return ChildNamed(QAccessible::queryAccessibleInterface(tabs), QString::fromUtf8(name));
}

// The fixture's rectangle, selected alone, in its editor.
void EditTheRectangle(CShownProgram& program)
{
    const CSharedPointerWContainer rectangle = FirstCut(program.Document(), "CRectangleCut");
    QVERIFY(!rectangle.IsNull());
    program.Edit(rectangle);
    QCOMPARE(program.Ribbon().GetActiveCategory()->GetName(), QStringLiteral("Rectangle Cut"));
}

// Has script answer the next question with the task dialog button answer, after pressing the
// view's "3D View" tab beneath it, which must leave the view's tab and the open editor as they are.
void PressThe3DViewTabBeneath(CShownProgram& program, CDialogScript& script, int answer)
{
    script.Then([&program, answer](QWidget* question) {
        const auto answered = qScopeGuard([question, answer] { Answer(question, answer); });
        const CEditors* editor = program.View().GetActiveEditor();
        Press(ViewTab(program, "3D View"));
        QCOMPARE(program.frame.GetTabbedView()->currentIndex(), int{CTabbedView::kDesignTab});
        QCOMPARE(program.View().GetActiveEditor(), editor);
        QVERIFY(question->isVisible());
    });
}

// A change, and Close pressed by its key: "File Changed" asks.
void CloseTheChangedPart(CShownProgram& program)
{
    program.Send(RIBBON_COMMAND::kLayerVisible);
    QVERIFY(program.Document().IsModified());
    program.PressShortcut(RIBBON_COMMAND::kFileClose);
}

// Asks a question with ask(), titled title, and, while it stands, walks every control of the
// window beneath it, then answers it with the task dialog button answer. Fails on anything a
// press changed and on a control of needed that the walk did not press while it was enabled.
void WalkBeneathAQuestion(CShownProgram& program, const std::function<void()>& ask,
                          const QString& title, int answer, const QStringList& needed)
{
    CRibbonBar& ribbon = program.Ribbon();
    // Every page of the ribbon, as a user who has looked through it has them.
    for (const CRibbonCategory* category : ribbon.GetCategories())
        static_cast<void>(category->GetPanels());
    QStringList problems;
    int presses = 0;
    CDialogScript script;
    script.Then([&](QWidget* question) {
        const auto answered = qScopeGuard([question, answer] { Answer(question, answer); });
        CCommandSpy spy(ribbon);
        CWindowState before = StateOf(program);
        CAccessibleWalk walk([&](const QString& press) {
            QStringList changed = Differences(before, StateOf(program));
            if (const QStringList sent = spy.Take(); !sent.isEmpty())
                changed.append(QStringLiteral("sent ") + sent.join(QLatin1Char(' ')));
            if (QApplication::activeModalWidget() != question)
                changed.append(QStringLiteral("the question"));
            if (changed.isEmpty()) return;
            problems.append(press + QStringLiteral(": ") + changed.join(QStringLiteral(", ")));
            before = StateOf(program);
        });
        walk.Walk(QAccessible::queryAccessibleInterface(&ribbon), false);
        walk.Walk(QAccessible::queryAccessibleInterface(ribbon.GetApplicationMenu()), false);
        walk.Walk(QAccessible::queryAccessibleInterface(program.frame.GetTabbedView()->tabBar()),
                  false);
        walk.Walk(QAccessible::queryAccessibleInterface(
                      program.frame.GetCutListPane()->GetView()->GetTreeWidget()),
                  true);
        presses = walk.Presses();
        problems.append(walk.Unapplied());
        for (const QString& name : needed)
            if (!walk.PressedEnabled(name)) problems.append(QStringLiteral("not pressed: ") + name);
    });
    ask();
    for (const QString& unexpected : script.Unexpected())
        problems.append(QStringLiteral("opened beneath: ") + unexpected);
    QCOMPARE(script.Titles(), QStringList{title});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY2(presses > 400, qPrintable(QString::number(presses)));
}

}  // namespace

class CBeneathAQuestionTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Beneath the offset question of the rectangle's editor: the editor's own categories, the
    // main ones and the 3D view's, all pages; the editor stays open once it is answered.
    void nothingRunsBeneathTheEditorsQuestion()
    {
        CShownProgram program;
        EditTheRectangle(program);
        const CEditors* editor = program.View().GetActiveEditor();
        WalkBeneathAQuestion(
            program, [&program] { ClickElement(program.Ribbon(), RIBBON_COMMAND::kFilled); },
            QStringLiteral("Toolpath Offset Information"), CToolpathOffsetWarningDlg::kKeep,
            {QStringLiteral("3D View"), QStringLiteral("Materials"), QStringLiteral("Layout"),
             QStringLiteral("Configuration"), QStringLiteral("Tools")});
        QCOMPARE(program.View().GetActiveEditor(), editor);
        QCOMPARE(program.frame.GetTabbedView()->currentIndex(), int{CTabbedView::kDesignTab});
    }

    // Beneath "File Changed" of Close, with no editor: the cut list's rows among the rest; Cancel
    // keeps the part open with its change.
    void nothingRunsBeneathTheSaveQuestion()
    {
        CShownProgram program;
        WalkBeneathAQuestion(program, [&program] { CloseTheChangedPart(program); },
                             QStringLiteral("File Changed"), kCancelButton,
                             {QStringLiteral("3D View"), QStringLiteral("ToolPath & Machine"),
                              QStringLiteral("Materials"), QStringLiteral("Exit"),
                              QStringLiteral("CRectangleCut")});
        QVERIFY(program.Document().IsModified());
        QVERIFY(program.Document().GetPart() != nullptr);
    }

    // Beneath "File Changed" the cut list takes no selection from assistive technology and says
    // so, as while an editor is open: a row's selection answers false and selects nothing. Once
    // the question has its answer (Cancel), the tree takes selections again.
    void theCutListSaysItTakesNoSelectionBeneathAQuestion()
    {
        CShownProgram program;
        CMultiTreeWidget& tree = *program.frame.GetCutListPane()->GetView()->GetTreeWidget();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&tree);
        QVERIFY(face != nullptr && face->tableInterface() != nullptr);
        QAccessibleTableInterface* table = face->tableInterface();
        QVERIFY(program.Document().GetSelectedCuts().empty());
        bool asked = false;
        CDialogScript script;
        script.Then([&](QWidget* question) {
            const auto answered = qScopeGuard([question] {
                qobject_cast<CXTaskDialog*>(question)->FindButton(kCancelButton)->click();
            });
            asked = true;
            QVERIFY(!table->selectRow(0));
            QVERIFY(program.Document().GetSelectedCuts().empty());
            QVERIFY(!table->isRowSelected(0));
        });
        CloseTheChangedPart(program);
        QVERIFY(asked);
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("File Changed")});
        QVERIFY(table->selectRow(0));
    }

    // The cases as they were met: the "3D View" tab pressed beneath the rectangle editor's offset
    // question and beneath its Undo Warning (Width 6, then Ctrl+Z twice, the second undo leaving
    // the editor), and "ToolPath & Machine" with Materials pressed beneath "File Changed": the
    // view and the ribbon keep their tabs, no dialog opens, and the editor is still open when the
    // question has its answer.
    void theTabsAndMaterialsBeneathAQuestion()
    {
        {
            CShownProgram program;
            EditTheRectangle(program);
            const CEditors* editor = program.View().GetActiveEditor();
            CDialogScript script;
            PressThe3DViewTabBeneath(program, script, CToolpathOffsetWarningDlg::kKeep);
            ClickElement(program.Ribbon(), RIBBON_COMMAND::kFilled);
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Toolpath Offset Information")});
            QVERIFY(script.Unexpected().isEmpty());
            QCOMPARE(program.View().GetActiveEditor(), editor);
        }
        {
            CShownProgram program;
            // Two steps before the editor, which an undo past the editor's own would take back.
            program.Send(RIBBON_COMMAND::kLayerVisible);
            program.Send(RIBBON_COMMAND::kLayerVisible);
            EditTheRectangle(program);
            const CEditors* editor = program.View().GetActiveEditor();
            ClickCategory(program.Ribbon(),
                          program.Ribbon().FindCategoryByData(kRectangleConfiguration)->GetName());
            program.TypeInBox(kWidthBox, QStringLiteral("6"));
            CDialogScript script;
            PressThe3DViewTabBeneath(program, script, TASK_DIALOG::IDNO);
            // The first undo takes the width back; the second would leave the editor.
            program.PressShortcut(RIBBON_COMMAND::kUndo);
            program.PressShortcut(RIBBON_COMMAND::kUndo);
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("Undo Warning")});
            QVERIFY(script.Unexpected().isEmpty());
            QCOMPARE(program.View().GetActiveEditor(), editor);
        }
        {
            CShownProgram program;
            const int category = program.Ribbon().GetActiveCategory()->GetDataId();
            CDialogScript script;
            script.Then([&](QWidget* question) {
                const auto answered = qScopeGuard([question] { Answer(question, kCancelButton); });
                Press(CategoryTab(program, "ToolPath & Machine"));
                QToolButton* materials =
                    program.Ribbon().FindControl<QToolButton>(RIBBON_COMMAND::kMaterials);
                QVERIFY(materials != nullptr && materials->isEnabled());
                Press(QAccessible::queryAccessibleInterface(materials));
                QCOMPARE(QApplication::activeModalWidget(), question);
                QCOMPARE(program.Ribbon().GetActiveCategory()->GetDataId(), category);
            });
            CloseTheChangedPart(program);
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("File Changed")});
            QVERIFY2(script.Unexpected().isEmpty(),
                     qPrintable(script.Unexpected().join(QLatin1Char(' '))));
            QVERIFY(program.Document().IsModified());
        }
    }
};

QTEST_MAIN(CBeneathAQuestionTest)
#include "test_beneathaquestion.moc"
