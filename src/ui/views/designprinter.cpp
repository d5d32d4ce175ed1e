#include "ui/views/designprinter.h"

#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "ui/base/qtcanvas.h"
#include "ui/base/uistrings.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double kInchesPerMillimetre = 0.0393700787;
// A fitted part fills this share of the limiting side, so its outline never touches the edge.
constexpr double kFitShare = 0.97;
// A page count that is a whole number up to rounding needs no further page.
constexpr double kCountSlack = 1e-9;
constexpr std::uint32_t kBlack = 0xff000000U;

// Device pixels per part unit at true size.
double TrueScale(ELengthUnit units, int dpi)
{
    return units == ELengthUnit::Millimetres ? dpi * kInchesPerMillimetre : dpi;
}

// The paintable area of the printer's page, with its origin where a painter's is.
QRect PageRect(const QPrinter& printer)
{
    return {QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()};
}

// The legend's band for text lines h device pixels high (a line's full height, descenders
// included): one and a half lines.
int BandOf(int h)
{
    return h / 2 + h;
}

int PageCount(double length, double pageLength)
{
    if (!(pageLength > 0.0) || !(length > 0.0)) return 1;
    return std::max(1, static_cast<int>(std::ceil(length / pageLength - kCountSlack)));
}

}  // namespace

CDesignPrinter::CDesignPrinter(const CMirvexDoc& document, EPrintScale scale)
    : m_document(document),
      m_scale(scale)
{}

int CDesignPrinter::HeaderBand(const QPainter& painter)
{
    return BandOf(painter.fontMetrics().height());
}

CPrintTiles CDesignPrinter::CountPages(const QPrinter& printer) const
{
    const CBasePart* part = m_document.GetPart();
    if (m_scale == EPrintScale::FitToPage || part == nullptr) return {};
    // The band is measured with the font a painter on this printer starts with.
    const int band = BandOf(QFontMetrics(QFont(), &printer).height());
    const QRect page = PageRect(printer);
    const double s = TrueScale(part->GetUnits(), printer.resolution());
    return {PageCount(part->GetWidth() * s, page.width()),
            PageCount(part->GetHeight() * s, page.height() - band)};
}

bool CDesignPrinter::Print(QPrinter& printer) const
{
    const CPrintTiles tiles = CountPages(printer);
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last =
        printer.toPage() > 0 ? std::min(printer.toPage(), tiles.Count()) : tiles.Count();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (int page = first; page <= last; ++page) {
        if (page != first && !printer.newPage()) return false;
        PrintPage(painter, PageRect(printer), printer.resolution(), page, tiles);
    }
    return painter.end();
}

void CDesignPrinter::PrintPage(QPainter& painter, const QRect& pageRect, int dpi, int page,
                               const CPrintTiles& tiles) const
{
    const CBasePart* part = m_document.GetPart();
    if (part == nullptr || !(part->GetWidth() > 0.0) || !(part->GetHeight() > 0.0)) return;
    painter.save();
    const int band = HeaderBand(painter);
    const double drawHeight = pageRect.height() - band;
    const bool millimetres = part->GetUnits() == ELengthUnit::Millimetres;

    // The transform takes model (x, y) to (x * s + tx, -y * s + ty).
    double s = 0.0;
    double tx = 0.0;
    double ty = 0.0;
    int scaleBar = 0;
    if (m_scale == EPrintScale::ActualSize) {
        // The tiles together form one large page with the part's centre at its centre; each page
        // shows its tile of it below its own legend band.
        const int column = (page - 1) % tiles.across;
        const int row = (page - 1) / tiles.across;
        s = TrueScale(part->GetUnits(), dpi);
        tx = pageRect.left() + pageRect.width() * tiles.across / 2.0 -
             static_cast<double>(pageRect.width()) * column;
        ty = pageRect.top() + band + drawHeight * tiles.down / 2.0 - drawHeight * row;
        scaleBar = millimetres ? static_cast<int>(std::ceil(s * 10.0)) : dpi;
    } else {
        s = std::min(pageRect.width() / part->GetWidth(), drawHeight / part->GetHeight()) *
            kFitShare;
        tx = pageRect.center().x();
        ty = pageRect.top() + band + drawHeight / 2.0;
        scaleBar = static_cast<int>(millimetres ? s * 10.0 : s);
    }

    if (page == 1) DrawLegend(painter, pageRect, dpi, scaleBar);
    painter.setClipRect(QRect(QPoint(pageRect.left() - 1, pageRect.top() + band - 1),
                              QPoint(pageRect.right() + 1, pageRect.bottom() + 1)));
    DrawDesign(painter, s, tx, ty);
    painter.restore();
}

void CDesignPrinter::DrawLegend(QPainter& painter, const QRect& pageRect, int dpi,
                                int scaleBar) const
{
    const bool millimetres = m_document.GetPart()->GetUnits() == ELengthUnit::Millimetres;
    const QString label =
        UiString(millimetres ? UI_STRING::kMillimetreScale : UI_STRING::kInchScale);
    const QFontMetrics metrics = painter.fontMetrics();
    const int tw = metrics.horizontalAdvance(label);
    const int th = metrics.height();
    const int top = pageRect.top();
    const int left = pageRect.left();
    const int middle = top + th / 2;
    // Texts hang from the top of the page like the lines beside them.
    const auto text = [&painter, &metrics, top](int x, const QString& words) {
        painter.drawText(QPoint(x, top + metrics.ascent()), words);
    };

    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(left, top, left, top + th);
    painter.drawLine(left, middle, left + scaleBar, middle);
    painter.drawLine(left + scaleBar, top, left + scaleBar, top + th);
    text(left + scaleBar + dpi / 10, label);

    int x = dpi / 10 + left + scaleBar + tw + dpi / 5;
    const auto sample = [&](const QPen& pen, unsigned name) {
        painter.setPen(pen);
        painter.drawLine(x, middle, x + dpi, middle);
        const QString words = UiString(name);
        text(x + static_cast<int>(dpi * 1.1), words);
        x += static_cast<int>(dpi * 1.3 + metrics.horizontalAdvance(words));
    };
    sample(QPen(Qt::black, 2.0, Qt::DashLine, Qt::FlatCap), UI_STRING::kPartLegend);
    sample(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap), UI_STRING::kDesignTab);
    painter.setPen(Qt::black);
    text(x, QString::fromStdString(m_document.GetTitle()));
}

void CDesignPrinter::DrawDesign(QPainter& painter, double scale, double tx, double ty) const
{
    CMatrix3DSlow toPage;
    toPage.SetScale(scale, -scale, 1.0);
    toPage.Multiply(CMatrix3DSlow().SetTranslation(tx, ty, 0.0), 0);
    const CDAxisAlignedRect everywhere(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX);
    CQtCanvas canvas(painter);
    m_document.GetPart()->Draw(&canvas, CCanvasPen{kBlack, 2.0f, ECanvasDash::Dash}, toPage);
    for (const CSharedPointerWContainer& cut : m_document.GetCutList())
        cut->GetCut()->Draw(&canvas, CCanvasPen{kBlack, 1.0f, ECanvasDash::Solid}, toPage,
                            everywhere);
}
