// The ribbon's fields as the editors read and write them by command id (CRibbonBarValues on the
// main window's ribbon): which field of an id that stands in several categories, when a field
// counts as in use and keeps what the user typed, what taking typed text does, and the lists,
// the colour button and labels.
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
#include <QtTest>

#include <array>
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
};

QTEST_MAIN(TestRibbonValues)
#include "test_ribbonvalues.moc"
