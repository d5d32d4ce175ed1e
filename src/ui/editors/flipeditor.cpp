/*
 * Collects one or two clicks in the viewport and turns them into a single reflection of a set of
 * cuts. Mouse moves update m_current, from which GetPreviewReflection derives a matrix that Draw
 * applies to the shown cuts, so the preview needs no change to the document. For a point type the
 * first release completes the work; for a line type the first release stores m_first and a later
 * one supplies the end. Complete then closes the editor and hands the command to the document, so
 * it must stay the last step of a click.
 */
#include "ui/editors/flipeditor.h"

#include "cuts/basecut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "ui/base/commandids.h"
#include "ui/base/qtcanvas.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editorhost.h"

#include <QCursor>
#include <QPainter>
#include <QWidget>

#include <cassert>
#include <cmath>

namespace {

// Line Define mode, its help page, the "Flip and Mirror" category; the cuts must allow mirroring.
constexpr CTransformTool kTool{RIBBON_COMMAND::kFlipLineDefine, 364, CFlipEditor::kFlipCategory,
                               CBaseCut::CAPABILITY_MIRROR};
// A line whose ends lie this near in both coordinates (part units) has no direction.
constexpr double kShortestLine = 0.001;

}  // namespace

CFlipEditor* CFlipEditor::CreateForCuts(CEditorHost& host, const CCutArray& cuts,
                                        UNDO::EReflection reflection)
{
    return CEditors::Open<CFlipEditor>(host, cuts, reflection);
}

CFlipEditor::CFlipEditor(CEditorHost& host, const CCutArray& cuts, UNDO::EReflection reflection)
    : CCutSetEditor(host, cuts, kTool),
      m_reflection(reflection)
{
    // The second test relies on the order of the enumerators: the mirror kinds must stay numbered
    // from MirrorHorizontal upwards.
    assert(reflection == UNDO::EReflection::FlipLine ||
           reflection >= UNDO::EReflection::MirrorHorizontal);
    SetCursorId(kArrowCursor);
    AddAnsweredCommands(
        {RIBBON_COMMAND::kFlipStartOver},
        [this](int /*id*/) {
            // Clearing the flag is enough: m_first keeps its old value, but is not read until a
            // new first click has set it.
            m_hasFirstPoint = false;
            ShowInstructions();
            Redraw();
        },
        [this](CCommandUi& ui) { ui.enabled = m_hasFirstPoint; });
    // Starting from the pointer's place gives a point type an axis to preview before the mouse has
    // moved.
    m_current = SnappedModelPoint(host.GetViewport().mapFromGlobal(QCursor::pos()), nullptr);
    ShowInstructions();
}

bool CFlipEditor::IsPointType() const
{
    // Any other reflection counts as a line type and needs two clicks.
    return m_reflection == UNDO::EReflection::MirrorHorizontal ||
           m_reflection == UNDO::EReflection::MirrorVertical;
}

unsigned CFlipEditor::GetInstructionId() const
{
    if (IsPointType()) return UI_STRING::kFlipAboutPoint;
    return m_hasFirstPoint ? UI_STRING::kFinishFlipLine : UI_STRING::kStartFlipLine;
}

void CFlipEditor::ShowInstructions() const
{
    GetRibbonFields().SetText(RIBBON_COMMAND::kFlipInstructions, UiString(GetInstructionId()));
}

// ---------------------------------------------------------------------------------------------
// CEditors

std::optional<CMatrix3DSlow> CFlipEditor::GetPreviewReflection() const
{
    CMatrix3DSlow reflection;
    switch (m_reflection) {
    // With the current point at (3, 2) the axis runs from (3, 2) to (4, 2), so a point at y = 5 is
    // previewed at y = -1.
    case UNDO::EReflection::MirrorHorizontal:
        // About the horizontal line through the current point.
        if (!UNDO::ReflectionMatrix(CDLine2D(m_current, CDPoint2D(m_current.x + 1.0, m_current.y)),
                                    reflection))
            return std::nullopt;
        return reflection;
    case UNDO::EReflection::MirrorVertical:
        if (!UNDO::ReflectionMatrix(CDLine2D(m_current, CDPoint2D(m_current.x, m_current.y + 1.0)),
                                    reflection))
            return std::nullopt;
        return reflection;
    default:
        // Right after the first click m_current equals m_first, so there is no direction and no
        // preview until the mouse moves away.
        if (!m_hasFirstPoint || !UNDO::ReflectionMatrix(CDLine2D(m_first, m_current), reflection))
            return std::nullopt;
        return reflection;
    }
}

void CFlipEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    if (!AreCutsAlive()) return;
    DrawHighlightedCuts(painter, modelToClient);
    if (!IsToolMode()) return;
    const std::optional<CMatrix3DSlow> reflection = GetPreviewReflection();
    if (!reflection) return;
    if (!IsPointType()) {
        // Saving and restoring keeps the dotted pen from reaching whatever is painted afterwards.
        painter.save();
        painter.setPen(QPen(QColor(169, 169, 169), 1.0, Qt::DotLine));
        painter.drawLine(ModelToScreen(m_first), ModelToScreen(m_current));
        painter.restore();
    }
    CMatrix3DSlow reflected = *reflection;
    // One matrix now takes a cut from its stored place to its reflected place on screen.
    reflected.Multiply(modelToClient, 0);
    CQtCanvas canvas(painter);
    for (const CSharedPointerWContainer& cut : m_cuts)
        cut->GetCut()->Draw(&canvas, kPreviewPen, reflected, CDAxisAlignedRect());
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void CFlipEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!AreCutsAlive()) return;
    if (IsPanOrZoomMode()) m_ptLastMouse = point;
    m_bLButtonDown = true;
    GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
}

void CFlipEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    CEditorHost& host = GetHost();
    QPoint shown = point;
    if (IsPanOrZoomMode()) {
        HandlePanZoomMove(buttons, point, false);
    } else {
        shown = SnapAgainst(point, m_current);
        m_current = ScreenToModel(shown);
        // A line type without its first point shows no preview, so a move needs no repaint.
        if (IsPointType() || m_hasFirstPoint) RepaintView();
    }
    host.UpdateRulerTrackers(shown);
    host.ShowCursorPosition(shown);
    UpdateCursor(shown, buttons.testFlag(Qt::LeftButton));
}

void CFlipEditor::OnLButtonUp(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    // Escape and DropDrag clear this flag, so the release that follows them places no point.
    if (!m_bLButtonDown) return;
    m_bLButtonDown = false;
    if (!AreCutsAlive() || !IsToolMode()) return;
    if (IsPointType()) {
        Complete(std::make_unique<UNDO::CReflectCutsCommand>(GetDocument(), m_cuts, m_reflection,
                                                             SnappedModelPoint(point, &m_current)));
        return;
    }
    if (!m_hasFirstPoint) {
        m_hasFirstPoint = true;
        m_first = SnappedModelPoint(point, nullptr);
        // The line starts without length instead of reaching to the previous pointer position.
        m_current = m_first;
        ShowInstructions();
        RepaintView();
        return;
    }
    // With m_first at (10, 5), an end at (10.0005, 5.0008) is refused and m_first stays; (10.002,
    // 5) is accepted, since one coordinate beyond the limit is enough.
    const CDPoint2D end = SnappedModelPoint(point, &m_current);
    // A line without length has no direction to reflect across: the user still owes its end.
    if (std::abs(end.x - m_first.x) <= kShortestLine &&
        std::abs(end.y - m_first.y) <= kShortestLine)
        return;
    Complete(std::make_unique<UNDO::CReflectCutsCommand>(GetDocument(), m_cuts, m_reflection,
                                                         CDLine2D(m_first, end)));
}

void CFlipEditor::Complete(std::unique_ptr<UNDO::CCommand> command)
{
    // Fetched before Destroy, because the editor must not be used once it is closed.
    CMirvexDoc& document = GetDocument();
    Destroy();
    // Not silent: the command tells the views of the reflected or added cuts.
    document.GetCommandManager().DoCommand(std::move(command), false);
}

void CFlipEditor::CancelLine()
{
    m_bLButtonDown = false;
    if (!m_hasFirstPoint) return;
    m_hasFirstPoint = false;
    ShowInstructions();
    RepaintView();
}

void CFlipEditor::DropDrag()
{
    // A first point set by an earlier, finished click survives when no button is held.
    if (m_bLButtonDown) CancelLine();
}

bool CFlipEditor::OnKeyPress(int key, Qt::KeyboardModifiers /*modifiers*/)
{
    // Escape counts as handled even when there is no first point to forget.
    if (key != Qt::Key_Escape) return false;
    CancelLine();
    return true;
}
