/*
 * Turns mouse drags, arrow keys and typed ribbon values into undoable moves and resizes of a set
 * of cuts. A press tests the tracker frame, backs up the cuts and picks moving or resizing; mouse
 * moves then change the cuts live; the release goes through EndDrag, which restores the backups
 * before it records one command. Typed values and nudges skip the live phase and record a command
 * at once. The frame is shared state that PlaceTracker works out afresh from the cuts before it is
 * drawn or hit-tested.
 */
#include "ui/editors/sizemoveeditor.h"

#include "commands/transformcommands.h"
#include "core/applicationservices.h"
#include "cuts/basecut.h"
#include "cuts/primativecut.h"
#include "document/mirvexdoc.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "ui/base/commandids.h"
#include "ui/editors/editorhost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Size mode, its help page, the "Size and Move" category; the cuts must be movable.
constexpr CTransformTool kTool{RIBBON_COMMAND::kSize, 381, CSizeMoveEditor::kSizeCategory,
                               CBaseCut::CAPABILITY_MOVE_AND_SIZE};
// A typed value this near the present one (part units) changes nothing.
constexpr double kValueTolerance = 0.001;

// The client box of a model box: its corners' pixels.
CClientBox ClientBoxOf(const CEditors& editor, const CDAxisAlignedRect& box)
{
    CDPoint2D ul;
    CDPoint2D lr;
    box.GetCorners(ul, lr);
    // A turned display can show the model's upper left corner elsewhere, at half a turn in the
    // lower right, so the pixels are sorted below. The hit tests need left before right and top
    // before bottom.
    const QPoint a = editor.ModelToScreen(ul);
    const QPoint b = editor.ModelToScreen(lr);
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
            std::max(a.y(), b.y())};
}

QPoint CentreOf(const CClientBox& box)
{
    // Whole pixels, with the half dropped: a square from 10 to 17 has its centre at 13.
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// Ask this before GetHandleRect, which asserts on Nothing and Middle because they have no square.
bool IsHandle(ETrackerHit hit)
{
    return hit != ETrackerHit::Nothing && hit != ETrackerHit::Middle;
}

// The shape the cut is while it is too small to have an outline (null otherwise).
const CPrimativeCut* TooSmallShape(const CBaseCut& cut)
{
    // The cast gives null for a cut of another kind, which CanWorkOn then accepts only if it is
    // defined. The pointer is borrowed from the cut and lives no longer than it.
    const auto* shape = dynamic_cast<const CPrimativeCut*>(&cut);
    return shape != nullptr && !shape->IsDefined() && shape->HasCentre() ? shape : nullptr;
}

// The model box the cuts take up: each one's outline, or the place of a shape too small to have
// one.
CDAxisAlignedRect PlaceOf(const CCutArray& cuts)
{
    // Built from the cuts as they are now, so during a drag it follows the live change. The frame,
    // the shown values and the typed changes all measure this same box.
    CDAxisAlignedRect box;
    for (const CSharedPointerWContainer& cut : cuts) {
        const CBaseCut& each = *cut->GetCut();
        const CPrimativeCut* small = TooSmallShape(each);
        box |= small != nullptr ? small->GetPlaceRect() : each.GetAxisAlignedRect();
    }
    return box;
}

}  // namespace

CSizeMoveEditor* CSizeMoveEditor::Create(CEditors& parent, const CSharedPointerWContainer& cut)
{
    return CEditors::Open<CSizeMoveEditor>(parent, cut);
}

CSizeMoveEditor* CSizeMoveEditor::CreateForCuts(CEditorHost& host, const CCutArray& cuts)
{
    return CEditors::Open<CSizeMoveEditor>(host, cuts);
}

CSizeMoveEditor::CSizeMoveEditor(CEditors& parent, const CSharedPointerWContainer& cut)
    : CCutSetEditor(parent, cut, kTool),
      m_tracker(GetSettingsServices().GetScreenHeight())
{
    // Both calls rely on the base part, which is complete once the body runs: the rows are added
    // there, and PlaceTracker reads its cuts.
    AddValueCommands();
    PlaceTracker();
}

CSizeMoveEditor::CSizeMoveEditor(CEditorHost& host, const CCutArray& cuts)
    : CCutSetEditor(host, cuts, kTool),
      m_tracker(GetSettingsServices().GetScreenHeight())
{
    AddValueCommands();
    PlaceTracker();
}

void CSizeMoveEditor::PlaceTracker()
{
    // Nothing else here sets the tracker's box, so drawing, hovering and pressing each come
    // through here first. Without that, a press could be tested against a frame the cuts have
    // already left.
    m_bounds = PlaceOf(m_cuts);
    m_tracker.SetCapabilities(GetCapabilities());
    m_tracker.SetRect(ClientBoxOf(*this, m_bounds));
}

bool CSizeMoveEditor::CanWorkOn(const CBaseCut& cut) const
{
    return cut.IsDefined() || TooSmallShape(cut) != nullptr;
}

CDPoint2D CSizeMoveEditor::GetOriginPoint(const CDAxisAlignedRect& box) const
{
    // Model y grows upwards, so the lower left corner takes its x from ul and its y from lr: for
    // ul (1, 8) and lr (5, 2) it is (1, 2).
    CDPoint2D ul;
    CDPoint2D lr;
    box.GetCorners(ul, lr);
    switch (m_origin) {
    case EOrigin::LowerLeft:
        return {ul.x, lr.y};
    case EOrigin::LowerRight:
        return lr;
    case EOrigin::UpperLeft:
        return ul;
    case EOrigin::UpperRight:
        return {lr.x, ul.y};
    case EOrigin::Center:
        break;
    }
    // Center ends here, and so would a number that is no entry of the list, since OnValueCommand
    // casts the choice without checking it.
    return box.GetCenter();
}

// ---------------------------------------------------------------------------------------------
// CEditors

void CSizeMoveEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    if (!AreCutsAlive()) return;
    DrawHighlightedCuts(painter, modelToClient);
    // While a drag runs the live cuts show the change; the frame would only lag behind.
    if (m_bLButtonDown && m_drag.HasStarted()) return;
    // Also reached while a press has not yet gone the drag distance, so the frame stays visible
    // until the cuts really start to change.
    PlaceTracker();
    m_tracker.Draw(painter);
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void CSizeMoveEditor::NotePressOnShown(QPoint point)
{
    // Cleared before the early return, so that OnLButtonDown cannot take up the note of an earlier
    // press.
    m_shownPress.reset();
    if (!AreCutsAlive() || IsPanOrZoomMode()) return;
    PlaceTracker();
    const ETrackerHit hit = m_tracker.HitTest(point);
    m_shownPress =
        CShownPress{hit, IsHandle(hit) ? CentreOf(m_tracker.GetHandleRect(hit)) : QPoint()};
}

void CSizeMoveEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    // Taken out of the member before any return, so one note serves one press at most.
    const std::optional<CShownPress> shown = std::exchange(m_shownPress, std::nullopt);
    if (!AreCutsAlive()) return;
    if (IsPanOrZoomMode()) {
        m_ptLastMouse = point;
        return;
    }
    PlaceTracker();
    // The press falls where the screen showed the frame, also when a typed value has moved it.
    const ETrackerHit hit = shown ? shown->hit : m_tracker.HitTest(point);
    if (hit == ETrackerHit::Nothing) return;
    // Backed up first: a press that runs out of memory there starts no drag.
    BackUpCuts();
    m_bLButtonDown = true;
    GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
    m_drag.Press(point);
    if (hit == ETrackerHit::Middle) {
        m_moving = true;
        m_resize.reset();
        // Both points start at the press. m_moveLast advances with each live step, while
        // m_moveStart stays put for the command that EndDrag records.
        m_moveStart = SnappedModelPoint(point, nullptr);
        m_moveLast = m_moveStart;
        SetCursorId(kMovingCursor);
        return;
    }
    m_moving = false;
    // The drag starts from the frame as it is now, not as it was shown, so its factors count from
    // the present size of the cuts that were just backed up.
    m_resize.emplace(hit, m_tracker.GetRect(), m_bounds, GetHost().GetDisplayRotation());
    // If the handle was shown centred on (100, 50) and a typed width has since put it at (140,
    // 50), the shift is (40, 0), and a mouse at (105, 50) is read as (145, 50).
    m_handleShift = shown ? CentreOf(m_tracker.GetHandleRect(hit)) - shown->handleCentre : QPoint();
    SetCursorId(m_resize->GetCursorId());
}

CDScale2D CSizeMoveEditor::ResizeFactors(QPoint point) const
{
    // Dereferences m_resize unchecked, so it may be called only while a handle is being dragged.
    return m_resize->ComputeScale(point + m_handleShift);
}

void CSizeMoveEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    CEditorHost& host = GetHost();
    m_lastMouse = SnapPoint(point, &m_lastMouse);
    host.UpdateRulerTrackers(m_lastMouse);
    host.ShowCursorPosition(m_lastMouse);
    if (IsPanOrZoomMode()) {
        HandlePanZoomMove(buttons, point, false);
        return;
    }
    if (!m_bLButtonDown) {
        if (!AreCutsAlive()) return;
        PlaceTracker();
        SetCursorId(TrackerHoverCursorId(m_tracker.HitTest(point)));
        return;
    }
    // The drag distance is judged by the raw point, while the steps below use the snapped
    // m_lastMouse. A jump to a grid point therefore cannot turn a click into a drag by itself.
    if (!m_drag.Move(point)) return;
    if (m_moving)
        MoveStep();
    else
        ResizeStep();
    // Must follow the step, because it reads the values from the cuts the step has just changed.
    ShowRibbonValues();
    RepaintView();
}

void CSizeMoveEditor::MoveStep()
{
    const CDPoint2D reached = ScreenToModel(m_lastMouse);
    // Translate adds to where the cuts already are, so each step passes only the way since the
    // last one: from x 10 over 12 to 15 it moves by 2 and then by 3.
    const CDDelta2D change(reached, m_moveLast);
    m_moveLast = reached;
    ChangeLive([this, &change] {
        for (const CSharedPointerWContainer& cut : m_cuts)
            cut->GetCut()->Translate(change, false);
    });
}

void CSizeMoveEditor::ResizeStep()
{
    // Every step starts again from the geometry of the press, so no error builds up.
    const CDScale2D factors = ResizeFactors(m_lastMouse);
    // Scaling about the anchor leaves that model point in place: with the anchor at x 10 and a
    // factor of 1.5, a point at x 20 goes to 25.
    const CMatrix3DSlow matrix = ScaleMatrix2D(factors, m_resize->GetAnchor());
    ChangeLive([this, &matrix, &factors] {
        for (const CSharedPointerWContainer& cut : m_cuts) {
            // The factors count from the press, so they must meet the geometry of the press.
            // Without the restore, steps of 1.5 and then 2 would multiply to 3 instead of ending
            // at 2.
            cut->GetCut()->RestoreBackup();
            cut->GetCut()->Scale(matrix, factors);
        }
    });
}

void CSizeMoveEditor::OnLButtonUp(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!m_bLButtonDown) return;
    // The release can lie beyond the last mouse move, so the end point is stored before EndDrag
    // measures to it.
    m_lastMouse = SnapPoint(point, &m_lastMouse);
    EndDrag(IsToolMode() && AreCutsAlive());
}

// Common end of a release, Escape and DropDrag. The command is built while m_moving and m_resize
// still describe the drag, and they are cleared only afterwards. That clearing also happens when
// the cuts are no longer alive, so no half-finished drag is left behind.
void CSizeMoveEditor::EndDrag(bool record)
{
    m_bLButtonDown = false;
    const bool alive = AreCutsAlive();
    // The live change goes; the command makes it afresh, so that undo restores the cuts exactly.
    PutCutsBack();
    std::unique_ptr<UNDO::CCommand> command;
    // A click picks nothing here and moves nothing; nor does a drag that ends where it would
    // move the cuts by nothing or scale them by 1 (back at the press, or snapped back onto its
    // grid point), so that the cuts stay bit for bit as they were.
    record = record && m_drag.HasStarted();
    if (record && m_moving) {
        // Measured over the whole way from the press, not summed from the live steps, so the
        // rounding of many small additions does not reach the recorded move.
        const CDDelta2D change(ScreenToModel(m_lastMouse), m_moveStart);
        if (change != CDDelta2D())
            command = std::make_unique<UNDO::CTranslateCutCommand>(GetDocument(), m_cuts, change);
    } else if (record && m_resize && m_lastMouse != m_drag.GetPressPoint()) {
        const CDScale2D factors = ResizeFactors(m_lastMouse);
        // Comparing with exactly 1 works because a side back at its starting length divides two
        // equal whole pixel counts, such as 100 by 100.
        if (factors.GetX() != 1.0 || factors.GetY() != 1.0)
            command = std::make_unique<UNDO::CResizeCutCommand>(
                GetDocument(), m_cuts, factors.GetX(), factors.GetY(), m_resize->GetAnchor());
    }
    m_moving = false;
    m_resize.reset();
    SetCursorId(kArrowCursor);
    if (!alive) return;
    const bool recorded = command != nullptr;
    if (recorded) RecordCommand(std::move(command));
    AfterChange(recorded);
}

void CSizeMoveEditor::DropDrag()
{
    // Without a press there is no drag to undo, and EndDrag would put the cuts back for nothing.
    if (m_bLButtonDown) EndDrag(false);
}

bool CSizeMoveEditor::OnKeyPress(int key, Qt::KeyboardModifiers /*modifiers*/)
{
    if (key == Qt::Key_Escape) {
        // Returning false tells the caller that Escape was not used up here, as there is no drag
        // to drop.
        if (!m_bLButtonDown) return false;
        EndDrag(false);
        return true;
    }
    switch (key) {
    case Qt::Key_Left:
        return Nudge(-1, 0);
    case Qt::Key_Right:
        return Nudge(1, 0);
    case Qt::Key_Up:
        return Nudge(0, 1);
    case Qt::Key_Down:
        return Nudge(0, -1);
    default:
        return false;
    }
}

bool CSizeMoveEditor::Nudge(int dx, int dy)
{
    // Refused during a drag: EndDrag would put the backups of the press back over the nudged cuts.
    if (m_bLButtonDown || !AreCutsAlive() ||
        (GetCapabilities() & CBaseCut::CAPABILITY_MOVE_AND_SIZE) == 0)
        return false;
    // One pixel at the present zoom and display rotation.
    const CDDelta2D change(ScreenToModel(QPoint(dx, -dy)), ScreenToModel(QPoint(0, 0)));
    RecordCommand(std::make_unique<UNDO::CTranslateCutCommand>(GetDocument(), m_cuts, change));
    AfterChange(true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CSizeMoveEditor::AddValueCommands()
{
    AddCommands(
        {RIBBON_COMMAND::kSizeHeight, RIBBON_COMMAND::kSizeOrigin, RIBBON_COMMAND::kSizeX,
         RIBBON_COMMAND::kSizeY, RIBBON_COMMAND::kSizeWidth},
        [this](int id) { return OnValueCommand(id); },
        [this](CCommandUi& ui) { return OnUpdateValueCommand(ui); });
}

bool CSizeMoveEditor::OnValueCommand(int id)
{
    // True says that the command belongs to this editor, not that it changed something; every path
    // here returns it.
    if (!AreCutsAlive()) return true;
    const CRibbonFields fields = GetRibbonFields();
    if (id == RIBBON_COMMAND::kSizeOrigin) {
        // Choosing the point moves no cut and is no undo step. It changes which point X and Y
        // give, and which point a typed size holds in place.
        if (const std::optional<std::uint32_t> origin =
                fields.GetChoice(RIBBON_COMMAND::kSizeOrigin))
            m_origin = static_cast<EOrigin>(*origin);
        return true;
    }
    // Text that is no number, or a size not above 0, is refused and changes nothing.
    const bool size = id == RIBBON_COMMAND::kSizeWidth || id == RIBBON_COMMAND::kSizeHeight;
    const std::optional<double> value =
        fields.TakeNumber(id, size ? ENumberRule::Positive : ENumberRule::Any);
    if (!value) return true;
    std::unique_ptr<UNDO::CCommand> command = MakeValueCommand(id, *value);
    // Null stands for a change the cuts do not allow or one too small to count, so no empty undo
    // step arises.
    if (command == nullptr) return true;
    RecordCommand(std::move(command));
    AfterChange(true);
    return true;
}

std::unique_ptr<UNDO::CCommand> CSizeMoveEditor::MakeValueCommand(int id, double value) const
{
    const int capabilities = GetCapabilities();
    const CDAxisAlignedRect box = PlaceOf(m_cuts);
    const CDPoint2D origin = GetOriginPoint(box);
    const bool uniform = (capabilities & CBaseCut::CAPABILITY_SCALE_UNIFORM) != 0;
    // Scales about the chosen origin point, so that point keeps its place. For a box from x 1 to 5
    // with a left corner chosen, a typed width of 6 gives 6 / 4 = 1.5, and the box then runs from
    // 1 to 7.
    const auto resize = [&](int oneAxisCapability, double extent,
                            bool alongX) -> std::unique_ptr<UNDO::CCommand> {
        if (!uniform && (capabilities & oneAxisCapability) == 0) return nullptr;
        // A typed 2.0005 against an extent of 2 differs by 0.0005, which is within the tolerance,
        // so nothing is recorded.
        const double wanted = std::abs(value);
        // Without an extent there is nothing to scale; a size of 0 would collapse the cuts.
        if (extent <= kValueTolerance || wanted <= 0.0 ||
            std::abs(wanted - extent) <= kValueTolerance)
            return nullptr;
        const double factor = wanted / extent;
        // The uniform capability wins even if scaling along one axis is allowed as well: both axes
        // then take the same factor.
        const double other = uniform ? factor : 1.0;
        return std::make_unique<UNDO::CResizeCutCommand>(
            GetDocument(), m_cuts, alongX ? factor : other, alongX ? other : factor, origin);
    };
    const auto move = [&](bool alongX) -> std::unique_ptr<UNDO::CCommand> {
        if ((capabilities & CBaseCut::CAPABILITY_MOVE_AND_SIZE) == 0) return nullptr;
        // The 0 only fills the place of the other coordinate. After the conversion just the typed
        // axis is read, and the move runs along that axis alone.
        CDPoint2D wanted = alongX ? CDPoint2D(value, 0.0) : CDPoint2D(0.0, value);
        GetDocument().ConvertOrigin(wanted, false);
        const double change = alongX ? wanted.x - origin.x : wanted.y - origin.y;
        if (std::abs(change) <= kValueTolerance) return nullptr;
        return std::make_unique<UNDO::CTranslateCutCommand>(
            GetDocument(), m_cuts, alongX ? CDDelta2D(change, 0.0) : CDDelta2D(0.0, change));
    };
    switch (id) {
    // Each size goes by the same capability that OnUpdateValueCommand uses to enable its box; keep
    // the two in step.
    case RIBBON_COMMAND::kSizeHeight:
        return resize(CBaseCut::CAPABILITY_STRAIGHT_LINES, box.GetHeight(), false);
    case RIBBON_COMMAND::kSizeWidth:
        return resize(CBaseCut::CAPABILITY_SCALE_ONE_AXIS, box.GetWidth(), true);
    case RIBBON_COMMAND::kSizeX:
        return move(true);
    case RIBBON_COMMAND::kSizeY:
        return move(false);
    default:
        return nullptr;
    }
}

double CSizeMoveEditor::GetShownValue(int id) const
{
    const CDAxisAlignedRect box = PlaceOf(m_cuts);
    CDPoint2D origin = GetOriginPoint(box);
    // True converts from model to origin coordinates, the reverse of the false in
    // MakeValueCommand, so typing a shown X or Y back asks for practically no move.
    GetDocument().ConvertOrigin(origin, true);
    switch (id) {
    case RIBBON_COMMAND::kSizeWidth:
        return box.GetWidth();
    case RIBBON_COMMAND::kSizeHeight:
        return box.GetHeight();
    case RIBBON_COMMAND::kSizeX:
        return origin.x;
    default:
        return origin.y;
    }
}

void CSizeMoveEditor::ShowRibbonValues() const
{
    if (!AreCutsAlive()) return;
    const CRibbonFields fields = GetRibbonFields();
    for (const int id : {RIBBON_COMMAND::kSizeWidth, RIBBON_COMMAND::kSizeHeight,
                         RIBBON_COMMAND::kSizeX, RIBBON_COMMAND::kSizeY})
        fields.ShowNumber(id, GetShownValue(id), 3);
}

bool CSizeMoveEditor::OnUpdateValueCommand(CCommandUi& ui) const
{
    if (!AreCutsAlive()) {
        ui.enabled = false;
        return true;
    }
    const int capabilities = GetCapabilities();
    const bool uniform = (capabilities & CBaseCut::CAPABILITY_SCALE_UNIFORM) != 0;
    switch (ui.id) {
    case RIBBON_COMMAND::kSizeOrigin:
        // Enabled whatever the capabilities are, because choosing a point changes no cut.
        ui.enabled = true;
        GetRibbonFields().ShowChoice(RIBBON_COMMAND::kSizeOrigin,
                                     static_cast<std::uint32_t>(m_origin));
        return true;
    case RIBBON_COMMAND::kSizeWidth:
        ui.enabled = uniform || (capabilities & CBaseCut::CAPABILITY_SCALE_ONE_AXIS) != 0;
        break;
    case RIBBON_COMMAND::kSizeHeight:
        ui.enabled = uniform || (capabilities & CBaseCut::CAPABILITY_STRAIGHT_LINES) != 0;
        break;
    default:
        ui.enabled = (capabilities & CBaseCut::CAPABILITY_MOVE_AND_SIZE) != 0;
        break;
    }
    // Filled in for a disabled box too, so a size that cannot be typed can still be read.
    GetRibbonFields().ShowNumber(ui.id, GetShownValue(ui.id), 3);
    return true;
}
