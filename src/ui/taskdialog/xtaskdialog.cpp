#include "ui/taskdialog/xtaskdialog.h"

#include "core/stringtable.h"
#include "ui/base/uistrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <array>

using namespace TASK_DIALOG;

namespace {

// The colours of the main area, the button and footer areas, the dividers between them and the
// main instruction.
const QColor kMainAreaColour(0xff, 0xff, 0xff);
const QColor kFooterColour(0xf0, 0xf0, 0xf0);
const QColor kDividerColour(0xe9, 0xe9, 0xe9);
const QColor kMainInstructionColour(0x00, 0x33, 0x99);
constexpr int kMargin = 10;
constexpr int kSpacing = 5;
// Labels wrap at this width or wider, so a one-line message does not give a tiny dialog.
constexpr int kMinimumTextWidth = 380;

struct CCommonButton
{
    ECommonButton flag;
    int id;
    unsigned text;  // string number
};

// In the order they appear in the row.
constexpr std::array kCommonButtons{
    CCommonButton{OkButton, IDOK, 993},         CCommonButton{YesButton, IDYES, 994},
    CCommonButton{NoButton, IDNO, 995},         CCommonButton{RetryButton, IDRETRY, 996},
    CCommonButton{CancelButton, IDCANCEL, 997}, CCommonButton{CloseButton, IDCLOSE, 998},
};

// A command link that shows the keyboard focus: the platform style draws none on command links,
// so a user moving through them with the keyboard could not see where he is.
class CCommandLink final : public QCommandLinkButton
{
  public:
    using QCommandLinkButton::QCommandLinkButton;

  protected:
    void paintEvent(QPaintEvent* event) override
    {
        QCommandLinkButton::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusFrameWidth));
        const int inset = kFocusFrameWidth;
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }

  private:
    // The focus frame's width, in pixels.
    static constexpr int kFocusFrameWidth = 1;
};

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

QWidget* MakeArea(const QColor& colour)
{
    auto* area = new QWidget;
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, colour);
    area->setPalette(palette);
    return area;
}

QFrame* MakeDivider()
{
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, kDividerColour);
    divider->setPalette(palette);
    return divider;
}

QLabel* MakeTextLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(kMinimumTextWidth);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QIcon StockIcon(EIcon icon)
{
    QStyle* style = QApplication::style();
    switch (icon) {
    case EIcon::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case EIcon::Error:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case EIcon::Information:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case EIcon::Shield:
        return style->standardIcon(QStyle::SP_VistaShield);
    case EIcon::None:
        break;
    }
    return {};
}

QLabel* MakeIconLabel(EIcon icon, int size)
{
    auto* label = new QLabel;
    label->setPixmap(StockIcon(icon).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

}  // namespace

CXTaskDialog::CXTaskDialog(CTaskDialogConfig config, QWidget* parent)
    : QDialog(parent),
      m_config(std::move(config)),
      m_expanded((m_config.flags & ExpandedByDefault) != 0)
{
    setModal(true);
    if (m_config.expandedControlText.empty())
        m_config.expandedControlText = GetResourceString(UI_STRING::kHideDetails);
    if (m_config.collapsedControlText.empty())
        m_config.collapsedControlText = GetResourceString(UI_STRING::kSeeDetails);
    QString title = FromUtf8(m_config.windowTitle);
    if (title.isEmpty()) title = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    setWindowTitle(title);
    setWindowFlag(Qt::WindowCloseButtonHint, IsCancellable());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(BuildMainArea());
    if (QWidget* buttons = BuildButtonArea(); buttons != nullptr) {
        layout->addWidget(MakeDivider());
        layout->addWidget(buttons);
    }
    if (QWidget* footer = BuildFooterArea(); footer != nullptr) {
        layout->addWidget(MakeDivider());
        layout->addWidget(footer);
    }

    for (const auto& [id, button] : m_buttons) {
        auto* push = qobject_cast<QPushButton*>(button);
        if (id == m_config.defaultButton && push != nullptr) m_defaultButton = push;
    }
    if (m_defaultButton == nullptr) m_defaultButton = m_firstPushButton;
    if (m_defaultButton != nullptr) {
        m_defaultButton->setDefault(true);
        m_defaultButton->setFocus();
    }
}

bool CXTaskDialog::IsCancellable() const
{
    return (m_config.flags & AllowCancellation) != 0 ||
           (m_config.commonButtons & CancelButton) != 0;
}

QString CXTaskDialog::DisplayText(const std::string& text) const
{
    if ((m_config.flags & EnableHyperlinks) != 0) return FromUtf8(ParseHyperlinks(text));
    return FromUtf8(text);
}

QWidget* CXTaskDialog::BuildMainArea()
{
    QWidget* area = MakeArea(kMainAreaColour);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->setSpacing(kMargin);
    if (m_config.mainIcon != EIcon::None) {
        QLabel* icon = MakeIconLabel(m_config.mainIcon, 32);
        icon->setObjectName(QStringLiteral("mainIcon"));
        row->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(kSpacing);
    row->addLayout(column, 1);

    if (!m_config.mainInstruction.empty()) {
        QLabel* instruction = MakeTextLabel(FromUtf8(m_config.mainInstruction));
        instruction->setObjectName(QStringLiteral("mainInstruction"));
        QFont font = instruction->font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        instruction->setFont(font);
        QPalette palette = instruction->palette();
        palette.setColor(QPalette::WindowText, kMainInstructionColour);
        instruction->setPalette(palette);
        column->addWidget(instruction);
    }
    if (!m_config.content.empty()) {
        QLabel* content = MakeTextLabel(DisplayText(m_config.content));
        content->setObjectName(QStringLiteral("content"));
        column->addWidget(content);
    }
    if (!m_config.expandedInformation.empty()) {
        m_expandedInformation = MakeTextLabel(DisplayText(m_config.expandedInformation));
        m_expandedInformation->setObjectName(QStringLiteral("expandedInformation"));
        m_expandedInformation->setVisible(m_expanded);
        if ((m_config.flags & ExpandFooterArea) == 0) column->addWidget(m_expandedInformation);
    }
    for (const CTaskDialogButton& radio : m_config.radioButtons) {
        auto* button = new QRadioButton(FromUtf8(radio.text));
        button->setObjectName(QStringLiteral("radio-%1").arg(radio.id));
        column->addWidget(button);
        m_radioButtons.emplace_back(radio.id, button);
    }
    if (!m_radioButtons.empty() && (m_config.flags & NoDefaultRadioButton) == 0) {
        const int wanted = m_config.defaultRadioButton == 0 ? m_radioButtons.front().first
                                                            : m_config.defaultRadioButton;
        for (const auto& [id, button] : m_radioButtons)
            if (id == wanted) button->setChecked(true);
    }
    if ((m_config.flags & UseCommandLinks) != 0) {
        for (const CTaskDialogButton& link : m_config.buttons) {
            const QString text = FromUtf8(link.text);
            const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
            auto* button = new CCommandLink(lineBreak < 0 ? text : text.left(lineBreak));
            if (lineBreak >= 0) button->setDescription(text.mid(lineBreak + 1));
            column->addWidget(AddPushButton(button, link.id));
        }
    }
    column->addStretch(1);
    return area;
}

QWidget* CXTaskDialog::BuildButtonArea()
{
    std::vector<std::pair<int, QString>> row;
    if ((m_config.flags & UseCommandLinks) == 0)
        for (const CTaskDialogButton& button : m_config.buttons)
            row.emplace_back(button.id, FromUtf8(button.text));
    for (const CCommonButton& common : kCommonButtons)
        if ((m_config.commonButtons & common.flag) != 0)
            row.emplace_back(common.id, QString::fromStdString(GetResourceString(common.text)));
    if (m_config.commonButtons == 0 && m_config.buttons.empty())
        row.emplace_back(IDOK, QString::fromStdString(GetResourceString(993)));

    const bool hasExpando = m_expandedInformation != nullptr;
    const bool hasVerification = !m_config.verificationText.empty();
    if (row.empty() && !hasExpando && !hasVerification) return nullptr;

    QWidget* area = MakeArea(kFooterColour);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    column->addLayout(buttons);
    if (hasExpando) {
        m_expandoButton = new QPushButton(
            FromUtf8(m_expanded ? m_config.expandedControlText : m_config.collapsedControlText));
        m_expandoButton->setObjectName(QStringLiteral("expando"));
        m_expandoButton->setAutoDefault(false);
        connect(m_expandoButton, &QPushButton::clicked, this, &CXTaskDialog::ToggleExpando);
        buttons->addWidget(m_expandoButton);
    }
    buttons->addStretch(1);
    for (const auto& [id, text] : row)
        buttons->addWidget(AddPushButton(new QPushButton(text), id));
    if (hasVerification) {
        m_verification = new QCheckBox(FromUtf8(m_config.verificationText));
        m_verification->setObjectName(QStringLiteral("verification"));
        m_verification->setChecked((m_config.flags & VerificationFlagChecked) != 0);
        column->addWidget(m_verification);
    }
    return area;
}

QWidget* CXTaskDialog::BuildFooterArea()
{
    const bool detailsInFooter =
        m_expandedInformation != nullptr && (m_config.flags & ExpandFooterArea) != 0;
    if (m_config.footer.empty() && m_config.footerIcon == EIcon::None && !detailsInFooter)
        return nullptr;

    QWidget* area = MakeArea(kFooterColour);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(kSpacing);
    column->addLayout(row);
    if (m_config.footerIcon != EIcon::None)
        row->addWidget(MakeIconLabel(m_config.footerIcon, 16), 0, Qt::AlignTop);
    if (!m_config.footer.empty()) {
        QLabel* footer = MakeTextLabel(DisplayText(m_config.footer));
        footer->setObjectName(QStringLiteral("footer"));
        row->addWidget(footer, 1);
    }
    if (detailsInFooter) column->addWidget(m_expandedInformation);
    return area;
}

QPushButton* CXTaskDialog::AddPushButton(QPushButton* button, int id)
{
    button->setObjectName(QStringLiteral("button-%1").arg(id));
    connect(button, &QPushButton::clicked, this, [this, id] { ClickButton(id); });
    m_buttons.emplace_back(id, button);
    if (m_firstPushButton == nullptr) m_firstPushButton = button;
    return button;
}

QAbstractButton* CXTaskDialog::FindButton(int id) const
{
    for (const auto& [buttonId, button] : m_buttons)
        if (buttonId == id) return button;
    return nullptr;
}

void CXTaskDialog::ClickButton(int id)
{
    m_verificationChecked = m_verification != nullptr && m_verification->isChecked();
    m_selectedRadioButton = -1;
    for (const auto& [radioId, radio] : m_radioButtons) {
        if (radio->isChecked()) {
            m_selectedRadioButton = radioId;
            break;
        }
    }
    m_selectedButton = id;
    done(id);
}

void CXTaskDialog::reject()
{
    if (IsCancellable()) ClickButton(IDCANCEL);
}

void CXTaskDialog::closeEvent(QCloseEvent* event)
{
    if (!IsCancellable()) {
        event->ignore();
        return;
    }
    ClickButton(IDCANCEL);
    event->accept();
}

void CXTaskDialog::ToggleExpando()
{
    m_expanded = !m_expanded;
    m_expandedInformation->setVisible(m_expanded);
    m_expandoButton->setText(
        FromUtf8(m_expanded ? m_config.expandedControlText : m_config.collapsedControlText));
}
