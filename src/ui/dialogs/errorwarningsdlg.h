// CErrorWarningsDlg: the modal dialog that lists the errors and warnings of one or more results
// under a title: first, when any result has errors, a red "Errors" heading with each result's
// title (when it has one) and its errors; then the same in blue for the warnings.
//
// Titles and messages are outside text (cut names, tool descriptions, file contents), so every one
// is escaped before it joins the page: the page holds no markup but the dialog's own, and a
// message shows exactly the characters it holds; line breaks in a message are kept. The page is
// shown in a text browser that follows no link and loads nothing.
//
// Buttons: kShowOK shows a single OK (IDOK); kFixWarnings | kIgnoreWarnings shows "Fix Warnings"
// (IDCANCEL, the answer of Escape and of the close box too) and "Ignore Warnings" (IDRETRY). The
// hint line "Warnings can be ignored, errors must be fixed." shows on request. At least one result
// must hold a message, and the button mask must be one of the two (programming errors otherwise).
#pragma once

#include "core/result.h"

#include <QDialog>
#include <QString>

#include <vector>

class QTextBrowser;

class CErrorWarningsDlg final : public QDialog
{
    Q_OBJECT

  public:
    enum EButtons : int
    {
        kShowOK = 1,
        kFixWarnings = 2,
        kIgnoreWarnings = 4,
    };
    // The answers of exec().
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDRETRY = 4;

    CErrorWarningsDlg(QWidget* parent, const QString& title, bool showHint, int buttons,
                      const CResultWMessages& result);
    CErrorWarningsDlg(QWidget* parent, const QString& title, bool showHint, int buttons,
                      std::vector<CResultWMessages> results);

    [[nodiscard]] QTextBrowser* GetBrowser() const { return m_browser; }

    void reject() override;

  private:
    std::vector<CResultWMessages> m_results;
    QTextBrowser* m_browser = nullptr;
};

// The judgement of an edit dialog's OK: an error lists the errors (with the hint, OK only) and
// answers false (the dialog stays open); warnings are listed with "Fix Warnings" (false: back to
// the dialog, entries kept) and "Ignore Warnings" (true); a result without messages answers true.
// The list is asked over parent's window (ui/base/windowquestion.h): while that window has a
// question open the answer is false and nothing is shown, and the list closes with the window.
[[nodiscard]] bool AcceptValidation(QWidget* parent, const QString& title,
                                    const CResultWMessages& result);

// The page of the results: headings, titles and lists, every text escaped.
[[nodiscard]] QString BuildErrorWarningsHtml(const std::vector<CResultWMessages>& results);
