// CCommandGate: the one place every command of a window passes before it runs, whichever road it
// came by: an element of the ribbon, its key tip or an assistive press of it, a key shortcut, the
// quick access bar, an entry of the application menu, an editor's options dialog, the window's
// close. It asks first, so that the sender learns whether its command was taken:
// - while a question (a modal dialog or message) stands over the window, nothing runs beneath it
//   (IsHeldByQuestion, windowquestion.h);
// - one command runs at a time: a command that arrives while another one it let through still
//   runs (waiting in a loop of its own, which delivers further presses) is refused, since the
//   running command goes on with what that press would change or close;
// - a box of the window that holds text the user typed and has not given yet (CTypedEntry) gives
//   it before any other command runs: the box applies it as Enter does, and a value the box
//   refuses is refused without a word and the box shows the value in force again, so that what is
//   saved, kept or undone is what the screen showed. A command that gives the user's work up (an
//   editor's Cancel) has the box give its typing up instead, and so do the commands of the
//   document's history (Undo and Redo, on every road): the typing is given up, as Escape gives it
//   up, and the history then steps as asked, so that the step asked for is the one undone or
//   redone. (Ctrl+Z pressed in the box holding the typing runs no command: the box takes the
//   typing back alone, ribbonedit.h.) The box's own command, the one its Enter or its leaving
//   sends, passes without that.
// Memory running out (std::bad_alloc) while a command runs ends the command, never the program:
// the gate tells the user which command ran out. A change to the document is a command of its
// history, which leaves the document as it was when it runs out (commands/commandmanager.h); the
// work a command does before that (its undo command made, the copies it works on) changes
// nothing of the document, and what it does after its step was recorded (the new cut selected,
// its editor opened) leaves the step in the history: the gate says which, by the count of changes
// of the drawing the window shows (SetChangeCount).
// A press that runs no command but acts on what the window holds (a press or a key in the design
// view or the cut list, a row selected by assistive technology, the start of a handle's drag)
// has the box give its typing first too (ApplyTypedTextBeforePress), to what it was typed for,
// before the press changes the selection or starts its drag. The rows of tabs and the cut list
// run no command: they ask the question rule themselves.
//
// Contract:
// - The box asked is the one that holds the keyboard focus of the window (QWidget::focusWidget of
//   the top-level window: the window's own focus, kept while another window or a drop-down has
//   the keyboard), or the field whose focus proxy it is (a spin box or a list with a field); else
//   the box the user has just left with typing in it, whose value is on its way to its command
//   (the box gives it once the event that moved the focus has returned, NoteLeftWithTyping): a
//   press that took the focus from the box is handled before that, and the box gives its value
//   then.
// - A gate made for any widget of a window is that window's gate: what it keeps (the commands
//   running) lives with the window.
// - A command that closes the window lets the close come after it has returned: the close is a
//   command of its own.
// - User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>

class QObject;
class QWidget;

// A box that takes typing and gives its value to a command of its own.
class CTypedEntry
{
  public:
    virtual ~CTypedEntry() = default;

    // Whether the box shows text the user typed that no command took yet.
    [[nodiscard]] virtual bool HoldsTypedText() const = 0;
    // Whether command is the one the box gives its value to.
    [[nodiscard]] virtual bool IsOwnCommand(const QObject& command) const = 0;
    // Gives the typed text to the box's command now, as Enter does, read as a box left is read:
    // a value the command refuses is refused without a word and the box shows the value in force.
    virtual void ApplyTypedText() = 0;
    // Gives the typed text up, as Escape does: the box shows the value in force again.
    virtual void GiveUpTypedText() = 0;

  protected:
    CTypedEntry() = default;
    CTypedEntry(const CTypedEntry&) = default;
    CTypedEntry& operator=(const CTypedEntry&) = default;
};

// What a command does with a box's typed text before it runs.
enum class ETypedText
{
    // It is applied (every command but those that give the user's work up).
    Apply,
    // It is given up with the rest of the work (an editor's Cancel).
    GiveUp,
};

class CCommandGate
{
  public:
    // The gate of the window widget stands in.
    explicit CCommandGate(const QWidget& widget) : m_widget(widget) {}

    // Runs run, the command (identified by command when it has an object: a box's own command
    // passes without the box applying first; null for the window's close or a dialog's button),
    // unless a question holds the window or another command runs; a box holding typed text
    // applies it or gives it up first, as typed says. Answers whether the command ran.
    bool Run(const std::function<void()>& run, const QObject* command = nullptr,
             ETypedText typed = ETypedText::Apply) const;

    // A press that is no command (see above) is about to act: unless a question holds the window
    // or a command runs, the box holding typed text applies it now, as Enter does.
    void ApplyTypedTextBeforePress() const;

    // The box of the window that holds typed text (null: none).
    [[nodiscard]] CTypedEntry* FindTypedEntry() const;

    // box, a CTypedEntry of the window, was left holding typed text that it gives to its command
    // once the event under way has returned: until then the gate asks it as the focused box.
    void NoteLeftWithTyping(QWidget& box) const;

    // The window shows a drawing that count tells the number of changes of (the document's,
    // which every change of the drawing raises): a command that ran out of memory is told as
    // undone only when the count did not change while it ran.
    void SetChangeCount(std::function<std::uint64_t()> count) const;

  private:
    const QWidget& m_widget;
};
