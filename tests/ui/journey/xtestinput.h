// A user's hands on the X server: pointer moves, button presses and key presses sent through the
// XTest extension on a connection of their own. The server delivers them to whichever window is
// under the pointer or holds the keyboard focus, exactly as it delivers a real mouse and keyboard,
// so the program under test sees nothing but ordinary X events. Events are sent in order and
// reach the program in that order; the calls return once the server has them (not once the
// program has handled them).
//
// Positions are the screen's pixels (the global coordinates of a widget on a screen of device
// pixel ratio 1). Text is typed key by key from a US keyboard's keys, Shift added where a
// character needs it; a character the keyboard map has no key for fails the typing.
#pragma once

#include <QPoint>
#include <QString>

#include <memory>

class CXTestInput
{
  public:
    CXTestInput();
    ~CXTestInput();
    CXTestInput(const CXTestInput&) = delete;
    CXTestInput& operator=(const CXTestInput&) = delete;

    // Whether the display opened and offers XTest; what went wrong otherwise.
    [[nodiscard]] bool IsReady() const;
    [[nodiscard]] QString GetProblem() const { return m_problem; }

    void MoveTo(QPoint screen);
    void Click(QPoint screen);
    // Press at from, move through a few points to to, release there.
    void Drag(QPoint from, QPoint to);
    // The parts of a drag, for what happens while the button is held: press at from, move
    // through a few points to to (the button still held), release where the pointer is.
    void Press(QPoint from);
    void DragTo(QPoint from, QPoint to);
    void Release();
    // Types text; false (nothing sent) when a character has no key.
    bool Type(const QString& text);
    // A key named by its X key name ("Escape", "Return", "a"), with Control held if asked.
    enum class EModifier
    {
        None,
        Control
    };
    bool PressKey(const char* keyName, EModifier modifier = EModifier::None);

  private:
    struct CDisplay;
    void Button(bool press);
    void Flush();

    std::unique_ptr<CDisplay> m_display;
    QString m_problem;
};
