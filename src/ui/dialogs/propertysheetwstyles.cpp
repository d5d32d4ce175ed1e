#include "ui/dialogs/propertysheetwstyles.h"

#include "ui/base/applicationlook.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr int kMinimumHeaderHeight = 60;
constexpr int kNavigationWidth = 100;
// The text area inside the header, and the room taken off when the text wraps.
constexpr int kTextLeft = 10;
constexpr int kTextRight = 20;
constexpr int kTextBottom = 10;
constexpr int kWrapMargin = 10;
// The light diagonal lines across the band.
constexpr int kLineSpacing = 8;

QColor BandColor(unsigned look)
{
    switch (look) {
    case RIBBON_COMMAND::kLookBlack:
        return QColor(0x4a, 0x4a, 0x4a);
    case RIBBON_COMMAND::kLookAqua:
        return QColor(0x7f, 0x9d, 0xb0);
    case RIBBON_COMMAND::kLookSilver:
        return QColor(0xc8, 0xcc, 0xd2);
    default:
        return QColor(0x5b, 0x8e, 0xd0);
    }
}

}  // namespace

QPoint PlaceOnScreen(const QRect& window, const QRect& screen, const QRect& available)
{
    if (window.left() < 0 || window.top() < 0)
        return {std::max(window.left(), 0), std::max(window.top(), 0)};
    QPoint place = window.topLeft();
    const int right = screen.left() + screen.width();
    const int bottom = available.top() + available.height();
    if (window.left() + window.width() > right) place.setX(right - window.width());
    if (window.top() + window.height() > bottom) place.setY(bottom - window.height());
    return place;
}

void DrawPageHeader(QPainter& painter, const QRect& rect, const QString& text, unsigned look)
{
    painter.save();
    QLinearGradient fade(rect.topLeft(), rect.bottomLeft());
    fade.setColorAt(0.0, BandColor(look));
    fade.setColorAt(0.7, BandColor(look).lighter(130));
    fade.setColorAt(1.0, Qt::white);
    painter.fillRect(rect, fade);
    painter.setClipRect(rect);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int x = rect.left() - rect.height(); x < rect.right(); x += kLineSpacing)
        painter.drawLine(x, rect.bottom(), x + rect.height(), rect.top());
    if (!text.isEmpty()) {
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(Qt::black);
        QRect area = rect.adjusted(kTextLeft, 0, -kTextRight, -kTextBottom);
        if (painter.fontMetrics().horizontalAdvance(text) <= area.width()) {
            painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        } else {
            area.adjust(0, kWrapMargin, 0, -kWrapMargin);
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        }
    }
    painter.restore();
}

// The header above the pages: the active page's text over the band of the current look.
class CPropertySheetWStyles::CHeader final : public QWidget
{
  public:
    explicit CHeader(const CPropertySheetWStyles& sheet) : m_sheet(sheet)
    {
        setObjectName(QStringLiteral("pageHeader"));
        setFixedHeight(kMinimumHeaderHeight);
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        DrawPageHeader(painter, rect(), m_sheet.GetHeaderText(m_sheet.GetActivePage()),
                       ReadApplicationLook(m_sheet.m_settings));
    }

  private:
    const CPropertySheetWStyles& m_sheet;
};

CPropertySheetWStyles::CPropertySheetWStyles(const QString& caption, const QSettings& settings,
                                             QWidget* parent, int firstPage)
    : QDialog(parent),
      m_settings(settings),
      m_firstPage(firstPage)
{
    setObjectName(QStringLiteral("propertySheet"));
    setWindowTitle(caption);
    auto* layout = new QGridLayout(this);
    m_navigation = new QListWidget;
    m_navigation->setObjectName(QStringLiteral("pageList"));
    // The list of the sheet's pages is read by the sheet's name.
    m_navigation->setAccessibleName(caption);
    m_navigation->setFixedWidth(kNavigationWidth);
    layout->addWidget(m_navigation, 0, 0, 2, 1);
    m_header = new CHeader(*this);
    layout->addWidget(m_header, 0, 1);
    m_pages = new QStackedWidget;
    layout->addWidget(m_pages, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 2, 0, 1, 2);
    connect(m_navigation, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!TakesShownPage()) {
            const QSignalBlocker quiet(m_navigation);
            m_navigation->setCurrentRow(m_pages->currentIndex());
            return;
        }
        m_pages->setCurrentIndex(row);
        m_header->update();
    });
}

CPropertySheetWStyles::~CPropertySheetWStyles() = default;

void CPropertySheetWStyles::accept()
{
    if (TakesShownPage()) QDialog::accept();
}

bool CPropertySheetWStyles::TakesShownPage()
{
    QWidget* shown = m_pages->currentWidget();
    return shown == nullptr || CheckNumbersEntered(*shown);
}

void CPropertySheetWStyles::AddPage(QWidget* page, const QString& header)
{
    m_pages->addWidget(page);
    m_headers.push_back(header);
    m_navigation->addItem(page->windowTitle());
}

void CPropertySheetWStyles::SetHeaderHeight(int height)
{
    m_header->setFixedHeight(std::max(height, kMinimumHeaderHeight));
}

int CPropertySheetWStyles::GetActivePage() const
{
    return m_pages->currentIndex();
}

void CPropertySheetWStyles::SetActivePage(int page)
{
    m_navigation->setCurrentRow(page);
}

QString CPropertySheetWStyles::GetHeaderText(int page) const
{
    if (page < 0 || page >= static_cast<int>(m_headers.size())) return {};
    return m_headers[static_cast<std::size_t>(page)];
}

void CPropertySheetWStyles::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_navigation->currentRow() < 0 && m_pages->count() > 0)
        SetActivePage(std::clamp(m_firstPage, 0, m_pages->count() - 1));
    if (const QScreen* screen = this->screen(); screen != nullptr)
        move(PlaceOnScreen(frameGeometry(), screen->geometry(), screen->availableGeometry()));
}
