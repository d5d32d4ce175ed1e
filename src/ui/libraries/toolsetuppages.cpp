/*
 * Copies cutting settings between a tool configuration and two grids of edit fields, in both
 * directions. The constructors hand the widgets to layouts, which make them descendants of the
 * page; the code that enables and disables fields relies on this, since it starts from the page's
 * direct children. Loading and storing address the configuration by the same keys, a milling style
 * and a flag that is true for standard and false for finish, so a field added to one must be added
 * to the other. On the rotating page the check boxes and the default-material flag meet in one
 * function that works out the enabled state afresh each time.
 */
#include "ui/libraries/toolsetuppages.h"

#include "machine/toolmaterialsettings.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>
#include <tuple>
#include <utility>

namespace {

using TOOL_CONSTANTS::DIRECTION_TYPE;
using TOOL_CONSTANTS::STYLE_TYPE;

// The directions in the order of the two direction lists.
constexpr std::array<DIRECTION_TYPE, 3> kDirections = {
    DIRECTION_TYPE::CLIMB, DIRECTION_TYPE::CONVENTIONAL, DIRECTION_TYPE::EITHER};

// The box has no parent yet; the layout it is added to gives it one. The range also binds later
// setValue calls: a value outside it ends at the nearer limit, so with a minimum of 1 a loaded 0
// shows as 1.
QSpinBox* NewCount(const QString& name, int minimum, int maximum)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    return spin;
}

// The entries carry no data of their own: their position is the link to kDirections, so the texts
// here must stay in that array's order.
QComboBox* NewDirections(const char* name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    for (unsigned text : {UI_STRING::kClimb, UI_STRING::kConventional, UI_STRING::kEither})
        combo->addItem(UiString(text));
    return combo;
}

// Inverse of SelectedDirection. A direction that is not in kDirections leaves the list's selection
// as it was.
void SelectDirection(QComboBox* combo, DIRECTION_TYPE direction)
{
    for (std::size_t index = 0; index < kDirections.size(); ++index)
        if (kDirections[index] == direction) combo->setCurrentIndex(static_cast<int>(index));
}

DIRECTION_TYPE SelectedDirection(const QComboBox* combo)
{
    const int index = combo->currentIndex();
    // A list with nothing selected has index -1, which is read as CLIMB and must not reach the
    // cast to an unsigned index. Otherwise the position picks the direction: index 1 gives
    // CONVENTIONAL.
    return index < 0 ? DIRECTION_TYPE::CLIMB : kDirections.at(static_cast<std::size_t>(index));
}

QString RateAbbreviation(ERateUnit rateUnit)
{
    return QString::fromStdString(CUnits::GetRateUnitText(rateUnit, true));
}

}  // namespace

// --- Drag or scratch tools ---

CDragToolChildDlg::CDragToolChildDlg(QWidget* parent) : COptionPage(parent)
{
    setObjectName(QStringLiteral("dragToolPage"));
    m_feedRate = NewNumberEdit(QStringLiteral("dragFeedRate"));
    m_plungeRate = NewNumberEdit(QStringLiteral("dragPlungeRate"));
    m_pressDistance = NewNumberEdit(QStringLiteral("pressDistance"));
    // At least one pass can be entered, and the upper limit is taken from the configuration class,
    // so the field follows if that constant changes.
    m_passes =
        NewCount(QStringLiteral("passes"), 1, CMillToolConfigurationGeneric::MAX_DRAG_PASSES);
    m_feedUnit = new QLabel;
    m_feedUnit->setObjectName(QStringLiteral("feedUnit"));
    m_plungeUnit = new QLabel;
    m_plungeUnit->setObjectName(QStringLiteral("plungeUnit"));
    m_distanceUnit = new QLabel;
    m_distanceUnit->setObjectName(QStringLiteral("distanceUnit"));
    auto* group = new QGroupBox(UiString(UI_STRING::kDragOrScratching));
    auto* grid = new QGridLayout(group);
    // Column 0 takes the label, column 1 the field and column 2 the unit. A null unit leaves
    // column 2 empty, as for the number of passes, which is a plain count.
    const auto addRow = [grid](int row, unsigned label, QWidget* field, QLabel* unit) {
        grid->addWidget(new QLabel(UiString(label)), row, 0);
        grid->addWidget(field, row, 1);
        if (unit != nullptr) grid->addWidget(unit, row, 2);
    };
    addRow(0, UI_STRING::kFeedRate, m_feedRate, m_feedUnit);
    addRow(1, UI_STRING::kPlungeRate, m_plungeRate, m_plungeUnit);
    addRow(2, UI_STRING::kPressDistance, m_pressDistance, m_distanceUnit);
    addRow(3, UI_STRING::kNumberOfPasses, m_passes, nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the group box makes it a direct child of the page, which is where SetUseDefault
    // looks; the fields and labels sit one level deeper, inside the box.
    layout->addWidget(group);
}

// A drag tool has a single set of rates, kept under the standard flag (true) of SCRATCH; the
// finish side of that style is neither read here nor written by StoreSettings.
void CDragToolChildDlg::LoadSettings(const CMillToolConfigurationGeneric& settings)
{
    m_feedRate->SetValue(settings.GetFeedRate(STYLE_TYPE::SCRATCH, true));
    m_plungeRate->SetValue(settings.GetPlungeRate(STYLE_TYPE::SCRATCH, true));
    m_pressDistance->SetValue(settings.GetDragDepth());
    m_passes->setValue(settings.GetDragPasses());
}

// Writes back what LoadSettings reads, under the same style and flag. A field without a number is
// passed on as 0.0, so a caller that wants to refuse such a field must check it before storing.
void CDragToolChildDlg::StoreSettings(CMillToolConfigurationGeneric& settings) const
{
    settings.SetDragDepth(NumberOr(*m_pressDistance, 0.0));
    settings.SetFeedRate(NumberOr(*m_feedRate, 0.0), STYLE_TYPE::SCRATCH, true);
    settings.SetPlungeRate(NumberOr(*m_plungeRate, 0.0), STYLE_TYPE::SCRATCH, true);
    settings.SetDragPasses(m_passes->value());
}

void CDragToolChildDlg::SetUnitLabels(ERateUnit rateUnit)
{
    m_feedUnit->setText(RateAbbreviation(rateUnit));
    m_plungeUnit->setText(RateAbbreviation(rateUnit));
    m_distanceUnit->setText(QString::fromStdString(
        CUnits::GetLengthUnitText(CUnits::GetLengthUnitOfRate(rateUnit), true)));
}

void CDragToolChildDlg::SetUseDefault(bool useDefault)
{
    // Qt disables a widget's descendants along with it, so switching the direct children is enough
    // to grey the fields, labels and units inside them, and enabling the children brings those
    // back. The page widget itself stays enabled.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(!useDefault);
}

// --- Rotating tools ---

CRotatingToolChildDlg::CSetFields CRotatingToolChildDlg::NewSet(const QString& name,
                                                                const CSetObjectNames& objects)
{
    CSetFields set;
    set.doc = NewNumberEdit(QString::fromLatin1(objects.doc));
    set.woc = NewNumberEdit(QString::fromLatin1(objects.woc));
    // Zero can be entered, and the upper end is simply the largest int, so the field sets no
    // practical limit on the speed; that is left to the configuration's setter.
    set.rpm = NewCount(QString::fromLatin1(objects.rpm), 0, std::numeric_limits<int>::max());
    set.feedRate = NewNumberEdit(QString::fromLatin1(objects.feedRate));
    set.plungeRate = NewNumberEdit(QString::fromLatin1(objects.plungeRate));
    // Four columns share each row's label: the name says which column a field is in.
    const auto named = [&name](QWidget* field, unsigned value) {
        // The accessible name joins the column and the row, so the spindle speed of the finish set
        // for side milling is announced with the side milling and finish texts, a colon and the
        // speed label.
        field->setAccessibleName(QStringLiteral("%1: %2").arg(name, UiString(value)));
    };
    named(set.doc, UI_STRING::kDocPercent);
    named(set.woc, UI_STRING::kWocPercent);
    named(set.rpm, UI_STRING::kSpindleRpm);
    named(set.feedRate, UI_STRING::kFeedRate);
    named(set.plungeRate, UI_STRING::kPlungeRate);
    return set;
}

CRotatingToolChildDlg::CRotatingToolChildDlg(QWidget* parent) : COptionPage(parent)
{
    setObjectName(QStringLiteral("rotatingToolPage"));
    const QString side = UiString(UI_STRING::kSideMilling);
    const QString slot = UiString(UI_STRING::kSlotMilling);
    const QString standard = UiString(UI_STRING::kStandard);
    const QString finish = UiString(UI_STRING::kFinish);
    const auto pair = [](const QString& style, const QString& set) {
        return QStringLiteral("%1 %2").arg(style, set);
    };
    // The object names fill CSetObjectNames by position, so each list must keep the order depth,
    // width, speed, feed rate, plunge rate. A swapped pair would still compile and would name the
    // wrong fields.
    m_side.standard =
        NewSet(pair(side, standard), {"sideStandardDOC", "sideStandardWOC", "sideStandardRPM",
                                      "sideStandardFeedRate", "sideStandardPlungeRate"});
    m_side.finish = NewSet(pair(side, finish), {"sideFinishDOC", "sideFinishWOC", "sideFinishRPM",
                                                "sideFinishFeedRate", "sideFinishPlungeRate"});
    m_slot.standard =
        NewSet(pair(slot, standard), {"slotStandardDOC", "slotStandardWOC", "slotStandardRPM",
                                      "slotStandardFeedRate", "slotStandardPlungeRate"});
    m_slot.finish = NewSet(pair(slot, finish), {"slotFinishDOC", "slotFinishWOC", "slotFinishRPM",
                                                "slotFinishFeedRate", "slotFinishPlungeRate"});
    // The tuples hold pointers to the two style members, so the new check box is stored in the
    // page itself and not in a copy.
    for (auto [style, name, objectName] :
         {std::tuple{&m_side, side, "sideNoFinish"}, std::tuple{&m_slot, slot, "slotNoFinish"}}) {
        style->noFinish = new QCheckBox(UiString(UI_STRING::kNoFinishSettings));
        style->noFinish->setObjectName(QString::fromLatin1(objectName));
        style->noFinish->setAccessibleName(
            QStringLiteral("%1: %2").arg(name, UiString(UI_STRING::kNoFinishSettings)));
        // The signal comes only when the state really changes. Loading a box with the state it
        // already has does not run UpdateControls, which is why the constructor calls it once
        // itself.
        connect(style->noFinish, &QCheckBox::toggled, this, &CRotatingToolChildDlg::UpdateControls);
    }
    m_boundary = NewDirections("boundary");
    m_interior = NewDirections("interior");
    // The loop variable is a reference to the pointer, because the new labels must end up in the
    // array.
    for (QLabel*& unit : m_rateUnitLabels)
        unit = new QLabel;

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Column 0 is kept for the row labels and column 5 for the rate units. Side milling spans
    // columns 1 and 2, slot milling 3 and 4, with the standard set on the left of each pair and
    // the finish set on its right.
    grid->addWidget(new QLabel(side), 0, 1, 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(slot), 0, 3, 1, 2, Qt::AlignHCenter);
    for (int column : {1, 3}) {
        grid->addWidget(new QLabel(standard), 1, column);
        grid->addWidget(new QLabel(finish), 1, column + 1);
    }
    // The order must match the headings above, since the position alone decides where a set goes:
    // index 2, the standard slot set, lands in grid column 3.
    const std::array<const CSetFields*, 4> columns = {&m_side.standard, &m_side.finish,
                                                      &m_slot.standard, &m_slot.finish};
    // The field argument is a small function that picks one member of a set. It is generic because
    // the spindle speed is a spin box while the other four are number edits, so the functions
    // return different types.
    const auto addRow = [&](int row, unsigned label, auto field) {
        grid->addWidget(new QLabel(UiString(label)), row, 0);
        for (std::size_t column = 0; column < columns.size(); ++column)
            grid->addWidget(field(*columns[column]), row, static_cast<int>(column) + 1);
    };
    addRow(2, UI_STRING::kDocPercent, [](const CSetFields& set) { return set.doc; });
    addRow(3, UI_STRING::kWocPercent, [](const CSetFields& set) { return set.woc; });
    addRow(4, UI_STRING::kSpindleRpm, [](const CSetFields& set) { return set.rpm; });
    addRow(5, UI_STRING::kFeedRate, [](const CSetFields& set) { return set.feedRate; });
    addRow(6, UI_STRING::kPlungeRate, [](const CSetFields& set) { return set.plungeRate; });
    grid->addWidget(m_rateUnitLabels[0], 5, 5);
    grid->addWidget(m_rateUnitLabels[1], 6, 5);
    grid->addWidget(m_side.noFinish, 7, 1, 1, 2);
    grid->addWidget(m_slot.noFinish, 7, 3, 1, 2);
    grid->addWidget(new QLabel(UiString(UI_STRING::kBoundary)), 8, 0);
    grid->addWidget(m_boundary, 8, 1, 1, 2);
    grid->addWidget(new QLabel(UiString(UI_STRING::kInterior)), 9, 0);
    grid->addWidget(m_interior, 9, 1, 1, 2);
    // Comes last because it walks the page's direct children, and the fields become children only
    // when the grid takes them.
    UpdateControls();
}

// Fills the finish fields even when finish settings are not used, so their stored values are
// visible, though disabled.
void CRotatingToolChildDlg::LoadSettings(const CMillToolConfigurationGeneric& settings)
{
    for (auto [style, fields] :
         {std::pair{STYLE_TYPE::EDGE, &m_side}, std::pair{STYLE_TYPE::SLOT, &m_slot}}) {
        for (auto [regular, set] :
             {std::pair{true, &fields->standard}, std::pair{false, &fields->finish}}) {
            set->doc->SetValue(settings.GetDOC(style, regular));
            set->woc->SetValue(settings.GetWOC(style, regular));
            set->rpm->setValue(settings.GetSpindleRPM(style, regular));
            set->feedRate->SetValue(settings.GetFeedRate(style, regular));
            set->plungeRate->SetValue(settings.GetPlungeRate(style, regular));
        }
        // The configuration says whether finish settings are used and the box says that they are
        // not, hence the negation here and again in StoreSettings. A change of the box runs
        // UpdateControls at once, which still honours the default-material flag.
        fields->noFinish->setChecked(!settings.GetUseFinish(style));
    }
    SelectDirection(m_boundary, settings.GetBoundaryDirection());
    SelectDirection(m_interior, settings.GetInteriorDirection());
}

void CRotatingToolChildDlg::StoreSettings(CMillToolConfigurationGeneric& settings) const
{
    for (auto [style, fields] :
         {std::pair{STYLE_TYPE::EDGE, &m_side}, std::pair{STYLE_TYPE::SLOT, &m_slot}}) {
        const bool noFinish = fields->noFinish->isChecked();
        // With the box checked the second round reads the standard fields again and stores them
        // under the finish flag. For example, a standard feed rate of 100 and a finish feed rate
        // of 60 are stored as 100 and 100; the disabled finish field goes on showing 60 until the
        // page is loaded again.
        for (auto [regular, set] :
             {std::pair{true, &fields->standard},
              std::pair{false, noFinish ? &fields->standard : &fields->finish}}) {
            settings.SetDOC(NumberOr(*set->doc, 0.0), style, regular);
            settings.SetWOC(NumberOr(*set->woc, 0.0), style, regular);
            settings.SetSpindleRPM(set->rpm->value(), style, regular);
            settings.SetFeedRate(NumberOr(*set->feedRate, 0.0), style, regular);
            settings.SetPlungeRate(NumberOr(*set->plungeRate, 0.0), style, regular);
        }
    }
    settings.SetUseFinish(!m_side.noFinish->isChecked(), STYLE_TYPE::EDGE);
    settings.SetUseFinish(!m_slot.noFinish->isChecked(), STYLE_TYPE::SLOT);
    settings.SetBoundaryDirection(SelectedDirection(m_boundary));
    settings.SetInteriorDirection(SelectedDirection(m_interior));
}

void CRotatingToolChildDlg::SetUnitLabels(ERateUnit rateUnit)
{
    for (QLabel* label : m_rateUnitLabels)
        label->setText(RateAbbreviation(rateUnit));
}

void CRotatingToolChildDlg::SetUseDefault(bool useDefault)
{
    // The flag is remembered because a check box may change later, for instance during
    // LoadSettings, and UpdateControls must then still know that the page is to stay disabled.
    m_useDefault = useDefault;
    UpdateControls();
}

void CRotatingToolChildDlg::UpdateControls()
{
    // This first pass also enables the finish fields, so the loop that narrows them by their check
    // boxes has to come after it.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(!m_useDefault);
    // Without this return an unchecked box would enable its finish fields again on a page that is
    // meant to be disabled.
    if (m_useDefault) return;
    for (const CStyleFields* style : {&m_side, &m_slot}) {
        const bool finish = !style->noFinish->isChecked();
        // The casts give the list a single element type; its members are pointers to two different
        // widget classes.
        for (QWidget* field :
             {static_cast<QWidget*>(style->finish.doc), static_cast<QWidget*>(style->finish.woc),
              static_cast<QWidget*>(style->finish.rpm),
              static_cast<QWidget*>(style->finish.feedRate),
              static_cast<QWidget*>(style->finish.plungeRate)})
            field->setEnabled(finish);
    }
}
