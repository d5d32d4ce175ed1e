// The tracing picture: its settings and their limits, the display copy made for rotation and
// transparency, where the design view draws it (measured, and against reference pictures for an
// offset, a magnification, a rotation and a transparency), and its commands driven through the
// ribbon of the main window (load, a load that fails, typed values, values written by assistive
// technology, Use Tracing).
//
// The reference pictures live in tests/data/ui; run the test with MIRVEX_UPDATE_REFERENCE=1 to
// write them anew (and look at them before committing them).
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "dialogscript.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/views/backgroundtraceimage.h"
#include "ui/views/designview.h"
#include "widgetclicks.h"

#include <QAccessible>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <cmath>

namespace {

constexpr QRgb kRed = 0xffd02020U;
constexpr QRgb kBlue = 0xff2040d0U;
constexpr QRgb kYellow = 0xffe0c000U;
constexpr QRgb kGreen = 0xff20a040U;

// A picture whose turn and mirror show: four quadrants of their own colour (red top-left, blue
// top-right, yellow bottom-left, green bottom-right) and a transparent border of 10 pixels.
QImage QuadrantPicture(int width = 120, int height = 80)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const int hw = width / 2;
    const int hh = height / 2;
    painter.fillRect(QRect(10, 10, hw - 10, hh - 10), QColor::fromRgba(kRed));
    painter.fillRect(QRect(hw, 10, width - 10 - hw, hh - 10), QColor::fromRgba(kBlue));
    painter.fillRect(QRect(10, hh, hw - 10, height - 10 - hh), QColor::fromRgba(kYellow));
    painter.fillRect(QRect(hw, hh, width - 10 - hw, height - 10 - hh), QColor::fromRgba(kGreen));
    return picture;
}

bool IsNear(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The box of the pixels near a colour, in picture pixels.
QRect ColourBox(const QImage& image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsNear(image.pixel(x, y), colour, 12)) box |= QRect(x, y, 1, 1);
    return box;
}

// What the box of a command of the "Trace Image" category sets: the X or Y offset, the rotation
// or the magnification.
double Placement(const CBackgroundTraceImage& trace, int command)
{
    switch (command) {
    case RIBBON_COMMAND::kTraceX:
        return trace.GetX();
    case RIBBON_COMMAND::kTraceY:
        return trace.GetY();
    case RIBBON_COMMAND::kTraceRotation:
        return trace.GetRotation();
    default:
        return trace.GetMagnification();
    }
}

}  // namespace

class CTraceImageTest : public QObject
{
    Q_OBJECT

  private:
    CTempFolder m_folder;
    QString m_picture;

    // A copy of the part fixture open in the shown window, the quadrant picture loaded through
    // the ribbon's Load (script picks the file) and the "Trace Image" category shown.
    void ShowTracing(CProgram& program, CDialogScript& script) const
    {
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        script.ChooseFile(m_picture);
        program.Command(RIBBON_COMMAND::kTraceLoad)->trigger();
        QVERIFY(script.IsDone());
        ClickCategory(*program.frame.GetRibbon(), QStringLiteral("Trace Image"));
    }

    // A design view of the fixture with the quadrant picture loaded under it.
    std::unique_ptr<CViewedDocument> ViewWithPicture()
    {
        auto viewed = std::make_unique<CViewedDocument>();
        if (!viewed->view->GetTraceImage().Load(m_picture)) qFatal("the picture did not load");
        viewed->view->Render();
        return viewed;
    }

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
        m_picture = QString::fromStdString((m_folder / "quadrants.png").string());
        QVERIFY(QuadrantPicture().save(m_picture));
    }

    // --- settings -----------------------------------------------------------------------------

    void rotationFoldsByWholeTurns_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("kept");
        QTest::newRow("190 is -170") << 190.0 << -170.0;
        QTest::newRow("-190 is 170") << -190.0 << 170.0;
        QTest::newRow("540 is 180") << 540.0 << 180.0;
        QTest::newRow("-180 is 180") << -180.0 << 180.0;
        QTest::newRow("720.5 is 0.5") << 720.5 << 0.5;
        QTest::newRow("45 stays") << 45.0 << 45.0;
    }
    void rotationFoldsByWholeTurns()
    {
        QFETCH(double, asked);
        QFETCH(double, kept);
        CBackgroundTraceImage trace;
        QVERIFY(trace.Load(m_picture));
        QVERIFY(trace.SetRotation(asked));
        QCOMPARE(trace.GetRotation(), kept);
    }

    void settingsAreHeldToTheirRanges()
    {
        CBackgroundTraceImage trace;
        QVERIFY(trace.Load(m_picture));
        QVERIFY(trace.SetTransparency(0));
        QCOMPARE(trace.GetTransparency(), 1);
        QVERIFY(trace.SetTransparency(150));
        QCOMPARE(trace.GetTransparency(), 100);
        QVERIFY(!trace.SetTransparency(100));

        QVERIFY(trace.SetMagnification(0.5));
        QCOMPARE(trace.GetMagnification(), 1.0);
        QVERIFY(trace.SetMagnification(200000.0));
        QCOMPARE(trace.GetMagnification(), 100000.0);
        QVERIFY(trace.SetMagnification(100.0));
        // Within 0.1: stored, yet no change.
        QVERIFY(!trace.SetMagnification(100.05));
        QCOMPARE(trace.GetMagnification(), 100.05);

        QVERIFY(!trace.SetRotation(0.1));
        QCOMPARE(trace.GetRotation(), 0.0);
        QVERIFY(trace.SetPosition(3, 0));
        QVERIFY(!trace.SetPosition(3, 0));
    }

    void aDisplayCopyOnlyWhenTurnedOrFaded()
    {
        CBackgroundTraceImage trace;
        QVERIFY(trace.Load(m_picture));
        QVERIFY(!trace.HasDisplayImage());
        QVERIFY(trace.SetTransparency(50));
        QVERIFY(trace.HasDisplayImage());
        QCOMPARE(trace.GetImage().size(), QSize(120, 80));
        QVERIFY(trace.SetTransparency(100));
        QVERIFY(!trace.HasDisplayImage());

        // A quarter turn swaps the sides; back to 0 drops the copy.
        QVERIFY(trace.SetRotation(90.0));
        QCOMPARE(trace.GetImage().size(), QSize(80, 120));
        // Counter-clockwise: the blue top-right quadrant comes to the top-left.
        QVERIFY(IsNear(trace.GetImage().pixel(20, 20), kBlue));
        QVERIFY(trace.SetRotation(0.0));
        QVERIFY(!trace.HasDisplayImage());
        QCOMPARE(trace.GetImage().size(), QSize(120, 80));
    }

    void transparencyScalesOpacityAndKeepsClearPixelsClear()
    {
        CBackgroundTraceImage trace;
        QVERIFY(trace.Load(m_picture));
        for (const int transparency : {1, 37, 99}) {
            QVERIFY(trace.SetTransparency(transparency));
            const QImage& image = trace.GetImage();
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(30, 30)), 255 * transparency / 100);
            // The colour stays: only its opacity changes.
            if (transparency > 30)
                QVERIFY2(IsNear(qUnpremultiply(image.pixel(30, 30)), kRed, 8),
                         qPrintable(QString::number(image.pixel(30, 30), 16)));
        }
    }

    void aFailedLoadRemovesThePicture()
    {
        CBackgroundTraceImage trace;
        QVERIFY(trace.Load(m_picture));
        QVERIFY(trace.SetMagnification(250.0));
        const QString broken = QString::fromStdString(m_folder.Write("broken.png", "no picture"));
        QVERIFY(!trace.Load(broken));
        QVERIFY(trace.GetImage().isNull());
        QVERIFY(!trace.IsShown());
        QVERIFY(trace.GetFileName().isEmpty());
        QCOMPARE(trace.GetMagnification(), 100.0);
        QCOMPARE(trace.GetImageWidth(), 0);
    }

    // --- drawing ------------------------------------------------------------------------------

    // The picture's centre sits at the drawing area's centre, moved by the offsets (y up), and
    // spans its pixels times magnification times zoom.
    void viewPlacesThePicture_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<double>("magnification");
        QTest::newRow("natural size") << 0 << 0 << 100.0;
        QTest::newRow("offset") << 40 << 25 << 100.0;
        QTest::newRow("magnified") << -30 << 10 << 250.0;
        QTest::newRow("shrunk") << 0 << -60 << 50.0;
    }
    void viewPlacesThePicture()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(double, magnification);
        const auto viewed = ViewWithPicture();
        CBackgroundTraceImage& trace = viewed->view->GetTraceImage();
        trace.SetPosition(x, y);
        trace.SetMagnification(magnification);
        viewed->view->Render();
        // The red quadrant: 50 by 30 picture pixels, its bottom-right corner at the centre.
        const QRect red = ColourBox(viewed->view->GetCachedPicture(), kRed);
        const double m = magnification / 100.0;
        const QPoint centre(kClient.width() / 2 + x, kClient.height() / 2 - y);
        QVERIFY2(std::abs(red.width() - 50 * m) <= 2.0, qPrintable(QString::number(red.width())));
        QVERIFY(std::abs(red.height() - 30 * m) <= 2.0);
        QVERIFY2((red.bottomRight() + QPoint(1, 1) - centre).manhattanLength() <= 3,
                 qPrintable(QStringLiteral("%1,%2").arg(red.right()).arg(red.bottom())));
    }

    void pictureTurnsWithTheDisplay()
    {
        const auto viewed = ViewWithPicture();
        viewed->view->SetDisplayRotation(EDisplayRotation::Clockwise90);
        // Turned clockwise, the red top-left quadrant lies at the top-right of the centre, the
        // green bottom-left one at its bottom-left. (Where the grid and the cuts cross them
        // depends on the scale the turned part is fitted at.)
        const QImage& picture = viewed->view->GetCachedPicture();
        const QPoint centre(kClient.width() / 2, kClient.height() / 2);
        const QPoint red = ColourBox(picture, kRed).center() - centre;
        const QPoint green = ColourBox(picture, kGreen).center() - centre;
        QVERIFY2(red.x() > 0 && red.y() < 0,
                 qPrintable(QStringLiteral("%1,%2").arg(red.x()).arg(red.y())));
        QVERIFY2(green.x() < 0 && green.y() > 0,
                 qPrintable(QStringLiteral("%1,%2").arg(green.x()).arg(green.y())));
    }

    void rendersLikeTheReference_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<double>("magnification");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("transparency");
        QTest::addColumn<QString>("reference");
        QTest::newRow("offset") << 90 << -60 << 100.0 << 0.0 << 100
                                << QStringLiteral("trace-offset.png");
        QTest::newRow("magnified")
            << 0 << 0 << 300.0 << 0.0 << 100 << QStringLiteral("trace-magnified.png");
        QTest::newRow("rotated") << 0 << 0 << 200.0 << 30.0 << 100
                                 << QStringLiteral("trace-rotated.png");
        QTest::newRow("transparent")
            << 0 << 0 << 300.0 << 0.0 << 35 << QStringLiteral("trace-transparent.png");
    }
    void rendersLikeTheReference()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(double, magnification);
        QFETCH(double, rotation);
        QFETCH(int, transparency);
        QFETCH(QString, reference);
        const auto viewed = ViewWithPicture();
        CBackgroundTraceImage& trace = viewed->view->GetTraceImage();
        trace.SetPosition(x, y);
        trace.SetMagnification(magnification);
        trace.SetRotation(rotation);
        trace.SetTransparency(transparency);
        viewed->view->Render();
        CompareWithReference(viewed->view->GetCachedPicture(), reference);
    }

    // A render that follows a document change reuses the placed picture; a zoom places it anew.
    void scalesThePictureOncePerChange()
    {
        const auto viewed = ViewWithPicture();
        const QImage before = viewed->view->GetCachedPicture().copy();
        viewed->view->Render();
        QCOMPARE(viewed->view->GetCachedPicture(), before);
        viewed->view->Zoom(true);
        const QRect red = ColourBox(viewed->view->GetCachedPicture(), kRed);
        QVERIFY(std::abs(red.width() - 50 * viewed->view->GetZoomFactor()) <= 2.0);
    }

    // --- commands -----------------------------------------------------------------------------

    void loadsThroughTheRibbonAndTakesTypedValues()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        CDesignView& view = *program.frame.findChild<CDesignView*>();
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kTraceUse));
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kTraceMagnifyEdit));

        CDialogScript script;
        script.ChooseFile(m_picture);
        program.Command(RIBBON_COMMAND::kTraceLoad)->trigger();
        QVERIFY(script.IsDone());
        QVERIFY(view.GetTraceImage().IsShown());
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kTraceMagnifyEdit));
        QVERIFY(program.Command(RIBBON_COMMAND::kTraceUse)->isChecked());

        // Typed in the user's locale, with a decimal comma.
        const CScopedUserLocale german(QLocale(QLocale::German, QLocale::Germany));
        auto* magnify =
            ribbon.FindElements(RIBBON_COMMAND::kTraceMagnifyEdit).front()->findChild<QLineEdit*>();
        TypeInto(magnify, QStringLiteral("150,5"));
        QTest::keyClick(magnify, Qt::Key_Return);
        RunSentCommands();
        QCOMPARE(view.GetTraceImage().GetMagnification(), 150.5);
        // The slider follows the typed magnification (whole percent) within its 1 to 1000.
        auto* slider =
            ribbon.FindElements(RIBBON_COMMAND::kTraceMagnifySlider).front()->findChild<QSlider*>();
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 1000);
        QCOMPARE(slider->value(), 150);
        // Text that is no number is refused with a message and changes nothing.
        QString message;
        {
            CDialogScript refusal;
            refusal.EscapeMessage(message);
            TypeInto(magnify, QStringLiteral("abc"));
            QTest::keyClick(magnify, Qt::Key_Return);
            RunSentCommands();
            QVERIFY(refusal.IsDone());
        }
        QVERIFY2(message.startsWith(QStringLiteral("Enter a number: ")), qPrintable(message));
        QCOMPARE(view.GetTraceImage().GetMagnification(), 150.5);
        QCOMPARE(magnify->text(), QStringLiteral("150,5"));

        auto* x = ribbon.FindElements(RIBBON_COMMAND::kTraceX).front()->findChild<QSpinBox*>();
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, QStringLiteral("25"));
        QTest::keyClick(x, Qt::Key_Return);
        RunSentCommands();
        QCOMPARE(view.GetTraceImage().GetX(), 25);

        auto* fade = ribbon.FindElements(RIBBON_COMMAND::kTraceTransparencySlider)
                         .front()
                         ->findChild<QSlider*>();
        fade->setValue(40);
        RunSentCommands();
        QCOMPARE(view.GetTraceImage().GetTransparency(), 40);
        auto* fadeEdit = ribbon.FindElements(RIBBON_COMMAND::kTraceTransparencyEdit)
                             .front()
                             ->findChild<QLineEdit*>();
        QCOMPARE(fadeEdit->text(), QStringLiteral("40"));

        program.Command(RIBBON_COMMAND::kTraceUse)->trigger();
        RunSentCommands();
        QVERIFY(!view.GetTraceImage().IsShown());
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kTraceMagnifyEdit));
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kTraceUse));
        QVERIFY(!program.Command(RIBBON_COMMAND::kTraceUse)->isChecked());
    }

    // The rotation takes decimals typed in the user's locale, within -180 to 180 degrees.
    void rotationTakesDecimalsInTheUsersLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("decimal point")
            << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("12.5");
        QTest::newRow("decimal comma")
            << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("-37,5");
    }
    void rotationTakesDecimalsInTheUsersLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        const CScopedUserLocale user(locale);
        CProgram program;
        CDialogScript script;
        ShowTracing(program, script);
        if (QTest::currentTestFailed()) return;
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        CDesignView& view = *program.frame.findChild<CDesignView*>();

        auto* rotation =
            qobject_cast<QDoubleSpinBox*>(VisibleWidget(ribbon, RIBBON_COMMAND::kTraceRotation));
        if (rotation == nullptr)
            rotation =
                VisibleWidget(ribbon, RIBBON_COMMAND::kTraceRotation)->findChild<QDoubleSpinBox*>();
        QVERIFY(rotation != nullptr);
        QCOMPARE(rotation->minimum(), -180.0);
        QCOMPARE(rotation->maximum(), 180.0);
        rotation->setFocus();
        rotation->selectAll();
        QTest::keyClicks(rotation, typed);
        QTest::keyClick(rotation, Qt::Key_Return);
        RunSentCommands();
        const double expected = locale.toDouble(typed);
        QCOMPARE(view.GetTraceImage().GetRotation(), expected);
        QCOMPARE(rotation->text(), typed);
        // A step of the spin buttons is a whole degree.
        QTest::keyClick(rotation, Qt::Key_Up);
        RunSentCommands();
        QCOMPARE(view.GetTraceImage().GetRotation(), expected + 1.0);
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
    }

    // Assistive technology, which has no Enter, places the picture through the spin boxes'
    // editable text (or a spin box's value): a number is applied at once, read in the user's
    // locale, and the box shows it; what the box cannot take (no number, a number out of its
    // range, an emptied box) is refused without a word and the box shows the value in force
    // again.
    void assistiveTechnologyPlacesThePicture_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("command");
        // Written into the box's text; null: the value 30 given through its value interface.
        QTest::addColumn<QString>("written");
        // The picture's X, Y or rotation after, and what the box shows.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        const int x = RIBBON_COMMAND::kTraceX;
        const int y = RIBBON_COMMAND::kTraceY;
        const int rotation = RIBBON_COMMAND::kTraceRotation;
        QTest::newRow("X Pos 25") << english << x << "25" << 25.0 << "25";
        QTest::newRow("Y Pos -40") << english << y << "-40" << -40.0 << "-40";
        QTest::newRow("Rotation 12.5") << english << rotation << "12.5" << 12.5 << "12.5";
        QTest::newRow("Rotation -37,5 (de)") << german << rotation << "-37,5" << -37.5 << "-37,5";
        QTest::newRow("X Pos by its value") << english << x << QString() << 30.0 << "30";
        QTest::newRow("X Pos out of range refused") << english << x << "5000" << 0.0 << "0";
        QTest::newRow("Rotation no number refused (de)")
            << german << rotation << "abc" << 0.0 << "0,0";
        QTest::newRow("Y Pos emptied refused") << english << y << "" << 0.0 << "0";
    }
    void assistiveTechnologyPlacesThePicture()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, command);
        QFETCH(QString, written);
        QFETCH(double, value);
        QFETCH(QString, shown);
        const CScopedUserLocale user(locale);
        CProgram program;
        CDialogScript script;
        ShowTracing(program, script);
        if (QTest::currentTestFailed()) return;
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        const CBackgroundTraceImage& trace =
            program.frame.findChild<CDesignView*>()->GetTraceImage();
        const auto read = [&trace, command] { return Placement(trace, command); };
        QCOMPARE(read(), 0.0);
        auto* spin = VisibleWidget(ribbon, command)->findChild<QAbstractSpinBox*>();
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(spin);
        QVERIFY(box != nullptr);

        CDialogScript noMessage;
        if (written.isNull()) {
            QVERIFY(box->valueInterface() != nullptr);
            box->valueInterface()->setCurrentValue(30);
        } else {
            QVERIFY(box->editableTextInterface() != nullptr);
            box->editableTextInterface()->replaceText(
                0, static_cast<int>(box->text(QAccessible::Value).size()), written);
        }
        RunSentCommands();
        QVERIFY2(noMessage.Titles().isEmpty() && noMessage.Unexpected().isEmpty(),
                 qPrintable(noMessage.Unexpected().join(QLatin1Char(','))));
        QCOMPARE(read(), value);
        QCOMPARE(spin->text(), shown);
        QCOMPARE(box->text(QAccessible::Value), shown);
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
    }

    // Values of a thousand and more are read as typed, and what the box then shows reads back as
    // the same value; a magnification typed with the user's group separator is refused with a
    // message naming the box and keeps the magnification (one reader for every number box, which
    // takes no group separator: "1.500" may be meant as one and a half); the magnification the
    // slider sets at its end (1000) shows in the user's locale and reads back too.
    void numbersOfAThousandAndMoreAreReadAsTyped_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        // How the magnification of 1000 shows.
        QTest::addColumn<QString>("thousand");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        const int magnify = RIBBON_COMMAND::kTraceMagnifyEdit;
        const int x = RIBBON_COMMAND::kTraceX;
        const int y = RIBBON_COMMAND::kTraceY;
        QTest::newRow("magnify 1500") << english << magnify << "1500" << 1500.0 << "1000.0";
        // Refused: the magnification stays at 100.
        QTest::newRow("magnify 2,500.5 refused")
            << english << magnify << "2,500.5" << 100.0 << "1000.0";
        QTest::newRow("magnify 12000") << english << magnify << "12000" << 12000.0 << "1000.0";
        QTest::newRow("magnify 2.500,5 (de) refused")
            << german << magnify << "2.500,5" << 100.0 << "1000,0";
        QTest::newRow("magnify 1500,25 (de)")
            << german << magnify << "1500,25" << 1500.25 << "1000,0";
        QTest::newRow("x 1500") << english << x << "1500" << 1500.0 << "1000.0";
        QTest::newRow("x 1,999") << english << x << "1,999" << 1999.0 << "1000.0";
        QTest::newRow("y -1250") << english << y << "-1250" << -1250.0 << "1000.0";
        QTest::newRow("x 1.500 (de)") << german << x << "1.500" << 1500.0 << "1000,0";
        QTest::newRow("y -2000 (de)") << german << y << "-2000" << -2000.0 << "1000,0";
    }
    void numbersOfAThousandAndMoreAreReadAsTyped()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, command);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, thousand);
        const CScopedUserLocale user(locale);
        CProgram program;
        CDialogScript script;
        ShowTracing(program, script);
        if (QTest::currentTestFailed()) return;
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        const CBackgroundTraceImage& trace =
            program.frame.findChild<CDesignView*>()->GetTraceImage();
        const auto box = [&ribbon](int id) -> QLineEdit* {
            QWidget* element = VisibleWidget(ribbon, id);
            return element != nullptr ? element->findChild<QLineEdit*>() : nullptr;
        };
        const auto read = [&trace, command] { return Placement(trace, command); };
        QVERIFY(box(command) != nullptr);
        const bool grouped =
            command == RIBBON_COMMAND::kTraceMagnifyEdit && typed.contains(locale.groupSeparator());
        QString message;
        if (grouped) {
            CDialogScript refusal;
            refusal.EscapeMessage(message);
            EnterInBox(box(command), typed);
            QVERIFY(refusal.IsDone());
        } else {
            EnterInBox(box(command), typed);
        }
        QCOMPARE(message, grouped ? UiString(UI_STRING::kEnterANumberFor).arg("Magnify") : "");
        QCOMPARE(read(), value);
        EnterInBox(box(command), box(command)->text());
        QCOMPARE(read(), value);

        auto* slider =
            VisibleWidget(ribbon, RIBBON_COMMAND::kTraceMagnifySlider)->findChild<QSlider*>();
        QVERIFY(slider != nullptr);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        QTest::keyClick(slider, Qt::Key_End);
        RunSentCommands();
        QCOMPARE(trace.GetMagnification(), 1000.0);
        QCOMPARE(box(RIBBON_COMMAND::kTraceMagnifyEdit)->text(), thousand);
        EnterInBox(box(RIBBON_COMMAND::kTraceMagnifyEdit),
                   box(RIBBON_COMMAND::kTraceMagnifyEdit)->text());
        QCOMPARE(trace.GetMagnification(), 1000.0);
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
    }

    void aFailedLoadIsReportedAndDisablesTheSettings()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CDesignView& view = *program.frame.findChild<CDesignView*>();
        {
            CDialogScript loads;
            loads.ChooseFile(m_picture);
            program.Command(RIBBON_COMMAND::kTraceLoad)->trigger();
            QVERIFY(loads.IsDone());
        }
        QVERIFY(view.GetTraceImage().IsShown());

        const QString broken = QString::fromStdString(m_folder.Write("broken.jpg", "no picture"));
        CDialogScript fails;
        fails.ChooseFile(broken).Escape();
        program.Command(RIBBON_COMMAND::kTraceLoad)->trigger();
        QVERIFY(fails.IsDone());
        QCOMPARE(fails.Titles().at(1), UiString(UI_STRING::kTraceLoadError));
        QVERIFY(!view.GetTraceImage().IsShown());
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kTraceMagnifyEdit));
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kTraceUse));
    }
};

QTEST_MAIN(CTraceImageTest)
#include "test_traceimage.moc"
