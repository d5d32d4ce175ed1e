// The design view on a screen with two device pixels per pixel: the cached picture and the
// rulers hold the device's pixels, the window shows them one for one, and the picture matches
// its stored reference (tests/data/ui/designview-everykind-2x.png; MIRVEX_UPDATE_REFERENCE=1
// writes it anew). The program scales every screen by 2 before its application starts.
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"

#include <QApplication>
#include <QPixmap>
#include <QtTest>

class CDesignViewHighDpiTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { RegisterPartFileClasses(); }

    void drawsTheDevicesPixels()
    {
        CViewedDocument shown;
        CDesignView& view = *shown.view;
        QCOMPARE(view.viewport()->devicePixelRatioF(), 2.0);
        QCOMPARE(view.GetPictureRatio(), 2.0);
        QCOMPARE(view.GetCachedPicture().size(), kClient * 2);
        for (const CRulerView::CRulerBar* bar : {&view.GetHorizontalBar(), &view.GetVerticalBar()})
            QCOMPARE(bar->GetPicture().size(), bar->GetPictureSize() * 2);
        CompareWithReference(view.GetCachedPicture(),
                             QStringLiteral("designview-everykind-2x.png"));
    }

    // The window shows the picture's pixels as they are, not scaled down and up again.
    void showsThePictureOneForOne()
    {
        CViewedDocument shown;
        CDesignView& view = *shown.view;
        const QImage onScreen =
            view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen.size(), kClient * 2);
        const QImage picture = view.GetCachedPicture().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(CountDifferences(onScreen, picture, 0), 0);
    }
};

int main(int argc, char* argv[])
{
    // Every screen of this program has two device pixels per pixel.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvex"));
    CDesignViewHighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_designview_hidpi.moc"
