#include "ui/views/ribbonbarvalues.h"

#include "ui/base/commandids.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonedit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

// The list a box is the edit field of (null: none).
QComboBox* ListOf(QWidget& field)
{
    auto* list = qobject_cast<QComboBox*>(field.parentWidget());
    return list != nullptr && list->lineEdit() == &field ? list : nullptr;
}

// Whether the user works in a field (see the contract): a list's edit field counts as its list.
bool IsInUse(QWidget& field)
{
    QWidget* element = &field;
    if (QComboBox* list = ListOf(field)) element = list;
    if (const auto* list = qobject_cast<const QComboBox*>(element)) {
        // The drop-down of a list is a window of its own, a child of the list.
        const QWidget* popup = QApplication::activePopupWidget();
        if (popup != nullptr && popup->parentWidget() == list) return true;
        // A focused list is left alone, typed into or not: a text given to its field would not
        // name the list's item, and the list would take it for the user's when the focus leaves.
        const QLineEdit* edit = list->lineEdit();
        return list->hasFocus() || (list->underMouse() && (edit == nullptr || edit->isModified()));
    }
    // A box whose typed value was taken keeps nothing of the user's, focused or under the
    // pointer: the value may change there (an undo), and the box must follow.
    const auto* edit = qobject_cast<const QLineEdit*>(element);
    return (element->hasFocus() || element->underMouse()) &&
           (edit == nullptr || edit->isModified());
}

// The index of the item of a list with that data (-1: none).
int FindItem(const QComboBox& list, std::uint32_t data)
{
    for (int index = 0; index < list.count(); ++index) {
        bool isNumber = false;
        const unsigned item = list.itemData(index).toUInt(&isNumber);
        if (isNumber && item == data) return index;
    }
    return -1;
}

}  // namespace

QWidget* CRibbonBarValues::Find(CCategories own, int id, const QMetaObject& kind) const
{
    const std::vector<QWidget*> elements = m_ribbon.FindElements(id);
    for (const int data : own) {
        const CRibbonCategory* category = m_ribbon.FindCategoryByData(data);
        if (category == nullptr) continue;
        const auto inCategory = [category](QWidget* element) {
            return category->isAncestorOf(element);
        };
        const auto element = std::ranges::find_if(elements, inCategory);
        if (element == elements.end()) continue;
        if (QWidget* found = CRibbonBar::FindControlIn(**element, kind); found != nullptr)
            return found;
        break;
    }
    // Two categories may hold a field of the same id: the one the ribbon shows is the one the
    // user typed into.
    QWidget* hidden = nullptr;
    for (QWidget* element : elements) {
        QWidget* found = CRibbonBar::FindControlIn(*element, kind);
        if (found == nullptr) continue;
        if (found->isVisible()) return found;
        if (hidden == nullptr) hidden = found;
    }
    return hidden;
}

QWidget* CRibbonBarValues::FindText(CCategories own, int id) const
{
    if (auto* edit = Find<QLineEdit>(own, id)) return edit;
    return Find<QLabel>(own, id);
}

bool CRibbonBarValues::HasField(CCategories /*own*/, int id) const
{
    return !m_ribbon.FindElements(id).empty();
}

QString CRibbonBarValues::GetText(CCategories own, int id) const
{
    QWidget* field = FindText(own, id);
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(field)) return label->text();
    return {};
}

void CRibbonBarValues::ShowText(CCategories own, int id, const QString& text)
{
    if (m_fieldsHeld) return;
    QWidget* field = FindText(own, id);
    if (field == nullptr) return;
    if (IsInUse(*field)) {
        // Shown once the user has left the box.
        if (auto* box = qobject_cast<CRibbonEdit*>(field)) box->Remember(text);
        return;
    }
    if (GetText(own, id) != text) SetText(own, id, text);
}

void CRibbonBarValues::SetText(CCategories own, int id, const QString& text)
{
    if (m_fieldsHeld) return;
    QWidget* field = FindText(own, id);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(field))
        label->setText(text);
}

std::optional<std::string> CRibbonBarValues::TakeText(CCategories own, int id)
{
    auto* box = Find<CRibbonEdit>(own, id);
    if (box == nullptr) return std::nullopt;
    box->Confirm();
    return box->text().toStdString();
}

std::optional<double> CRibbonBarValues::ReadNumber(CCategories own, int id, ENumberRule rule) const
{
    const auto* box = Find<CRibbonEdit>(own, id);
    return box != nullptr ? NumberIn(*box, rule) : std::nullopt;
}

std::optional<double> CRibbonBarValues::TakeNumber(CCategories own, int id, ENumberRule rule)
{
    auto* box = Find<CRibbonEdit>(own, id);
    if (box == nullptr) return std::nullopt;
    return box->TakeNumber(rule);
}

std::optional<QString> CRibbonBarValues::TakeListedText(CCategories own, int id)
{
    const auto* list = Find<QComboBox>(own, id);
    if (list == nullptr) return std::nullopt;
    const QString text = list->currentText();
    const bool listed = list->findText(text) >= 0;
    if (auto* box = qobject_cast<CRibbonEdit*>(list->lineEdit())) {
        if (listed)
            box->Confirm();
        else
            box->Refuse();
    }
    if (!listed) return std::nullopt;
    return text;
}

std::optional<std::uint32_t> CRibbonBarValues::GetChoice(CCategories own, int id) const
{
    const auto* list = Find<QComboBox>(own, id);
    if (list == nullptr || list->currentIndex() < 0) return std::nullopt;
    return list->currentData().toUInt();
}

void CRibbonBarValues::ShowChoice(CCategories own, int id, std::uint32_t data)
{
    if (m_fieldsHeld) return;
    auto* list = Find<QComboBox>(own, id);
    if (list == nullptr || IsInUse(*list)) return;
    const int index = FindItem(*list, data);
    if (index != list->currentIndex()) list->setCurrentIndex(index);
}

void CRibbonBarValues::ShowItems(CCategories own, int id, std::span<const CRibbonItem> items,
                                 std::optional<std::size_t> chosen)
{
    if (m_fieldsHeld) return;
    auto* list = Find<QComboBox>(own, id);
    if (list == nullptr || IsInUse(*list)) return;
    const QSignalBlocker blocker(list);
    list->clear();
    for (const CRibbonItem& item : items)
        list->addItem(item.text, QVariant::fromValue(item.data));
    if (chosen) list->setCurrentIndex(static_cast<int>(*chosen));
}

std::optional<std::uint32_t> CRibbonBarValues::GetColor(CCategories own, int id) const
{
    const QWidget* button = Find(own, id, QWidget::staticMetaObject);
    if (button == nullptr) return std::nullopt;
    const QVariant color = button->property("color");
    if (!color.isValid()) return std::nullopt;
    return color.toUInt();
}

int CRibbonBarValues::GetUndoSteps() const
{
    return m_ribbon.GetUndoRedoActionCount(RIBBON_COMMAND::kUndo);
}
