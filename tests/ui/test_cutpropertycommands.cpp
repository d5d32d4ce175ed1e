// A cut's own properties as every editor sets them — its colour (or none), Filled, its layer and
// its name — on the commands alone and through an editor's ribbon as a user reaches them. One
// road for all four: each change is one undo step recorded as the editor records its changes
// (with the view hint that says what changed), none when nothing changes; the editor's Undo and
// Redo step through them, and Cancel gives the file back byte for byte.
#include "commands/commandmanager.h"
#include "cuts/basecut.h"
#include "cuts/layer.h"
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/editors/cutpropertycommands.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonlayercombobox.h"
#include "ui/toolpathoptions/cuttoolpathcommands.h"
#include "ui/toolpathoptions/toolpathoffsetwarningdlg.h"
#include "widgetclicks.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using EFillSide = CCutPropertyCommands::EFillSide;

// The commands bound to one cut of a document, each change run as a command of the document; the
// hints of the changes recorded and the questions about the side are kept for the test.
struct CBoundCommands
{
    CBoundCommands(CMirvexDoc& document, const CSharedPointerWContainer& cut)
        : toolPath(document, {[cut] { return cut; },
                              [&document](std::unique_ptr<UNDO::CCommand> change) {
                                  return document.GetCommandManager().DoCommand(std::move(change),
                                                                                false);
                              }}),
          properties(document,
                     {[cut] { return cut; },
                      [this, &document](std::unique_ptr<UNDO::CCommand> change, EViewHint hint) {
                          recorded.push_back(hint);
                          return document.GetCommandManager().DoCommand(std::move(change), false);
                      },
                      [this](bool filled, const CCutToolPathConfig& before) {
                          asked.push_back({filled, before.GetLocationType()});
                          return answer;
                      }},
                     toolPath)
    {}

    struct CQuestion
    {
        bool filled;
        int location;
    };
    std::vector<EViewHint> recorded;
    std::vector<CQuestion> asked;
    EFillSide answer = EFillSide::Keep;
    CCutToolPathCommands toolPath;
    CCutPropertyCommands properties;
};

// What a case does to the fixture's circle (colour none, layer 1, not filled).
enum class EChange
{
    Color,
    Name,
    Layer,
    Filled,
};

struct CChangeCase
{
    const char* name;
    EChange change;
    // The colour, the layer or the filled state (0 or 1) asked for; the name for EChange::Name.
    int value;
    const char* text;
    // The hint of the one step recorded; nothing: no step.
    std::optional<EViewHint> hint;
};

const CChangeCase kChangeCases[] = {
    {"a colour", EChange::Color, 0x123456, nullptr, EViewHint::EditorGeometry},
    {"no colour, as it has", EChange::Color, CCutPropertyCommands::kNoColor, nullptr, std::nullopt},
    {"a name", EChange::Name, 0, "Renamed", EViewHint::Attributes},
    {"the name it has", EChange::Name, 0, "CCircleCut", std::nullopt},
    {"another layer", EChange::Layer, 2, nullptr, EViewHint::EditorGeometry},
    {"the layer it is on", EChange::Layer, 1, nullptr, std::nullopt},
    {"filled", EChange::Filled, 1, nullptr, EViewHint::EditorGeometry},
};

// The layers of the fixture (0 "Part Design", 1 "Layer 1", 2 "Layer 2") and three more: hidden,
// locked and, highest, one more a cut may go to.
void AddLayers(CMirvexDoc& document)
{
    CLayerArray& layers = document.GetLayers();
    layers.push_back(CLayer(3));
    layers.back().Visible = false;
    layers.push_back(CLayer(4));
    layers.back().Locked = true;
    layers.push_back(CLayer(5));
}

// The names a layer list shows, in order.
QStringList NamesOf(const std::vector<CRibbonItem>& items)
{
    QStringList names;
    for (const CRibbonItem& item : items)
        names.append(item.text);
    return names;
}

// Clicks an entry of the shown colour button's drop-down: a swatch (its place in the palette) or,
// for a command id, that command's entry.
void ChooseInColorMenu(CRibbonBar& ribbon, int swatch, int command = 0)
{
    QToolButton* button = VisibleElement(ribbon, RIBBON_COMMAND::kCutColor);
    QVERIFY(button != nullptr && button->isEnabled());
    InDropDown(*button, [swatch, command](QMenu& menu) {
        if (command == 0) {
            const QList<QToolButton*> swatches = menu.findChildren<QToolButton*>();
            QVERIFY(swatch < swatches.size());
            QTest::mouseClick(swatches[swatch], Qt::LeftButton);
            return;
        }
        for (QAction* entry : menu.actions())
            if (entry->property("commandId").toInt() == command) {
                QVERIFY(entry->isEnabled());
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
                return;
            }
        QFAIL("no such entry");
    });
}

}  // namespace

class TestCutPropertyCommands : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Every property of the four takes the binding's one road, with the hint of what changed,
    // once; a change to what the cut has records nothing.
    void everyChangeIsRecordedOnce_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < static_cast<int>(std::size(kChangeCases)); ++index)
            QTest::newRow(kChangeCases[index].name) << index;
    }
    void everyChangeIsRecordedOnce()
    {
        QFETCH(int, index);
        const CChangeCase& c = kChangeCases[index];
        CViewedDocument fixture;
        CMirvexDoc& document = fixture.Document();
        const CSharedPointerWContainer circle = FirstCut(document, "CCircleCut");
        QVERIFY(!circle.IsNull());
        CBoundCommands commands(document, circle);
        const int steps = document.GetCommandManager().GetUndoCount();
        const std::string before = FileText(document);

        bool changed = false;
        switch (c.change) {
        case EChange::Color:
            changed = commands.properties.SetColor(c.value);
            QCOMPARE(circle->GetCut()->GetColor(), c.value);
            break;
        case EChange::Name:
            changed = commands.properties.SetName(c.text);
            QCOMPARE(circle->GetCut()->GetName(false), std::string(c.text));
            break;
        case EChange::Layer: {
            const int current = document.GetCurrentLayerIndex();
            changed = commands.properties.SetLayer(c.value);
            QCOMPARE(circle->GetCut()->GetLayer(), c.value);
            // A cut moved to a visible layer makes it the layer new cuts go to.
            QCOMPARE(document.GetCurrentLayerIndex(), changed ? c.value : current);
            break;
        }
        case EChange::Filled:
            changed = commands.properties.SetFilled(c.value != 0);
            QCOMPARE(circle->GetCut()->IsFilled(), c.value != 0);
            break;
        }
        QCOMPARE(changed, c.hint.has_value());
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + (changed ? 1 : 0));
        QCOMPARE(commands.recorded.size(), std::size_t{changed ? 1U : 0U});
        if (changed) QVERIFY(commands.recorded.front() == *c.hint);
        if (changed) document.GetCommandManager().Undo(false);
        QCOMPARE(FileText(document), before);
    }

    // The layers offered are the visible, unlocked ones but layer 0, the highest first, with the
    // cut's own chosen; a member of a group shows its group's layer and keeps it.
    void layersACutMayGoTo()
    {
        CViewedDocument fixture;
        CMirvexDoc& document = fixture.Document();
        AddLayers(document);
        const CSharedPointerWContainer circle = FirstCut(document, "CCircleCut");
        const CBoundCommands onCircle(document, circle);
        const CCutPropertyCommands::CLayerChoices choices = onCircle.properties.GetLayerChoices();
        QCOMPARE(NamesOf(choices.layers),
                 QStringList({QStringLiteral("Layer 5"), QStringLiteral("Layer 2"),
                              QStringLiteral("Layer 1")}));
        QVERIFY(choices.chosen == std::size_t{2});
        for (const CRibbonItem& item : choices.layers) {
            CLayerWordFields fields;
            const int layer = UnpackLayerWord(item.data, fields);
            QCOMPARE(item.text, QString::fromStdString(document.GetLayers()[layer].Name));
        }
        QVERIFY(onCircle.properties.CanSetLayer());

        // Layer 3 is hidden: a cut there has none of the offered layers chosen, and a move there
        // leaves the current layer as it was.
        CBoundCommands moved(document, circle);
        QVERIFY(moved.properties.SetLayer(3));
        QCOMPARE(document.GetCurrentLayerIndex(), 1);
        QVERIFY(!moved.properties.GetLayerChoices().chosen.has_value());

        CCutArray members;
        const CSharedPointerWContainer group = CutNamed(document, "Group of a combination");
        QVERIFY(!group.IsNull());
        group->GetCut()->GetChildren(members, true);
        QVERIFY(!members.empty());
        CBoundCommands onMember(document, members.front());
        QVERIFY(!onMember.properties.CanSetLayer());
        QVERIFY(!onMember.properties.SetLayer(2));
        QVERIFY(onMember.recorded.empty());
        QCOMPARE(onMember.properties.GetLayerChoices().chosen, std::optional<std::size_t>(2));
    }

    // Filling asks about the side once the change is recorded, given the side as it was; the
    // switch the user picks is one more step, inside from no offset. A group has no side of its
    // own and is not asked about; without a cut nothing happens.
    void fillingAsksAboutTheSide()
    {
        CViewedDocument fixture;
        CMirvexDoc& document = fixture.Document();
        const CSharedPointerWContainer circle = FirstCut(document, "CCircleCut");
        CBoundCommands commands(document, circle);
        QVERIFY(commands.toolPath.SetLocation(CCutToolPathConfig::LOCATION_OUTSIDE));
        QVERIFY(commands.toolPath.SetOffset(0.25));
        QVERIFY(commands.toolPath.SetLocation(CCutToolPathConfig::LOCATION_ON_LINE));
        const int steps = document.GetCommandManager().GetUndoCount();
        commands.answer = EFillSide::SwitchToInside;
        QVERIFY(commands.properties.SetFilled(true));
        QCOMPARE(commands.asked.size(), std::size_t{1});
        QVERIFY(commands.asked.front().filled);
        QCOMPARE(commands.asked.front().location, CCutToolPathConfig::LOCATION_ON_LINE);
        const CCutToolPathConfig& config = circle->GetCut()->GetToolPathConfig();
        QCOMPARE(config.GetLocationType(), CCutToolPathConfig::LOCATION_INSIDE);
        QCOMPARE(config.GetOffset(), 0.0);
        QCOMPARE(document.GetCommandManager().GetUndoCount(), steps + 2);

        QVERIFY(!commands.properties.SetFilled(true));
        QCOMPARE(commands.asked.size(), std::size_t{1});

        const CSharedPointerWContainer group = CutNamed(document, "Group of a combination");
        CBoundCommands onGroup(document, group);
        QVERIFY(onGroup.properties.SetFilled(true));
        QVERIFY(onGroup.asked.empty());

        CBoundCommands none(document, CSharedPointerWContainer());
        QVERIFY(!none.properties.SetFilled(true) && !none.properties.SetColor(0x10));
        QVERIFY(!none.properties.SetName("x") && !none.properties.SetLayer(2));
        QVERIFY(none.recorded.empty() && !none.properties.CanSetLayer());
    }

    // In the circle's editor each property is reached as a user reaches it: a swatch and No Color
    // from the colour button's drop-down, Filled clicked (the side kept), a layer picked from the
    // list with the keyboard, a name typed. Each is one step; the editor's Undo and Redo (Ctrl+Z,
    // Ctrl+Y) take the name back and bring it again, and Cancel leaves the file as it was.
    void everyPropertyFromAnEditor()
    {
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        CRibbonBar& ribbon = program.Ribbon();
        const std::string before = FileText(document);
        const CSharedPointerWContainer circle = FirstCut(document, "CCircleCut");
        document.SetSelectMode(true);
        document.ClearSelection(true);
        document.SelectCut(circle, false, true);
        program.Send(RIBBON_COMMAND::kEdit);
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        const int steps = program.UndoCount();
        const CBaseCut& cut = *circle->GetCut();

        program.frame.UpdateFromDocument();
        ChooseInColorMenu(ribbon, 1);
        QVERIFY(cut.GetColor() != CCutPropertyCommands::kNoColor);
        QCOMPARE(program.UndoCount(), steps + 1);
        program.frame.UpdateFromDocument();
        QVERIFY(!program.Command(RIBBON_COMMAND::kCutNoColor)->isChecked());
        ChooseInColorMenu(ribbon, 0, RIBBON_COMMAND::kCutNoColor);
        QCOMPARE(cut.GetColor(), CCutPropertyCommands::kNoColor);
        QCOMPARE(program.UndoCount(), steps + 2);
        program.frame.UpdateFromDocument();
        QVERIFY(program.Command(RIBBON_COMMAND::kCutNoColor)->isChecked());

        {
            CDialogScript script;
            script.Click(CToolpathOffsetWarningDlg::kKeep);
            program.frame.UpdateFromDocument();
            ClickElement(ribbon, RIBBON_COMMAND::kFilled);
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
        }
        QVERIFY(cut.IsFilled());
        QCOMPARE(program.UndoCount(), steps + 3);

        program.frame.UpdateFromDocument();
        QWidget* layerElement = VisibleWidget(ribbon, RIBBON_COMMAND::kCutLayer);
        QVERIFY(layerElement != nullptr);
        auto* layers = qobject_cast<CRibbonLayerComboBox*>(layerElement);
        if (layers == nullptr) layers = layerElement->findChild<CRibbonLayerComboBox*>();
        QVERIFY(layers != nullptr && layers->isEnabled());
        // The list shows the cut's layer among the highest first: "Layer 2" above "Layer 1".
        QCOMPARE(layers->currentText(), QStringLiteral("Layer 1"));
        layers->setFocus();
        QTest::keyClick(layers, Qt::Key_Up);
        RunSentCommands();
        QCOMPARE(cut.GetLayer(), 2);
        QCOMPARE(document.GetCurrentLayerIndex(), 2);
        QCOMPARE(program.UndoCount(), steps + 4);

        program.TypeInBox(RIBBON_COMMAND::kCutName, QStringLiteral("Renamed"));
        QCOMPARE(circle->GetCut()->GetName(false), std::string("Renamed"));
        QCOMPARE(program.UndoCount(), steps + 5);
        QCOMPARE(program.Box(RIBBON_COMMAND::kCutName)->text(), QStringLiteral("Renamed"));

        program.PressShortcut(RIBBON_COMMAND::kUndo);
        QCOMPARE(circle->GetCut()->GetName(false), std::string("CCircleCut"));
        QCOMPARE(program.Box(RIBBON_COMMAND::kCutName)->text(), QStringLiteral("CCircleCut"));
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        program.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.frame));
        program.frame.UpdateFromDocument();
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kRedo));
        QTest::keyClick(&program.frame, Qt::Key_Y, Qt::ControlModifier);
        RunSentCommands();
        QCOMPARE(circle->GetCut()->GetName(false), std::string("Renamed"));
        QCOMPARE(program.UndoCount(), steps + 5);

        program.frame.UpdateFromDocument();
        ClickElement(ribbon, RIBBON_COMMAND::kCancel);
        QCOMPARE(program.View().GetActiveEditor(), nullptr);
        QCOMPARE(FileText(document), before);
    }
};

QTEST_MAIN(TestCutPropertyCommands)
#include "test_cutpropertycommands.moc"
