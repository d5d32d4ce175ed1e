// CBugReportDlg: "Bug Report", where the user describes a problem and sends it to the maker.
//
// The dialog holds three texts: what the system is (filled in: product, version, memory,
// operating system, word size), what went wrong and how to make it happen again (both with a
// prompt the user replaces). "Copy" puts the report on the clipboard for any mail program, and
// the address to send it to stands beside it for copying. The "Email Bug Report" link opens a new
// message to that address with the subject "Bug Submission" and the report as its text.
//
// The report: "--Bug Info--" and the lines of the description, an empty line, "--Repeat Steps--"
// and the lines of the steps, an empty line, "--System Info--" and the lines of the system
// information; every line, headers and empty lines included, ends with CR LF. An empty text gives
// one empty line. The user's words are kept exactly as typed: the mail link carries them
// percent-encoded (RFC 6068), so characters such as '&', '#', '%' or '+' reach the message
// unchanged.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class CHyperlink;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The report made of the three texts (see above).
[[nodiscard]] QString BuildBugReport(const QString& description, const QString& steps,
                                     const QString& systemInfo);
// The mail that sends report to address.
[[nodiscard]] QUrl BuildBugReportMail(const QString& address, const QString& report);
// What the dialog tells of the system, one CR LF-ended line each.
[[nodiscard]] QString BuildSystemInfo();

class CBugReportDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit CBugReportDlg(QWidget* parent = nullptr);

    // The report of what the three texts now hold.
    [[nodiscard]] QString GetReport() const;

    [[nodiscard]] QPlainTextEdit* GetDescriptionEdit() const { return m_description; }
    [[nodiscard]] QPlainTextEdit* GetStepsEdit() const { return m_steps; }
    [[nodiscard]] QPushButton* GetCopyButton() const { return m_copy; }
    [[nodiscard]] QLineEdit* GetAddressEdit() const { return m_address; }
    [[nodiscard]] CHyperlink* GetMailLink() const { return m_mailLink; }

  private:
    void OnCopy();
    void OnEmailLink();

    QPlainTextEdit* m_systemInfo;
    QPlainTextEdit* m_description;
    QPlainTextEdit* m_steps;
    QPushButton* m_copy;
    QLineEdit* m_address;
    CHyperlink* m_mailLink;
};
