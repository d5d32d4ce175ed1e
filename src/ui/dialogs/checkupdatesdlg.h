// CCheckUpdatesDlg: "Check For Updates". It shows the program's version and a link to the maker's
// updates page ("/updates.html" on the maker's host, over https, opened through the desktop), and
// says in plain words whether that page can be reached from here: while the dialog opens it tries
// to connect to the host and reports, within a few seconds, either that the page can be reached or
// that it cannot, with the reason (no network, unknown host, refused, no answer in time). The link
// works either way; the last line names the host for a user whose desktop opens no browser.
//
// The reachability probe is a plain connection attempt with a time limit; it sends nothing.
// Closing the dialog abandons it. User-interface thread only.
#pragma once

#include <QDialog>
#include <QString>

class CHyperlink;
class QLabel;
class QTcpSocket;
class QTimer;

class CCheckUpdatesDlg final : public QDialog
{
    Q_OBJECT

  public:
    // Where the reachability probe connects, and how long it waits for an answer.
    struct CProbeTarget
    {
        QString host;
        quint16 port = 0;
        int timeoutSeconds = 0;
    };
    // The maker's host, port 443, ten seconds.
    [[nodiscard]] static CProbeTarget DefaultProbeTarget();

    explicit CCheckUpdatesDlg(QWidget* parent = nullptr,
                              const CProbeTarget& target = DefaultProbeTarget());

    [[nodiscard]] QLabel* GetVersionLabel() const { return m_version; }
    [[nodiscard]] QLabel* GetStatusLabel() const { return m_status; }
    [[nodiscard]] CHyperlink* GetLink() const { return m_link; }

  signals:
    // The probe has its answer (the status line says it).
    void ProbeFinished(bool reachable);

  private:
    void StartProbe(const CProbeTarget& target);
    void FinishProbe(bool reachable, const QString& reason);

    QLabel* m_version;
    QLabel* m_status;
    CHyperlink* m_link;
    QTcpSocket* m_socket = nullptr;
    QTimer* m_timeout = nullptr;
};
