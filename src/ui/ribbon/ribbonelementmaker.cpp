#include "ui/ribbon/ribbonelementmaker.h"

#include "ui/base/commandgate.h"
#include "ui/base/commandids.h"
#include "ui/base/drawingicon.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/uistrings.h"
#include "ui/ribbon/ribbonaccessible.h"
#include "ui/ribbon/ribbonapplicationmenu.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribboncommandtexts.h"
#include "ui/ribbon/ribbonedit.h"
#include "ui/ribbon/ribbonicons.h"
#include "ui/ribbon/ribbonlayercombobox.h"
#include "ui/ribbon/ribbonpalette.h"
#include "ui/ribbon/ribbonradiocheckbox.h"
#include "ui/ribbon/ribbonundobutton.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QShortcutEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cassert>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace RIBBON_FLAG;

// Icon sides of small and large elements, in pixels.
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
// The room a line edit keeps beside its text (the style's inner margins), in pixels.
constexpr int kEditTextRoom = 8;
// The room on each side of a heading's text inside a drop-down, in pixels (the style's own
// margin around a section's text, and some air).
constexpr int kCaptionMargin = 8;
// The colours a colour button offers before "More Colors...", as 0x00BBGGRR, in rows of six.
constexpr int kSwatchesPerRow = 6;
constexpr unsigned kPalette[] = {0x000000, 0xFFFFFF, 0x808080, 0x0000FF, 0x0080FF, 0x00FFFF,
                                 0x00FF00, 0x808000, 0xFF0000, 0x800080, 0x620507, 0x004080};

// A label splits into the text shown and its key tip, after the first "\n".
std::pair<QString, QString> SplitLabel(const QString& text)
{
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    if (newline < 0) return {text, {}};
    return {text.left(newline).trimmed(), text.mid(newline + 1)};
}

std::pair<QString, QString> SplitLabel(const char* label)
{
    return SplitLabel(QString::fromUtf8(label));
}

// An element's tooltip, and the same words for assistive technology without the tooltip's tags.
void SetTips(QWidget& element, const CCommandText& text)
{
    element.setToolTip(ToolTipHtml(text));
    element.setAccessibleDescription(ToolTipPlain(text));
}

// The name assistive technology gives an element that shows no text of its own.
QString CommandTitle(int id)
{
    return GetRibbonCommandTooltip(id).title;
}

// What assistive technology calls an element: its label, else its command's title.
QString ElementName(const CRibbonRow& row)
{
    const QString label = SplitLabel(row.label).first;
    return label.isEmpty() ? CommandTitle(row.id) : label;
}

// Makes menu, which holds a palette, the drop-down of a gallery's button, opened by a press
// anywhere on the button.
void AttachPalette(QToolButton& button, QMenu& menu)
{
    MarkPanelMenu(menu);
    button.setMenu(&menu);
    button.setPopupMode(QToolButton::InstantPopup);
}

// A push of one of the element's controls sends its command, after the press.
template <typename Sender, typename Signal>
void SendOn(Sender* sender, Signal signal, QAction* command)
{
    if (command == nullptr) return;
    QObject::connect(sender, signal, command, [command] { CRibbonBar::SendLater(command); });
}

QColor FromColorReference(unsigned color)
{
    return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
            static_cast<int>((color >> 16) & 0xFF)};
}

unsigned ToColorReference(const QColor& color)
{
    return static_cast<unsigned>(color.red()) | (static_cast<unsigned>(color.green()) << 8) |
           (static_cast<unsigned>(color.blue()) << 16);
}

QIcon SwatchIcon(unsigned color)
{
    QPixmap swatch(kSmallIcon, kSmallIcon);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    if (color == kNoColor)
        painter.drawLine(1, kSmallIcon - 2, kSmallIcon - 2, 1);
    else
        painter.setBrush(FromColorReference(color));
    painter.drawRect(0, 0, kSmallIcon - 1, kSmallIcon - 1);
    return swatch;
}

void FillItems(QComboBox& box, ERibbonItems items)
{
    switch (items) {
    case ERibbonItems::PointSizes:
        for (int size = 72; size <= 216; size += 18)
            box.addItem(QString::number(size), 0);
        break;
    case ERibbonItems::PolygonSides:
        for (int sides = 3; sides <= 12; ++sides)
            box.addItem(QString::number(sides), sides);
        break;
    case ERibbonItems::LineCount:
        for (int lines = 3; lines <= 15; ++lines)
            box.addItem(QString::number(lines), lines);
        break;
    case ERibbonItems::LineEnds: {
        // "Flat", "Curve" and "Arrow", with the shape's code as data.
        constexpr unsigned kLineEnds[] = {534, 472, 421};
        for (int shape = 0; shape < 3; ++shape)
            box.addItem(UiString(kLineEnds[shape]), shape);
        break;
    }
    case ERibbonItems::Origins:
        // Each origin carries the number of its text: "Center", "Lower Left", "Lower Right",
        // "Upper Left" and "Upper Right".
        for (const unsigned origin : {438U, 591U, 592U, 968U, 969U})
            box.addItem(UiString(origin), origin);
        break;
    default:
        break;
    }
}

// A group of gallery icons: the number of its caption and of each icon's tooltip (a title, or a
// title and a description after "\n").
struct CGalleryGroup
{
    unsigned caption;
    std::vector<unsigned> tooltips;
};

// The icon groups of a gallery; icon numbers run on across groups.
std::vector<CGalleryGroup> GalleryGroups(ERibbonItems items)
{
    if (items == ERibbonItems::TextureIcons)
        return {{UI_STRING::kTexture, {1128, 1129, 1130, 1131, 1132}}};
    return {
        {UI_STRING::kBasicShapes, {32892, 32876, 32805, 32835, 32912, 32893, 32894, 32895}},
        {UI_STRING::kComplexShapes, {32879, 32880, 32881}},
    };
}

// A spin box of the ribbon, made for its row: its field is a box field of the ribbon
// (ribbonedit.h), which sends the box's command whenever its value changes, once it is entered or
// stepped rather than at every key.
template <class TSpinBox>
class CRibbonSpinBox final : public TSpinBox
{
  public:
    CRibbonSpinBox(const CRibbonRow& row, CRibbonEdit& field)
    {
        // Qt keeps a spin box's field out of the accessible tree by this name: the spin box is
        // read with its text.
        field.setObjectName(QStringLiteral("qt_spinbox_lineedit"));
        this->setLineEdit(&field);
        MarkSpinBox(*this);
        this->setKeyboardTracking(false);
        if constexpr (std::is_same_v<TSpinBox, QDoubleSpinBox>) {
            // The box takes the locale it is made in: the user's, so "12,5" under a German one.
            this->setDecimals(1);
            this->setGroupSeparatorShown(false);
        }
        this->setRange(row.minimum, row.maximum);
        this->setValue(row.value);
        QObject::connect(this, &TSpinBox::valueChanged, &field, &CRibbonEdit::SendBoxValue);
    }
};

// Gives a field the table's width, or the width its content needs where that is more: the
// table's widths were laid out for a smaller font, and a box must never cut its number or item
// ("Lowe" for "Lower Left"). Boxes of numbers fit a number such as "-000.000"; item boxes fit
// their widest item, also as items change (the layers); a font box keeps the table's width.
void FitWidth(QWidget& field, int width)
{
    if (qobject_cast<QFontComboBox*>(&field) != nullptr) {
        field.setFixedWidth(width);
    } else if (auto* box = qobject_cast<QComboBox*>(&field)) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumWidth(width);
        box->setSizePolicy(QSizePolicy::Fixed, box->sizePolicy().verticalPolicy());
    } else if (auto* edit = qobject_cast<QLineEdit*>(&field)) {
        const int number = edit->fontMetrics().horizontalAdvance(QStringLiteral("-000.000"));
        const int margins = edit->contentsMargins().left() + edit->contentsMargins().right() +
                            edit->textMargins().left() + edit->textMargins().right() +
                            2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                            kEditTextRoom;
        edit->setFixedWidth(std::max(width, number + margins));
    } else {
        field.setFixedWidth(std::max(width, field.sizeHint().width()));
    }
}

// A font box is narrower than most face names, and its line edit keeps the cursor at the end of a
// name it is given, so it would show the name's tail ("on Sans"). A name given to the box rather
// than typed into it (chosen from its list, or shown for the text being edited) is shown from its
// first letter, as a name is read; a name being typed keeps its cursor.
void ShowFaceNamesFromTheirStart(QFontComboBox& box)
{
    QLineEdit* edit = box.lineEdit();
    edit->setCursorPosition(0);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        if (!edit->isModified()) edit->setCursorPosition(0);
    });
    QObject::connect(&box, &QComboBox::activated, edit, [edit] { edit->setCursorPosition(0); });
}

// A command of the ribbon: a press of its key shortcut goes through the window's gate
// (CRibbonBar::Send), as a press of any of its elements does, rather than triggering the command
// beneath a question or past a box's typed text.
class CRibbonCommand final : public QAction
{
  public:
    using QAction::QAction;

  protected:
    bool event(QEvent* event) override
    {
        // An ambiguous shortcut is left to QAction, which warns of it.
        if (event->type() == QEvent::Shortcut &&
            !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            CRibbonBar::Send(this);
            return true;
        }
        return QAction::event(event);
    }
};

// Keeps a widget's enabled (and, for buttons, checked) state, its tooltip and its description
// for assistive technology equal to its command's.
void FollowCommand(QWidget* widget, QAction* command)
{
    if (command == nullptr) return;
    const auto sync = [widget, command] {
        widget->setEnabled(command->isEnabled());
        // Set only when they differ: each setting is an event, and a screen reader hears a
        // description's change.
        if (widget->toolTip() != command->toolTip()) widget->setToolTip(command->toolTip());
        const QString description = GetPlainDescription(*command);
        if (widget->accessibleDescription() != description)
            widget->setAccessibleDescription(description);
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button != nullptr && button->isCheckable())
            button->setChecked(command->isChecked());
    };
    sync();
    QObject::connect(command, &QAction::changed, widget, sync);
}

// A menu entry of its own (so that each copy keeps its label) that sends the shared command.
void FollowCommand(QAction* entry, QAction* command)
{
    if (command == nullptr) return;
    // A command may become checkable after its entries are made (the Instructor toggle).
    const auto sync = [entry, command] {
        CopyCommandTips(*entry, *command);
        entry->setCheckable(command->isCheckable());
        entry->setEnabled(command->isEnabled());
        entry->setChecked(command->isChecked());
    };
    sync();
    QObject::connect(command, &QAction::changed, entry, sync);
    SendOn(entry, &QAction::triggered, command);
}

// The application button: Enter presses it as Space does, since it opens a menu rather than
// confirming anything.
class CApplicationButton final : public QToolButton
{
  public:
    using QToolButton::QToolButton;

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
};

// Whether the element or drop-down entry of a row sends a command: labels, separators, button
// groups and headings send none.
bool SendsCommand(const CRibbonRow& row)
{
    switch (row.kind) {
    case ERibbonRow::Panel:
    case ERibbonRow::Label:
    case ERibbonRow::PanelSeparator:
    case ERibbonRow::ButtonGroup:
    case ERibbonRow::MenuSeparator:
    case ERibbonRow::MenuCaption:
        return false;
    default:
        return true;
    }
}

// The place of a row in the table.
std::size_t RowIndex(const CRibbonRow& row)
{
    const std::span<const CRibbonRow> table = GetRibbonTable();
    assert(&row >= table.data() && &row < table.data() + table.size() && "a row of the table");
    return static_cast<std::size_t>(&row - table.data());
}

// Names a field for assistive technology: by the name its row gives it, else by its own label,
// else by a label standing before it (whose buddy it becomes), else by its command's title. The
// field of an editable combo box, which assistive technology lists as a child of the box, is named
// as the box is.
void NameField(QWidget& field, const CRibbonRow& row, QLabel* labelBefore)
{
    const QString text = SplitLabel(row.label).first;
    if (text.isEmpty() && labelBefore != nullptr) labelBefore->setBuddy(&field);
    QString name = QString::fromUtf8(row.name);
    if (name.isEmpty() && !text.isEmpty()) name = text;
    if (name.isEmpty() && labelBefore != nullptr) name = labelBefore->text();
    if (name.isEmpty()) name = CommandTitle(row.id);
    field.setAccessibleName(name);
    NameEditableField(field);
}

// A menu sizes its entries, not its sections: each time it is about to show it is made wide
// enough for the texts of its sections. They are measured then, not when the menu is made, so
// that their bold font is loaded for a menu that opens rather than for the window's first picture.
void WidenForSectionsWhenShown(QMenu& menu)
{
    constexpr const char* kWidens = "widensForSections";
    if (menu.property(kWidens).toBool()) return;
    menu.setProperty(kWidens, true);
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
        const int frame = 2 * kCaptionMargin +
                          2 * menu.style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu) +
                          2 * menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu);
        int width = menu.minimumWidth();
        for (const QAction* entry : menu.actions())
            if (entry->objectName() == QLatin1String("menuCaption"))
                width = std::max(
                    width, QFontMetrics(entry->font()).horizontalAdvance(entry->text()) + frame);
        menu.setMinimumWidth(width);
    });
}

QWidget* MakePanelSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QWidget* MakeButtonGroup(QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    group->setObjectName(QStringLiteral("buttonGroup"));
    return group;
}

}  // namespace

bool CRibbonElementMaker::IsLarge(const CRibbonRow& row)
{
    // A button group is a row of small buttons.
    if ((row.flags & kInGroup) != 0) return false;
    if ((row.flags & kAlwaysLarge) != 0 || row.kind == ERibbonRow::Gallery) return true;
    const bool buttonLike = row.kind == ERibbonRow::Button || row.kind == ERibbonRow::ColorButton;
    return buttonLike && row.largeImage >= 0 && (row.flags & kCompact) == 0;
}

void CRibbonElementMaker::MarkElement(QObject& element, const CRibbonRow& row)
{
    const auto [text, keyTip] = SplitLabel(row.label);
    element.setProperty("commandId", row.id);
    element.setProperty("ribbonLabel", text);
    if (!keyTip.isEmpty()) element.setProperty("keyTip", keyTip);
    if (*row.menuKeyTip != '\0')
        element.setProperty("menuKeyTip", QString::fromUtf8(row.menuKeyTip));
    element.setObjectName(QStringLiteral("element%1").arg(row.id));
    if (element.isWidgetType())
        m_bar.FileElement(static_cast<QWidget&>(element), row.id, RowIndex(row));
}

QAction* CRibbonElementMaker::MakeCommand(const CRibbonRow& row)
{
    if (!SendsCommand(row) || row.id == 0 || row.id == -1) return nullptr;
    if (QAction* existing = m_bar.GetCommand(row.id)) return existing;
    auto* command = new CRibbonCommand(SplitLabel(row.label).first, &m_bar);
    command->setObjectName(QStringLiteral("command%1").arg(row.id));
    command->setData(row.id);
    command->setCheckable(row.kind == ERibbonRow::CheckBox || row.kind == ERibbonRow::Radio);
    command->setIcon(GetRibbonIcon(row.id));
    const CCommandText text = GetRibbonCommandTooltip(row.id);
    SetCommandTips(*command, text);
    command->setStatusTip(text.description);
    command->setEnabled(false);
    m_bar.AddCommand(row.id, *command);
    return command;
}

CRibbonElementMaker::CApplication CRibbonElementMaker::MakeApplicationButton()
{
    auto* button = new CApplicationButton(&m_bar);
    button->setObjectName(QStringLiteral("applicationButton"));
    button->setText(UiString(UI_STRING::kFileButton));
    button->setProperty("keyTip", QStringLiteral("f"));
    button->setIcon(DrawingIcon(QStringLiteral(":/icons/application.svg")));
    SetTips(*button,
            {UiString(UI_STRING::kFilesButtonDescription), UiString(UI_STRING::kFilesButton)});
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    // The menu is opened by the ribbon rather than by the button itself, so that every way of
    // pressing the button (mouse, keys, assistive technology) opens it and none waits for it.
    auto* menu = new CRibbonApplicationMenu(button);
    menu->setObjectName(QStringLiteral("applicationMenu"));
    MarkCommandMenu(*menu);
    MarkMenuOpener(*button, *menu);
    // The click that closes the open menu on its button must not open it again.
    menu->setAttribute(Qt::WA_NoMouseReplay);
    QObject::connect(button, &QToolButton::clicked, &m_bar,
                     [bar = &m_bar] { bar->OpenApplicationMenu(false); });
    return {button, menu};
}

QToolButton* CRibbonElementMaker::MakeTabRowButton(const CRibbonRow& row)
{
    auto* button = new QToolButton(&m_bar);
    MarkElement(*button, row);
    button->setText(QString::fromUtf8(row.label));
    button->setAutoRaise(true);
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    if ((row.flags & kDefaultCommandOff) != 0) {
        button->setPopupMode(QToolButton::InstantPopup);
        SetTips(*button,
                {UiString(UI_STRING::kStyleDescription), UiString(UI_STRING::kStyleTitle)});
    } else {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setIcon(GetRibbonIcon(row.id));
        QAction* command = MakeCommand(row);
        // Its label is a single letter, which tells a listener nothing.
        button->setAccessibleName(CommandTitle(row.id));
        FollowCommand(button, command);
        SendOn(button, &QToolButton::clicked, command);
    }
    return button;
}

QToolButton* CRibbonElementMaker::MakeUndoButton(const CRibbonRow& row)
{
    CRibbonUndoButton* button = row.kind == ERibbonRow::RedoButton
                                    ? new CRibbonRedoButton(QString::fromUtf8(row.label), &m_bar)
                                    : new CRibbonUndoButton(QString::fromUtf8(row.label), &m_bar);
    MarkElement(*button, row);
    button->setIcon(GetRibbonIcon(row.id));
    button->setAutoRaise(true);
    QAction* command = MakeCommand(row);
    FollowCommand(button, command);
    // Sent at once: the step count the list picked lives only during the click.
    QObject::connect(button, &CRibbonUndoButton::Clicked, command,
                     [command] { CRibbonBar::Send(command); });
    return button;
}

QToolButton* CRibbonElementMaker::MakeQuickAccessButton(int id)
{
    auto* button = new QToolButton(&m_bar);
    QAction* command = m_bar.GetCommand(id);
    assert(command != nullptr && "a command of the table");
    button->setObjectName(QStringLiteral("quickAccess%1").arg(id));
    button->setProperty("commandId", id);
    // Filed after every row of the table.
    m_bar.FileElement(*button, id, GetRibbonTable().size());
    button->setIcon(command->icon());
    button->setAccessibleName(CommandTitle(id));
    button->setAutoRaise(true);
    FollowCommand(button, command);
    SendOn(button, &QToolButton::clicked, command);
    return button;
}

QMenu* CRibbonElementMaker::AddRecentFileMenu(CRibbonApplicationMenu& menu, const CRibbonRow& row)
{
    QMenu* recent = menu.addMenu(QString::fromUtf8(row.label));
    recent->setObjectName(QStringLiteral("recentFiles"));
    MarkCommandMenu(*recent);
    return recent;
}

QMenu* CRibbonElementMaker::AddApplicationSubMenu(CRibbonApplicationMenu& menu,
                                                  const CRibbonRow& row)
{
    QMenu* list = menu.addMenu(GetRibbonIcon(row.id), SplitLabel(row.label).first);
    MarkCommandMenu(*list);
    QAction* entry = list->menuAction();
    MarkElement(*entry, row);
    QAction* command = MakeCommand(row);
    // An entry that keeps its own command (Print) is split: its face sends the command. The
    // others (Import, Maintenance) open their list on a click anywhere and send none.
    if ((row.flags & kDefaultCommandOff) == 0) menu.SplitEntry(*entry, *command);
    return list;
}

void CRibbonElementMaker::AddOwnedItem(QToolButton& owner, const CRibbonRow& row)
{
    if (row.id == 0 && owner.property("color").isValid()) {
        AddToMenu(owner.menu(), row);  // "More Colors..."
        return;
    }
    if (owner.popupMode() == QToolButton::InstantPopup && owner.menu() != nullptr) {
        AddToMenu(owner.menu(), row);
        return;
    }
    AddSubItem(&owner, row);
    if ((owner.property("defaultCommandOff").toBool()))
        owner.setPopupMode(QToolButton::InstantPopup);
}

QToolButton* CRibbonElementMaker::MakeButton(const CRibbonRow& row, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    MarkElement(*button, row);
    const bool large = IsLarge(row);
    QString text = SplitLabel(row.label).first;
    button->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    const QIcon icon = GetRibbonIcon(row.id);
    button->setIcon(icon);
    button->setIconSize(QSize(large ? kLargeIcon : kSmallIcon, large ? kLargeIcon : kSmallIcon));
    if (icon.isNull())
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else if (text.isEmpty())
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    else
        button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon
                                         : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    if (text.isEmpty()) button->setAccessibleName(CommandTitle(row.id));
    QAction* command = MakeCommand(row);
    if (command != nullptr) {
        FollowCommand(button, command);
        SendOn(button, &QToolButton::clicked, command);
    }
    return button;
}

void CRibbonElementMaker::AddToMenu(QMenu* menu, const CRibbonRow& row)
{
    switch (row.kind) {
    case ERibbonRow::MenuSeparator:
        menu->addSeparator();
        return;
    case ERibbonRow::MenuCaption: {
        // A section: assistive technology reads it as a named heading, not as an entry to press.
        const QString text = QString::fromUtf8(row.label);
        QAction* heading = menu->addSection(text);
        heading->setObjectName(QStringLiteral("menuCaption"));
        QFont font = menu->font();
        font.setBold(true);
        heading->setFont(font);
        WidenForSectionsWhenShown(*menu);
        return;
    }
    default:
        break;
    }
    QAction* entry = menu->addAction(GetRibbonIcon(row.id), SplitLabel(row.label).first);
    MarkElement(*entry, row);
    QAction* command = MakeCommand(row);
    if (command == nullptr) return;
    if ((row.flags & kShowDescription) != 0) entry->setStatusTip(command->statusTip());
    FollowCommand(entry, command);
}

void CRibbonElementMaker::AddSubItem(QToolButton* owner, const CRibbonRow& row)
{
    assert(owner != nullptr);
    if (owner->menu() == nullptr) {
        auto* menu = new QMenu(owner);
        owner->setMenu(menu);
        owner->setPopupMode(QToolButton::MenuButtonPopup);
    }
    AddToMenu(owner->menu(), row);
}

void CRibbonElementMaker::BuildGallery(QToolButton* button, const CRibbonRow& row)
{
    const int perRow = row.items == ERibbonItems::TextureIcons ? 2 : 4;
    const int side = row.items == ERibbonItems::TextureIcons ? 64 : 48;
    auto* menu = new QMenu(button);
    auto* palette = new CRibbonPalette(*menu, perRow, ElementName(row));
    // What the maker connects outlives it: the connections hold the bar.
    CRibbonBar* const bar = &m_bar;
    int icon = 0;
    for (const CGalleryGroup& group : GalleryGroups(row.items)) {
        palette->AddCaption(UiString(group.caption));
        for (const unsigned tooltip : group.tooltips) {
            const auto [title, description] = SplitLabel(UiString(tooltip));
            // A picture without a description shows its title alone, in plain type.
            const CCommandText tip =
                description.isEmpty() ? CCommandText{title, {}} : CCommandText{description, title};
            QToolButton* item =
                palette->AddPicture(GetRibbonGalleryIcon(row.items, icon), side, title, tip);
            item->setObjectName(QStringLiteral("galleryIcon%1").arg(icon));
            QObject::connect(item, &QToolButton::clicked, bar, [bar, menu, id = row.id, icon] {
                menu->close();
                if (QAction* command = bar->GetCommand(id))
                    CRibbonBar::SendLater(command,
                                          [bar, id, icon] { bar->SetGallerySelection(id, icon); });
            });
            ++icon;
        }
    }
    AttachPalette(*button, *menu);
}

void CRibbonElementMaker::BuildColorMenu(QToolButton* button, const CRibbonRow& row)
{
    auto* menu = new QMenu(button);
    auto* palette = new CRibbonPalette(*menu, kSwatchesPerRow, ElementName(row));
    palette->layout()->setSpacing(2);
    CRibbonBar* const bar = &m_bar;
    const auto choose = [bar, button, menu, id = row.id](unsigned color) {
        menu->close();
        if (QAction* command = bar->GetCommand(id))
            CRibbonBar::SendLater(command, [button, color] {
                button->setProperty("color", color);
                button->setIcon(SwatchIcon(color));
            });
    };
    for (unsigned color : kPalette) {
        const QColor shown = FromColorReference(color);
        const QString name =
            UiString(UI_STRING::kColorSwatch).arg(shown.red()).arg(shown.green()).arg(shown.blue());
        QToolButton* swatch = palette->AddPicture(SwatchIcon(color), kSmallIcon, name, {name, {}});
        QObject::connect(swatch, &QToolButton::clicked, bar, [choose, color] { choose(color); });
    }
    AttachPalette(*button, *menu);
    button->setProperty("color", row.color);
    button->setIcon(SwatchIcon(row.color));
    // "More Colors..." follows from the table, as the entry with no command.
    QObject::connect(menu, &QMenu::triggered, bar, [bar, button, choose](QAction* entry) {
        if (entry->property("commandId").toInt() != 0) return;
        // The colour dialog is modal: ask after the press that chose the entry has returned, and
        // through the window's gate, as a command is.
        QMetaObject::invokeMethod(
            bar,
            [bar, button, choose] {
                CCommandGate(*bar).Run([bar, button, choose] {
                    const QColor initial = FromColorReference(button->property("color").toUInt());
                    const QColor picked = QColorDialog::getColor(initial, bar);
                    if (picked.isValid()) choose(ToColorReference(picked));
                });
            },
            Qt::QueuedConnection);
    });
}

QAction* CRibbonElementMaker::AttachCommand(QWidget& element, const CRibbonRow& row)
{
    MarkElement(element, row);
    QAction* command = MakeCommand(row);
    FollowCommand(&element, command);
    return command;
}

CRibbonElementMaker::CLabelledElement CRibbonElementMaker::MakeLabelled(const CRibbonRow& row,
                                                                        QWidget* field,
                                                                        QWidget* parent,
                                                                        QLabel* labelBefore)
{
    const QString text = SplitLabel(row.label).first;
    auto* element = new QWidget(parent);
    auto* layout = new QHBoxLayout(element);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!text.isEmpty()) {
        auto* label = new QLabel(text, element);
        label->setBuddy(field);
        layout->addWidget(label);
    }
    NameField(*field, row, labelBefore);
    field->setParent(element);
    // A combo box is read by its label: one without a label of its own takes an unseen one.
    if (text.isEmpty() && qobject_cast<QComboBox*>(field) != nullptr)
        NameByUnseenLabel(*field, field->accessibleName());
    if (row.width > 0) FitWidth(*field, row.width);
    layout->addWidget(field);
    return {element, AttachCommand(*element, row)};
}

QWidget* CRibbonElementMaker::MakeColorButton(const CRibbonRow& row, QWidget* parent)
{
    QToolButton* button = MakeButton(row, parent);
    BuildColorMenu(button, row);
    // Its picture is the swatch of its colour.
    button->setToolButtonStyle(IsLarge(row) ? Qt::ToolButtonTextUnderIcon
                                            : Qt::ToolButtonTextBesideIcon);
    return button;
}

QWidget* CRibbonElementMaker::MakeToggle(const CRibbonRow& row, QWidget* parent)
{
    const QString text = SplitLabel(row.label).first;
    CRibbonRadioCheckboxBase* element = nullptr;
    if (row.kind == ERibbonRow::CheckBox)
        element = new CRibbonCheckBox(text, parent);
    else
        element = new CRibbonRadio(text, parent);
    if (*row.name != '\0') element->setAccessibleName(QString::fromUtf8(row.name));
    SendOn(element, &QAbstractButton::clicked, AttachCommand(*element, row));
    return element;
}

CRibbonEdit* CRibbonElementMaker::MakeTypingField() const
{
    auto* field = new CRibbonEdit;
    // The user types into the box that has the focus; text written into another box from outside
    // (assistive technology writes through its own road) is no typing to follow.
    QObject::connect(field, &QLineEdit::textEdited, &m_bar, [bar = &m_bar, field] {
        if (field->hasFocus()) emit bar->BoxTyped();
    });
    return field;
}

QWidget* CRibbonElementMaker::MakeEditField(const CRibbonRow& row, QWidget* parent,
                                            QLabel* labelBefore)
{
    CRibbonEdit* field = MakeTypingField();
    QWidget* box = field;
    if ((row.flags & (kSpin | kDecimal)) == (kSpin | kDecimal))
        box = new CRibbonSpinBox<QDoubleSpinBox>(row, *field);
    else if ((row.flags & kSpin) != 0)
        box = new CRibbonSpinBox<QSpinBox>(row, *field);
    else if ((row.flags & kInitialText) != 0)
        field->setText(QString::number(row.value));
    const CLabelledElement made = MakeLabelled(row, box, parent, labelBefore);
    field->SendTo(made.command);
    // Enter confirms what was typed, as leaving the box does: the box's command reads it. A spin
    // box reads its field on Enter itself.
    if (box == field) SendOn(field, &QLineEdit::returnPressed, made.command);
    return made.element;
}

QWidget* CRibbonElementMaker::MakeComboField(const CRibbonRow& row, QWidget* parent,
                                             QLabel* labelBefore)
{
    QComboBox* box = nullptr;
    CRibbonEdit* field = nullptr;
    if (row.kind == ERibbonRow::FontCombo) {
        auto* fonts = new QFontComboBox;
        fonts->setFontFilters(QFontComboBox::ScalableFonts);
        field = MakeTypingField();
        fonts->setLineEdit(field);
        // A name typed is taken only when it names a face the list holds: never added to it.
        fonts->setInsertPolicy(QComboBox::NoInsert);
        ShowFaceNamesFromTheirStart(*fonts);
        box = fonts;
    } else if (row.kind == ERibbonRow::LayerCombo) {
        auto* layers = new CRibbonLayerComboBox;
        layers->SetIconDisplay(false, (row.flags & kIconsInList) != 0);
        box = layers;
    } else {
        box = new QComboBox;
        if ((row.flags & kHasEdit) != 0) {
            field = MakeTypingField();
            box->setLineEdit(field);
            // A typed number is taken as typed: completing "1" to "10" would change what the user
            // asked for.
            box->setCompleter(nullptr);
        }
        FillItems(*box, row.items);
    }
    const CLabelledElement made = MakeLabelled(row, box, parent, labelBefore);
    if (field == nullptr) {
        SendOn(box, &QComboBox::activated, made.command);
        return made.element;
    }
    // The list's choice (an item picked, a text confirmed with Enter, or one that names an item
    // when the list is left) is what its field holds; any other text typed is sent when the field
    // is left, as an edit box's is. The command reads the field (the font box's handler takes a
    // face its list names and nothing else).
    field->SendTo(made.command);
    QObject::connect(box, &QComboBox::activated, field, [field, command = made.command] {
        // What the field holds is taken once the command runs: held back, typing stays pending.
        if (command == nullptr)
            field->Confirm();
        else
            CRibbonBar::SendLater(command, [field = QPointer<CRibbonEdit>(field)] {
                if (field != nullptr) field->Confirm();
            });
    });
    return made.element;
}

QWidget* CRibbonElementMaker::MakeSlider(const CRibbonRow& row, QWidget* parent,
                                         QLabel* labelBefore)
{
    auto* element = new QWidget(parent);
    auto* layout = new QHBoxLayout(element);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* slider = new QSlider(Qt::Horizontal, element);
    slider->setRange(row.minimum, row.maximum);
    slider->setValue(row.value);
    slider->setFixedWidth(row.width);
    NameField(*slider, row, labelBefore);
    // The steps are named after their slider: two sliders of a category share no name.
    auto* minus = new QToolButton(element);
    minus->setText(QStringLiteral("-"));
    NameAfterServed(*minus, *slider);
    auto* plus = new QToolButton(element);
    plus->setText(QStringLiteral("+"));
    NameAfterServed(*plus, *slider);
    QObject::connect(minus, &QToolButton::clicked, slider,
                     [slider] { slider->triggerAction(QAbstractSlider::SliderSingleStepSub); });
    QObject::connect(plus, &QToolButton::clicked, slider,
                     [slider] { slider->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    layout->addWidget(minus);
    layout->addWidget(slider);
    layout->addWidget(plus);
    SendOn(slider, &QSlider::valueChanged, AttachCommand(*element, row));
    return element;
}

QWidget* CRibbonElementMaker::MakeElement(const CRibbonRow& row, QWidget* parent,
                                          QLabel* labelBefore)
{
    switch (row.kind) {
    case ERibbonRow::Button:
        return MakeButton(row, parent);
    case ERibbonRow::Gallery: {
        QToolButton* button = MakeButton(row, parent);
        BuildGallery(button, row);
        return button;
    }
    case ERibbonRow::ColorButton:
        return MakeColorButton(row, parent);
    case ERibbonRow::Label: {
        auto* label = new QLabel(SplitLabel(row.label).first, parent);
        label->setWordWrap((row.flags & kMultiLine) != 0);
        MarkElement(*label, row);
        return label;
    }
    case ERibbonRow::PanelSeparator:
        return MakePanelSeparator(parent);
    case ERibbonRow::CheckBox:
    case ERibbonRow::Radio:
        return MakeToggle(row, parent);
    case ERibbonRow::Edit:
        return MakeEditField(row, parent, labelBefore);
    case ERibbonRow::Combo:
    case ERibbonRow::LayerCombo:
    case ERibbonRow::FontCombo:
        return MakeComboField(row, parent, labelBefore);
    case ERibbonRow::Slider:
        return MakeSlider(row, parent, labelBefore);
    case ERibbonRow::ButtonGroup:
        return MakeButtonGroup(parent);
    default:
        assert(false && "this kind of row is no panel element");
        return nullptr;
    }
}
