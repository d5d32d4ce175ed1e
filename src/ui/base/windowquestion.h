// A question a window asks in an event loop of its own while it checks what the user entered (a
// dialog's OK refusing a field with "Enter a number", a list of problems): one at a time over a
// window, and never open longer than that window is shown.
//
// A modal question keeps the mouse and the keys from the window under it, but not assistive
// technology: a screen reader can press that window's OK again while the question is open, and
// the check would ask again, one more question per press, each in a loop inside the last; and
// when it presses the window away (Cancel), its questions would stay on the screen over nothing.
// So:
// - IsAskingOver tells a check that its window already has a question open: the check then
//   refuses at once and asks nothing;
// - AskOver runs a question over its parent's window unless that window already has one open,
//   and closes it (answered QDialog::Rejected) as soon as that window is hidden or closed.
//
// User-interface thread only.
#pragma once

class QDialog;
class QWidget;

// Whether a modal question stands over window: the active modal window is another window than
// window, owned by it (its parent, or its parent's parent...).
[[nodiscard]] bool IsAskingOver(const QWidget& window);

// Runs question modally (QDialog::exec) and answers what it answers; question must have a parent,
// the window it asks over is its parent's window. While that window already has a question open
// (IsAskingOver), question is not shown and the answer is QDialog::Rejected. When that window is
// hidden or closed while question is open, question is closed with QDialog::Rejected.
[[nodiscard]] int AskOver(QDialog& question);
