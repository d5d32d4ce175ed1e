#include "ui/ribbon/ribbonedit.h"

#include "ui/ribbon/ribbonbar.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The keys of the document's history: the platform's undo and redo, and Ctrl+Y, which redoes in
// this program on every desktop.
bool IsHistoryKey(const QKeyEvent& key)
{
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

}  // namespace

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
    else
        Refuse();
    return number;
}

void CRibbonEdit::Refuse()
{
    if (m_readAway) ShowValueInForce();
}

void CRibbonEdit::EnterFromOutside(int start, int end, const QString& text)
{
    if (isReadOnly() || !isEnabled()) return;
    NoteValueInForce();
    const QString before = this->text();
    const int size = static_cast<int>(before.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    // Replaced as typing replaces a selection, so that the box counts it as typed.
    setSelection(start, end - start);
    insert(text);
    if (this->text() == before) return;
    if (QAbstractSpinBox* spin = Spin()) {
        // Read as Enter reads it: a new value sends the command (SendBoxValue); anything else
        // leaves the spin box showing its value.
        spin->interpretText();
        setModified(false);
    } else {
        SendEntry(EReading::Away);
    }
}

void CRibbonEdit::EnterValueFromOutside(double value)
{
    QAbstractSpinBox* spin = Spin();
    if (spin == nullptr || isReadOnly() || !isEnabled()) return;
    NoteValueInForce();
    // Both kinds of spin box hold their number as this property; a new one sends the command.
    spin->setProperty("value", value);
}

void CRibbonEdit::SendBoxValue()
{
    // The spin box has read the field: nothing typed is pending any more.
    setModified(false);
    SendEntry(EReading::SpinBox);
}

bool CRibbonEdit::HoldsTypedText() const
{
    return isModified() && isVisible();
}

bool CRibbonEdit::IsOwnCommand(const QObject& command) const
{
    return m_command == &command;
}

void CRibbonEdit::ApplyTypedText()
{
    // The value goes now: the entry sent when the box was left has nothing left to give.
    ++m_typingRound;
    const QScopedValueRollback now(m_applyingNow, true);
    if (QAbstractSpinBox* spin = Spin()) {
        // Read as Enter reads it: a new value sends the command (SendBoxValue), now; anything
        // else leaves the spin box showing its value.
        spin->interpretText();
        setModified(false);
    } else {
        SendEntry(EReading::Away);
    }
}

void CRibbonEdit::GiveUpTypedText()
{
    ++m_typingRound;
    ShowValueInForce();
}

bool CRibbonEdit::event(QEvent* event)
{
    // A spin box takes its field as its child: the field watches it for the user reaching it.
    if (event->type() == QEvent::ParentChange)
        if (QAbstractSpinBox* spin = Spin()) spin->installEventFilter(this);
    // A line edit takes the keys of undo and redo for its own typing. Here Undo takes back what
    // is typed and nothing else, as in any text box, so the box takes it while it holds typing;
    // otherwise the keys of the history are the window's (the document's history, whose commands
    // give pending typing up first). A spin box and a list pass the question on to their field.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.matches(QKeySequence::Undo) && isModified()) {
            event->accept();
            return true;
        }
        if (IsHistoryKey(key)) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

bool CRibbonEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The user reaches the spin box (it steps on keys, the wheel and its buttons itself): what
    // it shows now is the value in force, which a spin box gives its field unseen.
    if (watched == Spin()) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
            NoteValueInForce();
            break;
        default:
            break;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void CRibbonEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A spin box reads its field when it loses the focus, before it passes the loss on.
    if (Spin() != nullptr) {
        setModified(false);
        return;
    }
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (isModified()) {
        // The press that took the focus comes before the entry: it has the gate apply it first.
        CCommandGate(*this).NoteLeftWithTyping(*this);
        SendEntry(EReading::Away);
    } else {
        ShowValueInForce();
    }
}

void CRibbonEdit::keyPressEvent(QKeyEvent* event)
{
    // Undo in a box holding typing takes the typing back, as Escape does, and leaves the
    // document's history alone: the user took back a typo, not a step they may not even see.
    const bool undo = event->matches(QKeySequence::Undo);
    if ((event->key() == Qt::Key_Escape || undo) && isModified()) {
        ShowValueInForce();
        event->accept();
        return;
    }
    // The box keeps no history of its own: a key of the document's history that reaches it (the
    // window's command being off) changes nothing here.
    if (IsHistoryKey(*event)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QAbstractSpinBox* CRibbonEdit::Spin() const
{
    return qobject_cast<QAbstractSpinBox*>(parentWidget());
}

void CRibbonEdit::NoteValueInForce()
{
    if (!isModified() && m_entriesUnderWay == 0) m_valueInForce = text();
}

void CRibbonEdit::SendEntry(EReading reading)
{
    if (m_command == nullptr) return;
    if (m_applyingNow) {
        RunEntry(reading, m_command);
        return;
    }
    ++m_entriesUnderWay;
    QMetaObject::invokeMethod(
        this,
        [this, reading, command = m_command, round = m_typingRound] {
            --m_entriesUnderWay;
            // Typing the gate applied or gave up meanwhile is no entry any more.
            if (reading == EReading::Away && round != m_typingRound) return;
            RunEntry(reading, command);
        },
        Qt::QueuedConnection);
}

void CRibbonEdit::RunEntry(EReading reading, QAction* command)
{
    if (command == nullptr) return;
    const QScopedValueRollback away(m_readAway, reading == EReading::Away);
    if (!CRibbonBar::Send(command)) {
        // Beneath a question the value is not applied, so the box must not go on showing it.
        ShowValueInForce();
    } else if (reading == EReading::SpinBox && m_entriesUnderWay == 0 && !isModified()) {
        m_valueInForce = text();
    }
}

void CRibbonEdit::ShowValueInForce()
{
    if (text() != m_valueInForce) setText(m_valueInForce);
    setModified(false);
    // A spin box reads its field again, without a command: its value is the one in force.
    if (QAbstractSpinBox* spin = Spin()) {
        const QSignalBlocker quiet(spin);
        spin->interpretText();
    }
}
