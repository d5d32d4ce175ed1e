// CDesignView: the tracing picture under the design and the commands of the "Trace Image"
// category.
#include "document/mirvexdoc.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editors.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonedit.h"
#include "ui/taskdialog/xtaskdialogclient.h"
#include "ui/views/designview.h"

#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Lets the user lay a picture under the design and adjust it from the ribbon. A ribbon command
// changes m_traceImage, the one holder of the settings; the box or slider paired with the changed
// one is then brought into line, and Refresh is called if something changed. Loading a picture
// fills the controls from those same settings. For drawing, the zoom, pan and display rotation are
// combined with the settings into one transform, and the picture scaled by it is kept as a layer
// until the transform, the picture or the target size changes.
QString OneDecimal(double value)
{
    return FormatUserNumber(QLocale(), value, 1);
}

QString Whole(int value)
{
    return FormatUserNumber(QLocale(), value, 0);
}

// Moves a control without it sending its command back.
void SetSlider(QSlider* slider, int value)
{
    // The callers pass on what FindControl returned, so a control the ribbon lacks is skipped
    // here.
    if (slider == nullptr) return;
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

// One template serves QSpinBox with whole numbers and QDoubleSpinBox with fractions. The signals
// are blocked because filling one position box must not start a command while the others still
// show old values.
template <class TSpinBox, class TValue>
void SetSpin(TSpinBox* spin, TValue value)
{
    if (spin == nullptr) return;
    const QSignalBlocker quiet(spin);
    spin->setValue(value);
}

// Equal text is not set again, because QLineEdit::setText moves the cursor to the end and drops
// the selection and the undo history.
void SetText(QLineEdit* edit, const QString& text)
{
    if (edit != nullptr && edit->text() != text) edit->setText(text);
}

}  // namespace

// Returns false, with ui untouched, for an id outside kTraceImageCommands. Loading needs only a
// part, switching the picture on or off needs a loaded picture too, and the other settings need
// the picture to be shown.
bool CDesignView::OnUpdateTraceImageCommand(CCommandUi& ui) const
{
    if (std::ranges::find(kTraceImageCommands, ui.id) == std::end(kTraceImageCommands))
        return false;
    const bool hasPart = HasPart();
    ui.checked = ui.id == RIBBON_COMMAND::kTraceUse && hasPart && m_traceImage.IsShown();
    if (ui.id == RIBBON_COMMAND::kTraceLoad)
        ui.enabled = hasPart;
    else if (ui.id == RIBBON_COMMAND::kTraceUse)
        ui.enabled = hasPart && !m_traceImage.GetImage().isNull();
    else
        ui.enabled = hasPart && m_traceImage.IsShown();
    return true;
}

// The setters' results say whether a setting changed, and only then is the view refreshed at the
// end.
void CDesignView::OnTraceImageCommand(int id)
{
    CRibbonBar* ribbon = GetRibbon();
    if (!HasPart() || ribbon == nullptr) return;
    bool changed = false;
    switch (id) {
    // OnLoadTraceImage refreshes the view itself, so this case returns instead of going on to the
    // shared Refresh.
    case RIBBON_COMMAND::kTraceLoad:
        OnLoadTraceImage(*ribbon);
        return;
    case RIBBON_COMMAND::kTraceMagnifyEdit:
        if (auto* edit = ribbon->FindControl<CRibbonEdit>(id); edit != nullptr) {
            // Text that is no magnification is refused, and the setting shown again.
            const std::optional<double> value = edit->TakeNumber(ENumberRule::Positive);
            changed = value && m_traceImage.SetMagnification(*value);
            if (!value) SetText(edit, OneDecimal(m_traceImage.GetMagnification()));
            // The slider holds whole numbers only: a typed 37.5 puts it at 37, while the picture
            // and the box keep 37.5. Were its signals not blocked, the slider would send 37 back
            // as the new magnification.
            if (changed)
                SetSlider(ribbon->FindControl<QSlider>(RIBBON_COMMAND::kTraceMagnifySlider),
                          static_cast<int>(m_traceImage.GetMagnification()));
        }
        break;
    case RIBBON_COMMAND::kTraceMagnifySlider:
        if (auto* slider = ribbon->FindControl<QSlider>(id); slider != nullptr) {
            changed = m_traceImage.SetMagnification(slider->value());
            if (changed)
                SetText(ribbon->FindControl<QLineEdit>(RIBBON_COMMAND::kTraceMagnifyEdit),
                        OneDecimal(m_traceImage.GetMagnification()));
        }
        break;
    case RIBBON_COMMAND::kTraceX:
    case RIBBON_COMMAND::kTraceY:
        // SetPosition takes both offsets, so the one that was not edited comes from the stored
        // settings and not from its box.
        if (auto* spin = ribbon->FindControl<QSpinBox>(id); spin != nullptr)
            changed = id == RIBBON_COMMAND::kTraceX
                          ? m_traceImage.SetPosition(spin->value(), m_traceImage.GetY())
                          : m_traceImage.SetPosition(m_traceImage.GetX(), spin->value());
        break;
    case RIBBON_COMMAND::kTraceRotation:
        if (auto* spin = ribbon->FindControl<QDoubleSpinBox>(id); spin != nullptr)
            changed = m_traceImage.SetRotation(spin->value());
        break;
    case RIBBON_COMMAND::kTraceTransparencyEdit:
        if (auto* edit = ribbon->FindControl<CRibbonEdit>(id); edit != nullptr) {
            // Any number is accepted and then pulled into range, so -5 becomes 0. Clamping comes
            // before the cast because a huge double does not fit an int; the cast drops the
            // fraction, so 12.7 gives 12.
            const std::optional<double> value = edit->TakeNumber(ENumberRule::Any);
            changed =
                value &&
                m_traceImage.SetTransparency(static_cast<int>(std::clamp(
                    *value, 0.0, static_cast<double>(CBackgroundTraceImage::kMaxTransparency))));
            // Written even when nothing changed, so that the box shows the value in force after a
            // refused, clamped or shortened entry.
            SetText(edit, Whole(m_traceImage.GetTransparency()));
            if (changed)
                SetSlider(ribbon->FindControl<QSlider>(RIBBON_COMMAND::kTraceTransparencySlider),
                          m_traceImage.GetTransparency());
        }
        break;
    case RIBBON_COMMAND::kTraceTransparencySlider:
        if (auto* slider = ribbon->FindControl<QSlider>(id); slider != nullptr) {
            changed = m_traceImage.SetTransparency(slider->value());
            if (changed)
                SetText(ribbon->FindControl<QLineEdit>(RIBBON_COMMAND::kTraceTransparencyEdit),
                        Whole(m_traceImage.GetTransparency()));
        }
        break;
    case RIBBON_COMMAND::kTraceUse:
        m_traceImage.SetVisible(!m_traceImage.IsShown());
        changed = true;
        break;
    default:
        return;
    }
    if (changed) Refresh();
}

void CDesignView::OnLoadTraceImage(CRibbonBar& ribbon)
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {UiFileFilter(UI_STRING::kAllGraphics), UiFileFilter(UI_STRING::kAllFiles)});
    // The dialog opens with the current picture selected.
    if (!m_traceImage.GetFileName().isEmpty()) dialog.selectFile(m_traceImage.GetFileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

    // Only a successful load shows the picture and refills the controls; a failed one leaves the
    // controls as they were and reports the problem.
    if (m_traceImage.Load(dialog.selectedFiles().constFirst())) {
        m_traceImage.SetVisible(true);
        FillTraceImageControls(ribbon);
    } else {
        CXTaskDialogClient problem(this);
        problem.SetWindowTitle(UI_STRING::kTraceLoadError);
        problem.SetMainInstruction(UI_STRING::kTraceCannotLoad);
        problem.SetContent(UI_STRING::kTraceLoadProblem);
        problem.SetMainIcon(TASK_DIALOG::EIcon::Error);
        problem.ModifyFlags(0, TASK_DIALOG::AllowCancellation);
        problem.DoModal();
    }
    // Runs after success and failure alike. The enabled and checked states depend on whether a
    // picture is there and shown, so the ribbon has to ask for them again.
    Refresh();
    emit CommandStatesChanged();
}

// Copies the stored settings into the ribbon. The sliders and spin boxes are filled with their
// signals blocked, so none of them writes a value back halfway through.
void CDesignView::FillTraceImageControls(CRibbonBar& ribbon) const
{
    SetSpin(ribbon.FindControl<QDoubleSpinBox>(RIBBON_COMMAND::kTraceRotation),
            m_traceImage.GetRotation());
    SetSpin(ribbon.FindControl<QSpinBox>(RIBBON_COMMAND::kTraceY), m_traceImage.GetY());
    SetSpin(ribbon.FindControl<QSpinBox>(RIBBON_COMMAND::kTraceX), m_traceImage.GetX());
    SetText(ribbon.FindControl<QLineEdit>(RIBBON_COMMAND::kTraceTransparencyEdit),
            Whole(m_traceImage.GetTransparency()));
    SetSlider(ribbon.FindControl<QSlider>(RIBBON_COMMAND::kTraceTransparencySlider),
              m_traceImage.GetTransparency());
    SetText(ribbon.FindControl<QLineEdit>(RIBBON_COMMAND::kTraceMagnifyEdit),
            OneDecimal(m_traceImage.GetMagnification()));
    SetSlider(ribbon.FindControl<QSlider>(RIBBON_COMMAND::kTraceMagnifySlider),
              static_cast<int>(m_traceImage.GetMagnification()));
}

// Maps picture pixels, counted from the picture's centre, to the pixels of the rendered view. A
// magnification of 50 at zoom factor 2 gives m = 1. The offsets are not multiplied by m, so
// zooming does not lengthen them.
QTransform CDesignView::TraceImageTransform() const
{
    // The picture's centre sits where the drawing area's centre is (the model origin before any
    // origin shift), moved by the offsets, which turn with the display like the picture does.
    const double m = m_traceImage.GetMagnification() * m_zoomFactor / 100.0;
    double shiftX = m_panOffset.x() + m_halfTotalSize.width();
    double shiftY = m_panOffset.y() + m_halfTotalSize.height();
    const int x = m_traceImage.GetX();
    const int y = m_traceImage.GetY();
    double turn = 0.0;
    // Positive y means up while screen y grows downwards, hence the minus in the normal case.
    // Offsets 10 and 5 move the picture 10 right and 5 up; after a clockwise quarter turn the same
    // offsets move it 10 down and 5 right.
    switch (m_displayRotation) {
    case EDisplayRotation::Normal:
        shiftX += x;
        shiftY -= y;
        break;
    case EDisplayRotation::Rotate180:
        turn = 180.0;
        shiftX -= x;
        shiftY += y;
        break;
    case EDisplayRotation::Clockwise90:
        turn = 90.0;
        shiftY += x;
        shiftX += y;
        break;
    case EDisplayRotation::CounterClockwise90:
        turn = -90.0;
        shiftY -= x;
        shiftX -= y;
        break;
    }
    // QTransform applies the left factor first: scale and turn act about the picture's centre,
    // then comes the shift. The pixel ratio is last so that it scales the shift too: at ratio 2 a
    // shift of (210, 145) ends at (420, 290).
    return QTransform::fromScale(m, m) * QTransform().rotate(turn) *
           QTransform::fromTranslate(shiftX, shiftY) *
           QTransform::fromScale(m_pictureRatio, m_pictureRatio);
}

void CDesignView::DrawTraceImage(QPainter& painter)
{
    const QImage& image = m_traceImage.GetImage();
    const QTransform transform = TraceImageTransform();
    // Scaling a large picture is the costly step: it is done when the picture or its placement
    // changed, and every other render only lays the scaled layer down.
    if (m_traceLayer.size() != m_cachedPicture.size() || transform != m_traceLayerTransform ||
        m_traceImage.GetImageGeneration() != m_traceLayerGeneration) {
        m_traceLayer = QImage(m_cachedPicture.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so without this the area around the picture would
        // show garbage.
        m_traceLayer.fill(Qt::transparent);
        QPainter layer(&m_traceLayer);
        layer.setRenderHint(QPainter::SmoothPixmapTransform);
        layer.setTransform(transform);
        // Puts the picture's centre on the origin, as the transform expects. The halves are whole
        // numbers, so a picture 101 wide starts at -50.
        layer.drawImage(QPointF(-(image.width() / 2), -(image.height() / 2)), image);
        // The transform and generation are stored with the layer they produced; the next call
        // compares against them to decide whether it can be used again.
        m_traceLayerTransform = transform;
        m_traceLayerGeneration = m_traceImage.GetImageGeneration();
    }
    // The layer has the size of m_cachedPicture and already contains the transform, so it is laid
    // down at the origin without further scaling.
    painter.drawImage(QPoint(0, 0), m_traceLayer);
}
