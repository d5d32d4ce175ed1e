// Printing the design: pages printed to PDF and measured on the page (rasterised with poppler's
// pdftoppm at 600 dots per inch): the part at true size in millimetres and inches, the scale bar's
// length, fitting to one page, the tiles of a part larger than the paper and their order, the
// legend only on the first page; and the print commands with their options question, Print also
// from the application menu.
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/views/designprinter.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace fs = std::filesystem;

namespace {

constexpr int kRasterDpi = 600;
constexpr double kMillimetresPerInch = 25.4;
// A pixel darker than this is ink.
constexpr int kInk = 160;

double PixelsToMillimetres(double pixels)
{
    return pixels / kRasterDpi * kMillimetresPerInch;
}

int MillimetresToPixels(double millimetres)
{
    return static_cast<int>(std::lround(millimetres / kMillimetresPerInch * kRasterDpi));
}

void UsePdf(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
}

int PageCount(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished() || info.exitCode() != 0) return -1;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.readAllStandardOutput());
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// One page of a PDF as a grey picture at kRasterDpi.
QImage RasterPage(const QString& pdf, int page, const fs::path& folder)
{
    const QString stem = QString::fromStdString((folder / "page").string());
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(kRasterDpi), QStringLiteral("-gray"),
                  QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                  QStringLiteral("-l"), QString::number(page), pdf, stem});
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0) {
        qWarning() << "pdftoppm:" << raster.readAllStandardError();
        return {};
    }
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// The box of the ink within a region of the page.
QRect InkBox(const QImage& page, const QRect& region)
{
    QRect box;
    const QRect within = region & page.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = within.left(); x <= within.right(); ++x)
            if (row[x] < kInk) box |= QRect(x, y, 1, 1);
    }
    return box;
}

// The run of ink along a row of the page from a column on.
int InkRunFrom(const QImage& page, int y, int from)
{
    const uchar* row = page.constScanLine(y);
    int x = from;
    while (x < page.width() && row[x] < kInk)
        ++x;
    return x - from;
}

// The printable area of an A4 page and its legend band, in pixels of the rasterised page.
struct CPageArea
{
    QRect paint;
    int band = 0;
    // Below the band: where the design is drawn.
    [[nodiscard]] QRect Drawing() const { return paint.adjusted(0, band, 0, 0); }
};

CPageArea AreaOf(const QPrinter& printer)
{
    const QRectF mm = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    const int h = QFontMetrics(QFont(), &printer).height();
    const double bandMm = (h / 2 + h) / static_cast<double>(printer.resolution()) * 25.4;
    return {QRect(QPoint(MillimetresToPixels(mm.left()), MillimetresToPixels(mm.top())),
                  QPoint(MillimetresToPixels(mm.right()), MillimetresToPixels(mm.bottom()))),
            MillimetresToPixels(bandMm)};
}

}  // namespace

class CDesignPrintTest : public QObject
{
    Q_OBJECT

  private:
    CTempFolder m_folder;

    // The fixture on a part of that size and unit (0 inch, 1 millimetre), with every cut kind or
    // with none.
    fs::path PartFile(double width, double height, int units, bool withCuts = true)
    {
        std::string text = ReadBytes(kFixture);
        if (!withCuts)
            text = QString::fromStdString(text)
                       .remove(QRegularExpression(QStringLiteral("<NewCut.*</NewCut>"),
                                                  QRegularExpression::DotMatchesEverythingOption))
                       .toStdString();
        Replace(text, "<Height>10</Height>", "<Height>" + std::to_string(height) + "</Height>");
        Replace(text, "<Width>12</Width>", "<Width>" + std::to_string(width) + "</Width>");
        Replace(text, "<Units>0</Units>", "<Units>" + std::to_string(units) + "</Units>");
        return m_folder.Write("part.MirvexPart", text);
    }

    QString Pdf(const char* name) const
    {
        return QString::fromStdString((m_folder / name).string());
    }

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
        // An A4 page at 600 dots per inch is larger than Qt reads by default.
        QImageReader::setAllocationLimit(0);
        QVERIFY2(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).size() > 0,
                 "pdftoppm (poppler-utils, scripts/install-deps) is needed");
    }

    // The part's outline measured on paper is the part's size within 0.1 mm; the scale bar is
    // 10 mm or 1 inch long.
    void printsAtTrueSize_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("units");
        QTest::addColumn<double>("millimetresPerUnit");
        QTest::addColumn<double>("scaleBarMm");
        QTest::newRow("millimetres") << 100.0 << 60.0 << 1 << 1.0 << 10.0;
        QTest::newRow("inches") << 4.0 << 2.5 << 0 << 25.4 << 25.4;
    }
    void printsAtTrueSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, units);
        QFETCH(double, millimetresPerUnit);
        QFETCH(double, scaleBarMm);
        // The outline alone: the fixture's cuts reach past a part this small.
        CViewedDocument viewed(false, PartFile(width, height, units, false));
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = Pdf("true.pdf");
        UsePdf(printer, pdf);
        const CDesignPrinter design(viewed.Document(), EPrintScale::ActualSize);
        QCOMPARE(design.CountPages(printer).Count(), 1);
        QVERIFY(design.Print(printer));
        QCOMPARE(PageCount(pdf), 1);

        const QImage page = RasterPage(pdf, 1, m_folder.Path());
        QVERIFY(!page.isNull());
        const CPageArea area = AreaOf(printer);
        const QRect outline = InkBox(page, area.Drawing().adjusted(0, 2, 0, 0));
        // The dashed outline is 2 printer dots wide (0.04 mm), centred on the part's edge.
        const double measuredWidth = PixelsToMillimetres(outline.width()) - 0.04;
        const double measuredHeight = PixelsToMillimetres(outline.height()) - 0.04;
        qInfo("measured %.3f x %.3f mm for %.3f x %.3f mm", measuredWidth, measuredHeight,
              width * millimetresPerUnit, height * millimetresPerUnit);
        QVERIFY2(std::abs(measuredWidth - width * millimetresPerUnit) <= 0.1,
                 qPrintable(QString::number(measuredWidth)));
        QVERIFY2(std::abs(measuredHeight - height * millimetresPerUnit) <= 0.1,
                 qPrintable(QString::number(measuredHeight)));
        // Centred in the area below the legend.
        QVERIFY(std::abs(outline.center().x() - area.paint.center().x()) <= 3);
        QVERIFY(std::abs(outline.center().y() - area.Drawing().center().y()) <= 3);

        // The bar runs from the page's left edge along the middle of the label's line.
        const QRect legend =
            InkBox(page, QRect(area.paint.topLeft(), QSize(area.paint.width(), area.band)));
        int bar = 0;
        for (int y = legend.top(); y <= legend.bottom(); ++y)
            bar = std::max(bar, InkRunFrom(page, y, legend.left()));
        QVERIFY2(std::abs(PixelsToMillimetres(bar) - scaleBarMm) <= 0.15,
                 qPrintable(QString::number(PixelsToMillimetres(bar))));
    }

    void fitsOnePage()
    {
        CViewedDocument viewed(true);
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = Pdf("fit.pdf");
        UsePdf(printer, pdf);
        const CDesignPrinter design(viewed.Document(), EPrintScale::FitToPage);
        QCOMPARE(design.CountPages(printer).Count(), 1);
        QVERIFY(design.Print(printer));
        QCOMPARE(PageCount(pdf), 1);
        const QImage page = RasterPage(pdf, 1, m_folder.Path());
        const CPageArea area = AreaOf(printer);
        const QRect outline = InkBox(page, area.Drawing().adjusted(0, 2, 0, 0));
        // 300 by 250 mm on portrait A4: the width limits, and the part fills 97 % of it.
        const double share = static_cast<double>(outline.width()) / area.paint.width();
        QVERIFY2(std::abs(share - 0.97) <= 0.003, qPrintable(QString::number(share)));
        QVERIFY(std::abs(outline.height() * 300.0 / 250.0 - outline.width()) <= 4);
    }

    // 300 by 400 mm on A4: two pages across and two down, running across first.
    void tilesRunAcrossFirst()
    {
        CViewedDocument viewed(false, PartFile(300.0, 400.0, 1));
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = Pdf("tiles.pdf");
        UsePdf(printer, pdf);
        const CDesignPrinter design(viewed.Document(), EPrintScale::ActualSize);
        const CPrintTiles tiles = design.CountPages(printer);
        QCOMPARE(tiles.across, 2);
        QCOMPARE(tiles.down, 2);
        QVERIFY(design.Print(printer));
        QCOMPARE(PageCount(pdf), 4);

        const CPageArea area = AreaOf(printer);
        const QRect drawing = area.Drawing().adjusted(0, 2, 0, 0);
        const int near = MillimetresToPixels(2.0);
        // Page 2, the top-right tile: the part comes in from the left and goes on below; its
        // top and right edges lie within the page.
        const QRect topRight = InkBox(RasterPage(pdf, 2, m_folder.Path()), drawing);
        QVERIFY(topRight.left() - drawing.left() <= near);
        QVERIFY(drawing.bottom() - topRight.bottom() <= near);
        QVERIFY(topRight.top() - drawing.top() > MillimetresToPixels(10.0));
        QVERIFY(drawing.right() - topRight.right() > MillimetresToPixels(10.0));
        // Page 3, the bottom-left tile: the bottom and left edges within, open to the top right.
        const QRect bottomLeft = InkBox(RasterPage(pdf, 3, m_folder.Path()), drawing);
        QVERIFY(bottomLeft.top() - drawing.top() <= near);
        QVERIFY(drawing.right() - bottomLeft.right() <= near);
        QVERIFY(bottomLeft.left() - drawing.left() > MillimetresToPixels(10.0));
        QVERIFY(drawing.bottom() - bottomLeft.bottom() > MillimetresToPixels(10.0));

        // The tiles join: the part's width across both columns is its true width.
        const QImage first = RasterPage(pdf, 1, m_folder.Path());
        const QRect topLeft = InkBox(first, drawing);
        const double across = PixelsToMillimetres(drawing.right() - topLeft.left() + 1 +
                                                  topRight.right() - drawing.left() + 1) -
                              0.04;
        QVERIFY2(std::abs(across - 300.0) <= 0.2, qPrintable(QString::number(across)));

        // The legend only on page 1; the band of the others stays empty (the drawing's clip
        // starts a printer dot above the band's end, and the raster rounds to its own pixels).
        const QRect band(area.paint.topLeft(), QSize(area.paint.width(), area.band - 2));
        QVERIFY(!InkBox(first, band).isEmpty());
        for (const int other : {2, 3, 4})
            QVERIFY(InkBox(RasterPage(pdf, other, m_folder.Path()), band).isEmpty());
    }

    // A pattern too fine for its holes to show prints as an area of holes, as the view draws it:
    // a grid of 30,000 holes of 6 x 4.5 inches is shaded grey all over, not a bare rectangle.
    void printsAPatternAsAnAreaOfHoles()
    {
        CViewedDocument viewed(false,
                               fs::path(MIRVEX_TEST_DATA_DIR) / "ui" / "drillareas.MirvexPart");
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = Pdf("areas.pdf");
        UsePdf(printer, pdf);
        const CDesignPrinter design(viewed.Document(), EPrintScale::FitToPage);
        QVERIFY(design.Print(printer));
        const QImage page = RasterPage(pdf, 1, m_folder.Path());
        QVERIFY(!page.isNull());
        const CPageArea area = AreaOf(printer);
        const QRect drawing = area.Drawing().adjusted(0, 2, 0, 0);
        // The part (12 inches wide) gives the scale on the page.
        const double pixelsPerInch = InkBox(page, drawing).width() / 12.0;
        int shaded = 0;
        for (int y = drawing.top(); y <= drawing.bottom(); ++y) {
            const uchar* row = page.constScanLine(y);
            for (int x = drawing.left(); x <= drawing.right(); ++x)
                shaded += row[x] > 100 && row[x] < 230 ? 1 : 0;
        }
        const double grid = 6.0 * 4.5 * pixelsPerInch * pixelsPerInch;
        QVERIFY2(shaded > 0.9 * grid, qPrintable(QStringLiteral("%1 of %2").arg(shaded).arg(grid)));
    }

    void millimetrePartWiderThanThePaperTakesTwoPagesAcross()
    {
        CViewedDocument viewed(true);
        QPrinter printer(QPrinter::HighResolution);
        UsePdf(printer, Pdf("wide.pdf"));
        const CPrintTiles tiles =
            CDesignPrinter(viewed.Document(), EPrintScale::ActualSize).CountPages(printer);
        QCOMPARE(tiles.across, 2);
        QCOMPARE(tiles.down, 1);
    }

    // --- commands -----------------------------------------------------------------------------

    void printCommandsAskFirst()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CDesignView& view = *program.frame.findChild<CDesignView*>();
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kFilePrint));
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kFilePrintDirect));
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kFilePrintPreview));
        const QString pdf = Pdf("command.pdf");
        UsePdf(view.GetPrinter(), pdf);

        {
            // Cancel in the options question prints nothing.
            CDialogScript script;
            script.Escape();
            program.Command(RIBBON_COMMAND::kFilePrintDirect)->trigger();
            QVERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList{UiString(UI_STRING::kPrintOptions)});
            QVERIFY(!QFile::exists(pdf));
        }
        {
            // Quick Print fitted: one page, no print dialog.
            CDialogScript script;
            script.Click(101);
            program.Command(RIBBON_COMMAND::kFilePrintDirect)->trigger();
            QVERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
            QCOMPARE(PageCount(pdf), 1);
        }
        QVERIFY(QFile::remove(pdf));
        const int actualPages = CDesignPrinter(program.Document(), EPrintScale::ActualSize)
                                    .CountPages(view.GetPrinter())
                                    .Count();
        QCOMPARE(actualPages, 2);
        {
            // Print at actual size through the print dialog: the 12 inch wide part takes two
            // pages across.
            CDialogScript script;
            script.Click(100).Then([](QWidget* dialog) {
                QVERIFY(qobject_cast<QPrintDialog*>(dialog) != nullptr);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            program.Command(RIBBON_COMMAND::kFilePrint)->trigger();
            QVERIFY(script.IsDone());
            QCOMPARE(PageCount(pdf), actualPages);
        }
    }

    // Print on the application menu, clicked on its face as a user clicks it, prints: it asks the
    // options question, as Ctrl+P does.
    void applicationMenuPrintAsks()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        program.frame.UpdateFromDocument();
        QTest::mouseClick(program.frame.GetRibbon()->GetApplicationButton(), Qt::LeftButton);
        QMenu* menu = program.frame.GetRibbon()->GetApplicationMenu();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* print = nullptr;
        for (QAction* entry : menu->actions())
            if (entry->property("commandId").toInt() == RIBBON_COMMAND::kFilePrint) print = entry;
        QVERIFY(print != nullptr);
        const QRect area = menu->actionGeometry(print);

        CDialogScript script;
        script.Escape();
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                          QPoint(area.left() + area.width() / 3, area.center().y()));
        QVERIFY(!menu->isVisible());
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), QStringList{UiString(UI_STRING::kPrintOptions)});
        QVERIFY(script.Unexpected().isEmpty());
    }

    // Print Preview asks the same question and shows the pages it would print.
    void previewShowsThePages()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CDesignView& view = *program.frame.findChild<CDesignView*>();
        UsePdf(view.GetPrinter(), Pdf("preview.pdf"));
        for (const auto& [button, pages] : {std::pair{100, 2}, std::pair{101, 1}}) {
            int shown = -1;
            CDialogScript script;
            script.Click(button).Then([&shown](QWidget* dialog) {
                auto* preview = dialog->findChild<QPrintPreviewWidget*>();
                if (qobject_cast<QPrintPreviewDialog*>(dialog) != nullptr && preview != nullptr) {
                    preview->updatePreview();
                    shown = preview->pageCount();
                }
                QMetaObject::invokeMethod(dialog, "reject");
            });
            program.Command(RIBBON_COMMAND::kFilePrintPreview)->trigger();
            QVERIFY(script.IsDone());
            QCOMPARE(shown, pages);
        }
    }

    void printNeedsAPart()
    {
        CProgram program;
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kFilePrint));
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kFilePrintDirect));
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kFilePrintPreview));
    }
};

QTEST_MAIN(CDesignPrintTest)
#include "test_designprint.moc"
