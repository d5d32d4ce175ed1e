// The ribbon's fields as the editors read and write them by command id (CRibbonBarValues on the
// main window's ribbon): which field of an id that stands in several categories, when a field
// counts as in use and keeps what the user typed, what taking typed text does, the lists, the
// colour button and labels; and the window's gate: a box of every kind gives its typed text to its
// command before any other command runs (a key shortcut pressed in it, a click on a button that
// takes no focus), Cancel and Ctrl+Z give it up, once nothing typed is pending the keys of undo and
// redo are the window's, and a box's value sent while another command runs is not taken.
#include "ui/base/commandids.h"
#include "ui/editors/sizemoveeditor.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonlayercombobox.h"
#include "ui/views/ribbonbarvalues.h"
#include "widgetclicks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The categories that hold the offset box: the offset editor's and the cut's ToolPath.
constexpr int kOffsetCategory = 12;
constexpr int kToolPathCategory = 40;
constexpr int kSizeMoveCategory = CSizeMoveEditor::kSizeCategory;

// The ribbon shown in a window of its own, with its values.
struct CShownRibbon
{
    CShownRibbon() : values(ribbon)
    {
        // Whoever answers a command enables it, and its fields follow.
        for (const auto& [id, command] : ribbon.GetCommands())
            command->setEnabled(true);
        ribbon.resize(1200, 160);
        ribbon.show();
        if (!QTest::qWaitForWindowExposed(&ribbon)) qFatal("the ribbon did not show");
    }
    template <class T>
    [[nodiscard]] T* In(int category, int id) const
    {
        return ribbon.FindInCategory<T>(category, id);
    }

    CRibbonBar ribbon;
    CRibbonBarValues values;
};

// The categories of the rectangle's commands (Name, Done, Cancel), the tracing picture's boxes and
// the polygon's "Configuration".
constexpr int kRectangleCategory = 30;
constexpr int kTraceCategory = RIBBON_TAB::kTraceImage;
constexpr int kPolygonConfiguration = 35;

// A box of each kind that takes typing, and a number to type into it.
struct CTypedBox
{
    const char* name;
    int category;
    int id;
    double typed;
};

constexpr std::array kTypedBoxes = {
    CTypedBox{"an edit box", kToolPathCategory, RIBBON_COMMAND::kOffsetDistance, 0.25},
    CTypedBox{"a spin box", kTraceCategory, RIBBON_COMMAND::kTraceX, 12.0},
    CTypedBox{"a list's field", kPolygonConfiguration, RIBBON_COMMAND::kPolygonSides, 7.0},
};

// The ribbon of the window, active, with keys for Save, Undo and Redo as the main window gives
// them, and a log of the commands sent in their order: "box <number taken>" for the box's own,
// the command's id for the others.
struct CGatedRibbon : CShownRibbon
{
    explicit CGatedRibbon(const CTypedBox& typed) : box(typed)
    {
        ribbon.ShowCategories(std::vector<int>{box.category}, box.category);
        ribbon.GetCommand(RIBBON_COMMAND::kFileSave)->setShortcut(QKeySequence::Save);
        ribbon.GetCommand(RIBBON_COMMAND::kUndo)->setShortcut(QKeySequence::Undo);
        ribbon.GetCommand(RIBBON_COMMAND::kRedo)->setShortcut(Qt::CTRL | Qt::Key_Y);
        for (const auto& [id, command] : ribbon.GetCommands())
            QObject::connect(command, &QAction::triggered, &ribbon, [this, id = id] {
                if (id != box.id) {
                    log.append(QString::number(id));
                    return;
                }
                const std::vector<int> own{box.category};
                const std::optional<double> taken = values.TakeNumber(own, id, ENumberRule::Any);
                log.append(QStringLiteral("box ") +
                           (taken ? QString::number(*taken) : QStringLiteral("refused")));
            });
        ribbon.activateWindow();
        if (!QTest::qWaitForWindowActive(&ribbon)) qFatal("the ribbon did not become active");
        field = In<QLineEdit>(box.category, box.id);
        if (field == nullptr || !field->isVisible()) qFatal("the box is not shown");
        inForce = field->text();
    }
    // Types the number into the box, replacing what it showed, key by key at the focus as the
    // platform delivers keys (a spin box or a list holds the focus for its field).
    void Type()
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QLocale().toString(box.typed));
        QVERIFY(field->isModified());
    }
    // Presses keys where the focus is and runs the commands sent.
    void Press(QKeyCombination keys)
    {
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        RunSentCommands();
    }
    [[nodiscard]] std::optional<double> Shown() const
    {
        return ReadUserNumber(QLocale(), field->text());
    }
    [[nodiscard]] QStringList Take() { return std::exchange(log, {}); }

    const CTypedBox& box;
    QLineEdit* field = nullptr;
    QString inForce;
    QStringList log;
};

const QString kSave = QString::number(RIBBON_COMMAND::kFileSave);

// How the user is at a box when the editor shows a value.
enum class EUse
{
    Away,
    Focused,
    PointerOnTyped,
    PointerOnTaken,
};

struct CUseCase
{
    const char* name;
    EUse use;
    bool rewritten;
};

constexpr std::array kUseCases = {
    CUseCase{"away from the box", EUse::Away, true},
    CUseCase{"typing in it", EUse::Focused, false},
    CUseCase{"the pointer on typed text", EUse::PointerOnTyped, false},
    CUseCase{"the pointer on text taken", EUse::PointerOnTaken, true},
};

}  // namespace

class TestRibbonValues : public QObject
{
    Q_OBJECT

  private slots:
    // One id in several categories: the field of the first of the caller's own categories that
    // holds one, else the one the ribbon shows.
    void theEditorsOwnFieldFirst()
    {
        CShownRibbon shown;
        QLineEdit* offsetEditor =
            shown.In<QLineEdit>(kOffsetCategory, RIBBON_COMMAND::kOffsetDistance);
        QLineEdit* toolPath =
            shown.In<QLineEdit>(kToolPathCategory, RIBBON_COMMAND::kOffsetDistance);
        QVERIFY(offsetEditor != nullptr && toolPath != nullptr && offsetEditor != toolPath);
        const std::vector<int> ownToolPath{RIBBON_TAB::kView, kToolPathCategory, kOffsetCategory};
        shown.values.ShowText(ownToolPath, RIBBON_COMMAND::kOffsetDistance, QStringLiteral("1.5"));
        QCOMPARE(toolPath->text(), QStringLiteral("1.5"));
        QVERIFY(offsetEditor->text().isEmpty());
        const std::vector<int> ownOffset{kOffsetCategory};
        QCOMPARE(shown.values.GetText(ownOffset, RIBBON_COMMAND::kOffsetDistance), QString());

        // None of the caller's: the category the ribbon shows.
        shown.ribbon.ShowCategories(std::vector<int>{kOffsetCategory}, kOffsetCategory);
        QVERIFY(offsetEditor->isVisible());
        shown.values.ShowText({}, RIBBON_COMMAND::kOffsetDistance, QStringLiteral("2"));
        QCOMPARE(offsetEditor->text(), QStringLiteral("2"));
        QCOMPARE(toolPath->text(), QStringLiteral("1.5"));
    }

    // A box keeps what the user is typing or has typed under the pointer, and shows a value given
    // meanwhile when the user gives the typing up (Escape); once taken, the box shows the value
    // again, also under the pointer.
    void aBoxInUseKeepsItsText_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < static_cast<int>(kUseCases.size()); ++index)
            QTest::newRow(kUseCases[index].name) << index;
    }
    void aBoxInUseKeepsItsText()
    {
        QFETCH(int, index);
        const CUseCase& c = kUseCases[index];
        CShownRibbon shown;
        const std::vector<int> own{kToolPathCategory};
        shown.ribbon.ShowCategories(own, kToolPathCategory);
        QLineEdit* box = shown.In<QLineEdit>(kToolPathCategory, RIBBON_COMMAND::kOffsetDistance);
        QVERIFY(box != nullptr && box->isVisible());
        shown.ribbon.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.ribbon));
        TypeInto(box, QLocale().toString(0.25));
        if (c.use == EUse::PointerOnTaken)
            QCOMPARE(shown.values.TakeNumber(own, RIBBON_COMMAND::kOffsetDistance,
                                             ENumberRule::Positive),
                     std::optional<double>(0.25));
        if (c.use != EUse::Focused) shown.ribbon.setFocus();
        if (c.use == EUse::PointerOnTyped || c.use == EUse::PointerOnTaken) {
            QTest::mouseMove(box);
            QTRY_VERIFY(box->underMouse());
        }
        shown.values.ShowText(own, RIBBON_COMMAND::kOffsetDistance, QStringLiteral("7"));
        QCOMPARE(box->text(), c.rewritten ? QStringLiteral("7") : QLocale().toString(0.25));
        // The value shown meanwhile is the box's once the user gives up what was typed.
        if (c.use == EUse::Focused) {
            QTest::keyClick(box, Qt::Key_Escape);
            QCOMPARE(box->text(), QStringLiteral("7"));
        }
        // Set, as a reading that follows a drag, is shown whatever the user does.
        shown.values.SetText(own, RIBBON_COMMAND::kOffsetDistance, QStringLiteral("8"));
        QCOMPARE(box->text(), QStringLiteral("8"));
    }

    // Lists: the item chosen by its data (a list whose drop-down is open is left alone), the
    // items filled in, a typed face only when the list names it; the colour button's colour; a
    // label's text.
    void listsButtonsAndLabels()
    {
        CShownRibbon shown;
        const std::vector<int> own{kSizeMoveCategory};
        auto* origins = shown.In<QComboBox>(kSizeMoveCategory, RIBBON_COMMAND::kSizeOrigin);
        QVERIFY(origins != nullptr && origins->count() > 2);
        const auto data = [origins](int index) { return origins->itemData(index).toUInt(); };
        shown.values.ShowChoice(own, RIBBON_COMMAND::kSizeOrigin, data(2));
        QCOMPARE(origins->currentIndex(), 2);
        QCOMPARE(shown.values.GetChoice(own, RIBBON_COMMAND::kSizeOrigin), std::optional(data(2)));
        shown.ribbon.ShowCategories(own, kSizeMoveCategory);
        origins->showPopup();
        QTRY_VERIFY(origins->view()->isVisible());
        shown.values.ShowChoice(own, RIBBON_COMMAND::kSizeOrigin, data(1));
        QCOMPARE(origins->currentIndex(), 2);
        origins->hidePopup();
        QTRY_VERIFY(!origins->view()->isVisible());
        shown.values.ShowChoice(own, RIBBON_COMMAND::kSizeOrigin, 1000);
        QCOMPARE(origins->currentIndex(), -1);
        QVERIFY(!shown.values.GetChoice(own, RIBBON_COMMAND::kSizeOrigin).has_value());

        const std::vector<int> anywhere;
        const std::vector<CRibbonItem> layers{{QStringLiteral("Top"), 0x8002U},
                                              {QStringLiteral("Bottom"), 0x8001U}};
        shown.values.ShowItems(anywhere, RIBBON_COMMAND::kCutLayer, layers, 1);
        auto* layerBox = shown.ribbon.FindControl<CRibbonLayerComboBox>(RIBBON_COMMAND::kCutLayer);
        QVERIFY(layerBox != nullptr);
        QCOMPARE(layerBox->count(), 2);
        QCOMPARE(layerBox->GetLayerWord(-1), 0x8001U);
        QCOMPARE(shown.values.GetChoice(anywhere, RIBBON_COMMAND::kCutLayer),
                 std::optional<std::uint32_t>(0x8001U));

        auto* fonts = shown.ribbon.FindControl<QComboBox>(RIBBON_COMMAND::kFont);
        QVERIFY(fonts != nullptr && fonts->count() > 0);
        fonts->setEditText(fonts->itemText(0));
        QCOMPARE(shown.values.TakeListedText(anywhere, RIBBON_COMMAND::kFont),
                 std::optional(fonts->itemText(0)));
        fonts->setEditText(QStringLiteral("No such face"));
        QVERIFY(!shown.values.TakeListedText(anywhere, RIBBON_COMMAND::kFont).has_value());

        QVERIFY(shown.values.GetColor(anywhere, RIBBON_COMMAND::kCutColor).has_value());
        QVERIFY(!shown.values.GetColor(anywhere, RIBBON_COMMAND::kCutName).has_value());

        shown.values.SetText(anywhere, RIBBON_COMMAND::kFlipInstructions, QStringLiteral("Pick"));
        auto* label = shown.ribbon.FindControl<QLabel>(RIBBON_COMMAND::kFlipInstructions);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QStringLiteral("Pick"));
        QCOMPARE(shown.values.GetText(anywhere, RIBBON_COMMAND::kFlipInstructions),
                 QStringLiteral("Pick"));
        QVERIFY(!shown.values.HasField(anywhere, 1));
        QVERIFY(!shown.values.TakeText(anywhere, 1).has_value());
    }

    // Typed into a box of any kind and not confirmed, a number is given to the box's command
    // before a key shortcut pressed in the box runs its command, or a click on a button that takes
    // no focus (the quick access bar's Save) runs its own; the box then shows the number in force.
    void aBoxGivesItsTypingBeforeAnyOtherCommand_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("byShortcut");
        for (int index = 0; index < static_cast<int>(kTypedBoxes.size()); ++index) {
            QTest::addRow("%s, Ctrl+S", kTypedBoxes[index].name) << index << true;
            QTest::addRow("%s, Save clicked", kTypedBoxes[index].name) << index << false;
        }
    }
    void aBoxGivesItsTypingBeforeAnyOtherCommand()
    {
        QFETCH(int, index);
        QFETCH(bool, byShortcut);
        CGatedRibbon shown(kTypedBoxes[static_cast<std::size_t>(index)]);
        shown.Type();
        if (byShortcut) {
            shown.Press(QKeyCombination(Qt::ControlModifier, Qt::Key_S));
        } else {
            auto* save = qobject_cast<QToolButton*>(shown.ribbon.GetQuickAccessElements().back());
            QVERIFY(save != nullptr && save->focusPolicy() != Qt::StrongFocus);
            QTest::mouseClick(save, Qt::LeftButton);
            RunSentCommands();
            QVERIFY(shown.field->hasFocus());
        }
        QCOMPARE(shown.Take(),
                 QStringList({QStringLiteral("box ") + QString::number(shown.box.typed), kSave}));
        QCOMPARE(shown.Shown(), std::optional(shown.box.typed));
        QVERIFY(!shown.field->isModified());
    }

    // Ctrl+Z pressed in a box holding typing takes the typing back alone, as Escape does, and
    // sends nothing; pressed again, nothing typed, it is the window's Undo. Ctrl+Y pressed in the
    // box is the window's Redo: with typing pending it gives it up, as Escape does, and then sends
    // Redo. Once the box's value is given (Enter), they send Undo and Redo alone.
    void undoKeysInABox_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < static_cast<int>(kTypedBoxes.size()); ++index)
            QTest::newRow(kTypedBoxes[index].name) << index;
    }
    void undoKeysInABox()
    {
        QFETCH(int, index);
        CGatedRibbon shown(kTypedBoxes[static_cast<std::size_t>(index)]);
        for (const int key : {Qt::Key_Z, Qt::Key_Y}) {
            shown.Type();
            shown.Press(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(key)));
            QCOMPARE(shown.Take(), key == Qt::Key_Z
                                       ? QStringList{}
                                       : QStringList{QString::number(RIBBON_COMMAND::kRedo)});
            QCOMPARE(shown.field->text(), shown.inForce);
            QVERIFY(!shown.field->isModified());
        }
        shown.Press(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(shown.Take(), QStringList{QString::number(RIBBON_COMMAND::kUndo)});

        shown.Type();
        shown.Press(QKeyCombination(Qt::Key_Return));
        QCOMPARE(shown.Take(),
                 QStringList{QStringLiteral("box ") + QString::number(shown.box.typed)});
        QVERIFY(shown.field->hasFocus());
        shown.Press(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        shown.Press(QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
        QCOMPARE(shown.Take(), QStringList({QString::number(RIBBON_COMMAND::kUndo),
                                            QString::number(RIBBON_COMMAND::kRedo)}));
        QCOMPARE(shown.Shown(), std::optional(shown.box.typed));
    }

    // One command at a time: a box's value given while another command waits in a loop of its
    // own is not taken, and the box never shows it as if it were: left (Tab), the box shows the
    // value in force again; with Enter, the user still at the box, the typing stays pending and
    // the next command takes it first.
    void aBoxGivenWhileACommandRunsIsNotTaken_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("enter");
        for (int index = 0; index < static_cast<int>(kTypedBoxes.size()); ++index) {
            QTest::addRow("%s, Tab", kTypedBoxes[index].name) << index << false;
            QTest::addRow("%s, Enter", kTypedBoxes[index].name) << index << true;
        }
    }
    void aBoxGivenWhileACommandRunsIsNotTaken()
    {
        QFETCH(int, index);
        QFETCH(bool, enter);
        CGatedRibbon shown(kTypedBoxes[static_cast<std::size_t>(index)]);
        const QString typed = QLocale().toString(shown.box.typed);
        bool waited = false;
        const QMetaObject::Connection running = QObject::connect(
            shown.ribbon.GetCommand(RIBBON_COMMAND::kFileSave), &QAction::triggered, &shown.ribbon,
            [&] {
                shown.Type();
                QTest::keyClick(QApplication::focusWidget(), enter ? Qt::Key_Return : Qt::Key_Tab);
                // The events a loop of the running command delivers.
                RunSentCommands();
                waited = true;
            });
        shown.field->setFocus();
        shown.Press(QKeyCombination(Qt::ControlModifier, Qt::Key_S));
        QVERIFY(waited);
        QCOMPARE(shown.Take(), QStringList{kSave});
        if (!enter) {
            QCOMPARE(shown.field->text(), shown.inForce);
            QVERIFY(!shown.field->isModified());
            return;
        }
        // A spin box reads what Enter gave it at once: refused, it shows its value again.
        const bool spin = shown.box.id == RIBBON_COMMAND::kTraceX;
        QCOMPARE(shown.field->text(), spin ? shown.inForce : typed);
        QCOMPARE(shown.field->isModified(), !spin);
        if (spin) return;
        QObject::disconnect(running);
        shown.Press(QKeyCombination(Qt::ControlModifier, Qt::Key_S));
        QCOMPARE(shown.Take(),
                 QStringList({QStringLiteral("box ") + QString::number(shown.box.typed), kSave}));
    }

    // Cancel gives up the work, a name typed and not given among it: the box sends nothing and
    // shows its name in force again; Done takes the name first.
    void cancelGivesUpWhatIsTyped_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Cancel") << RIBBON_COMMAND::kCancel;
        QTest::newRow("Done") << RIBBON_COMMAND::kDone;
    }
    void cancelGivesUpWhatIsTyped()
    {
        QFETCH(int, command);
        CShownRibbon shown;
        const std::vector<int> own{kRectangleCategory};
        shown.ribbon.ShowCategories(own, kRectangleCategory);
        shown.ribbon.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.ribbon));
        QStringList log;
        for (const int id :
             {RIBBON_COMMAND::kCutName, RIBBON_COMMAND::kCancel, RIBBON_COMMAND::kDone})
            QObject::connect(
                shown.ribbon.GetCommand(id), &QAction::triggered, &shown.ribbon, [&, id] {
                    log.append(
                        id == RIBBON_COMMAND::kCutName
                            ? QString::fromStdString(shown.values.TakeText(own, id).value_or(""))
                            : QString::number(id));
                });
        QLineEdit* name = shown.In<QLineEdit>(kRectangleCategory, RIBBON_COMMAND::kCutName);
        QVERIFY(name != nullptr && name->isVisible());
        shown.values.ShowText(own, RIBBON_COMMAND::kCutName, QStringLiteral("Rectangle"));
        TypeInto(name, QStringLiteral("Bracket"));
        ClickElement(shown.ribbon, command);
        if (command == RIBBON_COMMAND::kCancel) {
            QCOMPARE(log, QStringList{QString::number(command)});
            QCOMPARE(name->text(), QStringLiteral("Rectangle"));
        } else {
            QCOMPARE(log, QStringList({QStringLiteral("Bracket"), QString::number(command)}));
            QCOMPARE(name->text(), QStringLiteral("Bracket"));
        }
        QVERIFY(!name->isModified());
    }
};

QTEST_MAIN(TestRibbonValues)
#include "test_ribbonvalues.moc"
