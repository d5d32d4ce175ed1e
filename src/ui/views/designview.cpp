#include "ui/views/designview.h"

#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "ui/app/uistrings.h"
#include "ui/views/qtcanvas.h"

#include <QPainter>

#include <algorithm>

namespace {

// The space kept free around the part, in pixels.
constexpr int kMargin = 20;
const QColor kBackground(240, 240, 240);
// "No Part Defined" is drawn this tall, in pixels.
constexpr int kNoPartTextHeight = 40;

// A layer colour (0x00BBGGRR) as an opaque ARGB colour.
std::uint32_t ToArgb(std::uint32_t colorReference)
{
    const std::uint32_t red = colorReference & 0xffU;
    const std::uint32_t green = (colorReference >> 8) & 0xffU;
    const std::uint32_t blue = (colorReference >> 16) & 0xffU;
    return 0xff000000U | (red << 16) | (green << 8) | blue;
}

}  // namespace

CDesignView::CDesignView(CMirvexDoc& document, QWidget* parent)
    : QWidget(parent),
      m_document(document)
{
    setObjectName(QStringLiteral("designView"));
    m_document.AddObserver(this);
}

CDesignView::~CDesignView()
{
    m_document.RemoveObserver(this);
}

void CDesignView::OnDocumentUpdate(EViewHint /*hint*/, const CCutArray* /*cuts*/)
{
    update();
}

void CDesignView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const CBasePart* part = m_document.GetPart();
    if (part == nullptr || part->GetWidth() <= 0.0 || part->GetHeight() <= 0.0) {
        painter.fillRect(rect(), Qt::white);
        QFont font(QStringLiteral("sans-serif"));
        font.setPixelSize(kNoPartTextHeight);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, UiString(UI_STRING::kNoPartDefined));
        return;
    }
    painter.fillRect(rect(), kBackground);

    const double scale = std::max(1e-9, std::min((width() - 2.0 * kMargin) / part->GetWidth(),
                                                 (height() - 2.0 * kMargin) / part->GetHeight()));
    CMatrix3DSlow view;
    view.SetScale(scale, -scale, 1.0);
    view.Multiply(CMatrix3DSlow().SetTranslation(width() / 2.0, height() / 2.0, 0.0), 0);
    const double halfWidth = width() / 2.0 / scale;
    const double halfHeight = height() / 2.0 / scale;
    const CDAxisAlignedRect visible(-halfWidth, -halfHeight, halfWidth, halfHeight);

    painter.setRenderHint(QPainter::Antialiasing);
    CQtCanvas canvas(painter);
    const CLayerArray& layers = m_document.GetLayers();
    if (!layers.empty() && layers[0].Visible)
        part->Draw(&canvas, CCanvasPen{ToArgb(layers[0].Color), 1.0f, ECanvasDash::Solid}, view);
    for (const CSharedPointerWContainer& cut : m_document.GetCutList()) {
        const CBaseCut* each = cut->GetCut();
        const int layer = each->GetLayer();
        if (layer < 0 || layer >= static_cast<int>(layers.size()) ||
            !layers[static_cast<std::size_t>(layer)].Visible)
            continue;
        const CCanvasPen pen{ToArgb(layers[static_cast<std::size_t>(layer)].Color), 1.0f,
                             ECanvasDash::Solid};
        each->Draw(&canvas, pen, view, visible);
    }
}
