/*
 * Turns a table of fields into a form and carries numbers between its widgets and a value set that
 * outlives a single load or save. Loading runs from the cut into m_values and from there into the
 * widgets; saving runs the other way through a local copy, so a refused field leaves m_values
 * untouched. Units change at the widgets: radians become degrees, and a radius may be shown as a
 * diameter. BuildFields has to run first, because loading and saving walk the widget list it
 * fills, and the presence of its radio buttons is what marks a shape as round.
 */
#include "ui/editors/shapeoptionsdlg.h"

#include "commands/command.h"
#include "commands/shapegeometrycommands.h"
#include "core/utilities.h"
#include "cuts/primativecut.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/editorregistry.h"
#include "ui/editors/shapecuteditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLengthDecimals = 3;
constexpr int kAngleDecimals = 2;
// The numbers of sides and of lines the lists offer.
constexpr int kFirstSides = 3;
constexpr int kLastSides = 12;
constexpr int kFirstLines = 3;
constexpr int kLastLines = 15;
// The fewest parallel lines a cut has, and more than anyone draws (a bound for the typed count).
constexpr int kMinLines = 2;
constexpr double kMostLines = 1e6;
// "Flat", "Curve" and "Arrow", in the order of the end shapes' codes.
constexpr unsigned kEndShapes[] = {534, 472, 421};

// Decides which of the two group boxes a field lands in: these four kinds go to the options group,
// while lengths, angles and the round size go to the size group.
bool IsOptionOrList(EShapeField kind)
{
    return kind == EShapeField::Option || kind == EShapeField::EndShape ||
           kind == EShapeField::Lines || kind == EShapeField::Sides;
}

}  // namespace

// m_values is bound as a reference to the set the registry hands out for this cut class and entry
// place, so assigning to it later changes that remembered set directly, not a copy in the dialog.
CShapeOptionsDlg::CShapeOptionsDlg(CShapeCutEditor& editor, unsigned title,
                                   std::span<const CShapeField> fields)
    : CAbstractOriginDlg(editor, UiString(title), static_cast<unsigned>(editor.GetHelpTopicId())),
      m_shapeEditor(editor),
      m_fields(fields),
      m_values(editor.GetHost().GetEditorRegistry().RememberedShapeValues(
          editor.GetEditedCut()->GetCut()->GetClassName(), EShapeEntry::OptionsDialog,
          editor.GetInitialValues()))
{
    BuildFields();
    FinishLayout();
    // RefreshFromCut itself ends in LoadFields, so either branch fills the widgets once.
    if (editor.HasCentre())
        RefreshFromCut();
    else
        LoadFields();
}

void CShapeOptionsDlg::BuildFields()
{
    auto* sizeGroup = new QGroupBox(UiString(UI_STRING::kShapeSize), this);
    auto* sizes = new QFormLayout(sizeGroup);
    QGroupBox* optionGroup = nullptr;
    QFormLayout* options = nullptr;
    // Rows keep the table's order within their group. The options group is created at the first
    // field that needs it, so a table without such fields shows no empty box.
    for (const CShapeField& field : m_fields) {
        QFormLayout* layout = sizes;
        QWidget* parent = sizeGroup;
        if (IsOptionOrList(field.kind)) {
            if (optionGroup == nullptr) {
                optionGroup = new QGroupBox(UiString(UI_STRING::kShapeOptions), this);
                options = new QFormLayout(optionGroup);
            }
            layout = options;
            parent = optionGroup;
        }
        QWidget* widget = MakeField(field, parent);
        m_widgets.push_back({field, widget});
        if (field.kind == EShapeField::Option) {
            layout->addRow(widget);
        } else if (field.kind == EShapeField::Size) {
            // A Size field makes the whole dialog a round one, since IsRound tests m_diameter. The
            // two buttons share a parent, which in Qt makes them exclude each other without a
            // button group.
            layout->addRow(new QLabel(UiString(field.label), parent), widget);
            auto* kinds = new QHBoxLayout;
            m_diameter = new QRadioButton(UiString(UI_STRING::kDiameter), parent);
            m_radius = new QRadioButton(UiString(UI_STRING::kRadius), parent);
            kinds->addWidget(m_diameter);
            kinds->addWidget(m_radius);
            layout->addRow(kinds);
        } else {
            layout->addRow(new QLabel(UiString(field.label), parent), widget);
        }
    }
    GetBodyLayout().addWidget(sizeGroup);
    if (optionGroup != nullptr) GetBodyLayout().addWidget(optionGroup);
}

// The widget class chosen here for a kind is what LoadField and SaveField cast to without a check,
// so a change of class has to be made in all three switches.
QWidget* CShapeOptionsDlg::MakeField(const CShapeField& field, QWidget* parent)
{
    switch (field.kind) {
    case EShapeField::Length:
    case EShapeField::Angle:
    case EShapeField::Size: {
        auto* edit = new CNumberEdit(parent);
        // A size must be above 0; an angle may be any, a corner sharp.
        if (field.kind != EShapeField::Angle && field.value != EShapeValue::CornerRadius)
            edit->SetRule(ENumberRule::Positive);
        return edit;
    }
    case EShapeField::Sides:
    case EShapeField::Lines: {
        auto* list = new QComboBox(parent);
        const bool sides = field.kind == EShapeField::Sides;
        // The count is stored as item data beside its locale-formatted text, so loading can look
        // it up by number and not by text.
        for (int count = sides ? kFirstSides : kFirstLines;
             count <= (sides ? kLastSides : kLastLines); ++count)
            list->addItem(FormatUserNumber(QLocale(), count), count);
        // The number of lines may be typed; a polygon's sides come from the list.
        list->setEditable(!sides);
        // An editable combo box comes with a completer that fills in a matching item, so a typed 1
        // could grow into 10. It can be removed only after setEditable has created the line edit.
        if (!sides) list->setCompleter(nullptr);
        return list;
    }
    case EShapeField::EndShape: {
        auto* list = new QComboBox(parent);
        for (int shape = 0; shape < static_cast<int>(std::size(kEndShapes)); ++shape)
            list->addItem(UiString(kEndShapes[shape]), shape);
        return list;
    }
    case EShapeField::Option: {
        auto* check = new QCheckBox(UiString(field.label), parent);
        if (field.owner != 0)
            check->setAccessibleName(QualifiedName(UiString(field.owner), check->text()));
        return check;
    }
    }
    return nullptr;
}

QWidget* CShapeOptionsDlg::GetField(EShapeValue value) const
{
    for (const CFieldWidget& field : m_widgets)
        if (field.field.value == value) return field.widget;
    return nullptr;
}

bool CShapeOptionsDlg::IsRound() const
{
    return m_diameter != nullptr;
}

// Takes the values as a parameter because SaveFields needs the box of the sizes just typed, not of
// those in m_values. A width of 4 and a height of 2 give 2 and 1.
CHalfSize CShapeOptionsDlg::HalfSize(const CShapeValues& values) const
{
    if (IsRound()) return {values[EShapeValue::Radius], values[EShapeValue::Radius]};
    return {values[EShapeValue::Width] / 2, values[EShapeValue::Height] / 2};
}

void CShapeOptionsDlg::RefreshFromCut()
{
    if (!m_shapeEditor.HasCentre()) return;
    // The diameter or radius choice belongs to the dialog, not to the cut, so it is carried over
    // the assignment that replaces the whole set.
    const double sizeKind = m_values[EShapeValue::SizeIsRadius];
    m_values = m_shapeEditor.ReadCut();
    m_values[EShapeValue::SizeIsRadius] = sizeKind;
    LoadFields();
}

// ---------------------------------------------------------------------------------------------
// Fields

void CShapeOptionsDlg::LoadFields()
{
    // The buttons are set before the fields because LoadField reads m_radius to decide whether to
    // double the number.
    if (IsRound()) {
        const bool radius = m_values[EShapeValue::SizeIsRadius] != 0.0;
        m_radius->setChecked(radius);
        m_diameter->setChecked(!radius);
    }
    LoadOrigin({m_values[EShapeValue::CentreX], m_values[EShapeValue::CentreY]},
               HalfSize(m_values));
    for (const CFieldWidget& field : m_widgets)
        LoadField(field);
}

void CShapeOptionsDlg::LoadField(const CFieldWidget& field)
{
    const double value = m_values[field.field.value];
    switch (field.field.kind) {
    case EShapeField::Length:
        ShowValue(*static_cast<CNumberEdit*>(field.widget), value, kLengthDecimals);
        return;
    case EShapeField::Angle:
        ShowValue(*static_cast<CNumberEdit*>(field.widget), RadiansToDegrees(value, true),
                  kAngleDecimals);
        return;
    case EShapeField::Size:
        // A stored radius of 2.5 shows as 5 under Diameter and as 2.5 under Radius.
        ShowValue(*static_cast<CNumberEdit*>(field.widget),
                  m_radius->isChecked() ? value : 2 * value, kLengthDecimals);
        return;
    case EShapeField::Sides:
    case EShapeField::Lines: {
        auto* list = static_cast<QComboBox*>(field.widget);
        const int count = static_cast<int>(value);
        int index = list->findData(count);
        if (index < 0) {
            // A number the list does not offer stays what it is.
            list->addItem(FormatUserNumber(QLocale(), count), count);
            // For 20 sides, a fresh list of ten entries (3 to 12) gains an eleventh at index 10.
            // The next load finds it by its data and adds no second one.
            index = list->count() - 1;
        }
        list->setCurrentIndex(index);
        return;
    }
    case EShapeField::EndShape: {
        auto* list = static_cast<QComboBox*>(field.widget);
        list->setCurrentIndex(list->findData(static_cast<int>(value)));
        return;
    }
    case EShapeField::Option:
        static_cast<QCheckBox*>(field.widget)->setChecked(value != 0.0);
        return;
    }
}

bool CShapeOptionsDlg::SaveFields()
{
    // Fields are read into a copy that replaces m_values only at the end, after the last thing
    // that can be refused.
    CShapeValues values = m_values;
    // Stored before the loop because SaveField looks at this value to decide whether a typed size
    // has to be halved.
    if (IsRound()) values[EShapeValue::SizeIsRadius] = m_radius->isChecked() ? 1.0 : 0.0;
    for (const CFieldWidget& field : m_widgets)
        if (!SaveField(field, values)) return false;
    // The origin comes after the fields, since turning the anchor's position into a centre needs
    // the new half size.
    const std::optional<CDPoint2D> centre = SaveOrigin(HalfSize(values));
    if (!centre) return false;
    values[EShapeValue::CentreX] = centre->x;
    values[EShapeValue::CentreY] = centre->y;
    m_values = values;
    return true;
}

bool CShapeOptionsDlg::SaveField(const CFieldWidget& field, CShapeValues& values)
{
    double& value = values[field.field.value];
    switch (field.field.kind) {
    case EShapeField::Length:
    case EShapeField::Angle:
    case EShapeField::Size: {
        const std::optional<double> number = ReadNumber(*static_cast<CNumberEdit*>(field.widget));
        if (!number) return false;
        if (field.field.kind == EShapeField::Angle) {
            value = DegreesToRadians(*number, true);
        } else {
            const double length = UNDO::NonNegativeLength(*number);
            // With Diameter chosen, a typed 10 is stored as radius 5; with Radius chosen it stays
            // 10. Plain lengths are not halved.
            const bool halved =
                field.field.kind == EShapeField::Size && values[EShapeValue::SizeIsRadius] == 0.0;
            value = halved ? length / 2 : length;
        }
        return true;
    }
    case EShapeField::Sides:
        value = static_cast<QComboBox*>(field.widget)->currentData().toInt();
        return true;
    // Read from the line edit, because a typed count has no item data. The number is rounded and
    // then raised to the minimum: 2.6 gives 3, while 1 and -5 both give 2.
    case EShapeField::Lines: {
        auto* list = static_cast<QComboBox*>(field.widget);
        const std::optional<double> count = ReadNumberField(*list->lineEdit());
        if (!count) return false;
        // The bound is tested on the absolute value and before rounding, so a huge negative number
        // is refused too, not raised to 2.
        if (std::abs(*count) > kMostLines) {
            QMessageBox::warning(this, windowTitle(),
                                 UiString(UI_STRING::kEnterANumberFor).arg(list->accessibleName()));
            list->setFocus();
            return false;
        }
        // The cut draws at least two lines.
        value = std::max<double>(kMinLines, std::round(*count));
        return true;
    }
    case EShapeField::EndShape:
        value = static_cast<QComboBox*>(field.widget)->currentData().toInt();
        return true;
    case EShapeField::Option:
        value = static_cast<QCheckBox*>(field.widget)->isChecked() ? 1.0 : 0.0;
        return true;
    }
    return false;
}

// Builds from m_values, so SaveFields must have succeeded first for the command to carry what the
// user typed.
std::unique_ptr<UNDO::CCommand> CShapeOptionsDlg::MakeApplyCommand()
{
    return m_shapeEditor.MakeCommand(m_values, m_shapeEditor.GetKind().allMask);
}
