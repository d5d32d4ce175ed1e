// The 3D view where OpenGL cannot be had (Qt's offscreen platform gives no context): the tab
// says so in place of the picture, computes nothing and goes away cleanly.
#include "document/mirvexdoc.h"
#include "support/view3dfixture.h"
#include "ui/base/commandids.h"
#include "ui/view3d/view3d.h"

#include <QLabel>
#include <QtTest>

Q_DECLARE_METATYPE(C3DViewNotice)

namespace {

class CView3DWithoutOpenGL : public QObject
{
    Q_OBJECT

  private slots:
    void saysSoInsteadOfCrashing();
    void withoutOpenGLOrAPartEveryCommandIsDisabled();
    void aNoticeSpeaksOfOneCutOrOfSeveral_data();
    void aNoticeSpeaksOfOneCutOrOfSeveral();

  private:
    CScopedTestServices m_services;
};

void CView3DWithoutOpenGL::saysSoInsteadOfCrashing()
{
    SetApplicationServices(&TestApplicationServices());
    AddView3DFixtureTool(*m_services);
    CMirvexDoc document;
    document.SetPart(MakeView3DFixturePart(10, 6)->GetPart()->Clone());
    auto view = std::make_unique<C3DView>(document);
    // Before the tab is shown it only waits for the document to settle.
    QVERIFY(view->GetStatusText().startsWith(QStringLiteral("Calculation completed 0%")));
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QVERIFY(view->GetStatusText().startsWith(QStringLiteral("3D viewing needs OpenGL 3.3")));
    auto* status = view->findChild<QLabel*>(QStringLiteral("threeDViewStatus"));
    QVERIFY(status != nullptr);
    QCOMPARE(view->currentWidget(), status);
    QCOMPARE(status->text(), view->GetStatusText());
    QVERIFY(view->GetCanvas() == nullptr);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(view->GetComputationCount(), 0);
    // A change computes nothing, not even when the tab is shown again (where a view with OpenGL
    // computes at once), and the view closes at once.
    document.UpdateAllViews(EViewHint::Full, nullptr);
    view->hide();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(view->GetComputationCount(), 0);
    QVERIFY(view->GetStatusText().startsWith(QStringLiteral("3D viewing needs OpenGL 3.3")));
    view.reset();
    SetApplicationServices(nullptr);
}

// What the view tells of the cuts it leaves out of its lines, of those too large for the memory
// and of those not shown for a reason of their own: a sentence for one cut and one for several in
// each part, both parts when both happen, the numbers grouped in the locale's way.
void CView3DWithoutOpenGL::aNoticeSpeaksOfOneCutOrOfSeveral_data()
{
    QTest::addColumn<C3DViewNotice>("notice");
    QTest::addColumn<QString>("told");
    const QString one = QStringLiteral(
        "The tool paths of the cut star are not drawn: the tool paths of the part hold more than "
        "the 10,000,000 points the 3D view can draw. The stock shows every cut all the same.");
    const QString tooLarge =
        QStringLiteral("1,200 cuts are not shown, the first of them the cut grid: they are too "
                       "large to make in the memory there is.");
    QTest::addRow("nothing") << C3DViewNotice{} << QString();
    QTest::addRow("lines of one cut") << C3DViewNotice{{1, "star"}, 10'000'000, {}, {}, {}} << one;
    QTest::addRow("lines of several cuts")
        << C3DViewNotice{{2500, "star"}, 10'000'000, {}, {}, {}}
        << QStringLiteral("The tool paths of 2,500 cuts are not drawn, the first of them the cut "
                          "star: the tool paths of the part hold more than the 10,000,000 points "
                          "the 3D view can draw. The stock shows every cut all the same.");
    QTest::addRow("one cut too large")
        << C3DViewNotice{{}, 0, {1, "grid"}, {}, {}}
        << QStringLiteral(
               "The cut grid is not shown: it is too large to make in the memory there is.");
    QTest::addRow("both") << C3DViewNotice{{1, "star"}, 10'000'000, {1200, "grid"}, {}, {}}
                          << one + QLatin1Char(' ') + tooLarge;
    const std::string reason = "The combination Panel is not combined: its drill patterns have "
                               "40,000 holes, more than the 5,000 that one combination can hold.";
    QTest::addRow("one cut for its reason")
        << C3DViewNotice{{}, 0, {}, {1, "Panel"}, reason}
        << QStringLiteral("The cut Panel is not shown. ") + QString::fromStdString(reason);
    QTest::addRow("several cuts for their reasons")
        << C3DViewNotice{{}, 0, {}, {1500, "Panel"}, reason}
        << QStringLiteral("1,500 cuts are not shown, the first of them the cut Panel. ") +
               QString::fromStdString(reason);
}

void CView3DWithoutOpenGL::aNoticeSpeaksOfOneCutOrOfSeveral()
{
    QFETCH(C3DViewNotice, notice);
    QFETCH(QString, told);
    QCOMPARE(Describe3DViewNotice(notice, QLocale(QLocale::English, QLocale::UnitedStates)), told);
}

void CView3DWithoutOpenGL::withoutOpenGLOrAPartEveryCommandIsDisabled()
{
    using namespace RIBBON_COMMAND;
    // The transparency slider's opacities.
    for (const auto& [slider, opacity] : std::initializer_list<std::pair<int, int>>{
             {0, 0}, {50, 127}, {98, 249}, {99, 255}, {100, 255}})
        QCOMPARE(Get3DViewOpacity(slider), opacity);
    SetApplicationServices(&TestApplicationServices());
    CMirvexDoc document;
    {
        // No part: nothing to show and nothing to do.
        C3DView view(document);
        QCOMPARE(view.GetStatusText(), QStringLiteral("No Part Defined"));
        for (const int id : VIEW3D_COMMAND::kAll) {
            const C3DViewCommandState state = view.GetCommandState(id);
            const bool offered = id == kReCenter || id == k3DResetRotation;
            QVERIFY2(state.enabled == offered, qPrintable(QString::number(id)));
        }
        QVERIFY(view.GetCommandState(k3DRenderStart).visible);
        QVERIFY(!view.GetCommandState(k3DRenderStop).visible);
        view.OnDisplayCommand(k3DWireframe);
        QVERIFY(!view.GetSettings().drawing.wireframe);
    }
    document.SetPart(MakeView3DFixturePart(10, 6)->GetPart()->Clone());
    C3DView view(document);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A part but no OpenGL: the mouse modes still choose, the display commands do nothing.
    QVERIFY(view.GetCommandState(k3DRotate).checked);
    QVERIFY(!view.GetCommandState(k3DWireframe).enabled);
    QVERIFY(!view.GetCommandState(k3DRenderStart).enabled);
    view.OnDisplayCommand(k3DShowToolPaths);
    QVERIFY(view.GetSettings().drawing.showToolPaths);
    SetApplicationServices(nullptr);
}

}  // namespace

QTEST_MAIN(CView3DWithoutOpenGL)
#include "test_view3d.moc"
