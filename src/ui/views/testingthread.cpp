/*
 * Runs one self-test on a worker thread and posts its pictures and its end to the receiver's
 * thread. Run waits for a drawable size, lets the test paint into an off-screen image, then
 * reports the end even if nothing ran. The test calls back into Refresh, Pause and Trace
 * meanwhile.
 */
#include "ui/views/testingthread.h"

#include "geometry/matrix3dslow.h"
#include "ui/base/qtcanvas.h"

#include <QDebug>
#include <QObject>
#include <QPainter>

#include <algorithm>

namespace {

// The pause between two looks at an empty client area.
constexpr std::chrono::milliseconds kSizeLookPause{1000};
// Model units that fit the smaller side of the picture.
constexpr double kModelSpan = 200.0;

// Width takes the upper 32 bits and height the lower, so one atomic load never pairs a new width
// with an old height; negative sides become 0.
std::uint64_t PackSize(QSize size)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(0, size.width())))
            << 32) |
           static_cast<std::uint32_t>(std::max(0, size.height()));
}

QSize UnpackSize(std::uint64_t packed)
{
    return {static_cast<int>(packed >> 32), static_cast<int>(packed & 0xffffffffU)};
}

}  // namespace

CTestingThread::CTestingThread(std::unique_ptr<CCanTest> test, QObject& receiver, QSize clientSize,
                               COptions options, CShowPicture show, CFinished finished)
    : m_test(std::move(test)),
      m_receiver(&receiver),
      m_options(options),
      m_show(std::move(show)),
      m_finishedCall(std::move(finished)),
      m_clientSize(PackSize(clientSize)),
      m_worker([this](const std::stop_token& stop) { Run(stop); })
{}

CTestingThread::~CTestingThread()
{
    // The stop request comes first: it cuts a paced wait short, which join would otherwise sit
    // out.
    m_worker.request_stop();
    m_worker.join();
}

void CTestingThread::SetClientSize(QSize size)
{
    m_clientSize.store(PackSize(size));
}

std::vector<std::string> CTestingThread::GetTraceLines() const
{
    const std::lock_guard lock(m_mutex);
    return m_trace;
}

void CTestingThread::Run(const std::stop_token& stop)
{
    m_stop = stop;
    const QSize size = WaitForClientSize();
    if (!size.isEmpty()) {
        // Model (x, y) shows at (w/2 + s x, h/2 - s y).
        const double s = std::min(size.width(), size.height()) / kModelSpan;
        // At 800 x 600 pixels s is 3, so model (10, 20) lands on (430, 240).
        CMatrix3DSlow view;
        view.SetScale(s, -s, 1.0);
        view.Multiply(CMatrix3DSlow().SetTranslation(size.width() / 2.0, size.height() / 2.0, 0.0),
                      0);
        m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(Qt::white);
        QPainter painter(&m_picture);
        CQtCanvas canvas(painter);
        m_test->Test(canvas, view, *this);
    }
    // Set before the call is queued, so the receiver already finds IsFinished true.
    m_finished.store(true);
    QMetaObject::invokeMethod(m_receiver, m_finishedCall, Qt::QueuedConnection);
}

QSize CTestingThread::WaitForClientSize()
{
    // A paced run gives up after about 17 seconds, an unpaced one at once.
    for (int look = 0; look < kSizeLooks; ++look) {
        const QSize size = UnpackSize(m_clientSize.load());
        if (!size.isEmpty()) return size;
        if (!Pause(kSizeLookPause)) return {};
    }
    return {};
}

// The queued call holds its own copies of callback and picture, so later drawing cannot alter it.
void CTestingThread::Refresh()
{
    // The painter on the picture stays open: a copy holds what it has drawn so far.
    QMetaObject::invokeMethod(
        m_receiver, [show = m_show, picture = m_picture.copy()] { show(picture); },
        Qt::QueuedConnection);
}

bool CTestingThread::Pause(std::chrono::milliseconds wait)
{
    // Checked before the unpaced shortcut, so that unpaced runs can be stopped too.
    if (m_stop.stop_requested()) return false;
    if (!m_options.paced) return true;
    std::unique_lock lock(m_mutex);
    // Nothing but a stop request ends the wait early.
    m_wake.wait_for(lock, m_stop, wait, [] { return false; });
    return !m_stop.stop_requested();
}

void CTestingThread::Trace(std::string_view line)
{
    qInfo().noquote() << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    const std::lock_guard lock(m_mutex);
    m_trace.emplace_back(line);
}
