// The geometry self-test harness: the oriented-rectangle self-test run from the design view's
// Run Test command on its worker, its last picture against a reference (tests/data/ui; run with
// MIRVEX_UPDATE_REFERENCE=1 to write it anew), its trace, the wait for a drawable area, and a
// run asked to stop and joined when its harness or the view goes.
#include "core/canvas.h"
#include "cuts/parts/registerparts.h"
#include "designviewfixture.h"
#include "geometry/boundingrectselftest.h"
#include "geometry/cantest.h"
#include "geometry/matrix3dslow.h"
#include "ui/base/commandids.h"
#include "ui/views/designview.h"
#include "ui/views/testingthread.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// A test that pauses until it is asked to stop, and says that it returned.
class CWaitingTest final : public CCanTest
{
  public:
    explicit CWaitingTest(std::shared_ptr<std::atomic<bool>> returned)
        : m_returned(std::move(returned))
    {}
    void Test(CCanvas& /*canvas*/, const CMatrix3DSlow& /*view*/, ISelfTestHost& host) override
    {
        host.Refresh();
        while (host.Pause(std::chrono::hours(1))) {
        }
        m_returned->store(true);
    }

  private:
    std::shared_ptr<std::atomic<bool>> m_returned;
};

// Draws one dot where the model point (10, 10) lands.
class CDotTest final : public CCanTest
{
  public:
    void Test(CCanvas& canvas, const CMatrix3DSlow& view, ISelfTestHost& host) override
    {
        CDPoint2D point(10.0, 10.0);
        const CCanvasPoint pixel = view.TransformPoint(point).ToCPoint();
        canvas.FillRectangle(CCanvasBrush{0xff000000U}, pixel.x, pixel.y, 1, 1);
        host.Refresh();
    }
};

int Count(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Watches the self-test's worker through the trace lines it writes (the harness writes each as
// an information message, on the worker): how many it wrote after the test asked for the stop,
// and whether the thread that wrote them has ended, which a mark kept in that thread's own
// storage tells, since the thread destroys it as it ends.
class CWorkerWatch
{
  public:
    CWorkerWatch()
    {
        s_watch = this;
        m_previous = qInstallMessageHandler(&Handle);
    }
    ~CWorkerWatch()
    {
        qInstallMessageHandler(m_previous);
        s_watch = nullptr;
    }
    CWorkerWatch(const CWorkerWatch&) = delete;
    CWorkerWatch& operator=(const CWorkerWatch&) = delete;

    void AskingToStop() { m_stopAsked = true; }
    [[nodiscard]] int LinesAfterStop() const { return m_linesAfterStop.load(); }
    [[nodiscard]] bool WorkerSeen() const { return m_workerSeen.load(); }
    [[nodiscard]] bool WorkerEnded() const { return m_workerEnded->load(); }

  private:
    // Sets its flag when the thread it lives in ends.
    struct CThreadEndMark
    {
        std::shared_ptr<std::atomic<bool>> ended;
        ~CThreadEndMark()
        {
            if (ended) ended->store(true);
        }
    };

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        CWorkerWatch* watch = s_watch.load();
        if (watch != nullptr && type == QtInfoMsg &&
            std::this_thread::get_id() != watch->m_mainThread) {
            thread_local CThreadEndMark mark;
            if (!mark.ended) mark.ended = watch->m_workerEnded;
            watch->m_workerSeen = true;
            if (watch->m_stopAsked) ++watch->m_linesAfterStop;
        }
        if (watch != nullptr && watch->m_previous != nullptr)
            watch->m_previous(type, context, text);
    }

    static inline std::atomic<CWorkerWatch*> s_watch{nullptr};
    const std::thread::id m_mainThread = std::this_thread::get_id();
    QtMessageHandler m_previous = nullptr;
    std::atomic<bool> m_stopAsked{false};
    std::atomic<int> m_linesAfterStop{0};
    std::atomic<bool> m_workerSeen{false};
    std::shared_ptr<std::atomic<bool>> m_workerEnded = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

class CSelfTestTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    void runTestShowsTheRectanglesOfTheLastRound()
    {
        CViewedDocument viewed;
        CDesignView& view = *viewed.view;
        QSignalSpy finished(&view, &CDesignView::SelfTestFinished);
        view.OnRunTest({.paced = false, .seed = 1234});
        QVERIFY(finished.wait(60000));
        QCOMPARE(view.GetTestPicture().size(), kClient);
        const std::vector<std::string> trace = view.GetSelfTests().front()->GetTraceLines();
        for (const char* fixed :
             {"passed large distance away not intersecting", "passed close not intersecting",
              "passed AA enclosing", "passed AA enclosed by non AA",
              "passed intersection of non AA top right edge",
              "passed intersection of non AA bottom right edge",
              "passed intersection of non AA bottom left edge",
              "passed intersection of non AA top left edge"})
            QCOMPARE(Count(trace, fixed), 1);
        QCOMPARE(Count(trace, "intersection") + Count(trace, "no intersection"),
                 CBoundingRectSelfTest::kOverlapRounds);
        CompareWithReference(view.GetTestPicture(), QStringLiteral("selftest-boundingrect.png"));
        // The picture shows over the design until the design is drawn again.
        view.viewport()->repaint();
        QCOMPARE(view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 view.GetTestPicture().convertToFormat(QImage::Format_RGB32));
        view.Render();
        QVERIFY(view.GetTestPicture().isNull());
    }

    // Model (10, 10) in a 400 by 300 area: the scale is 1.5 and the origin at the centre.
    void placesTheModelOriginAtTheCentre()
    {
        QObject receiver;
        QImage shown;
        bool ended = false;
        CTestingThread run(
            std::make_unique<CDotTest>(), receiver, QSize(400, 300), {.paced = false, .seed = 0},
            [&shown](const QImage& picture) { shown = picture; }, [&ended] { ended = true; });
        QTRY_VERIFY(ended);
        QCOMPARE(shown.size(), QSize(400, 300));
        QCOMPARE(qGray(shown.pixel(215, 135)), 0);
        QCOMPARE(qGray(shown.pixel(214, 135)), 255);
    }

    // With no area to draw in the worker looks again after each pause; a stop ends the wait.
    void waitsForADrawableArea()
    {
        QObject receiver;
        int pictures = 0;
        bool ended = false;
        auto run = std::make_unique<CTestingThread>(
            std::make_unique<CDotTest>(), receiver, QSize(0, 0), CTestingThread::COptions{},
            [&pictures](const QImage&) { ++pictures; }, [&ended] { ended = true; });
        run->SetClientSize(QSize(400, 300));
        QTRY_VERIFY_WITH_TIMEOUT(ended, 5000);
        QCOMPARE(pictures, 1);

        ended = false;
        run = std::make_unique<CTestingThread>(
            std::make_unique<CDotTest>(), receiver, QSize(0, 0), CTestingThread::COptions{},
            [&pictures](const QImage&) { ++pictures; }, [&ended] { ended = true; });
        QVERIFY(!run->IsFinished());
        run.reset();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(pictures, 1);
    }

    void stoppingJoinsARunningTest()
    {
        QObject receiver;
        auto returned = std::make_shared<std::atomic<bool>>(false);
        QImage shown;
        auto run = std::make_unique<CTestingThread>(
            std::make_unique<CWaitingTest>(returned), receiver, QSize(100, 100),
            CTestingThread::COptions{}, [&shown](const QImage& picture) { shown = picture; },
            [] {});
        QTRY_VERIFY(!shown.isNull());
        QVERIFY(!returned->load());
        run.reset();
        // The test itself returned: the worker was asked and joined, not cut off.
        QVERIFY(returned->load());
    }

    // A paced run lasts minutes. The view's end stops it where it is: the worker leaves the
    // pause it is in at once, or finishes the round it is drawing, which writes one trace line;
    // and the view's end returns only once the worker's thread has ended.
    void closingTheViewStopsTheRun()
    {
        CWorkerWatch watch;
        CViewedDocument viewed;
        QSignalSpy shown(viewed.view.get(), &CDesignView::TestPictureShown);
        QVERIFY(viewed.view->OnCmdMsg(RIBBON_COMMAND::kRunTest));
        QVERIFY(shown.wait(10000));
        QVERIFY(!viewed.view->GetSelfTests().front()->IsFinished());
        QVERIFY(watch.WorkerSeen());
        watch.AskingToStop();
        viewed.view.reset();
        QVERIFY(watch.WorkerEnded());
        QVERIFY2(watch.LinesAfterStop() <= 1, qPrintable(QString::number(watch.LinesAfterStop())));
        QCoreApplication::sendPostedEvents();
    }
};

QTEST_MAIN(CSelfTestTest)
#include "test_selftest.moc"
