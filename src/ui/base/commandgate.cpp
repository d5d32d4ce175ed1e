#include "ui/base/commandgate.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "ui/base/windowquestion.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <new>

namespace {

constexpr unsigned kOutOfMemoryTitle = 1369;    // "Not Enough Memory"
constexpr unsigned kOutOfMemory = 1370;         // "There was not enough memory for \"%1\"."
constexpr unsigned kOutOfMemoryContent = 1371;  // "It was undone: the drawing is as it was ..."

// What the gate keeps for its window: how many commands it let through are still running. It
// lives with the window, as a child object of it.
class CGateState final : public QObject
{
  public:
    static constexpr const char* kName = "commandGateState";

    explicit CGateState(QWidget& window) : QObject(&window) { setObjectName(kName); }

    int running = 0;
    // The box left with typing whose value is still on its way (NoteLeftWithTyping).
    QPointer<QWidget> leftWithTyping;
};

CGateState& StateOf(const QWidget& widget)
{
    QWidget* window = widget.window();
    if (auto* state = window->findChild<QObject*>(CGateState::kName, Qt::FindDirectChildrenOnly))
        return static_cast<CGateState&>(*state);
    return *new CGateState(*window);
}

// Counts a command the gate let through while it runs; the window may go meanwhile.
class CRunning
{
  public:
    explicit CRunning(CGateState& state) : m_state(&state) { ++state.running; }
    CRunning(const CRunning&) = delete;
    CRunning& operator=(const CRunning&) = delete;
    ~CRunning()
    {
        if (m_state != nullptr) --m_state->running;
    }

  private:
    QPointer<CGateState> m_state;
};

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

// The command as the user names it: its action's text without the mnemonic marks.
std::string CommandName(const QObject* command)
{
    const auto* action = qobject_cast<const QAction*>(command);
    if (action == nullptr) return {};
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    return text.toStdString();
}

void ApplyOrGiveUp(CTypedEntry& entry, ETypedText typed)
{
    if (typed == ETypedText::Apply)
        entry.ApplyTypedText();
    else
        entry.GiveUpTypedText();
}

}  // namespace

bool CCommandGate::Run(const std::function<void()>& run, const QObject* command,
                       ETypedText typed) const
{
    CGateState& state = StateOf(m_widget);
    if (state.running > 0 || IsHeldByQuestion(m_widget)) return false;
    // Before the command counts as running: the box's own command passes the gate too.
    if (CTypedEntry* entry = FindTypedEntry();
        entry != nullptr && (command == nullptr || !entry->IsOwnCommand(*command)))
        ApplyOrGiveUp(*entry, typed);
    const CRunning running(state);
    try {
        run();
    } catch (const std::bad_alloc&) {
        // A run of a command of the history is caught by the command manager, which has put
        // back what it changed; what reaches here ran out before a run (the undo command being
        // made, the copies it works on), which changed nothing of the document, and is freed by
        // now: only the user is left to tell.
        GetUserQuestionServices().ShowError(
            GetResourceString(kOutOfMemoryTitle),
            GetResourceStringWithArguments(kOutOfMemory, {CommandName(command)}),
            GetResourceString(kOutOfMemoryContent), {});
    }
    return true;
}

void CCommandGate::ApplyTypedTextBeforePress() const
{
    const CGateState& state = StateOf(m_widget);
    if (state.running > 0 || IsHeldByQuestion(m_widget)) return;
    if (CTypedEntry* entry = FindTypedEntry()) entry->ApplyTypedText();
}

CTypedEntry* CCommandGate::FindTypedEntry() const
{
    // A box left keeps no typing once its entry has run: asking it again is harmless.
    for (QWidget* box :
         {m_widget.window()->focusWidget(), StateOf(m_widget).leftWithTyping.data()}) {
        CTypedEntry* entry = box != nullptr ? EntryOf(*box) : nullptr;
        if (entry != nullptr && entry->HoldsTypedText()) return entry;
    }
    return nullptr;
}

void CCommandGate::NoteLeftWithTyping(QWidget& box) const
{
    StateOf(m_widget).leftWithTyping = &box;
}
