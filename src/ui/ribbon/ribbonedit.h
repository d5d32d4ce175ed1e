// CRibbonEdit: the field of a ribbon box that takes typing, an edit box or the field of a list
// that takes typing (Sides, Lines, Point Size). Once the user has left it, the box shows the value
// in force: what the user gave it has gone to its command, or it is shown no more.
//
// Contract:
// - The value in force is the text the window last gave the box (any text not typed into it), the
//   text a command last took from it (Confirm, TakeNumber), or a value the window gave while the
//   user worked in the box (Remember), which the box shows once the user has left it.
// - The box sends its command (after the event that asked for it has returned, as every ribbon
//   element does) when the user gives it a value: Enter, which the bar wires (an edit box's
//   return, a list's choice); leaving the box after typing into it; an edit through the
//   editable-text interface of assistive technology (EnterFromOutside), which has no Enter to
//   give. The box is left when the focus goes to another control of the window or the box is
//   hidden, not when the window loses the keyboard (to a dialog, another program) or a drop-down
//   opens: the user comes back to the box as it was. Leaving a box nobody typed into sends
//   nothing: Tab walks a page without a command.
// - Escape gives up what was typed: the box shows the value in force again.
// - A command the box sent because it was left or written from outside reads it "away": a number
//   the box refuses is then refused without a word and the box shows the value in force again
//   (TakeNumber); a command sent by Enter refuses it with a message naming the box
//   (numberedit.h), the user being at the box.
// - User-interface thread only.
#pragma once

#include "ui/base/numberedit.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <optional>

class QAction;

class CRibbonEdit final : public QLineEdit
{
    Q_OBJECT

  public:
    explicit CRibbonEdit(QWidget* parent = nullptr);

    // The command the box sends when it is left or written from outside (null: none).
    void SendOnLeaving(QAction* command) { m_command = command; }
    // The value in force, given while the user works in the box: shown once the user has left.
    void Remember(const QString& value) { m_valueInForce = value; }
    // What the box shows is taken: it is the value in force and nothing typed is pending.
    void Confirm();
    // The number the box holds under rule, taken (Confirm); nothing when the box refuses it, as
    // the contract says for a box read away or not.
    [[nodiscard]] std::optional<double> TakeNumber(ENumberRule rule);
    // Assistive technology replaces the text from start to end (character offsets) with text: an
    // edit as the user's typing is, which the box sends as given at once.
    void EnterFromOutside(int start, int end, const QString& text);

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Sends the command for a value given away from the box (see the contract).
    void SendAway();
    void ShowValueInForce();

    QPointer<QAction> m_command;
    QString m_valueInForce;
    // While a command the box sent away runs.
    bool m_readAway = false;
};
