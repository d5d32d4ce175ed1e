// CDesignPrinter: the design printed as a line drawing: the part outline dashed and 2 device
// pixels wide, every top-level cut solid and 1 pixel wide, all black, with a legend on the first
// page (a scale bar of 10 mm or 1 inch at the printed scale, the line styles of "Part" and
// "Design", and the document's title).
//
// Scales: fit to page prints one page, the part filling 97 % of the limiting side of the area
// below the legend's band; actual size prints the part at its true size (one part unit is one
// millimetre or inch on paper) over as many pages as it needs, in tiles that run across first
// (page 2 of 2 by 2 is the top-right tile). Every page keeps a band at its top for the legend,
// 1.5 text lines high, into which nothing else is drawn.
//
// Units: the page is the printer's paintable area in device pixels (QPrinter::resolution dots per
// inch); page counts use its size in millimetres. The part's model coordinates have the part's
// centre at (0, 0), y up.
#pragma once

#include <QRect>

class CMirvexDoc;
class QPainter;
class QPrinter;

enum class EPrintScale
{
    ActualSize,
    FitToPage,
};

// The pages of a print: tiles across and down (1 by 1 when fitted to one page).
struct CPrintTiles
{
    int across = 1;
    int down = 1;
    [[nodiscard]] int Count() const { return across * down; }
};

class CDesignPrinter
{
  public:
    // The document must outlive the printer and hold a part while it prints.
    CDesignPrinter(const CMirvexDoc& document, EPrintScale scale);

    // The tiles the part needs on this printer's pages.
    [[nodiscard]] CPrintTiles CountPages(const QPrinter& printer) const;
    // Prints the pages of the printer's page range (all when it has none), one after the other;
    // false when the printer could not be started.
    bool Print(QPrinter& printer) const;
    // Draws page number page (from 1) of tiles into the page rectangle page of a painter on a
    // device of dpi dots per inch.
    void PrintPage(QPainter& painter, const QRect& pageRect, int dpi, int page,
                   const CPrintTiles& tiles) const;

  private:
    // The band at the top of each page kept for the legend, in device pixels.
    [[nodiscard]] static int HeaderBand(const QPainter& painter);
    void DrawLegend(QPainter& painter, const QRect& pageRect, int dpi, int scaleBar) const;
    void DrawDesign(QPainter& painter, double scale, double tx, double ty) const;

    const CMirvexDoc& m_document;
    EPrintScale m_scale;
};
