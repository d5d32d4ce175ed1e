#include "ui/dialogs/layeroptionsdlg.h"

#include "commands/layercommands.h"
#include "cuts/layer.h"
#include "document/mirvexdoc.h"
#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/uistrings.h"
#include "ui/ribbon/ribbonlayercombobox.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>
#include <memory>

namespace {

// A colour reference (0x00BBGGRR) as a colour, and back.
QColor ToColor(std::uint32_t reference)
{
    return QColor(static_cast<int>(reference & 0xFF), static_cast<int>((reference >> 8) & 0xFF),
                  static_cast<int>((reference >> 16) & 0xFF));
}
std::uint32_t ToReference(const QColor& color)
{
    return static_cast<std::uint32_t>(color.red()) |
           (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

// Draws an entry as the ribbon's layer box draws its list: icons, swatch, name.
class CLayerRowDelegate final : public QStyledItemDelegate
{
  public:
    CLayerRowDelegate(const CRibbonLayerComboBox& rowPainter, QObject* parent)
        : QStyledItemDelegate(parent),
          m_rowPainter(rowPainter)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->fillRect(option.rect,
                          option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        QRect rect = option.rect;
        m_rowPainter.DrawLayerItem(*painter, rect, index.data(Qt::UserRole).toUInt(), true);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        const QString text = index.data(Qt::DisplayRole).toString();
        return m_rowPainter.GetDropListItemSize({metrics.horizontalAdvance(text), metrics.height()},
                                                QStyledItemDelegate::sizeHint(option, index));
    }

  private:
    const CRibbonLayerComboBox& m_rowPainter;
};

QPushButton* MakeButton(const char* name, unsigned text, unsigned tip)
{
    auto* button = new QPushButton(UiString(text));
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(UiString(tip));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

CLayerOptionsDlg::CLayerOptionsDlg(CMirvexDoc& document, QWidget* parent)
    : QDialog(parent),
      m_document(document)
{
    setObjectName(QStringLiteral("layerOptionsDlg"));
    setWindowTitle(UiString(UI_STRING::kLayerSettings));
    m_rowPainter = std::make_unique<CRibbonLayerComboBox>();
    auto* layout = new QGridLayout(this);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("layerList"));
    m_list->setAccessibleName(UiString(UI_STRING::kLayerSettings));
    m_list->setItemDelegate(new CLayerRowDelegate(*m_rowPainter, m_list));
    layout->addWidget(m_list, 0, 0, 6, 1);

    m_new = MakeButton("newLayer", UI_STRING::kNew, UI_STRING::kNewLayerTip);
    m_delete = MakeButton("deleteLayer", UI_STRING::kDelete, UI_STRING::kDeleteLayerTip);
    m_visible = MakeButton("visible", UI_STRING::kVisible, UI_STRING::kVisibleTip);
    m_locked = MakeButton("locked", UI_STRING::kLocked, UI_STRING::kLockTip);
    m_color = MakeButton("color", UI_STRING::kColor, UI_STRING::kColorTip);
    int row = 0;
    for (QPushButton* button : {m_new, m_delete, m_visible, m_locked, m_color})
        layout->addWidget(button, row++, 1);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("layerName"));
    m_name->setAccessibleName(UiString(UI_STRING::kName));
    layout->addWidget(m_name, 6, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    AddHelpButton(*buttons);
    layout->addWidget(buttons, 7, 0, 1, 2);

    connect(m_new, &QPushButton::clicked, this, &CLayerOptionsDlg::OnNew);
    connect(m_delete, &QPushButton::clicked, this, &CLayerOptionsDlg::OnDelete);
    connect(m_visible, &QPushButton::clicked, this, &CLayerOptionsDlg::OnVisible);
    connect(m_locked, &QPushButton::clicked, this, &CLayerOptionsDlg::OnLocked);
    connect(m_color, &QPushButton::clicked, this, &CLayerOptionsDlg::OnColor);
    // The selection, not the current row, says which layer is picked; it changes last.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
    connect(m_name, &QLineEdit::textEdited, this, &CLayerOptionsDlg::OnRename);
    FillList(document.GetCurrentLayerIndex());
    LinkLabelsToControls(*this);
}

CLayerOptionsDlg::~CLayerOptionsDlg() = default;

int CLayerOptionsDlg::GetSelectedLayer() const
{
    const int row = m_list->currentRow();
    if (row < 0 || m_list->currentItem() == nullptr || !m_list->currentItem()->isSelected())
        return -1;
    return static_cast<int>(m_document.GetLayers().size()) - 1 - row;
}

void CLayerOptionsDlg::FillList(int layer)
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    const CLayerArray& layers = m_document.GetLayers();
    for (int index = static_cast<int>(layers.size()) - 1; index >= 0; --index) {
        auto* entry = new QListWidgetItem(
            QString::fromStdString(layers[static_cast<std::size_t>(index)].Name));
        entry->setData(Qt::UserRole, layers.GetLayerWord(index));
        m_list->addItem(entry);
    }
    if (layer >= 0 && layer < static_cast<int>(layers.size()))
        m_list->setCurrentRow(static_cast<int>(layers.size()) - 1 - layer);
    else
        m_list->setCurrentRow(-1);
    UpdateControls();
}

void CLayerOptionsDlg::RefreshWords()
{
    const CLayerArray& layers = m_document.GetLayers();
    const int top = static_cast<int>(layers.size()) - 1;
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setData(Qt::UserRole, layers.GetLayerWord(top - row));
    m_list->viewport()->update();
}

void CLayerOptionsDlg::UpdateControls()
{
    const CLayerArray& layers = m_document.GetLayers();
    const int count = static_cast<int>(layers.size());
    m_new->setEnabled(count < UNDO::CNewLayerCommand::MAX_LAYERS);
    const int layer = GetSelectedLayer();
    // Greyed on the last cut layer, Delete says why, to the eye and to assistive technology;
    // elsewhere it says what it does.
    const bool lastCutLayer = layer > 0 && count <= 2;
    const QString deleteTip =
        UiString(lastCutLayer ? UI_STRING::kLastCutLayerTip : UI_STRING::kDeleteLayerTip);
    m_delete->setToolTip(deleteTip);
    m_delete->setAccessibleDescription(deleteTip);
    if (layer < 0) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{m_visible, m_locked, m_delete, m_name, m_color})
            control->setEnabled(false);
        return;
    }
    const CLayer& picked = layers[static_cast<std::size_t>(layer)];
    m_visible->setEnabled(true);
    m_visible->setText(UiString(picked.Visible ? UI_STRING::kVisible : UI_STRING::kInvisible));
    m_locked->setEnabled(layer != 0);
    m_locked->setText(UiString(picked.Locked ? UI_STRING::kLocked : UI_STRING::kUnlocked));
    m_name->setEnabled(layer != 0);
    if (m_name->text() != QString::fromStdString(picked.Name))
        m_name->setText(QString::fromStdString(picked.Name));
    m_delete->setEnabled(layer != 0 && !lastCutLayer);
    m_color->setEnabled(true);
}

void CLayerOptionsDlg::OnNew()
{
    const int count = static_cast<int>(m_document.GetLayers().size());
    if (count >= UNDO::CNewLayerCommand::MAX_LAYERS) return;
    m_document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CNewLayerCommand>(m_document, CLayer(static_cast<unsigned>(count))),
        true);
    FillList(count);
}

void CLayerOptionsDlg::OnVisible()
{
    const int layer = GetSelectedLayer();
    if (layer < 0) return;
    m_document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CLayerVisible>(m_document, layer), false);
    RefreshWords();
    UpdateControls();
}

void CLayerOptionsDlg::OnLocked()
{
    const int layer = GetSelectedLayer();
    if (layer <= 0) return;
    m_document.GetCommandManager().DoCommand(std::make_unique<UNDO::CLayerLock>(m_document, layer),
                                             false);
    RefreshWords();
    UpdateControls();
}

void CLayerOptionsDlg::OnDelete()
{
    const int layer = GetSelectedLayer();
    if (layer <= 0 || m_document.GetLayers().size() <= 2) return;
    int replacement = -1;
    const bool holdsCuts =
        std::any_of(m_document.GetCutList().begin(), m_document.GetCutList().end(),
                    [layer](const CSharedPointerWContainer& cut) {
                        return cut->GetCut()->GetLayer() == layer;
                    });
    if (holdsCuts) {
        CLayerDeleteDlg ask(m_document, layer, replacement, this);
        if (ask.exec() != QDialog::Accepted) return;
    }
    m_document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CLayerDelete>(m_document, layer, replacement), false);
    FillList(-1);
}

void CLayerOptionsDlg::OnColor()
{
    const int layer = GetSelectedLayer();
    if (layer < 0) return;
    CLayer& picked = m_document.GetLayers()[static_cast<std::size_t>(layer)];
    const QColor chosen = QColorDialog::getColor(ToColor(picked.Color), this);
    if (!chosen.isValid()) return;
    picked.Color = ToReference(chosen);
    m_document.SetModifiedFlag(true);
    m_document.UpdateAllViews(EViewHint::Layers, nullptr);
    RefreshWords();
    UpdateControls();
}

void CLayerOptionsDlg::OnRename(const QString& name)
{
    const int layer = GetSelectedLayer();
    if (layer <= 0) return;
    CLayer& picked = m_document.GetLayers()[static_cast<std::size_t>(layer)];
    if (name.toStdString() == picked.Name) return;
    picked.Name = name.toStdString();
    m_document.SetModifiedFlag(true);
    m_list->currentItem()->setText(name);
}

void CLayerOptionsDlg::done(int result)
{
    if (const int layer = GetSelectedLayer(); layer >= 0) m_document.SetCurrentLayerIndex(layer);
    QDialog::done(result);
}

CLayerDeleteDlg::CLayerDeleteDlg(const CMirvexDoc& document, int layer, int& replacement,
                                 QWidget* parent)
    : QDialog(parent),
      m_replacement(replacement)
{
    const CLayerArray& layers = document.GetLayers();
    assert(layer > 0 && layer < static_cast<int>(layers.size()) && "not a layer to delete");
    setObjectName(QStringLiteral("layerDeleteDlg"));
    setWindowTitle(UiString(UI_STRING::kLayerDelete));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiString(UI_STRING::kLayerHoldsCuts)));
    auto* deleted =
        new QLabel(UiString(UI_STRING::kLayerToDelete) + QLatin1Char(' ') +
                   QString::fromStdString(layers[static_cast<std::size_t>(layer)].Name));
    deleted->setObjectName(QStringLiteral("layerToDelete"));
    layout->addWidget(deleted);
    layout->addWidget(new QLabel(UiString(UI_STRING::kReplacementLayer)));
    m_layers = new QListWidget;
    m_layers->setObjectName(QStringLiteral("replacementList"));
    for (int index = 1; index < static_cast<int>(layers.size()); ++index) {
        if (index == layer) continue;
        auto* entry = new QListWidgetItem(
            QString::fromStdString(layers[static_cast<std::size_t>(index)].Name));
        entry->setData(Qt::UserRole, index);
        m_layers->addItem(entry);
    }
    m_layers->setCurrentRow(0);
    layout->addWidget(m_layers);

    auto* buttons = new QDialogButtonBox;
    auto* shift = buttons->addButton(UiString(UI_STRING::kShiftCuts), QDialogButtonBox::AcceptRole);
    shift->setObjectName(QStringLiteral("shiftCuts"));
    shift->setDefault(true);
    auto* deleteCuts =
        buttons->addButton(UiString(UI_STRING::kDeleteCuts), QDialogButtonBox::DestructiveRole);
    deleteCuts->setObjectName(QStringLiteral("deleteCuts"));
    buttons->addButton(QDialogButtonBox::Cancel);
    // Without another layer to take them, the cuts can only be deleted.
    shift->setEnabled(m_layers->count() > 0);
    connect(shift, &QPushButton::clicked, this, [this] {
        if (m_layers->currentItem() == nullptr) return;
        m_replacement = m_layers->currentItem()->data(Qt::UserRole).toInt();
        accept();
    });
    connect(deleteCuts, &QPushButton::clicked, this, [this] {
        m_replacement = -1;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    AddHelpButton(*buttons);
    layout->addWidget(buttons);
    LinkLabelsToControls(*this);
}
