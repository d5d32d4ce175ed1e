#include "ui/preview/renderframewnd.h"

#include "core/atomicfile.h"
#include "ui/base/uistrings.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace {

QString CompletedTitle(long long percent)
{
    return QStringLiteral("%1% %2").arg(percent).arg(UiString(UI_STRING::kCompleted));
}

}  // namespace

CRenderFrameWnd::CRenderFrameWnd(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("renderFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_view = new CRenderView(this);
    setCentralWidget(m_view);
    QToolBar* bar = addToolBar(UiString(UI_STRING::kPhotorealisticPreview));
    bar->setObjectName(QStringLiteral("renderToolBar"));
    bar->setMovable(false);
    m_save = bar->addAction(UiString(UI_STRING::kSavePicture), this, [this] { SavePicture(); });
    m_save->setObjectName(QStringLiteral("renderSave"));
    m_stop = bar->addAction(UiString(UI_STRING::kStopAndClose), this, [this] { close(); });
    m_stop->setObjectName(QStringLiteral("renderStop"));
    QAction* closeAction =
        bar->addAction(UiString(UI_STRING::kClosePicture), this, [this] { close(); });
    closeAction->setObjectName(QStringLiteral("renderClose"));
    setWindowTitle(CompletedTitle(0));
    UpdateActions();
}

bool CRenderFrameWnd::OpenImage(int width, int height, int channels)
{
    m_width = width;
    m_height = height;
    m_pixelCount = 0;
    m_renderPercent = 0;
    const bool opened = m_view->OpenImage(width, height, channels);
    // The window grows or shrinks by what the picture area lacks or has too much.
    layout()->activate();
    resize(size() - m_view->size() + QSize(width, height));
    layout()->activate();
    setWindowTitle(CompletedTitle(0));
    show();
    raise();
    UpdateActions();
    return opened;
}

bool CRenderFrameWnd::WriteData(const CRenderView::CBlock& block)
{
    const int written = m_view->WriteData(block);
    if (written < 0) return false;
    m_pixelCount += written;
    UpdateProgressTitle();
    return true;
}

void CRenderFrameWnd::SetRenderProgress(int percent)
{
    if (m_view->IsFinished()) return;
    m_renderPercent = std::clamp(percent, 0, 100);
    UpdateProgressTitle();
}

void CRenderFrameWnd::UpdateProgressTitle()
{
    const long long area = static_cast<long long>(m_width) * m_height;
    const long long written = area > 0 ? m_pixelCount * 100 / area : 0;
    setWindowTitle(CompletedTitle(std::max<long long>(written, m_renderPercent)));
}

void CRenderFrameWnd::FinishImage()
{
    m_view->MarkFinished();
    setWindowTitle(m_baseTitle + QLatin1Char('-') + UiString(UI_STRING::kPhotorealisticPreview));
    UpdateActions();
}

void CRenderFrameWnd::UpdateActions()
{
    const bool finished = m_view->IsFinished();
    m_save->setEnabled(finished && !m_view->GetPicture().isNull());
    m_stop->setEnabled(!finished);
}

bool CRenderFrameWnd::SavePictureTo(const QString& path) const
{
    if (!m_view->IsFinished() || m_view->GetPicture().isNull()) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !m_view->GetPicture().save(&buffer, "jpeg"))
        return false;
    return !SaveTextFileAtomically(
                std::filesystem::path(path.toStdString()),
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                .Failed();
}

bool CRenderFrameWnd::SavePicture()
{
    if (!m_save->isEnabled()) return false;
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.setNameFilters(
        {UiFileFilter(UI_STRING::kJpegFiles), UiFileFilter(UI_STRING::kAllFiles)});
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setObjectName(QStringLiteral("renderSaveDialog"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString path = dialog.selectedFiles().front();
    if (SavePictureTo(path)) return true;
    QMessageBox::warning(this, UiString(UI_STRING::kPhotorealisticPreview),
                         UiString(UI_STRING::kPictureNotSaved).arg(path));
    return false;
}

void CRenderFrameWnd::closeEvent(QCloseEvent* event)
{
    emit Closed();
    QMainWindow::closeEvent(event);
}
