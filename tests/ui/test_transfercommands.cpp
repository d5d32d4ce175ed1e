// The clipboard, import and export commands from the window: copied cuts paste into another
// running program with their geometry and ids of their own, unusable clipboard data is refused
// and taken off the clipboard, Cut and Paste are each one undo step that gives the file back,
// drawings and designs come in through the file dialog with their sizes, and File → Import's
// Export and Export AI write the selection and the whole design as files Import reads back.
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/mainframe/cutclipboard.h"
#include "ui/mainframe/transfercommands.h"
#include "windowtestsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

#include <regex>
#include <set>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const fs::path kFilterFixtures = fs::path(MIRVEX_TEST_DATA_DIR) / "filters";

// The design text of cuts with every id and layer replaced by a mark: what stays when cuts get
// new ids and land on the current layer.
std::string DesignWithoutIds(const CMirvexDoc& document, const CCutArray& cuts)
{
    std::string text;
    (void)document.ExportCuts(text, cuts);
    static const std::regex ids(R"(<(Path)?GUID>\d+</(Path)?GUID>)");
    static const std::regex layers(R"(<Layer>\d+</Layer>)");
    return std::regex_replace(std::regex_replace(text, ids, "<ID/>"), layers, "<Layer/>");
}

// Whether no two cuts of the document, members at any depth included, share an id.
bool IdsAreUnique(const CMirvexDoc& document)
{
    std::set<int> seen;
    for (const CSharedPointerWContainer& cut : document.GetCutList()) {
        CCutArray family{cut};
        cut->GetCut()->GetChildren(family, true);
        for (const CSharedPointerWContainer& each : family)
            if (!seen.insert(each->GetCut()->GetGUID()).second) return false;
    }
    return true;
}

CCutArray TopLevel(const CMirvexDoc& document)
{
    return CCutArray(document.GetCutList().begin(), document.GetCutList().end());
}

void SelectAll(CMirvexDoc& document)
{
    document.ClearSelection(false);
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        document.SelectCut(cut, false, false);
}

QClipboard& Clipboard()
{
    return *QGuiApplication::clipboard();
}

// The block of the cut format on the clipboard.
QByteArray CutBlock()
{
    const QMimeData* data = Clipboard().mimeData();
    return data != nullptr ? data->data(CUT_CLIPBOARD::GetCutFormat()) : QByteArray();
}

int Command(ETransfer transfer)
{
    return CTransferCommands::GetCommandId(transfer);
}

// Accepts the "AI Import Options" dialog as it opens (every box ticked).
void AcceptImportOptions(QWidget* dialog)
{
    const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 4);
    for (const QCheckBox* box : boxes)
        QVERIFY(box->isChecked());
    QTest::keyClick(dialog, Qt::Key_Return);
}

// Accepts the "AI Import Options" dialog keeping the drawing as it is: white areas are holes,
// nothing is merged or removed.
void AcceptImportOptionsAsDrawn(QWidget* dialog)
{
    const QStringList changing = {UiString(UI_STRING::kMergeTouching),
                                  UiString(UI_STRING::kRemoveBoundingRect),
                                  UiString(UI_STRING::kIgnoreSmall)};
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (changing.contains(box->text()) && box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QTest::keyClick(dialog, Qt::Key_Return);
}

// Opens File (the application button) and its Import drop-down with the mouse and the Right key,
// and clicks the entry of command there, as a user does; the entry must be enabled.
void ClickInImportMenu(CShownProgram& program, int command)
{
    QMenu* import = nullptr;
    program.OpenImportMenu(import);
    if (import == nullptr) return;
    for (QAction* entry : import->actions())
        if (entry->property("commandId").toInt() == command) {
            QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
            QTest::mouseClick(import, Qt::LeftButton, {}, import->actionGeometry(entry).center());
            RunSentCommands();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no entry %1").arg(command)));
}

}  // namespace

class CTransferCommandsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }
    void init() { Clipboard().clear(); }

    // Copy in one program, paste in another that opened the same part: the pasted cuts are the
    // copied ones, every cut of the document has an id of its own, and Undo gives the file back.
    void copyAndPasteBetweenProgramsKeepsGeometryAndGivesFreshIds()
    {
        std::string copied;
        {
            CProgram first;
            QVERIFY(first.frame.OpenFile(first.CopyOfFixture()));
            CMirvexDoc& document = first.Document();
            QVERIFY(!first.IsEnabled(Command(ETransfer::Copy)));
            SelectAll(document);
            first.frame.UpdateFromDocument();
            const std::string before = FileText(document);
            first.Command(Command(ETransfer::Copy))->trigger();
            QCOMPARE(FileText(document), before);
            QVERIFY(!document.CanUndo());
            copied = DesignWithoutIds(document, TopLevel(document));
            // The block is the design text and one zero byte.
            const QByteArray block = CutBlock();
            QVERIFY(block.endsWith('\0'));
            QCOMPARE(block.indexOf('\0'), block.size() - 1);
            QVERIFY(block.startsWith("<?xml") || block.contains("MirvexExportedCutData"));
        }

        CProgram second;
        QVERIFY(second.frame.OpenFile(second.CopyOfFixture("other.MirvexPart")));
        CMirvexDoc& document = second.Document();
        QVERIFY(second.IsEnabled(Command(ETransfer::Paste)));
        const CCutArray own = TopLevel(document);
        const std::string before = FileText(document);
        // Pasted twice: the second copy takes ids of its own as well.
        for (int paste = 0; paste < 2; ++paste) {
            second.Command(Command(ETransfer::Paste))->trigger();
            QCOMPARE(document.GetCutCount(), static_cast<int>(own.size() * (paste + 2)));
        }
        QVERIFY(IdsAreUnique(document));
        const CCutArray all = TopLevel(document);
        const CCutArray pasted(all.begin() + static_cast<std::ptrdiff_t>(own.size()),
                               all.begin() + static_cast<std::ptrdiff_t>(2 * own.size()));
        QCOMPARE(DesignWithoutIds(document, pasted), copied);
        for (const CSharedPointerWContainer& cut : pasted)
            QCOMPARE(cut->GetCut()->GetLayer(), document.GetCurrentLayerIndex());

        QCOMPARE(document.GetCommandManager().GetUndoCount(), 2);
        document.UndoRedo(true, 2);
        QCOMPARE(FileText(document), before);
    }

    // Cut takes the cuts out as one undo step and leaves them on the clipboard; Undo brings them
    // back byte for byte and the clipboard still holds them.
    void cutIsOneUndoStepAndTheClipboardKeepsTheCuts()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const CSharedPointerWContainer circle = FirstCut(document, "CCircleCut");
        document.SelectCut(circle, true, false);
        program.frame.UpdateFromDocument();
        const int count = document.GetCutCount();

        program.Command(Command(ETransfer::Cut))->trigger();
        QCOMPARE(document.GetCutCount(), count - 1);
        QVERIFY(CUT_CLIPBOARD::HasCuts(Clipboard()));
        document.UndoRedo(true, 1);
        QCOMPARE(FileText(document), before);
        QVERIFY(CUT_CLIPBOARD::HasCuts(Clipboard()));
        QVERIFY(program.IsEnabled(Command(ETransfer::Paste)));
    }

    // Clipboard text that is no design, or whose cuts do not read, is told to the user, adds
    // nothing, records no step, and is taken off the clipboard; a text too short to be a design
    // is ignored silently.
    void unusableClipboardDataIsRefusedAndCleared()
    {
        struct CCase
        {
            const char* name;
            QByteArray block;
            const char* title;  // the message shown; none for a silent refusal
        };
        const CCase cases[] = {
            {"not XML", QByteArrayLiteral("this is no design at all\0"), "Clipboard Problems"},
            {"no cut", QByteArrayLiteral("<MirvexExportedCutData Version=\"1.0.0.0\"/>\0"),
             "Clipboard Problems"},
            {"unknown kind",
             QByteArrayLiteral("<MirvexExportedCutData><NewCut Class=\"CNoSuchCut\"/>"
                               "</MirvexExportedCutData>\0"),
             "Clipboard Problems"},
            {"too short", QByteArrayLiteral("<a/>\0"), nullptr},
        };
        for (const CCase& c : cases) {
            CProgram program;
            QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
            CMirvexDoc& document = program.Document();
            auto* data = new QMimeData;
            data->setData(CUT_CLIPBOARD::GetCutFormat(), c.block);
            Clipboard().setMimeData(data);
            QVERIFY2(program.IsEnabled(Command(ETransfer::Paste)), c.name);
            const std::string before = FileText(document);

            CDialogScript script;
            if (c.title != nullptr) script.Escape();
            program.Command(Command(ETransfer::Paste))->trigger();
            QVERIFY2(script.IsDone(), c.name);
            QVERIFY2(script.Unexpected().isEmpty(), c.name);
            if (c.title != nullptr) {
                QCOMPARE(script.Titles(), QStringList{QString::fromLatin1(c.title)});
                // Not offered again.
                QVERIFY2(!CUT_CLIPBOARD::HasCuts(Clipboard()), c.name);
                QVERIFY2(!program.IsEnabled(Command(ETransfer::Paste)), c.name);
            }
            QVERIFY2(FileText(document) == before, c.name);
            QVERIFY2(!document.CanUndo(), c.name);
        }
    }

    // Paste Into needs one selected group or combination and adds the cuts as its last members.
    void pasteIntoAddsMembersToTheSelectedGroup()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        document.SelectCut(FirstCut(document, "CCircleCut"), true, false);
        program.frame.UpdateFromDocument();
        program.Command(Command(ETransfer::Copy))->trigger();
        // A plain cut takes no members.
        QVERIFY(!program.IsEnabled(Command(ETransfer::PasteInto)));

        const CSharedPointerWContainer group = FirstCut(document, "CGroupCut");
        CBaseCutWithChildren* parent = AsParentCut(group);
        const std::size_t members = parent->GetMembers().size();
        document.SelectCut(group, true, false);
        program.frame.UpdateFromDocument();
        QVERIFY(program.IsEnabled(Command(ETransfer::PasteInto)));
        const std::string before = FileText(document);
        const int topLevel = document.GetCutCount();
        program.Command(Command(ETransfer::PasteInto))->trigger();
        QCOMPARE(parent->GetMembers().size(), members + 1);
        QCOMPARE(document.GetCutCount(), topLevel);
        QVERIFY(IdsAreUnique(document));
        document.UndoRedo(true, 1);
        QCOMPARE(FileText(document), before);
    }

    // With an editor open on a part with cuts, nothing comes in; Copy needs a selection.
    void transfersFollowTheEditorAndTheSelection()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        document.SelectCut(FirstCut(document, "CCircleCut"), true, false);
        program.frame.UpdateFromDocument();
        program.Command(Command(ETransfer::Copy))->trigger();
        QVERIFY(program.IsEnabled(Command(ETransfer::Paste)));
        QVERIFY(program.IsEnabled(Command(ETransfer::Import)));
        document.SetSelectMode(false);
        program.frame.UpdateFromDocument();
        for (const ETransfer transfer :
             {ETransfer::Cut, ETransfer::Copy, ETransfer::Paste, ETransfer::Import})
            QVERIFY(!program.IsEnabled(Command(transfer)));
        QVERIFY(!program.frame.findChild<QAction*>(QStringLiteral("command32838"))->isEnabled());
    }

    // Import through the file dialog and the options dialog: an Illustrator square of 72 points
    // comes in one inch wide on the inch part; a design exported from the window comes back with
    // its geometry. Each import is one undo step that gives the file back.
    void importFromTheWindowKeepsSizes()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const int count = document.GetCutCount();
        {
            CDialogScript script;
            script.ChooseFile(ToQString(kFilterFixtures / "square.ai")).Then(AcceptImportOptions);
            program.Command(Command(ETransfer::Import))->trigger();
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
        }
        QCOMPARE(document.GetCutCount(), count + 1);
        const CDAxisAlignedRect box = document.GetCutList().back()->GetCut()->GetAxisAlignedRect();
        QVERIFY(std::abs(box.GetWidth() - 1.0) < 1e-6);
        QVERIFY(std::abs(box.GetHeight() - 1.0) < 1e-6);
        document.UndoRedo(true, 1);
        QCOMPARE(FileText(document), before);

        // Export the circle as a design and bring it back.
        const CSharedPointerWContainer circle = FirstCut(document, "CCircleCut");
        document.SelectCut(circle, true, false);
        program.frame.UpdateFromDocument();
        const fs::path design = program.folder / "circle.MirvexDesign";
        auto* exportCommand =
            program.frame.findChild<QAction*>(QStringLiteral("command%1").arg(32838));
        QVERIFY(exportCommand != nullptr && exportCommand->isEnabled());
        {
            CDialogScript script;
            script.ChooseFile(ToQString(program.folder / "circle"));
            exportCommand->trigger();
            QVERIFY(script.IsDone());
        }
        QVERIFY(fs::exists(design));
        {
            CDialogScript script;
            script.ChooseFile(ToQString(design));
            program.Command(Command(ETransfer::Import))->trigger();
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
        }
        QCOMPARE(document.GetCutCount(), count + 1);
        QCOMPARE(DesignWithoutIds(document, {document.GetCutList().back()}),
                 DesignWithoutIds(document, {circle}));
        QVERIFY(IdsAreUnique(document));
    }

    // File → Import of an Illustrator file, then Cancel on its options, as a user does it: the
    // file is sound and the user chose, so nothing is said and nothing is recorded: no cut, no
    // undo step, the document unchanged and not modified, no recent document.
    void cancelledImportSaysNothingAndRecordsNothing()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const std::string before = FileText(document);
        const int undoSteps = program.UndoCount();
        const bool modified = document.IsModified();
        const std::vector<fs::path> recent = program.recentFiles.GetFiles();
        {
            CDialogScript script;
            script.ChooseFile(ToQString(kFilterFixtures / "square.ai")).Then([](QWidget* options) {
                ClickButton(options, QStringLiteral("Cancel"));
            });
            ClickInImportMenu(program, Command(ETransfer::Import));
            QVERIFY(script.IsDone());
            QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
            QCOMPARE(script.Titles().last(), UiString(UI_STRING::kAIImportOptions));
        }
        QCOMPARE(FileText(document), before);
        QCOMPARE(program.UndoCount(), undoSteps);
        QCOMPARE(document.IsModified(), modified);
        QVERIFY(program.recentFiles.GetFiles() == recent);
    }

    // File → Import → Export, as a user reaches it: the selected cuts (a circle, a group and a
    // combination) leave as a design file that Import brings back with the same geometry and ids
    // of their own.
    void exportTheSelectionFromTheFileMenu()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        const CCutArray chosen = {FirstCut(document, "CCircleCut"), FirstCut(document, "CGroupCut"),
                                  FirstCut(document, "CCombinedCut")};
        document.ClearSelection(false);
        for (const CSharedPointerWContainer& cut : chosen)
            document.SelectCut(cut, false, false);
        const std::string before = FileText(document);
        const fs::path design = program.folder / "selection.MirvexDesign";
        {
            CDialogScript script;
            script.ChooseFile(ToQString(program.folder / "selection"));
            ClickInImportMenu(program, Command(ETransfer::Export));
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
        }
        QCOMPARE(FileText(document), before);
        QVERIFY(fs::exists(design));

        const int count = document.GetCutCount();
        {
            CDialogScript script;
            script.ChooseFile(ToQString(design));
            ClickInImportMenu(program, Command(ETransfer::Import));
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
        }
        QCOMPARE(document.GetCutCount(), count + static_cast<int>(chosen.size()));
        const CCutArray all = TopLevel(document);
        QCOMPARE(DesignWithoutIds(document, CCutArray(all.end() - 3, all.end())),
                 DesignWithoutIds(document, chosen));
        QVERIFY(IdsAreUnique(document));
    }

    // File → Import → Export AI writes the whole design as an Illustrator file: a cancelled dialog
    // writes nothing; the file written is read back by Import as the same drawing, the same
    // extent at the same place (the Bezier arcs within a thousandth of an inch).
    void exportTheDesignAsAnIllustratorFileFromTheFileMenu()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        document.ClearSelection(false);
        const std::string before = FileText(document);
        const CDAxisAlignedRect drawn = GetCutsAxisAlignedRect(TopLevel(document));
        const int count = document.GetCutCount();
        {
            CDialogScript script;
            script.Escape();
            ClickInImportMenu(program, RIBBON_COMMAND::kExportAI);
            QVERIFY(script.IsDone());
        }
        QVERIFY(!fs::exists(program.folder / "drawing.ai"));
        {
            CDialogScript script;
            script.ChooseFile(ToQString(program.folder / "drawing"));
            ClickInImportMenu(program, RIBBON_COMMAND::kExportAI);
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
        }
        QCOMPARE(FileText(document), before);
        const std::string written = ReadBytes(program.folder / "drawing.ai");
        QVERIFY(written.starts_with("%!PS-Adobe-") && written.ends_with("%%EOF"));

        {
            CDialogScript script;
            script.ChooseFile(ToQString(program.folder / "drawing.ai"))
                .Then(AcceptImportOptionsAsDrawn);
            ClickInImportMenu(program, Command(ETransfer::Import));
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
        }
        const CCutArray all = TopLevel(document);
        QVERIFY(static_cast<int>(all.size()) > count);
        const CDAxisAlignedRect read =
            GetCutsAxisAlignedRect(CCutArray(all.begin() + count, all.end()));
        constexpr double kTolerance = 0.001;
        for (const int edge : {CDAxisAlignedRect::EDGE_LEFT, CDAxisAlignedRect::EDGE_RIGHT,
                               CDAxisAlignedRect::EDGE_TOP, CDAxisAlignedRect::EDGE_BOTTOM})
            QVERIFY2(std::abs(read.GetEdge(edge) - drawn.GetEdge(edge)) < kTolerance,
                     qPrintable(QStringLiteral("edge %1: %2, drawn %3")
                                    .arg(edge)
                                    .arg(read.GetEdge(edge))
                                    .arg(drawn.GetEdge(edge))));
    }
};

QTEST_MAIN(CTransferCommandsTest)
#include "test_transfercommands.moc"
