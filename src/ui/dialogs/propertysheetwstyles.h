// CPropertySheetWStyles: the sheet in which option pages are shown together: a navigation list
// of the pages at the left, and above the shown page a header that carries the page's own header
// text over a band whose colour follows the application's visual style (read from the settings
// at every paint, so a change of style shows at the next paint). OK and Cancel end the sheet; the
// pages keep what the user did with them, and their owner reads them after an accepted run. A
// page is left, and OK taken, only while every number field it shows holds a number its rule
// takes (CheckNumbersEntered, ui/base/numberedit.h: the first that does not is named).
//
// Placement: a sheet that would open partly off the screen is moved back onto it, keeping its
// size: a negative left or top edge becomes 0 (and nothing else is checked then); otherwise a
// right edge beyond the screen or a bottom edge below the available area is brought onto that
// limit. Sizes are device-independent pixels. User-interface thread only.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>

#include <vector>

class QListWidget;
class QPainter;
class QSettings;
class QStackedWidget;

// The top-left corner that moves window onto the screen (right limit: the screen's right edge;
// bottom limit: the available area's bottom edge), as described above.
[[nodiscard]] QPoint PlaceOnScreen(const QRect& window, const QRect& screen,
                                   const QRect& available);

// Draws a page header into rect: the band of the look, then text (when not empty) in bold, on one
// line centred vertically when it fits the text area (rect less 10 pixels at the left and bottom
// and 20 at the right), else wrapped in that area less 10 pixels at its top and bottom.
void DrawPageHeader(QPainter& painter, const QRect& rect, const QString& text, unsigned look);

class CPropertySheetWStyles final : public QDialog
{
    Q_OBJECT

  public:
    // settings (the application's, for the visual style) must outlive the sheet.
    CPropertySheetWStyles(const QString& caption, const QSettings& settings,
                          QWidget* parent = nullptr, int firstPage = 0);
    ~CPropertySheetWStyles() override;

    // Adds a page with its header text; the sheet takes the page over.
    void AddPage(QWidget* page, const QString& header);
    // The header's height in pixels (60 at least).
    void SetHeaderHeight(int height);
    [[nodiscard]] int GetActivePage() const;
    void SetActivePage(int page);
    [[nodiscard]] QString GetHeaderText(int page) const;

    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    class CHeader;

    // Whether the shown page's number fields may be taken; the first that may not is refused.
    bool TakesShownPage();

    const QSettings& m_settings;
    std::vector<QString> m_headers;
    int m_firstPage;
    QListWidget* m_navigation = nullptr;
    QStackedWidget* m_pages = nullptr;
    CHeader* m_header = nullptr;
};
