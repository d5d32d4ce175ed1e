/*
 * Edits a shape cut through ribbon boxes and an options dialog, both described by the tables in
 * m_kind. A ribbon command starts from the cut's values, puts in what the boxes hold and has the
 * kind make one command of the result, which RecordChange records before it refreshes the views. A
 * cut with a centre takes the one box that was used; a cut without one takes all boxes together,
 * and its boxes show remembered entries meanwhile. Boxes speak degrees and the user's origin,
 * commands radians and model coordinates, so values are converted on the way in and out.
 */
#include "ui/editors/shapecuteditor.h"

#include "commands/command.h"
#include "commands/shapegeometrycommands.h"
#include "core/utilities.h"
#include "cuts/primativecut.h"
#include "document/mirvexdoc.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/editorregistry.h"

#include <QLocale>

#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

// The fewest sides of a polygon and the most the ribbon accepts; the fewest parallel lines.
constexpr int kMinSides = 3;
constexpr int kMaxSides = 50;
constexpr int kMinLines = 2;
// Decimals the boxes show.
constexpr int kLengthDecimals = 3;
// Box angles are in degrees, so this is hundredths of a degree, while CShapeValues holds radians.
constexpr int kAngleDecimals = 2;

// More than anyone counts (a bound for a typed count).
constexpr double kMostCount = 1e6;

// A whole number in a combo box's text; none when it is no number or a count nobody makes.
std::optional<int> CountOf(std::optional<double> number)
{
    // The bound also keeps the rounded number well inside the range of int, so the cast below
    // cannot overflow.
    if (!number || std::abs(*number) > kMostCount) return std::nullopt;
    // Rounds to the nearest whole number, halves away from zero: 4.4 gives 4 and 4.5 gives 5.
    return static_cast<int>(std::lround(*number));
}

// A size must be above 0; a corner may be sharp.
ENumberRule RuleOf(EShapeValue value)
{
    // With Any, a negative corner radius gets past the rule; ReadBox then hands it to
    // NonNegativeLength like every other length.
    return value == EShapeValue::CornerRadius ? ENumberRule::Any : ENumberRule::Positive;
}

}  // namespace

// The variant matters only for a cut this editor creates: it goes to the kind's prepareNewCut and
// is not kept.
CShapeCutEditor* CShapeCutEditor::Open(CEditorHost& host, const CShapeKind& kind,
                                       const CSharedPointerWContainer& cut, int variant)
{
    return CEditors::Open<CShapeCutEditor>(host, kind, cut, variant);
}

CShapeCutEditor::CShapeCutEditor(CEditorHost& host, const CShapeKind& kind,
                                 const CSharedPointerWContainer& cut, int variant)
    : CPrimativeCutEditor(host, kind.className, cut),
      m_kind(kind)
{
    AddShapeCommands();
    // A cut that existed before keeps its values, and a kind without the hook needs no
    // preparation. The change is made live, not recorded as a command here.
    if (HasCreatedCut() && kind.prepareNewCut != nullptr)
        ChangeLive([&] { kind.prepareNewCut(*m_cut->GetCut(), variant); });
    // Made last, so that the dialog starts from the cut as it will be.
    m_rawDlg = new CShapeOptionsDlg(*this, kind.title, kind.fields);
}

CShapeCutEditor::~CShapeCutEditor()
{
    delete m_rawDlg.data();
}

// Decides how the ribbon works: it chooses between ApplyBox and ApplyAllRibbonValues, and in
// ShownValues between the cut's own values and the remembered ones.
bool CShapeCutEditor::HasCentre() const
{
    return GetPrimativeCut().HasCentre();
}

// The values reach the kind's factory as they are, so the caller must already have the centre in
// model coordinates and angles in radians. The mask goes along unchanged.
std::unique_ptr<UNDO::CCommand> CShapeCutEditor::MakeCommand(const CShapeValues& values,
                                                             int mask) const
{
    return m_kind.makeCommand(GetDocument(), GetEditedCut(), values, mask);
}

void CShapeCutEditor::RefreshRawDialog() const
{
    if (m_rawDlg != nullptr) m_rawDlg->RefreshFromCut();
}

// ---------------------------------------------------------------------------------------------
// CEditors

void CShapeCutEditor::OnRefresh()
{
    CPrimativeCutEditor::OnRefresh();
    // The child editor's refresh may have ended this editor.
    if (!IsDestroying()) RefreshRawDialog();
}

void CShapeCutEditor::OnChildChangedCut()
{
    RefreshRawDialog();
}

void CShapeCutEditor::HideRawDialog()
{
    if (m_rawDlg != nullptr) m_rawDlg->hide();
}

// showNormal also brings back a minimised dialog, and raise puts one that is already open on top.
void CShapeCutEditor::ShowRawDialog()
{
    if (m_rawDlg == nullptr) return;
    m_rawDlg->showNormal();
    m_rawDlg->raise();
}

void CShapeCutEditor::ActivateContextTabs(bool isChild)
{
    CPrimativeCutEditor::ActivateContextTabs(isChild);
    RefreshRawDialog();
}

void CShapeCutEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    // The base fills the list first, so the shape's category comes after the base's tabs, and the
    // base's active category stands unless the kind claims it.
    CPrimativeCutEditor::GetContextTabs(tabIds, activeCategory);
    tabIds.push_back(m_kind.configurationCategory);
    if (m_kind.activatesConfiguration) activeCategory = m_kind.configurationCategory;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CShapeCutEditor::AddShapeCommands()
{
    // The handlers keep the address of the table entry, so m_kind.boxes must stay in place while
    // the commands can run. A null box stands for the details command.
    const auto add = [this](int id, const CShapeBox* box) {
        AddAnsweredCommands(
            {id}, [this, box](int /*id*/) { OnShapeCommand(box); },
            [this, box](CCommandUi& ui) { OnUpdateShapeCommand(box, ui); });
    };
    add(RIBBON_COMMAND::kCutDetails, nullptr);
    for (const CShapeBox& box : m_kind.boxes)
        add(box.id, &box);
}

void CShapeCutEditor::OnShapeCommand(const CShapeBox* box)
{
    if (!IsCutAlive() || !GetRibbonFields().HasRibbon()) return;
    if (box == nullptr)
        ShowRawDialog();
    else if (!HasCentre())
        ApplyAllRibbonValues(box->kind == EShapeBox::Toggle ? box : nullptr);
    else
        ApplyBox(*box);
}

void CShapeCutEditor::ApplyBox(const CShapeBox& box)
{
    // Kept beside the edited copy, so that an entry can be compared with what the cut has now.
    const CShapeValues current = ReadCut();
    CShapeValues values = current;
    int mask = box.mask;
    switch (box.kind) {
    case EShapeBox::CentreX:
    case EShapeBox::CentreY: {
        // Every entry of the centre moves the shape, even to where it is.
        if (!ReadCentre(values)) return;
        // Both coordinates are read even when one was typed, because the origin is converted for
        // the point as a whole. The cut's own Y is already in model coordinates and would be
        // converted a second time beside a typed X.
        values = ToModel(values);
        break;
    }
    case EShapeBox::Toggle:
        values[box.value] = current[box.value] != 0.0 ? 0.0 : 1.0;
        break;
    default: {
        if (!ReadBox(box, values)) return;
        // The -1 is below any absolute difference, so a count or an end shape is recorded even
        // when it equals the present one. For a length or an angle, a difference within the
        // tolerance records nothing.
        const double tolerance = box.kind == EShapeBox::Length  ? kLengthTolerance
                                 : box.kind == EShapeBox::Angle ? kAngleTolerance
                                                                : -1.0;
        if (std::abs(values[box.value] - current[box.value]) <= tolerance) return;
        break;
    }
    }
    // Makes an angle next to zero exactly zero, so that no rounding remainder is stored in the
    // cut.
    if (box.kind == EShapeBox::Angle && std::abs(values[box.value]) < kSmallAngle)
        values[box.value] = 0.0;
    RecordChange(MakeCommand(values, mask));
}

// One refused box ends the whole entry with nothing recorded, but the boxes read before it have
// been taken and remembered already.
void CShapeCutEditor::ApplyAllRibbonValues(const CShapeBox* toggled)
{
    CShapeValues values = ReadCut();
    for (const CShapeBox& box : m_kind.boxes) {
        // Compared by address, which works because the command handlers point into this same
        // table.
        if (box.kind == EShapeBox::Toggle) {
            // The options always show the cut's own; the one clicked turns over.
            if (&box == toggled) values[box.value] = values[box.value] != 0.0 ? 0.0 : 1.0;
            continue;
        }
        if (!ReadBox(box, values)) return;
    }
    values = ToModel(values);
    if (std::abs(values[EShapeValue::Rotation]) < kSmallAngle) values[EShapeValue::Rotation] = 0.0;
    RecordChange(MakeCommand(values, m_kind.allMask));
}

// Puts the box's entry into values and answers false when there is none to use; the caller must
// then give up. Centre, length and angle are also remembered, before any command is recorded and
// with the centre still in the user's origin.
bool CShapeCutEditor::ReadBox(const CShapeBox& box, CShapeValues& values) const
{
    CShapeValues& remembered = Remembered();
    const CRibbonFields fields = GetRibbonFields();
    assert((box.kind == EShapeBox::Toggle || fields.Has(box.id)) &&
           "a shape's box is missing from the ribbon");
    switch (box.kind) {
    case EShapeBox::CentreX:
    case EShapeBox::CentreY:
    case EShapeBox::Length:
    case EShapeBox::Angle: {
        const ENumberRule rule =
            box.kind == EShapeBox::Length ? RuleOf(box.value) : ENumberRule::Any;
        const std::optional<double> number = fields.TakeNumber(box.id, rule);
        if (!number) return false;
        double value = *number;
        if (box.kind == EShapeBox::Length) value = UNDO::NonNegativeLength(value);
        if (box.kind == EShapeBox::Angle) value = DegreesToRadians(value, true);
        remembered[box.value] = value;
        values[box.value] = value;
        return true;
    }
    case EShapeBox::Sides:
    case EShapeBox::Lines: {
        const std::optional<int> count = CountOf(fields.TakeNumber(box.id));
        if (!count) return false;
        if (box.kind == EShapeBox::Lines) {
            // Too few lines are refused, whereas a number of sides is moved into range: 1 line
            // changes nothing, but 2 sides become 3 and 60 become 50.
            if (*count < kMinLines) return false;
            values[box.value] = *count;
        } else {
            values[box.value] = std::clamp(*count, kMinSides, kMaxSides);
        }
        return true;
    }
    case EShapeBox::EndShape: {
        const std::optional<std::uint32_t> shape = fields.GetChoice(box.id);
        if (!shape) return false;
        values[box.value] = *shape;
        return true;
    }
    case EShapeBox::Toggle:
        return true;
    }
    return false;
}

bool CShapeCutEditor::ReadCentre(CShapeValues& values) const
{
    for (const CShapeBox& box : m_kind.boxes)
        if ((box.kind == EShapeBox::CentreX || box.kind == EShapeBox::CentreY) &&
            !ReadBox(box, values))
            return false;
    return true;
}

// Expects a centre as the boxes show it. Values straight from ReadCut are in model coordinates
// already and must not pass through here.
CShapeValues CShapeCutEditor::ToModel(const CShapeValues& values) const
{
    CShapeValues model = values;
    CDPoint2D centre(values[EShapeValue::CentreX], values[EShapeValue::CentreY]);
    GetDocument().ConvertOrigin(centre, false);
    model[EShapeValue::CentreX] = centre.x;
    model[EShapeValue::CentreY] = centre.y;
    return model;
}

void CShapeCutEditor::RecordChange(std::unique_ptr<UNDO::CCommand> command)
{
    RecordCommand(std::move(command));
    // A refusal's message may have seen the editor closed.
    if (IsDestroying()) return;
    // An open child editor is refreshed in place of a repaint of the view.
    if (CEditors* child = GetChildEditor())
        child->Refresh();
    else
        RepaintView();
    RefreshRawDialog();
}

// ---------------------------------------------------------------------------------------------
// Command states

void CShapeCutEditor::OnUpdateShapeCommand(const CShapeBox* box, CCommandUi& ui)
{
    ui.enabled = IsCutAlive();
    if (ui.enabled && box != nullptr) UpdateBox(*box, ui);
}

// The Show calls leave a field alone while the user works in it, so this may run at any time
// without disturbing typing.
void CShapeCutEditor::UpdateBox(const CShapeBox& box, CCommandUi& ui)
{
    const CShapeValues shown = ShownValues();
    const double value = shown[box.value];
    const bool symmetric = shown[EShapeValue::Symmetric] != 0.0;
    const CRibbonFields fields = GetRibbonFields();
    switch (box.kind) {
    case EShapeBox::CentreX:
    case EShapeBox::CentreY:
    case EShapeBox::Length:
    case EShapeBox::Angle: {
        const bool angle = box.kind == EShapeBox::Angle;
        fields.ShowNumber(box.id, angle ? RadiansToDegrees(value, true) : value,
                          angle ? kAngleDecimals : kLengthDecimals);
        return;
    }
    case EShapeBox::Sides:
    case EShapeBox::Lines: {
        // A count typed otherwise ("05") stays as typed while it reads as the cut's.
        const int count = static_cast<int>(value);
        // Text that gives no count is unequal to every count, so it is replaced as well.
        if (CountOf(ReadUserNumber(QLocale(), fields.GetText(box.id))) != count)
            fields.ShowNumber(box.id, count, 0);
        return;
    }
    // An end shape or inversion of the right side is greyed while symmetric, yet still shows its
    // value.
    case EShapeBox::EndShape: {
        // The right end follows the left while the ends are symmetric.
        ui.enabled = box.value != EShapeValue::RightEnd || !symmetric;
        fields.ShowChoice(box.id, static_cast<std::uint32_t>(value));
        return;
    }
    case EShapeBox::Toggle:
        ui.enabled = box.value != EShapeValue::RightInvert || !symmetric;
        ui.checked = value != 0.0;
        return;
    }
}

CShapeValues CShapeCutEditor::ShownValues() const
{
    CShapeValues values = ReadCut();
    if (HasCentre()) {
        CDPoint2D centre(values[EShapeValue::CentreX], values[EShapeValue::CentreY]);
        GetDocument().ConvertOrigin(centre, true);
        values[EShapeValue::CentreX] = centre.x;
        values[EShapeValue::CentreY] = centre.y;
        return values;
    }
    const CShapeValues& remembered = Remembered();
    // Counts, end shapes and toggles keep the cut's values even without a centre. The remembered
    // centre needs no conversion, since ReadBox stored it as typed.
    for (const CShapeBox& box : m_kind.boxes)
        if (box.kind != EShapeBox::Toggle && box.kind != EShapeBox::Sides &&
            box.kind != EShapeBox::Lines && box.kind != EShapeBox::EndShape)
            values[box.value] = remembered[box.value];
    return values;
}

// Answers a reference into the host's registry, not a copy, so what ReadBox writes through it is
// kept outside this editor. It is asked for by the cut's class name, with the kind's initial
// values passed along.
CShapeValues& CShapeCutEditor::Remembered() const
{
    return GetHost().GetEditorRegistry().RememberedShapeValues(GetPrimativeCut().GetClassName(),
                                                               EShapeEntry::Ribbon, m_kind.initial);
}
