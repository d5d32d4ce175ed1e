#include "ui/dialogs/checkupdatesdlg.h"

#include "ui/base/uistrings.h"
#include "ui/dialogs/hyperlink.h"
#include "ui/dialogs/weblinks.h"

#include <QGroupBox>
#include <QLabel>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The page of the maker's site that tells of new versions.
const QString kUpdatesPage = QStringLiteral("updates.html");
constexpr quint16 kHttpsPort = 443;
// Long enough for a slow connection, short enough that the user is not left wondering.
constexpr int kProbeSeconds = 10;

}  // namespace

CCheckUpdatesDlg::CProbeTarget CCheckUpdatesDlg::DefaultProbeTarget()
{
    return {UiString(UI_STRING::kWebHost), kHttpsPort, kProbeSeconds};
}

CCheckUpdatesDlg::CCheckUpdatesDlg(QWidget* parent, const CProbeTarget& target)
    : QDialog(parent),
      m_version(new QLabel(VersionLine())),
      m_status(new QLabel(UiString(UI_STRING::kUpdateChecking))),
      m_link(new CHyperlink(UiString(UI_STRING::kCheckForUpdatesLink)))
{
    setObjectName(QStringLiteral("checkUpdatesDlg"));
    setWindowTitle(UiString(UI_STRING::kCheckForUpdates));

    auto* box = new QGroupBox(UiString(UI_STRING::kInstructions));
    auto* boxLayout = new QVBoxLayout(box);
    auto* instruction = new QLabel(UiString(UI_STRING::kUpdateInstruction));
    instruction->setWordWrap(true);
    boxLayout->addWidget(instruction);
    m_version->setObjectName(QStringLiteral("version"));
    boxLayout->addWidget(m_version);
    m_link->setObjectName(QStringLiteral("updatesLink"));
    m_link->SetURLPrefix(kSecureWebPrefix);
    m_link->SetURL(UiString(UI_STRING::kWebHost) + QLatin1Char('/') + kUpdatesPage);
    FitLink(*m_link);
    boxLayout->addWidget(m_link, 0, Qt::AlignLeft);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    boxLayout->addWidget(m_status);

    auto* fallback =
        new QLabel(UiString(UI_STRING::kUpdateFallback).arg(UiString(UI_STRING::kWebHost)));
    fallback->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(fallback);

    StartProbe(target);
}

void CCheckUpdatesDlg::StartProbe(const CProbeTarget& target)
{
    m_socket = new QTcpSocket(this);
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    connect(m_socket, &QTcpSocket::connected, this, [this] { FinishProbe(true, {}); });
    connect(m_socket, &QTcpSocket::errorOccurred, this,
            [this] { FinishProbe(false, m_socket->errorString()); });
    connect(m_timeout, &QTimer::timeout, this, [this, seconds = target.timeoutSeconds] {
        FinishProbe(false, UiString(UI_STRING::kUpdateTimedOut).arg(seconds));
    });
    m_timeout->start(target.timeoutSeconds * 1000);
    m_socket->connectToHost(target.host, target.port);
}

void CCheckUpdatesDlg::FinishProbe(bool reachable, const QString& reason)
{
    if (!m_timeout->isActive()) return;
    m_timeout->stop();
    m_socket->disconnect(this);
    m_socket->abort();
    m_status->setText(reachable ? UiString(UI_STRING::kUpdateReachable)
                                : UiString(UI_STRING::kUpdateUnreachable).arg(reason));
    emit ProbeFinished(reachable);
}
