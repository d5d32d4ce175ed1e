// CTipDlg: "Tip of the Day", a modeless window that shows one of the tip pages installed with the
// program ("Tips/000/index.html" and on, in the installed folder) and a box "Show tips at
// startup".
//
// Settings, in the group "StartupTips": "Show" (1: the window opens at start-up, 0: it does not;
// missing counts as 1 and is written) and "Current" (the number of the tip to show next; missing
// counts as 0). Each dialog made shows tip "Current" and stores the next number: one higher, or 0
// after tip 2, so the three tips come in turn from one start to the next. A tip whose page is
// missing shows a built-in page instead. Ticking or clearing the box writes "Show" at once.
//
// Size: the page area starts at 700 by 450 pixels; the first tip page shown grows it to the page's
// own size plus 20 pixels where that is larger. The built-in page never resizes it.
//
// "Next Tip" shows the tip stored as next and moves the stored number on, as a new dialog would.
// "Close", Escape and the close box hide the window; the caller keeps it and shows the same tip
// again on request. The page takes no keyboard focus, so Escape always reaches the window.
#pragma once

#include <QDialog>

#include <filesystem>

class CDHtmlViewSpec;
class QCheckBox;
class QPushButton;
class QSettings;

class CTipDlg final : public QDialog
{
    Q_OBJECT

  public:
    // installed: the folder that holds the "Tips" folder. settings must outlive the dialog.
    CTipDlg(QSettings& settings, const std::filesystem::path& installed, QWidget* parent = nullptr);

    // Whether the tips open at start-up ("Show"; missing counts as yes and is written).
    [[nodiscard]] static bool IsShownAtStartup(QSettings& settings);

    [[nodiscard]] CDHtmlViewSpec* GetView() const { return m_view; }
    [[nodiscard]] QCheckBox* GetShowCheck() const { return m_show; }
    [[nodiscard]] QPushButton* GetNextButton() const { return m_next; }
    [[nodiscard]] QPushButton* GetCloseButton() const { return m_close; }
    // The page file of tip number n.
    [[nodiscard]] static std::filesystem::path GetTipPath(const std::filesystem::path& installed,
                                                          int n);
    // Whether the shown page is a tip file (false: the built-in page).
    [[nodiscard]] bool IsShowingTipFile() const { return m_showingFile; }

    // Shows the tip stored as next and stores the one after it.
    void ShowNextTip();

  private:
    // Grows the page area to the page's size (once).
    void FitToPage();
    void OnCheckStartup(bool checked);

    QSettings& m_settings;
    std::filesystem::path m_installed;
    CDHtmlViewSpec* m_view;
    QCheckBox* m_show;
    QPushButton* m_next;
    QPushButton* m_close;
    bool m_showingFile = false;
    bool m_fitted = false;
};
