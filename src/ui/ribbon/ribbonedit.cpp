#include "ui/ribbon/ribbonedit.h"

#include "ui/ribbon/ribbonbar.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

CRibbonEdit::CRibbonEdit(QWidget* parent) : QLineEdit(parent)
{
    // Typing marks the box modified before its text changes; whatever else changes the text is
    // the window giving the box a value.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!isModified()) m_valueInForce = text;
    });
}

void CRibbonEdit::Confirm()
{
    m_valueInForce = text();
    setModified(false);
}

std::optional<double> CRibbonEdit::TakeNumber(ENumberRule rule)
{
    const std::optional<double> number =
        m_readAway ? NumberIn(*this, rule) : ReadNumberField(*this, rule);
    if (number)
        Confirm();
    else if (m_readAway)
        ShowValueInForce();
    return number;
}

void CRibbonEdit::EnterFromOutside(int start, int end, const QString& text)
{
    if (isReadOnly()) return;
    const QString before = this->text();
    const int size = static_cast<int>(before.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    // Replaced as typing replaces a selection, so that the box counts it as typed.
    setSelection(start, end - start);
    insert(text);
    if (this->text() != before) SendAway();
}

void CRibbonEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (isModified())
        SendAway();
    else
        ShowValueInForce();
}

void CRibbonEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && isModified()) {
        ShowValueInForce();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CRibbonEdit::SendAway()
{
    if (m_command == nullptr) return;
    QMetaObject::invokeMethod(
        this,
        [this, command = m_command] {
            if (command == nullptr) return;
            const QScopedValueRollback away(m_readAway, true);
            // Beneath a question the value is not applied, so the box must not go on showing it.
            if (!CRibbonBar::Send(command)) ShowValueInForce();
        },
        Qt::QueuedConnection);
}

void CRibbonEdit::ShowValueInForce()
{
    if (text() != m_valueInForce)
        setText(m_valueInForce);
    else
        setModified(false);
}
