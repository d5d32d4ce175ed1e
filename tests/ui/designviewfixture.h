// The design view tests' fixture: the application with the part fixture that holds every cut
// kind open and a design view of it, shown with its client area at kClient and driven through
// CViewInput (which the window tests use on their design view too), and the comparison of
// a rendered picture with a stored reference picture (tests/data/ui; MIRVEX_UPDATE_REFERENCE=1
// writes the references anew, to be looked at before they are committed).
#pragma once

#include "document/mirvexdoc.h"
#include "partfixture.h"
#include "picturecompare.h"
#include "support/tempfolder.h"
#include "ui/app/mirvexapp.h"
#include "ui/views/designview.h"

#include <QImage>
#include <QSettings>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

// The view's client area in the pictures and the ruler checks.
inline const QSize kClient(480, 400);

// A design view's client area driven as a user drives it: clicks, drags and keys at client
// points, or at the client point that shows a model point (the view's scale and turn applied).
// A fixture derives from it and names its view once the view exists.
class CViewInput
{
  public:
    [[nodiscard]] QWidget* Client() const { return View().viewport(); }
    [[nodiscard]] QPoint At(const CDPoint2D& model) const
    {
        return View().ModelToScreen(model, false);
    }
    [[nodiscard]] CDPoint2D ModelAt(QPoint client) const
    {
        return View().ScreenToModel(client, false);
    }
    void Click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        QTest::mouseClick(Client(), Qt::LeftButton, keys, at);
    }
    // A double-click as the window system delivers it to a widget: a press and a release, then a
    // double-click event in place of the second press, and its release.
    void DoubleClick(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        QTest::mouseClick(Client(), Qt::LeftButton, keys, at);
        QTest::mouseDClick(Client(), Qt::LeftButton, keys, at);
        QTest::mouseRelease(Client(), Qt::LeftButton, keys, at);
    }
    // A press at from, steps moves along the straight way to to, and the release there, in one
    // burst: what an event sends after it returns (a queued call) runs once the drag is over.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier,
              int steps = 4) const
    {
        DragAtPace(from, to, EDragPace::Burst, keys, steps);
    }
    // How the events of a drag reach the window.
    enum class EDragPace
    {
        // Together, as a quick hand or a busy window has them.
        Burst,
        // Each after what the one before sent has run, as the window's loop turns between them
        // for a hand that moves at its ease.
        OneByOne,
    };
    void DragAtPace(QPoint from, QPoint to, EDragPace pace,
                    Qt::KeyboardModifiers keys = Qt::NoModifier, int steps = 4) const
    {
        const auto turn = [pace] {
            if (pace == EDragPace::OneByOne) QCoreApplication::sendPostedEvents();
        };
        QTest::mousePress(Client(), Qt::LeftButton, keys, from);
        turn();
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(Client(), from + (to - from) * step / steps);
            turn();
        }
        QTest::mouseRelease(Client(), Qt::LeftButton, keys, to);
    }
    // A key pressed with the client area focused.
    void Key(int key) const
    {
        Client()->setFocus();
        QTest::keyClick(Client(), static_cast<Qt::Key>(key));
    }

  protected:
    void DriveView(CDesignView& view) { m_view = &view; }

  private:
    [[nodiscard]] CDesignView& View() const
    {
        if (m_view == nullptr) qFatal("the fixture named no design view");
        return *m_view;
    }

    CDesignView* m_view = nullptr;
};

struct CViewedDocument : CViewInput
{
    // millimetres: the fixture's part as 300 mm by 250 mm with its origin at the bottom-left.
    // part: the part file shown (the fixture with every kind unless given).
    explicit CViewedDocument(bool millimetres = false, const std::filesystem::path& part = kFixture)
        : settings(QString::fromStdString((folder / "settings.ini").string()),
                   QSettings::IniFormat),
          app({folder / "data", std::filesystem::path(MIRVEX_RESOURCE_DIR) / "defaults"}, settings)
    {
        app.LoadLibraries();
        std::string text = ReadBytes(part);
        if (millimetres) ToMillimetres(text);
        CXmlMarkup markup;
        const bool loaded = markup.Load(folder.Write("part.MirvexPart", text));
        if (!loaded) qFatal("the fixture could not be read");
        const CResultWMessages result = Document().LoadFromXml(markup);
        if (result.Failed())
            qFatal("the fixture did not load: %s",
                   result.GetErrors().empty() ? "" : result.GetErrors().front().c_str());
        view = std::make_unique<CDesignView>(Document());
        view->resize(kClient + QSize(CRulerView::kRulerSpace, CRulerView::kRulerSpace));
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get())) qFatal("the view did not show");
        DriveView(*view);
    }
    [[nodiscard]] CMirvexDoc& Document() { return app.GetDocument(); }

    CTempFolder folder;
    QSettings settings;
    CMirvexApp app;
    std::unique_ptr<CDesignView> view;
};

// Compares picture with the stored reference of that file name: a pixel may differ by a little
// (anti-aliasing), only one in 500 by more. With MIRVEX_UPDATE_REFERENCE=1 the reference is
// written instead and the test skipped.
inline void CompareWithReference(const QImage& rendered, const QString& reference)
{
    const QImage picture = rendered.convertToFormat(QImage::Format_RGB32);
    const QString path =
        QString::fromStdString((std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "ui").string()) +
        '/' + reference;
    if (qEnvironmentVariableIntValue("MIRVEX_UPDATE_REFERENCE") == 1) {
        QVERIFY(picture.save(path));
        QSKIP("reference written");
    }
    const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!stored.isNull(), qPrintable(path));
    QCOMPARE(stored.size(), picture.size());
    const int differences = CountDifferences(picture, stored, 48);
    QVERIFY2(differences <= picture.width() * picture.height() / 500,
             qPrintable(QStringLiteral("%1 pixels differ").arg(differences)));
}
