// The desktop's event sounds. The player answers the sound requests of any window on a thread of
// its own, so that a request never waits for the sound system: a backend held inside a sound
// holds back nothing but sounds, a sound asked for meanwhile waits and a later one takes its place.
// The libcanberra backend plays nothing, and leaves the sound system alone, where no sound server
// runs or the user switched event sounds off; the user's choices are read from the desktop's
// settings. No test needs a sound card or a sound server.
#include "support/tempfolder.h"
#include "ui/app/canberrasounds.h"
#include "ui/app/desktopsound.h"
#include "ui/app/eventsoundplayer.h"
#include "ui/base/eventsound.h"

#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// What the player's backend did, shared with the test.
struct CBackendLog
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<EEventSound> played;
    std::vector<ESoundOutcome> outcomes;
    std::thread::id thread;
    // While set, a sound's Play waits inside until the test clears it.
    bool hold = false;
    bool inside = false;

    // Waits (at most ten seconds) until done holds; whether it does.
    template <typename TDone>
    bool WaitUntil(TDone done)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, done);
    }
    void Release()
    {
        const std::lock_guard lock(mutex);
        hold = false;
        changed.notify_all();
    }
};

// A backend that writes down what it plays, on the player's thread, and can be held inside a sound.
class CRecordingBackend final : public CEventSoundBackend
{
  public:
    explicit CRecordingBackend(CBackendLog& log) : m_log(log) {}

    void Play(EEventSound sound) override
    {
        std::unique_lock lock(m_log.mutex);
        m_log.thread = std::this_thread::get_id();
        m_log.inside = true;
        m_log.changed.notify_all();
        m_log.changed.wait(lock, [this] { return !m_log.hold; });
        m_log.played.push_back(sound);
        m_log.inside = false;
        m_log.changed.notify_all();
    }

  private:
    CBackendLog& m_log;
};

// The libcanberra backend, writing down what became of each sound.
class COutcomeBackend final : public CEventSoundBackend
{
  public:
    COutcomeBackend(CBackendLog& log, CSoundServerPlaces places)
        : m_log(log),
          m_sounds("Mirvex", std::move(places))
    {}

    void Play(EEventSound sound) override
    {
        const ESoundOutcome outcome = m_sounds.PlaySound(sound);
        const std::lock_guard lock(m_log.mutex);
        m_log.outcomes.push_back(outcome);
        m_log.changed.notify_all();
    }

  private:
    CBackendLog& m_log;
    CCanberraSounds m_sounds;
};

// The settings of a desktop that switched event sounds off, counting how often they are read.
struct COffSwitch
{
    int reads = 0;
    std::function<CDesktopSoundSettings()> Reader()
    {
        return [this] {
            ++reads;
            return CDesktopSoundSettings{false, "freedesktop"};
        };
    }
};

}  // namespace

class CEventSoundsTest : public QObject
{
    Q_OBJECT

  private slots:
    // The user's choices come from the desktop's sound settings: here a desktop whose schema
    // switches event sounds off and names its own theme. It runs first, before anything in the
    // program reads the desktop's settings, so that they come from this schema.
    void desktopSettingsAreRead()
    {
        const CTempFolder schemas;
        schemas.Write("org.gnome.desktop.sound.gschema.xml",
                      R"(<schemalist>
  <schema id="org.gnome.desktop.sound" path="/org/gnome/desktop/sound/">
    <key name="event-sounds" type="b"><default>false</default></key>
    <key name="theme-name" type="s"><default>'mirvex-test'</default></key>
  </schema>
</schemalist>
)");
        const QString compiler = QStandardPaths::findExecutable("glib-compile-schemas");
        QVERIFY2(!compiler.isEmpty(), "glib-compile-schemas (libglib2.0-bin) is missing");
        QCOMPARE(QProcess::execute(compiler, {QString::fromStdString(schemas.Path().string())}), 0);
        qputenv("GSETTINGS_SCHEMA_DIR", QByteArray::fromStdString(schemas.Path().string()));
        qputenv("GSETTINGS_BACKEND", "memory");

        const CDesktopSoundSettings settings = ReadDesktopSoundSettings();
        QVERIFY(!settings.eventSounds);
        QCOMPARE(settings.themeName, std::string("mirvex-test"));
    }

    // A sound server is found by its address or its socket in the user's runtime folder.
    void soundServerIsFound()
    {
        const CTempFolder empty;
        const CTempFolder pulse;
        std::filesystem::create_directory(pulse / "pulse");
        pulse.Write("pulse/native", "");
        const CTempFolder pipeWire;
        pipeWire.Write("pipewire-0", "");
        struct CCase
        {
            const char* name;
            CSoundServerPlaces places;
            bool running;
        };
        for (const CCase& c : {
                 CCase{"nothing", {"", empty.Path()}, false},
                 CCase{"no runtime folder", {"", ""}, false},
                 CCase{"PulseAudio", {"", pulse.Path()}, true},
                 CCase{"PipeWire", {"", pipeWire.Path()}, true},
                 CCase{"a server address", {"tcp:localhost", ""}, true},
             })
            QVERIFY2(IsSoundServerRunning(c.places) == c.running, c.name);
    }

    // Without a sound server nothing is played and not even the user's settings are read; with
    // event sounds switched off nothing is played either.
    void canberraStaysSilent()
    {
        const CTempFolder empty;
        COffSwitch off;
        CCanberraSounds silent("Mirvex", {"", empty.Path()}, off.Reader());
        QCOMPARE(silent.PlaySound(EEventSound::DialogError), ESoundOutcome::NoSoundServer);
        QCOMPARE(off.reads, 0);

        const CTempFolder runtime;
        runtime.Write("pipewire-0", "");
        CCanberraSounds switchedOff("Mirvex", {"", runtime.Path()}, off.Reader());
        QCOMPARE(switchedOff.PlaySound(EEventSound::DialogWarning), ESoundOutcome::SwitchedOff);
        QCOMPARE(off.reads, 1);
    }

    // A window's request reaches the backend on the player's own thread.
    void playerAnswersWindows()
    {
        CBackendLog log;
        CEventSoundPlayer player([&log] { return std::make_unique<CRecordingBackend>(log); });
        QWidget window;
        RequestEventSound(window, EEventSound::DialogWarning);
        QVERIFY(log.WaitUntil([&log] { return log.played.size() == 1; }));
        QCOMPARE(log.played.front(), EEventSound::DialogWarning);
        QVERIFY(log.thread != std::this_thread::get_id());
    }

    // While the backend is held inside a sound, requests still return at once: the sound asked
    // for meanwhile waits, and a later one takes its place.
    void requestsNeverWait()
    {
        CBackendLog log;
        log.hold = true;
        CEventSoundPlayer player([&log] { return std::make_unique<CRecordingBackend>(log); });
        QWidget window;
        RequestEventSound(window, EEventSound::DialogError);
        QVERIFY(log.WaitUntil([&log] { return log.inside; }));
        RequestEventSound(window, EEventSound::DialogWarning);
        RequestEventSound(window, EEventSound::DialogInformation);
        log.Release();
        QVERIFY(log.WaitUntil([&log] { return log.played.size() == 2 && !log.inside; }));
        QCOMPARE(log.played, (std::vector<EEventSound>{EEventSound::DialogError,
                                                       EEventSound::DialogInformation}));
    }

    // The program's chain on a machine without a sound server: the request returns, the backend
    // finds no server and the player goes without waiting.
    void silentWithoutSoundServer()
    {
        const CTempFolder empty;
        CBackendLog log;
        {
            CEventSoundPlayer player([&log, &empty] {
                return std::make_unique<COutcomeBackend>(log, CSoundServerPlaces{"", empty.Path()});
            });
            QWidget window;
            RequestEventSound(window, EEventSound::DialogError);
            QVERIFY(log.WaitUntil([&log] { return !log.outcomes.empty(); }));
        }
        QCOMPARE(log.outcomes, std::vector<ESoundOutcome>{ESoundOutcome::NoSoundServer});
    }
};

QTEST_MAIN(CEventSoundsTest)
#include "test_eventsounds.moc"
