/*
 * Sends made-up pointer and key events through XTest on one X connection, opened by the
 * constructor and shared by all methods. Click and Drag are built from MoveTo and Button, which
 * sync after each event; Type and PressKey look up keys with StrokeFor, send them with Stroke and
 * sync once at the end. Callers must see IsReady() return true first, since the other methods use
 * the connection unchecked. This header stays ahead of Xlib's, whose None macro would break
 * EModifier::None.
 */
#include "xtestinput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <vector>

namespace {

// The steps a drag takes between press and release, so that the program sees it move.
constexpr int kDragSteps = 8;
constexpr unsigned kLeftButton = 1;
// Events are delivered at once (no delay in milliseconds).
constexpr unsigned long kNow = 0;

struct CKeyStroke
{
    KeyCode code = 0;
    bool shifted = false;
};

}  // namespace

struct CXTestInput::CDisplay
{
    Display* display = nullptr;
    ~CDisplay()
    {
        if (display != nullptr) XCloseDisplay(display);
    }
};

CXTestInput::CXTestInput() : m_display(std::make_unique<CDisplay>())
{
    m_display->display = XOpenDisplay(nullptr);
    if (m_display->display == nullptr) {
        m_problem = QStringLiteral("cannot open the X display");
        return;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(m_display->display, &eventBase, &errorBase, &major, &minor) == 0)
        m_problem = QStringLiteral("the X server offers no XTest extension");
}

// Defaulted here, where CDisplay is complete, as unique_ptr needs to delete it.
CXTestInput::~CXTestInput() = default;

bool CXTestInput::IsReady() const
{
    return m_problem.isEmpty();
}

void CXTestInput::Flush()
{
    // XSync waits until the server has processed the requests; False keeps events already queued
    // on this connection.
    XSync(m_display->display, False);
}

void CXTestInput::MoveTo(QPoint screen)
{
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(m_display->display, -1, screen.x(), screen.y(), kNow);
    Flush();
}

void CXTestInput::Button(bool press)
{
    XTestFakeButtonEvent(m_display->display, kLeftButton, press ? True : False, kNow);
    Flush();
}

void CXTestInput::Click(QPoint screen)
{
    MoveTo(screen);
    Button(true);
    Button(false);
}

void CXTestInput::Drag(QPoint from, QPoint to)
{
    Press(from);
    DragTo(from, to);
    Release();
}

void CXTestInput::Press(QPoint from)
{
    MoveTo(from);
    Button(true);
}

void CXTestInput::DragTo(QPoint from, QPoint to)
{
    // Starts at 1 because Press has already moved to from. Multiplying before dividing makes the
    // last step land exactly on to: from x 10 to 90 the stops are 20, 30, up to 90.
    for (int step = 1; step <= kDragSteps; ++step)
        MoveTo(from + (to - from) * step / kDragSteps);
}

void CXTestInput::Release()
{
    Button(false);
}

namespace {

// The key and Shift state that give keysym on the keyboard's first group; code 0 when none does.
CKeyStroke StrokeFor(Display* display, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return {};
    if (XkbKeycodeToKeysym(display, code, 0, 0) == keysym) return {code, false};
    // Level 1 is the key with Shift: "A" shares the key of "a" and matches only here.
    if (XkbKeycodeToKeysym(display, code, 0, 1) == keysym) return {code, true};
    return {};
}

void Stroke(Display* display, const CKeyStroke& stroke, KeyCode modifier)
{
    if (modifier != 0) XTestFakeKeyEvent(display, modifier, True, kNow);
    XTestFakeKeyEvent(display, stroke.code, True, kNow);
    XTestFakeKeyEvent(display, stroke.code, False, kNow);
    if (modifier != 0) XTestFakeKeyEvent(display, modifier, False, kNow);
}

}  // namespace

bool CXTestInput::Type(const QString& text)
{
    Display* display = m_display->display;
    // All strokes are looked up before one is sent, so a failure midway leaves no partial text.
    std::vector<CKeyStroke> strokes;
    for (const QChar character : text) {
        // Latin-1 characters are their own key symbols.
        const CKeyStroke stroke = character.unicode() < 0x100
                                      ? StrokeFor(display, static_cast<KeySym>(character.unicode()))
                                      : CKeyStroke{};
        if (stroke.code == 0) return false;
        strokes.push_back(stroke);
    }
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (const CKeyStroke& stroke : strokes)
        Stroke(display, stroke, stroke.shifted ? shift : KeyCode{0});
    Flush();
    return true;
}

bool CXTestInput::PressKey(const char* keyName, EModifier modifier)
{
    Display* display = m_display->display;
    const CKeyStroke stroke = StrokeFor(display, XStringToKeysym(keyName));
    // Only Control can be held here, so a key that needs Shift, such as "A", is refused.
    if (stroke.code == 0 || stroke.shifted) return false;
    const KeyCode control =
        modifier == EModifier::Control ? XKeysymToKeycode(display, XK_Control_L) : KeyCode{0};
    Stroke(display, stroke, control);
    Flush();
    return true;
}
