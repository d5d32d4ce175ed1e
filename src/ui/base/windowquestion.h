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
// The main window obeys one rule of the same kind: while a question stands over it, nothing the
// user asks of it runs beneath the question, whichever road the request took. IsHeldByQuestion
// tells whether a question holds a widget's window, and every road that runs a command, switches
// a tab or opens a dialog asks it first and does nothing while it holds: the window's one gate for
// its commands (CCommandGate, commandgate.h), the window's tab rows (CWindowTabBar) and the cut
// list's selection.
//
// User-interface thread only.
#pragma once

class QDialog;
class QWidget;

// Whether a modal question stands over window: the active modal window is another window than
// window, owned by it (its parent, or its parent's parent...).
[[nodiscard]] bool IsAskingOver(const QWidget& window);

// Whether a question holds widget's window: a modal window other than that window is open. Qt
// keeps the mouse and the keys from the window then, but neither assistive technology nor a press
// queued before the question opened.
[[nodiscard]] bool IsHeldByQuestion(const QWidget& widget);

// Runs question modally (QDialog::exec) and answers what it answers; question must have a parent,
// the window it asks over is its parent's window. While that window already has a question open
// (IsAskingOver), question is not shown and the answer is QDialog::Rejected. When that window is
// hidden or closed while question is open, question is closed with QDialog::Rejected.
[[nodiscard]] int AskOver(QDialog& question);
