#include "ui/editors/rotateeditor.h"

#include "commands/transformcommands.h"
#include "cuts/basecut.h"
#include "cuts/primativecut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editorcursors.h"
#include "ui/editors/editorhost.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Rotate mode, its help page, the "Rotate" category; the cuts must allow turning.
constexpr CTransformTool kTool{RIBBON_COMMAND::kRotate, 377, CRotateEditor::kRotateCategory,
                               CBaseCut::CAPABILITY_ROTATE};
// The cursor over a handle.
constexpr int kTurnCursor = 2687;
// A live step turns the cuts only when the mouse's direction moved this much (radians).
constexpr double kStepAngle = 0.001;
// A turn smaller than this (radians) is no change.
constexpr double kSmallestTurn = 0.01;

double ToDegrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double ToRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

CRotateEditor* CRotateEditor::Create(CEditors& parent, const CSharedPointerWContainer& cut)
{
    return CEditors::Open<CRotateEditor>(parent, cut);
}

CRotateEditor* CRotateEditor::CreateForCuts(CEditorHost& host, const CCutArray& cuts)
{
    return CEditors::Open<CRotateEditor>(host, cuts);
}

CRotateEditor::CRotateEditor(CEditors& parent, const CSharedPointerWContainer& cut)
    : CCutSetEditor(parent, cut, kTool)
{
    AddAngleCommand();
}

CRotateEditor::CRotateEditor(CEditorHost& host, const CCutArray& cuts)
    : CCutSetEditor(host, cuts, kTool)
{
    AddAngleCommand();
}

bool CRotateEditor::HasCarriedRotation() const
{
    return m_cuts.size() == 1 &&
           dynamic_cast<const CRotatableCut*>(m_cuts.front()->GetCut()) != nullptr;
}

double CRotateEditor::GetCarriedRotation() const
{
    if (!HasCarriedRotation()) return 0.0;
    return dynamic_cast<const CRotatableCut*>(m_cuts.front()->GetCut())->GetRotation();
}

// ---------------------------------------------------------------------------------------------
// CEditors

QRect CRotateEditor::GetHandleBox() const
{
    CDPoint2D ul;
    CDPoint2D lr;
    GetCutsAxisAlignedRect(m_cuts).GetCorners(ul, lr);
    const QPoint a = ModelToScreen(ul);
    const QPoint b = ModelToScreen(lr);
    int left = std::min(a.x(), b.x());
    int right = std::max(a.x(), b.x());
    int top = std::min(a.y(), b.y());
    int bottom = std::max(a.y(), b.y());
    // A small box is widened on both sides, so the four handles never overlap.
    if (const int width = right - left; width < kMinimumHandleBox) {
        left -= kMinimumHandleBox - width;
        right += kMinimumHandleBox - width;
    }
    if (const int height = bottom - top; height < kMinimumHandleBox) {
        top -= kMinimumHandleBox - height;
        bottom += kMinimumHandleBox - height;
    }
    return {left, top, right - left, bottom - top};
}

void CRotateEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    if (!AreCutsAlive()) return;
    DrawHighlightedCuts(painter, modelToClient);
    // During a drag the turning cuts show the change; the handles would stand in the way.
    if (IsToolMode() && !(m_bLButtonDown && m_drag.HasStarted()))
        DrawHandles(painter, GetHandleBox());
}

void CRotateEditor::LayOutHandles(const QRect& box)
{
    // Each picture sits inside the box, flush with its corner.
    const int size = kHandlePicture;
    const int farX = box.left() + box.width() - size;
    const int farY = box.top() + box.height() - size;
    m_handles = {QRect(box.left(), box.top(), size, size), QRect(farX, box.top(), size, size),
                 QRect(box.left(), farY, size, size), QRect(farX, farY, size, size)};
}

void CRotateEditor::DrawHandles(QPainter& painter, const QRect& box)
{
    LayOutHandles(box);
    constexpr ETurnCorner kCorners[] = {ETurnCorner::TopLeft, ETurnCorner::TopRight,
                                        ETurnCorner::BottomLeft, ETurnCorner::BottomRight};
    for (std::size_t index = 0; index < m_handles.size(); ++index)
        DrawTurnArrows(painter, m_handles[index], kCorners[index]);
}

bool CRotateEditor::HitTestHandles(QPoint point) const
{
    return std::any_of(m_handles.begin(), m_handles.end(),
                       [point](const QRect& handle) { return handle.contains(point); });
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void CRotateEditor::NotePressOnShown(QPoint point)
{
    if (!AreCutsAlive()) return;
    LayOutHandles(GetHandleBox());
    m_pressOnShownHandle = HitTestHandles(point);
}

void CRotateEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    const std::optional<bool> onShownHandle = std::exchange(m_pressOnShownHandle, std::nullopt);
    if (!AreCutsAlive()) return;
    if (IsPanOrZoomMode()) {
        m_ptLastMouse = point;
        return;
    }
    if (!IsToolMode()) return;
    // The handles as the present view shows them (the view may have moved since the last paint).
    LayOutHandles(GetHandleBox());
    // A handle the screen showed under the press is the one pressed, whatever a typed angle did.
    if (!onShownHandle.value_or(HitTestHandles(point))) return;
    m_bLButtonDown = true;
    m_drag.Press(point);
    GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
    BackUpCuts();
    m_centre = GetCutsAxisAlignedRect(m_cuts).GetCenter();
    m_clientCentre = ModelToScreen(m_centre);
    m_pressAngle = GetAngle(point, m_clientCentre);
    m_lastAngle = m_pressAngle;
    m_angleOffset = GetCarriedRotation();
}

void CRotateEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    CEditorHost& host = GetHost();
    host.UpdateRulerTrackers(point);
    if (IsPanOrZoomMode()) {
        HandlePanZoomMove(buttons, point, false);
        host.ShowCursorPosition(point);
        return;
    }
    if (!m_bLButtonDown) {
        host.ShowCursorPosition(point);
        SetCursorId(IsToolMode() && HitTestHandles(point) ? kTurnCursor : kArrowCursor);
        return;
    }
    if (!m_drag.Move(point)) return;
    const double angle = GetAngle(point, m_clientCentre);
    const double shown = ToDegrees(angle - m_pressAngle + m_angleOffset);
    GetRibbonFields().SetText(RIBBON_COMMAND::kRotateAngle, FormatRibbonNumber(shown, 1));
    QString text = UiString(UI_STRING::kAngleFormat);
    const QString field = QStringLiteral("%.1f");
    text.replace(text.indexOf(field), field.size(), FormatRibbonNumber(shown, 1));
    host.ShowPositionText(text);
    const double delta = angle - m_lastAngle;
    if (std::abs(delta) < kStepAngle) return;
    m_lastAngle = angle;
    const CMatrix3DSlow matrix = RotationMatrix(delta, m_centre);
    ChangeLive([this, &matrix, delta] {
        for (const CSharedPointerWContainer& cut : m_cuts)
            cut->GetCut()->Rotate(matrix, delta);
    });
    RepaintView();
}

void CRotateEditor::OnLButtonUp(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!m_bLButtonDown) return;
    EndDrag(IsToolMode() && AreCutsAlive(), point);
}

void CRotateEditor::EndDrag(bool record, QPoint point)
{
    m_bLButtonDown = false;
    const bool alive = AreCutsAlive();
    // The live turn goes; the command turns the cuts afresh, so that undo restores them exactly.
    PutCutsBack();
    if (!alive) return;
    const double total = GetAngle(point, m_clientCentre) - m_pressAngle;
    // A click on a handle turns nothing.
    const bool recorded = record && m_drag.HasStarted() && std::abs(total) >= kSmallestTurn;
    if (recorded)
        RecordCommand(
            std::make_unique<UNDO::CRotateCutCommand>(GetDocument(), m_cuts, total, m_centre));
    AfterChange(recorded);
}

void CRotateEditor::DropDrag()
{
    if (m_bLButtonDown) EndDrag(false, m_clientCentre);
}

bool CRotateEditor::OnKeyPress(int key, Qt::KeyboardModifiers /*modifiers*/)
{
    if (key != Qt::Key_Escape || !m_bLButtonDown) return false;
    EndDrag(false, m_clientCentre);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CRotateEditor::AddAngleCommand()
{
    AddCommand(
        RIBBON_COMMAND::kRotateAngle, [this](int /*id*/) { return OnAngleCommand(); },
        [this](CCommandUi& ui) { return OnUpdateAngleCommand(ui); });
}

bool CRotateEditor::OnAngleCommand()
{
    const CRibbonFields fields = GetRibbonFields();
    if (!fields.Has(RIBBON_COMMAND::kRotateAngle) || !AreCutsAlive()) return true;
    // Text that is no number is refused and turns nothing.
    const std::optional<double> degrees = fields.TakeNumber(RIBBON_COMMAND::kRotateAngle);
    if (!degrees) return true;
    double angle = ToRadians(*degrees);
    if (HasCarriedRotation()) {
        // For one cut that carries a rotation the typed angle is where it is to end.
        const double carried = GetCarriedRotation();
        angle = std::abs(angle - carried) < kSmallestTurn ? 0.0 : angle - carried;
    }
    const bool turn = std::abs(angle) >= kSmallestTurn;
    if (turn)
        RecordCommand(std::make_unique<UNDO::CRotateCutCommand>(
            GetDocument(), m_cuts, angle, GetCutsAxisAlignedRect(m_cuts).GetCenter()));
    AfterChange(turn);
    return true;
}

bool CRotateEditor::OnUpdateAngleCommand(CCommandUi& ui) const
{
    ui.enabled = true;
    if (!AreCutsAlive()) return true;
    const QString text = HasCarriedRotation()
                             ? FormatRibbonNumber(ToDegrees(GetCarriedRotation()), 1)
                             : FormatRibbonNumber(0.0, 0);
    GetRibbonFields().ShowText(RIBBON_COMMAND::kRotateAngle, text);
    return true;
}
