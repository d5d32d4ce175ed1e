// CTestingThread: runs a geometry class's visual self-test (geometry/cantest.h) on a worker
// thread of its own, a developer's harness behind the design view's Run Test command. The worker
// draws into an off-screen picture of the view's client size (model origin at its centre, y up,
// 200 model units across its smaller side) and hands a copy of it to the view after every step
// the test shows; each copy reaches the view by a queued call on the user-interface thread, as
// does the end of the run. The test changes no document data.
//
// Start: while the client size the view reports is empty, the worker looks again after each pause
// (at most 17 looks) and gives up without running the test.
//
// Pacing: paced runs pause as the test asks (a second per round, a few minutes in all); unpaced
// runs go straight through, for tests of the harness. The random cases take the seed given.
//
// Threads: the owner must outlive the object; the object must outlive the view's delivery of
// its calls, which the destructor guarantees by asking the worker to stop and joining it: a run is
// never terminated by force, and a pause ends at once when the worker is asked to stop. The
// client size may be changed from the user-interface thread while the worker reads it.
#pragma once

#include "geometry/cantest.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QObject;

class CTestingThread final : public ISelfTestHost
{
  public:
    // How the harness runs its test.
    struct COptions
    {
        bool paced = true;
        unsigned seed = 0;
    };
    // Called on the thread of receiver with each picture the test shows.
    using CShowPicture = std::function<void(const QImage&)>;
    // Called on the thread of receiver when the run has ended (also after giving up).
    using CFinished = std::function<void()>;

    // The size looks at most this many times for a drawable client area.
    static constexpr int kSizeLooks = 17;

    // Starts the worker on test. receiver delivers the calls; it must outlive this object.
    CTestingThread(std::unique_ptr<CCanTest> test, QObject& receiver, QSize clientSize,
                   COptions options, CShowPicture show, CFinished finished);
    CTestingThread(const CTestingThread&) = delete;
    CTestingThread& operator=(const CTestingThread&) = delete;
    // Asks the worker to stop and joins it.
    ~CTestingThread() override;

    // The view's client size, read by the worker when it starts drawing.
    void SetClientSize(QSize size);
    [[nodiscard]] bool IsFinished() const { return m_finished.load(); }
    // The trace lines written so far.
    [[nodiscard]] std::vector<std::string> GetTraceLines() const;

    // --- ISelfTestHost (worker thread) -------------------------------------------------------
    void Refresh() override;
    [[nodiscard]] bool Pause(std::chrono::milliseconds wait) override;
    void Trace(std::string_view line) override;
    [[nodiscard]] unsigned GetSeed() const override { return m_options.seed; }

  private:
    void Run(const std::stop_token& stop);
    // The client size once it is not empty; an empty size when the worker gives up or stops.
    [[nodiscard]] QSize WaitForClientSize();

    std::unique_ptr<CCanTest> m_test;
    QObject* m_receiver;
    COptions m_options;
    CShowPicture m_show;
    CFinished m_finishedCall;
    std::atomic<std::uint64_t> m_clientSize;
    std::atomic<bool> m_finished{false};
    // Worker only: the picture drawn on.
    QImage m_picture;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::vector<std::string> m_trace;
    std::stop_token m_stop;
    // Last: started once everything above is ready, stopped and joined first.
    std::jthread m_worker;
};
