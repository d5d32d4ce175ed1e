#include "ui/taskdialog/xtaskdialog.h"

#include "core/stringtable.h"
#include "ui/base/eventsound.h"
#include "ui/base/monitorplacement.h"
#include "ui/base/uistrings.h"
#include "ui/taskdialog/taskdialogobserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>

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
// How often the owner hears OnTimer.
constexpr int kTimerMilliseconds = 200;
// The bar's colour when stopped by an error and when paused.
const QColor kProgressErrorColour(0xd0, 0x20, 0x20);
const QColor kProgressPausedColour(0xd8, 0xb0, 0x00);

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

// A link-marked text as rich text: its plain runs escaped (blanks and line breaks kept), its
// links as anchors whose href is the link's target.
QString LinkedText(const std::string& text)
{
    QString html = QStringLiteral("<span style=\"white-space: pre-wrap\">");
    for (const CHyperlinkRun& run : SplitHyperlinks(text)) {
        const QString shown = QString::fromStdString(run.text).toHtmlEscaped();
        if (run.target.empty())
            html += shown;
        else
            html += QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(QString::fromStdString(run.target).toHtmlEscaped(), shown);
    }
    return html + QStringLiteral("</span>");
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
    case EIcon::Shield: {
        // The platform's style draws a shield only on its own desktop.
        const QIcon shield = style->standardIcon(QStyle::SP_VistaShield);
        return shield.isNull() ? QIcon(QStringLiteral(":/icons/shield.svg")) : shield;
    }
    case EIcon::None:
        break;
    }
    return {};
}

// The event sound a main icon asks for; none for the shield and for no icon.
std::optional<EEventSound> IconSound(EIcon icon)
{
    switch (icon) {
    case EIcon::Error:
        return EEventSound::DialogError;
    case EIcon::Warning:
        return EEventSound::DialogWarning;
    case EIcon::Information:
        return EEventSound::DialogInformation;
    case EIcon::Shield:
    case EIcon::None:
        break;
    }
    return std::nullopt;
}

// Whether the desktop animates: the details growing in place are a window's part opening as a
// toolbox page does, and Qt reports the toolbox effect on only while the general effects are.
bool AnimatesExpando()
{
    return QApplication::isEffectEnabled(Qt::UI_AnimateToolBox);
}

QLabel* MakeIconLabel(EIcon icon, int size, const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setPixmap(StockIcon(icon).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

// When an input event happened, on the clock the platform tells double-clicks by.
CDetailsClickGuard::CTime EventTime(const QInputEvent& event)
{
    return CDetailsClickGuard::CTime(
        static_cast<CDetailsClickGuard::CTime::rep>(event.timestamp()));
}

// The side of the main and footer icons, in pixels.
constexpr int kMainIconSide = 32;
constexpr int kFooterIconSide = 16;

}  // namespace

CXTaskDialog::CXTaskDialog(CTaskDialogConfig config, QWidget* parent, CTaskDialogObserver* observer)
    : QDialog(parent),
      m_config(std::move(config)),
      m_observer(observer),
      m_detailsClickGuard(
          CDetailsClickGuard::CTime(QGuiApplication::styleHints()->mouseDoubleClickInterval())),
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
    if ((m_config.flags & CallbackTimer) != 0) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kTimerMilliseconds);
        connect(m_timer, &QTimer::timeout, this, &CXTaskDialog::OnTimer);
    }
    if (m_observer != nullptr) m_observer->OnDialogConstructed(*this);
}

CXTaskDialog::~CXTaskDialog()
{
    Finish();
}

void CXTaskDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_created) return;
    m_created = true;
    // Before the window maps, so it never shows where the toolkit would put it (over its owner).
    CentreOnOwnersMonitor(*this, parentWidget());
    m_timerBase.start();
    if (m_timer != nullptr) m_timer->start();
    PlayIconSound();
    if (m_observer != nullptr) m_observer->OnCreated();
}

void CXTaskDialog::done(int result)
{
    QDialog::done(result);
    Finish();
}

void CXTaskDialog::Finish()
{
    if (m_timer != nullptr) m_timer->stop();
    if (m_expandoTimer != nullptr) m_expandoTimer->stop();
    if (m_finished) return;
    m_finished = true;
    if (m_observer != nullptr) m_observer->OnDestroyed();
}

void CXTaskDialog::OnTimer()
{
    if (m_observer == nullptr) return;
    if (m_observer->OnTimer(static_cast<int>(m_timerBase.elapsed()))) m_timerBase.restart();
}

bool CXTaskDialog::IsCancellable() const
{
    return (m_config.flags & AllowCancellation) != 0 ||
           (m_config.commonButtons & CancelButton) != 0;
}

QLabel* CXTaskDialog::MakeElementLabel(const std::string& text, const char* name)
{
    QLabel* label = MakeTextLabel({});
    label->setObjectName(QLatin1String(name));
    SetLabelText(*label, text);
    if ((m_config.flags & EnableHyperlinks) != 0) {
        label->setTextFormat(Qt::RichText);
        label->setOpenExternalLinks(false);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
        connect(label, &QLabel::linkActivated, this, [this](const QString& target) {
            if (m_observer != nullptr) m_observer->OnHyperlinkClicked(target.toStdString());
        });
    }
    return label;
}

void CXTaskDialog::SetLabelText(QLabel& label, const std::string& text) const
{
    label.setText((m_config.flags & EnableHyperlinks) != 0 ? LinkedText(text) : FromUtf8(text));
}

QWidget* CXTaskDialog::BuildMainArea()
{
    QWidget* area = MakeArea(kMainAreaColour);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->setSpacing(kMargin);
    if (m_config.mainIcon != EIcon::None) {
        m_mainIcon = MakeIconLabel(m_config.mainIcon, kMainIconSide, "mainIcon");
        row->addWidget(m_mainIcon, 0, Qt::AlignTop);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(kSpacing);
    row->addLayout(column, 1);

    if (!m_config.mainInstruction.empty()) {
        // The main instruction is never link-marked.
        m_mainInstruction = MakeTextLabel(FromUtf8(m_config.mainInstruction));
        m_mainInstruction->setObjectName(QStringLiteral("mainInstruction"));
        QFont font = m_mainInstruction->font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        m_mainInstruction->setFont(font);
        QPalette palette = m_mainInstruction->palette();
        palette.setColor(QPalette::WindowText, kMainInstructionColour);
        m_mainInstruction->setPalette(palette);
        column->addWidget(m_mainInstruction);
    }
    if (!m_config.content.empty()) {
        m_content = MakeElementLabel(m_config.content, "content");
        column->addWidget(m_content);
    }
    if (!m_config.expandedInformation.empty()) {
        m_expandedInformation =
            MakeElementLabel(m_config.expandedInformation, "expandedInformation");
        m_expandoArea = new QWidget;
        m_expandoArea->setObjectName(QStringLiteral("expandoArea"));
        auto* areaLayout = new QVBoxLayout(m_expandoArea);
        areaLayout->setContentsMargins(0, 0, 0, 0);
        areaLayout->addWidget(m_expandedInformation);
        m_expandoArea->setVisible(m_expanded);
        m_expandoTimer = new QTimer(this);
        m_expandoTimer->setInterval(CExpandoAnimation::kTickInterval);
        connect(m_expandoTimer, &QTimer::timeout, this, &CXTaskDialog::StepExpandoAnimation);
        if ((m_config.flags & ExpandFooterArea) == 0) {
            column->addWidget(m_expandoArea);
            m_detailsColumn = column;
        }
    }
    if ((m_config.flags & (ShowProgressBar | ShowMarqueeProgressBar)) != 0) {
        BuildProgressBar();
        column->addWidget(m_progress);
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
    // Connected once the default is checked: the owner hears the user's choices only (also
    // those made through assistive technology, which toggles without a click).
    for (const auto& [id, button] : m_radioButtons)
        connect(button, &QRadioButton::toggled, this, [this, id = id](bool checked) {
            if (checked && m_observer != nullptr) m_observer->OnRadioButtonClicked(id);
        });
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
        m_expandoButton->installEventFilter(this);
        buttons->addWidget(m_expandoButton);
    }
    buttons->addStretch(1);
    for (const auto& [id, text] : row)
        buttons->addWidget(AddPushButton(new QPushButton(text), id));
    if (hasVerification) {
        m_verification = new QCheckBox(FromUtf8(m_config.verificationText));
        m_verification->setObjectName(QStringLiteral("verification"));
        m_verification->setChecked((m_config.flags & VerificationFlagChecked) != 0);
        connect(m_verification, &QCheckBox::toggled, this, [this](bool checked) {
            if (m_observer != nullptr) m_observer->OnVerificationClicked(checked);
        });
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
    if (m_config.footerIcon != EIcon::None) {
        m_footerIcon = MakeIconLabel(m_config.footerIcon, kFooterIconSide, "footerIcon");
        row->addWidget(m_footerIcon, 0, Qt::AlignTop);
    }
    if (!m_config.footer.empty()) {
        m_footer = MakeElementLabel(m_config.footer, "footer");
        row->addWidget(m_footer, 1);
    }
    if (detailsInFooter) {
        column->addWidget(m_expandoArea);
        m_detailsColumn = column;
    }
    return area;
}

QPushButton* CXTaskDialog::AddPushButton(QPushButton* button, int id)
{
    button->setObjectName(QStringLiteral("button-%1").arg(id));
    connect(button, &QPushButton::clicked, this, [this, id] { ClickButton(id); });
    button->installEventFilter(this);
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

void CXTaskDialog::BuildProgressBar()
{
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(m_progressMinimum, m_progressMaximum);
    m_progress->setValue(m_progressPosition);
    m_progress->setTextVisible(false);
    if ((m_config.flags & ShowMarqueeProgressBar) != 0) SetMarqueeProgressBar(true);
}

QRadioButton* CXTaskDialog::FindRadioButton(int id) const
{
    for (const auto& [radioId, radio] : m_radioButtons)
        if (radioId == id) return radio;
    return nullptr;
}

QLabel* CXTaskDialog::GetElementLabel(EElement element) const
{
    switch (element) {
    case EElement::Content:
        return m_content;
    case EElement::ExpandedInformation:
        return m_expandedInformation;
    case EElement::Footer:
        return m_footer;
    case EElement::MainInstruction:
        return m_mainInstruction;
    }
    return nullptr;
}

void CXTaskDialog::ClickButton(int id)
{
    if (QAbstractButton* button = FindButton(id)) button->setFocus();
    if (m_observer != nullptr && m_observer->OnButtonClicked(id)) return;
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

bool CXTaskDialog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_expandoButton) {
        // The release that clicks the button toggles the details; a key toggles them where the
        // pointer is not, so no double-click follows it.
        if (type == QEvent::MouseButtonRelease)
            m_expandoClickTime = EventTime(*static_cast<QInputEvent*>(event));
        else if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
            m_expandoClickTime.reset();
    } else if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
               m_detailsClickGuard.IsAnswerPressDropped(
                   EventTime(*static_cast<QInputEvent*>(event)))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CXTaskDialog::closeEvent(QCloseEvent* event)
{
    if (!IsCancellable()) {
        event->ignore();
        return;
    }
    ClickButton(IDCANCEL);
    // The owner may have kept the dialog open.
    event->setAccepted(!isVisible());
}

void CXTaskDialog::ClickRadioButton(int id)
{
    QRadioButton* chosen = FindRadioButton(id);
    if (chosen == nullptr) return;
    for (const auto& [radioId, radio] : m_radioButtons) {
        const QSignalBlocker quiet(radio);
        radio->setChecked(radio == chosen);
    }
    chosen->setFocus();
}

void CXTaskDialog::ClickVerification(bool checked, bool focus)
{
    if (m_verification == nullptr) return;
    {
        const QSignalBlocker quiet(m_verification);
        m_verification->setChecked(checked);
    }
    if (focus) m_verification->setFocus();
}

void CXTaskDialog::EnableButton(int id, bool enable)
{
    if (QAbstractButton* button = FindButton(id)) button->setEnabled(enable);
}

void CXTaskDialog::EnableRadioButton(int id, bool enable)
{
    if (QRadioButton* radio = FindRadioButton(id)) radio->setEnabled(enable);
}

bool CXTaskDialog::SetElementText(EElement element, const std::string& text)
{
    QLabel* label = GetElementLabel(element);
    if (label == nullptr) return false;
    if (element == EElement::MainInstruction)
        label->setText(FromUtf8(text));
    else
        SetLabelText(*label, text);
    return true;
}

void CXTaskDialog::SetProgressBarRange(int minimum, int maximum)
{
    m_progressMinimum = minimum;
    m_progressMaximum = std::max(minimum, maximum);
    m_progressPosition = std::clamp(m_progressPosition, m_progressMinimum, m_progressMaximum);
    if (m_progress != nullptr && !m_marquee) {
        m_progress->setRange(m_progressMinimum, m_progressMaximum);
        m_progress->setValue(m_progressPosition);
    }
}

int CXTaskDialog::SetProgressBarPosition(int position)
{
    if (m_progress == nullptr) return 0;
    const int previous = m_progressPosition;
    m_progressPosition = std::clamp(position, m_progressMinimum, m_progressMaximum);
    if (!m_marquee) m_progress->setValue(m_progressPosition);
    return previous;
}

void CXTaskDialog::SetProgressBarState(EProgressState state)
{
    if (m_progress == nullptr) return;
    QPalette palette = m_progress->palette();
    palette.setColor(QPalette::Highlight, state == EProgressState::Error ? kProgressErrorColour
                                          : state == EProgressState::Paused
                                              ? kProgressPausedColour
                                              : QApplication::palette().color(QPalette::Highlight));
    m_progress->setPalette(palette);
}

void CXTaskDialog::SetMarqueeProgressBar(bool marquee)
{
    m_marquee = marquee;
    if (m_progress == nullptr) return;
    // A bar whose range is empty runs as a marquee.
    if (marquee) {
        m_progress->setRange(0, 0);
    } else {
        m_progress->setRange(m_progressMinimum, m_progressMaximum);
        m_progress->setValue(m_progressPosition);
    }
}

void CXTaskDialog::SetButtonElevationRequiredState(int id, bool required)
{
    QAbstractButton* button = FindButton(id);
    if (button == nullptr) return;
    if (!button->property("ownIcon").isValid())
        button->setProperty("ownIcon", QVariant::fromValue(button->icon()));
    button->setIcon(required ? StockIcon(EIcon::Shield)
                             : button->property("ownIcon").value<QIcon>());
}

void CXTaskDialog::UpdateIcon(EIconElement element, EIcon icon)
{
    const bool main = element == EIconElement::Main;
    QLabel* label = main ? m_mainIcon : m_footerIcon;
    if (label == nullptr) return;
    const int side = main ? kMainIconSide : kFooterIconSide;
    label->setPixmap(icon == EIcon::None ? QPixmap() : StockIcon(icon).pixmap(side, side));
}

void CXTaskDialog::NotifyHelp()
{
    if (m_observer != nullptr) m_observer->OnHelp();
}

void CXTaskDialog::PlayIconSound()
{
    if (const std::optional<EEventSound> sound = IconSound(m_config.mainIcon))
        RequestEventSound(*this, *sound);
}

void CXTaskDialog::ToggleExpando()
{
    if (m_expandoClickTime.has_value()) m_detailsClickGuard.OnDetailsToggled(*m_expandoClickTime);
    m_expandoClickTime.reset();
    m_expanded = !m_expanded;
    m_expandoButton->setText(
        FromUtf8(m_expanded ? m_config.expandedControlText : m_config.collapsedControlText));
    if (AnimatesExpando() || IsExpandoAnimating())
        StartExpandoAnimation();
    else
        SettleExpando();
    if (m_observer != nullptr) m_observer->OnExpandoButtonClicked(m_expanded);
}

int CXTaskDialog::GetDetailsHeight() const
{
    const int width = m_detailsColumn->contentsRect().width();
    const int height = width > 0 ? m_expandedInformation->heightForWidth(width) : -1;
    return height >= 0 ? height : m_expandedInformation->sizeHint().height();
}

void CXTaskDialog::StartExpandoAnimation()
{
    int from = 0;
    if (IsExpandoAnimating())
        from = m_expandoAnimation->GetHeight();
    else if (!m_expandoArea->isHidden())
        from = m_expandoArea->height();
    const int full = GetDetailsHeight();
    m_expandoAnimation.emplace(from, m_expanded ? full : 0, full);
    m_expandedInformation->hide();
    m_expandoArea->setFixedHeight(from);
    m_expandoArea->show();
    m_expandoTimer->start();
}

void CXTaskDialog::StepExpandoAnimation()
{
    if (!IsExpandoAnimating()) return;
    m_expandoAnimation->Step();
    m_expandoArea->setFixedHeight(m_expandoAnimation->GetHeight());
    if (m_expandoAnimation->IsFinished()) SettleExpando();
}

void CXTaskDialog::SettleExpando()
{
    m_expandoTimer->stop();
    m_expandoAnimation.reset();
    m_expandoArea->setMinimumHeight(0);
    m_expandoArea->setMaximumHeight(QWIDGETSIZE_MAX);
    m_expandedInformation->show();
    m_expandoArea->setVisible(m_expanded);
}
