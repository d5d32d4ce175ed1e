#include "ui/base/commandgate.h"

#include "core/applicationservices.h"
#include "core/outofmemorytexts.h"
#include "core/stringtable.h"
#include "ui/base/windowquestion.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <new>
#include <string>
#include <utility>

namespace {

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
    // The count of changes of the drawing the window shows (SetChangeCount); none for a window
    // that shows none.
    std::function<std::uint64_t()> changeCount;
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

// Tells the user that the command called name ran out of memory, and whether the drawing kept
// what it changed first; when even the message finds no memory, nobody can be told.
void TellOutOfMemory(const std::string& name, bool changed)
{
    try {
        GetUserQuestionServices().ShowError(
            GetResourceString(OUT_OF_MEMORY_TEXT::kTitle),
            GetResourceStringWithArguments(OUT_OF_MEMORY_TEXT::kCommand, {name}),
            GetResourceString(changed ? OUT_OF_MEMORY_TEXT::kCommandKept
                                      : OUT_OF_MEMORY_TEXT::kCommandUndone),
            {});
    } catch (const std::bad_alloc&) {
    }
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
    const std::uint64_t changesBefore = state.changeCount ? state.changeCount() : 0;
    try {
        run();
    } catch (const std::bad_alloc&) {
        // A run of a command of the history is caught by the command manager, which has put
        // back what it changed; what reaches here ran out outside a run: before one (the undo
        // command being made, the copies it works on), which changed nothing, or after a step
        // was recorded (the new cut selected, its editor opened), which keeps the step. What it
        // had built is freed by now: only the user is left to tell, truly.
        const bool changed = state.changeCount && state.changeCount() != changesBefore;
        TellOutOfMemory(CommandName(command), changed);
    }
    return true;
}

void CCommandGate::SetChangeCount(std::function<std::uint64_t()> count) const
{
    StateOf(m_widget).changeCount = std::move(count);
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
