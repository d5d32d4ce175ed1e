// The property sheet with page headers: placement back onto the screen, the header band that
// follows the visual style at the next paint, the header text of the page shown (none for an
// empty one, wrapped when it is long), and the navigation list that switches pages.
#include "support/tempfolder.h"
#include "ui/base/applicationlook.h"
#include "ui/dialogs/propertysheetwstyles.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSettings>
#include <QtTest>

namespace {

QImage Header(const QSize& size, const QString& text, unsigned look)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DrawPageHeader(painter, QRect(QPoint(0, 0), size), text, look);
    return image;
}

// Whether any pixel of rows [top, bottom) differs between the images.
bool RowsDiffer(const QImage& a, const QImage& b, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return true;
    return false;
}

}  // namespace

class CPropertySheetTest : public QObject
{
    Q_OBJECT

  private slots:
    void placementBackOntoTheScreen()
    {
        const QRect screen(0, 0, 1000, 800);
        const QRect available(0, 0, 1000, 760);
        struct CCase
        {
            const char* name;
            QRect window;
            QPoint expected;
        };
        const CCase cases[] = {
            {"inside", QRect(100, 100, 400, 300), QPoint(100, 100)},
            {"off the top left", QRect(-50, -20, 400, 300), QPoint(0, 0)},
            // Only the negative edges count then, even when the window also reaches too far.
            {"off the left, too low", QRect(-50, 600, 400, 300), QPoint(0, 600)},
            {"past the right edge", QRect(800, 100, 400, 300), QPoint(600, 100)},
            {"below the available area", QRect(100, 600, 400, 300), QPoint(100, 460)},
        };
        for (const CCase& c : cases)
            QVERIFY2(PlaceOnScreen(c.window, screen, available) == c.expected, c.name);
    }

    void headerText()
    {
        const QSize size(350, 60);
        const QImage band = Header(size, {}, APPLICATION_LOOK::kDefault);
        const QImage shortText = Header(size, QStringLiteral("Tool"), APPLICATION_LOOK::kDefault);
        QVERIFY(band != shortText);
        // One short line sits in the middle of the text area: the top rows stay bare.
        QVERIFY(!RowsDiffer(band, shortText, 0, 12));
        // A long text wraps from 10 pixels below the top, below the middle too.
        const QString longText = QStringLiteral("Choose the tool, its depth of cut and the passes "
                                                "that take the material away");
        const QImage wrapped = Header(size, longText, APPLICATION_LOOK::kDefault);
        QVERIFY(!RowsDiffer(band, wrapped, 0, 10));
        QVERIFY(RowsDiffer(band, wrapped, 10, 20));
        QVERIFY(RowsDiffer(band, wrapped, 32, 50));
    }

    // The sheet shows the first page asked for, switches pages from its list, and paints its
    // header with the style in the settings at that moment.
    void sheetPagesAndStyle()
    {
        CTempFolder folder;
        QSettings settings(QString::fromStdString((folder.Path() / "settings.ini").string()),
                           QSettings::IniFormat);
        settings.setValue(APPLICATION_LOOK::kSettingsKey, APPLICATION_LOOK::kDefault);
        CPropertySheetWStyles sheet(QStringLiteral("Options"), settings, nullptr, 1);
        for (const char* name : {"First", "Second"}) {
            auto* page = new QLabel(QString::fromLatin1(name));
            page->setWindowTitle(QString::fromLatin1(name));
            sheet.AddPage(page, name == std::string("First") ? QString() : QStringLiteral("Deep"));
        }
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCOMPARE(sheet.GetActivePage(), 1);
        auto* list = sheet.findChild<QListWidget*>(QStringLiteral("pageList"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QCOMPARE(sheet.GetActivePage(), 0);

        auto* header = sheet.findChild<QWidget*>(QStringLiteral("pageHeader"));
        const QImage blue = header->grab().toImage();
        // The first page has no header text: the header is the band alone.
        QCOMPARE(
            blue.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            Header(header->size() * header->devicePixelRatioF(), {}, APPLICATION_LOOK::kDefault)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        settings.setValue(APPLICATION_LOOK::kSettingsKey, 33000U);
        const QImage black = header->grab().toImage();
        QVERIFY(qGray(black.pixel(1, 1)) < qGray(blue.pixel(1, 1)));
    }
};

QTEST_MAIN(CPropertySheetTest)
#include "test_propertysheet.moc"
