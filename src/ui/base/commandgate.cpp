#include "ui/base/commandgate.h"

#include "ui/base/windowquestion.h"

#include <QWidget>

namespace {

// The box a focused widget stands for: the widget itself, or the field it is the focus proxy of.
CTypedEntry* EntryOf(QWidget& focus)
{
    if (auto* entry = dynamic_cast<CTypedEntry*>(&focus)) return entry;
    for (QObject* child : focus.children()) {
        auto* field = qobject_cast<QWidget*>(child);
        if (field == nullptr || field->focusProxy() != &focus) continue;
        if (auto* entry = dynamic_cast<CTypedEntry*>(field)) return entry;
    }
    return nullptr;
}

}  // namespace

bool CCommandGate::Run(const std::function<void()>& run, const QObject* command,
                       ETypedText typed) const
{
    if (IsHeldByQuestion(m_widget)) return false;
    if (CTypedEntry* entry = FindTypedEntry();
        entry != nullptr && (command == nullptr || !entry->IsOwnCommand(*command))) {
        if (typed == ETypedText::Apply)
            entry->ApplyTypedText();
        else
            entry->GiveUpTypedText();
    }
    run();
    return true;
}

CTypedEntry* CCommandGate::FindTypedEntry() const
{
    QWidget* focus = m_widget.window()->focusWidget();
    if (focus == nullptr) return nullptr;
    CTypedEntry* entry = EntryOf(*focus);
    return entry != nullptr && entry->HoldsTypedText() ? entry : nullptr;
}
