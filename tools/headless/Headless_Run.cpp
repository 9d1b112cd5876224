#include "Headless_Run.h"

#include <jni.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "AppDelegate.h"
#include "Headless_Cost.h"
#include "Headless_Count.h"
#include "Headless_Player.h"
#include "Headless_Settings.h"
#include "Headless_Tour.h"
#include "Info.h"
#include "Native_Entry.h"
#include "Quorvan_Jni.h"
#include "Quorvan_Lobby_Jni.h"
#include "Quorvan_Login_Jni.h"
#include "Random_Draw.h"
#include "Mini_Game_Factory.h"
#include "Quorvan_Shop_Jni.h"
#include "Quorvan_Social_Jni.h"
#include "Settings.h"
#include "Util_Core_Time.h"
#include "engine/Acceleration.h"
#include "engine/Accelerometer.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WorkTurns.h"
#include "peers/Java_VM.h"
#include "peers/Loopback_World.h"

namespace {

// Slash form, as FindClass wants it. Start_Java looks up both classes before it registers natives
// on the jar; the input calls use the renderer's.
const char* const kRenderer = "com/orbelco/brqs/dorvelta/QuorvanRenderer";
const char* const kActivity = "com/orbelco/brqs/dorvelta/Quorvan";
// The fake clock's step for one frame. It also turns a frame count into the servers' lifetime:
// 120000 frames are 2000 seconds, plus the margin of 120.
constexpr float kFrame = 1.f / 60.f;
constexpr int kMaxFrames = 10'000'000;
// Frames run after the road's end, so that the last screen's first frames run too.
constexpr int kFrames_At_End = 30;
// What the player types when the title asks for a nickname.
const char* const kTyped_Nickname = "Kettle";
// The fault the Java stand-in plays (the others are the loopback servers').
const char* const kLogin_Refused = "login-refused";

// Atomic because the log watcher can be called from the game's other threads. Run sets it back to
// 0 before it installs the watcher.
std::atomic<int> g_Error_Lines{0};
// The signal that asks the run to end (0: none).
std::atomic<int> g_Signal{0};
// Storing to an atomic is about all a signal handler may do; printing or locking here could
// deadlock the thread it interrupted. The frame loop polls the value and does the rest.
extern "C" void On_Signal(int signal) { g_Signal.store(signal); }
// Width of a summary line before its list goes on on the next one.
constexpr size_t kSummary_Width = 120;

// "headless:   <title>: a, b, c" over as many lines as the width takes.
void Print_List(const std::string& title, const std::vector<std::string>& items) {
    // The line is held back until the next item no longer fits, so the title shares its line with
    // the first items.
    std::string line = "headless:   " + title + ":";
    const std::string indent = "headless:     ";
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
        // The 1 is the space before the item, and the item already carries its comma. A line of
        // 100 characters takes an item of 19 (120 in all) but sends one of 20 to the next line. An
        // item wider than the limit is not cut.
        if (line.size() + 1 + item.size() > kSummary_Width && line.size() > indent.size()) {
            std::printf("%s\n", line.c_str());
            line = indent + item;
        } else {
            line += " " + item;
        }
    }
    if (items.empty()) line += " none";
    std::printf("%s\n", line.c_str());
}

// Takes a decimal number only if the whole text is used up: "12x" leaves end on the x and is
// refused, and so is an empty text. A number too large for long comes back clamped to its limit
// and then falls to the range test. out is written even when the answer is false.
bool Number(const std::string& v, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(v.c_str(), &end, 10);
    return !v.empty() && !*end && out >= lo && out <= hi;
}

// The JNI environment of the calling thread. It stays null when there is no VM or the thread is
// not attached to it, so callers test it before use.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    if (Java_VM::Get()) Java_VM::Get()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

}  // namespace

Headless_Run::Headless_Run(Options options) : m_Options(std::move(options)) {}
// Defaulted here, below the includes, where the types that Run creates for the members are
// complete.
Headless_Run::~Headless_Run() = default;

// Ranges, defaults and names are spelled out by hand here, so a change in Parse or in the Options
// defaults needs the same change in this text.
const char* Headless_Run::Usage() {
    return "usage: qv_headless [--servers loopback|settings] [--world sample|other] [--to-lobby] [--game N]\n"
           "                   [--no-answers] [--seed N] [--fault NAME] [--frames N] [--no-lobby] [--no-profile]\n"
           "                   [--realtime] [--data DIR] [--log LEVEL] [--jar PATH] [--libjvm PATH] [--logout]\n"
           "       qv_headless --serve-only [--world sample|other] [--no-profile] [--data DIR] [--log LEVEL]\n"
           "  --servers WHICH  loopback (default): servers of the run's own on 127.0.0.1; settings: none of its\n"
           "                   own, every address and the files directory from the settings (QV_* variables\n"
           "                   and the file named by QV_SETTINGS_FILE), checked before the start\n"
           "  --serve-only     start only the loopback servers, write a settings file that reaches them and\n"
           "                   print its path, then serve until Ctrl-C or SIGTERM (at most an hour); a run\n"
           "                   in another terminal plays against them with QV_SETTINGS_FILE=<that file>\n"
           "                   qv_headless --servers settings\n"
           "  --world DATA     loopback servers only: sample (default), or other: data as other servers may\n"
           "                   hold them (level 3, switches off, an empty mailbox, no friends, no card to\n"
           "                   intensify), the parts of the tour that need them skipped\n"
           "  --to-lobby       the start-up only: the run ends in the lobby\n"
           "  --game N         the tour plays game N (0 to 14, a game that stands) only, or fails when it\n"
           "                   cannot be opened (default: every game that stands, in turn, skipping those\n"
           "                   that cannot)\n"
           "  --logout         after the lobby, log out from the settings: the run ends at the logo\n"
           "  --no-answers     an alarm box or a failure popup ends the run instead of being answered\n"
           "  --seed N         the player's input in the games and the game's draws after login (default 1)\n"
           "  --fault NAME     loopback servers only: play one fault once, for the player to recover from:\n"
           "                   login-refused, auth-refused, auth-silent, record-closed, patch-404, web-json,\n"
           "                   game-refused, start-closed\n"
           "  --frames N       most frames to run (default 120000, at 60 per second)\n"
           "  --no-lobby       run the frames without requiring the lobby (no tour)\n"
           "  --no-profile     loopback servers only: the web service knows no profile: the player types a\n"
           "                   nickname\n"
           "  --data DIR       loopback servers only: the sample data files their patch server serves\n"
           "                   (default: the build's data/)\n"
           "  --log LEVEL      the lowest level of the game's log written to standard error: verbose, debug,\n"
           "                   info, warning or error (default: the QV_LOG_LEVEL setting, else warning)\n"
           "  --realtime       real clock and frame pacing instead of the fake clock\n"
           "  --jar PATH       the Java stand-in jar\n"
           "  --libjvm PATH    the libjvm.so to start the Java VM from\n"
           "exit status: 0 the road was completed (or the servers were served), 1 it was not, 2 a bad command\n"
           "line or settings (nothing started), 130 ended by SIGINT, 143 ended by SIGTERM\n";
}

// Writes over the defaults already in out and stops at the first bad argument, with out partly
// filled by then. Rules about options that exclude each other wait until the loop is done, so the
// order on the command line does not matter to them.
bool Headless_Run::Parse(int argc, char** argv, Options& out, std::string& error) {
    // These remember that an option was typed, whatever its value: "--world sample" with
    // "--servers settings" is refused although sample is the default.
    bool data_given = false, profile_given = false, world_given = false, run_given = false;
    // The options a serving process takes; every other one is the run's.
    const char* const serving[] = {"--serve-only", "--world", "--no-profile", "--data", "--log", "--servers", "--help", "-h"};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool serves = false;
        for (const char* o : serving) serves = serves || a == o;
        run_given = run_given || !serves;
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. The value is taken as it is, even with leading dashes: "--data --log" makes
        // "--log" the directory.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--realtime") {
            out.realtime = true;
        } else if (a == "--no-lobby") {
            // Both go: without the tour no leg is played, and without to_lobby the loop has no
            // early end in the lobby, so the run uses up its frames and the summary does not ask
            // for the lobby.
            out.to_lobby = false;
            out.tour = false;
        } else if (a == "--to-lobby") {
            // Only the tour is dropped. With to_lobby still on, Run stops shortly after the lobby
            // is reached and Summary fails a run that did not get there.
            out.tour = false;
        } else if (a == "--no-answers") {
            out.answers = false;
        } else if (a == "--logout") {
            out.logout = true;
        } else if (a == "--no-profile") {
            out.profile = false;
            profile_given = true;
        } else if (a == "--data") {
            if (!value(out.data_dir)) return false;
            data_given = true;
        } else if (a == "--serve-only") {
            out.serve_only = true;
        } else if (a == "--world") {
            if (!value(out.world)) return false;
            world_given = true;
            // Only the name is checked here and d is dropped; Run looks the name up again when it
            // makes the servers. --log and --fault check their names the same way.
            peers::Loopback_World::Data d;
            if (!peers::Loopback_World::Data_Named(out.world, d)) {
                error = "--world takes sample or other";
                return false;
            }
        } else if (a == "--log") {
            if (!value(out.log)) return false;
            engine::LogLevel level;
            if (!engine::parseLogLevel(out.log, level)) {
                error = "--log takes verbose, debug, info, warning or error";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument further along is still reported as an
            // error.
            out.help = true;
        } else if (a == "--servers") {
            if (!value(v)) return false;
            if (v != "loopback" && v != "settings") {
                error = "--servers takes loopback or settings";
                return false;
            }
            out.loopback = v == "loopback";
        } else if (a == "--fault") {
            if (!value(out.fault)) return false;
            peers::Loopback_World::Fault f;
            // The login fault is compared first because the Java side plays it and not the
            // servers.
            if (out.fault != kLogin_Refused && !peers::Loopback_World::Fault_Named(out.fault, f)) {
                error = "unknown fault " + out.fault;
                return false;
            }
        } else if (a == "--game") {
            if (!value(v)) return false;
            // The range comes first, so Mini_Game_Exists is asked only about ids from 0 to 14, the
            // same ids Run goes through when it lists the games.
            if (!Number(v, 0, 14, n)) {
                error = "--game takes a game id from 0 to 14";
                return false;
            }
            if (!Mini_Game_Exists(static_cast<int>(n))) {
                error = "--game " + v + ": that game is not built";
                return false;
            }
            out.game = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!Number(v, 0, 2147483647L, n)) {
                error = "--seed takes a number from 0 to 2147483647";
                return false;
            }
            out.seed = static_cast<unsigned>(n);
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!Number(v, 1, kMaxFrames, n)) {
                error = "--frames takes a number from 1 to " + std::to_string(kMaxFrames);
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (a == "--jar") {
            if (!value(out.jar)) return false;
        } else if (a == "--libjvm") {
            if (!value(out.libjvm)) return false;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    // What only the run's own servers use does nothing under the settings' servers.
    const struct {
        bool given;
        const char* option;
    } loopback_only[] = {{!out.fault.empty(), "--fault"},
                         {world_given, "--world"},
                         {data_given, "--data"},
                         {profile_given, "--no-profile"}};
    // The first option in the table that was given is the one named in the error, not the first on
    // the command line.
    for (const auto& o : loopback_only) {
        if (o.given && !out.loopback) {
            error = std::string(o.option) + " is for the loopback servers: under --servers settings the servers of the "
                                            "settings hold their own data";
            return false;
        }
    }
    // run_given is set by any option outside the serving list, so "--serve-only --seed 3" is
    // refused. "--servers loopback" is in the list and passes, since it asks for what serving does
    // anyway.
    if (out.serve_only && (!out.loopback || !out.fault.empty() || run_given)) {
        error = "--serve-only takes only --world, --no-profile, --data and --log: the servers it starts are played "
                "against by a run in another terminal (--servers settings)";
        return false;
    }
    return true;
}

// Records a failure and prints it at once, flushed, so the line is out even if the process dies
// later. It does not stop anything itself: the frame loop ends because m_Failures is no longer
// empty, and Summary turns that into exit status 1.
void Headless_Run::Fail(const std::string& why) {
    m_Failures.push_back(why);
    std::printf("headless: FAILED: %s\n", why.c_str());
    std::fflush(stdout);
}

// ===========================================================================
// Servers and the Java VM
// ===========================================================================

bool Headless_Run::Start_Servers() {
    Settings& s = Settings::instance();
    if (!m_Options.loopback) {
        // The settings' servers (checked before the run began): nothing of the run's own, nothing overridden.
        Headless_Settings::Print(false);
        return true;
    }
    peers::Loopback_World::Options o;
    o.data_dir = m_Options.data_dir;
    o.profile = m_Options.profile;
    // The login fault is left out because the servers have no such fault; Start_Java passes it to
    // the VM as a property instead.
    if (!m_Options.fault.empty() && m_Options.fault != kLogin_Refused)
        peers::Loopback_World::Fault_Named(m_Options.fault, o.fault);
    // The servers outlive the frames by a margin, and stop by themselves after it.
    o.seconds = m_Options.frames * kFrame + 120.0;
    std::string error;
    if (!m_World->Start(o, error)) {
        Fail(error);
        return false;
    }
    // The overrides point the game at the ports just opened. They have to be in place before
    // Start_Java and the first renderer call, after which the game may read its addresses.
    for (const auto& kv : m_World->Settings()) s.Override(kv.first, kv.second);
    // The text built for the fault is a temporary, but it lives until the whole printf statement
    // ends, so its c_str may be passed here.
    std::printf("headless: loopback servers (%s data): %s%s\n", m_Options.world.c_str(), m_World->Describe().c_str(),
                m_Options.fault.empty() ? "" : ("; fault " + m_Options.fault + " once").c_str());
    Headless_Settings::Print(true);
    return true;
}

// Run hands this to the tour and Start_Java hands it to the VM, so both work with the same
// friends. The world must therefore have its data before either asks; without loopback servers the
// sample friends are used.
std::string Headless_Run::Java_Friends() const {
    return m_World ? m_World->m_Java_Friends : std::string(peers::Loopback_World::SAMPLE_FRIENDS);
}

bool Headless_Run::Start_Java() {
    // Tested before the VM starts so that the message can name the path and the option that sets
    // it.
    if (!Headless_Settings::Is_File(m_Options.jar)) {
        Fail("the Java stand-in jar " + (m_Options.jar.empty() ? std::string("(none given)") : m_Options.jar) +
             " does not exist (--jar)");
        return false;
    }
    // An empty path is allowed and goes on to Java_VM::Start as it is.
    if (!m_Options.libjvm.empty() && !Headless_Settings::Is_File(m_Options.libjvm)) {
        Fail("the Java VM library " + m_Options.libjvm + " does not exist (--libjvm)");
        return false;
    }
    std::string error;
    const std::string friends = std::string("-Dquorvan.friends=") + Java_Friends();
    // Fixed at the start of the VM as the first login's outcome. After a refused login, the
    // player's answer makes Run set the property to true, so the next login can succeed.
    const std::string login = std::string("-Dquorvan.login.ok=") + (m_Options.fault == kLogin_Refused ? "false" : "true");
    // -Xrs: the VM leaves SIGINT and SIGTERM to the run, which ends with its summary.
    JNIEnv* env = Java_VM::Start(m_Options.libjvm, m_Options.jar,
                                 {"-Xmx128m", "-Xrs", std::string("-Dquorvan.package=") + PACKAGE, friends, login},
                                 &error);
    if (!env) {
        Fail("Java VM: " + error);
        return false;
    }
    // A jar that is not this build's Java stand-in is named, with what it lacks.
    for (const char* cls : {kRenderer, kActivity}) {
        jclass found = env->FindClass(cls);
        if (!found) {
            // A failed FindClass leaves a Java exception pending, and most JNI calls are not
            // allowed until it is cleared.
            env->ExceptionClear();
            std::string dotted = cls;
            // The message shows the name as Java writes it, with "a/b" turned into "a.b".
            for (char& c : dotted) c = c == '/' ? '.' : c;
            Fail("the jar " + m_Options.jar + " holds no class " + dotted + ": it is not the Java stand-in (--jar)");
            return false;
        }
        // This thread is not inside a Java call, so no return to Java frees its local references.
        // They would stay until it detaches, which is why the input methods below delete theirs
        // too.
        env->DeleteLocalRef(found);
    }
    // Registered before Run makes its first renderer call, because a Java native method that is
    // called without its C++ function throws UnsatisfiedLinkError. The first group that fails ends
    // the start, and its name goes into the message.
    const struct {
        bool (*registers)(JNIEnv*);
        const char* what;
    } natives[] = {{Quorvan_Register_Natives, "renderer and activity"}, {Quorvan_Register_Login_Natives, "login"},
                   {Quorvan_Register_Shop_Natives, "shop"}, {Quorvan_Register_Social_Natives, "social"},
                   {Quorvan_Register_Lobby_Natives, "lobby"}};
    for (const auto& n : natives) {
        if (n.registers(env)) continue;
        Fail("the " + std::string(n.what) + " natives could not be registered on the classes of the jar " + m_Options.jar +
             ": one of their native methods is missing there (another version of the Java stand-in?) (--jar)");
        return false;
    }
    return true;
}

// ===========================================================================
// The renderer's input calls, as the view would make them
// ===========================================================================

void Headless_Run::Touch(const char* method, const char* signature, float x, float y) {
    // Shared by Down and Up. The 0 is the pointer id, the same one Move uses, so the three calls
    // describe one finger. The floats go as doubles, the form in which variadic arguments carry
    // them.
    JNIEnv* env = Env();
    if (!env || !Java_VM::Call_Static_Void(env, kRenderer, method, signature, 0, static_cast<double>(x), static_cast<double>(y)))
        Fail(std::string("the renderer's ") + method + " failed");
}

void Headless_Run::Down(float x, float y) { Touch("handleActionDown", "(IFF)V", x, y); }
void Headless_Run::Up(float x, float y) { Touch("handleActionUp", "(IFF)V", x, y); }

void Headless_Run::Move(float x, float y) {
    JNIEnv* env = Env();
    if (!env) return;
    // The Java method takes parallel arrays, one entry per finger, which is why it cannot go
    // through Touch. Here each array has one entry.
    jintArray ids = env->NewIntArray(1);
    jfloatArray xs = env->NewFloatArray(1);
    jfloatArray ys = env->NewFloatArray(1);
    const jint id = 0;
    env->SetIntArrayRegion(ids, 0, 1, &id);
    env->SetFloatArrayRegion(xs, 0, 1, &x);
    env->SetFloatArrayRegion(ys, 0, 1, &y);
    jclass cls = env->FindClass(kRenderer);
    jmethodID move = cls ? env->GetStaticMethodID(cls, "handleActionMove", "([I[F[F)V") : nullptr;
    if (move) env->CallStaticVoidMethod(cls, move, ids, xs, ys);
    // A missing method leaves an exception pending just as a throwing call does, so both cases are
    // cleared and reported together.
    if (!move || env->ExceptionCheck()) {
        env->ExceptionClear();
        Fail("the renderer's handleActionMove failed");
    }
    // A drag calls this over and over on the same thread, so references left behind would pile up
    // for the rest of the run.
    if (cls) env->DeleteLocalRef(cls);
    env->DeleteLocalRef(ids);
    env->DeleteLocalRef(xs);
    env->DeleteLocalRef(ys);
}

void Headless_Run::Key(int code) {
    JNIEnv* env = Env();
    // A null environment, class or method falls through to the same failure below. The method's
    // boolean answer is not used: a key the game ignored is no failure.
    jclass cls = env ? env->FindClass(kRenderer) : nullptr;
    jmethodID key = cls ? env->GetStaticMethodID(cls, "handleKeyDown", "(I)Z") : nullptr;
    if (key) env->CallStaticBooleanMethod(cls, key, code);
    if (!key || env->ExceptionCheck()) {
        if (env) env->ExceptionClear();
        Fail("the renderer's handleKeyDown failed");
    }
    if (cls) env->DeleteLocalRef(cls);
}

// ===========================================================================
// The frames
// ===========================================================================

void Headless_Run::Watch_Scene(int frame) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    // While a transition runs, the scene is the transition itself. Waiting for it to end means the
    // new screen is noted once, when it stands alone.
    if (!scene || scene->isTransition()) return;
    // The screen is the scene's first child; a scene without children gives null.
    engine::Node* screen = scene->getChildren().empty() ? nullptr : scene->getChildren().front();
    // Called every frame, this goes on only when the screen has changed. The test for an empty
    // m_Visited lets the very first scene through even when its screen is null and so equals a
    // null m_Last_Screen.
    if (screen == m_Last_Screen && !m_Visited.empty()) return;
    m_Last_Screen = screen;
    std::string name = screen ? Headless_Tour::Screen_Name(screen) : std::string("(empty scene)");
    m_Visited.push_back(name);
    std::printf("headless: frame %d scene: %s\n", frame, name.c_str());
    std::fflush(stdout);
    if (!screen) Fail("an empty scene is running at frame " + std::to_string(frame));
}

void Headless_Run::Watch_Log() {
    const engine::LogLevel need = m_Player->Log_Level_Needed();
    // The level the player needs can change from frame to frame, so Run calls this after each of
    // the player's frames. The watcher is installed again only when the level differs.
    if (static_cast<int>(need) == m_Watched_Level) return;
    m_Watched_Level = static_cast<int>(need);
    // Errors are counted at any level the player needs.
    engine::setLogWatcher(
        [this](const std::string& line) {
            // An error line is known by its first letter, E. The count is only shown in the
            // summary; it does not fail the run.
            if (!line.empty() && line[0] == 'E') g_Error_Lines.fetch_add(1);
            m_Player->Log_Line(line);
        },
        need);
}

// Sets up, runs the frames, prints the summary and takes everything down, also when the servers or
// the VM did not start. The result is Summary's 0 or 1, or 128 plus the signal number if a signal
// ended the run: SIGINT (2) gives 130, SIGTERM (15) gives 143.
int Headless_Run::Run() {
    Headless_Input input;
    input.down = [this](float x, float y) { Down(x, y); };
    input.move = [this](float x, float y) { Move(x, y); };
    input.up = [this](float x, float y) { Up(x, y); };
    input.key = [this](int code) { Key(code); };
    // The renderer has no sensor call: readings go to the engine's accelerometer as the sensor would.
    input.tilt = [](double x, double y) {
        engine::Acceleration a;
        a.x = x;
        a.y = y;
        a.z = 0.0;
        // Seconds from the engine's clock, so on the fake clock the readings follow game time:
        // 2500000 microseconds become 2.5.
        a.timestamp = static_cast<double>(engine::clock().nowMicros()) / 1e6;
        engine::Director::instance().getAccelerometer().onAcceleration(a);
    };
    input.type = [](const std::string& text) { engine::Keyboard::instance().dispatchInsertText(text); };

    // The game's log reaches standard error from the level main set, up to the
    // process's end; the tour's own lines go to standard output.
    // Ctrl-C or a kill ends the run with its summary, and its temporary files go.
    g_Signal.store(0);
    // The previous handlers are kept and put back at the very end, so a signal during the summary
    // or the shutdown is only noted and does not cut them short.
    struct sigaction ask {}, oldInt {}, oldTerm {};
    ask.sa_handler = On_Signal;
    // Whichever thread takes the signal, its calls go on as before.
    ask.sa_flags = SA_RESTART;
    sigemptyset(&ask.sa_mask);
    sigaction(SIGINT, &ask, &oldInt);
    sigaction(SIGTERM, &ask, &oldTerm);

    // The player and the count exist before the first line, so that they see every step.
    m_Count = std::make_unique<Headless_Count>();
    m_Player = std::make_unique<Headless_Player>(input, kTyped_Nickname, m_Options.answers);
    // A fault is played once: the player's first answer ends it.
    m_Player->On_Fault_Answer([this] {
        // The refusal sits in a Java property rather than in a server, so it has to be lifted
        // there.
        if (m_Options.fault == kLogin_Refused)
            if (JNIEnv* env = Env()) Java_VM::Set_Property(env, "quorvan.login.ok", "true");
        // Tested when the fault is answered, since m_World is made further down and stays null
        // with the settings' servers.
        if (m_World) m_World->End_Fault();
    });
    // Made here but started only in Start_Servers: the tour's options below need the world's
    // friends before any server runs.
    if (m_Options.loopback) {
        m_World = std::make_unique<peers::Loopback_World>();
        peers::Loopback_World::Data data = peers::Loopback_World::Data::Sample;
        peers::Loopback_World::Data_Named(m_Options.world, data);
        m_World->Use_Data(data);
    }
    // The tour's logout ends at the logo: no restart.
    m_Player->Logged_Out_When([this] { return m_Options.logout && m_Tour && m_Tour->Completed(); });
    if (m_Options.tour) {
        Headless_Tour::Options t;
        // Without --game, m_Options.game is negative and every game that exists is listed; with
        // --game 3 only 3 is. For a logout the list stays empty, as that route returns before its
        // games.
        for (int g = 0; g < 15 && !m_Options.logout; ++g)
            if ((m_Options.game < 0 || m_Options.game == g) && Mini_Game_Exists(g)) t.games.push_back(g);
        t.asked = m_Options.game >= 0;
        t.seed = m_Options.seed;
        t.logout = m_Options.logout;
        t.java_friends = Java_Friends();
        m_Tour = std::make_unique<Headless_Tour>(input, *m_Count, t);
    }
    g_Error_Lines.store(0);
    Watch_Log();

    // Threads of the game read the clock until they end: it outlives the run.
    static engine::FakeClock fake;
    // Set on the real clock as well, but stepped only when the run is not in real time.
    m_Fake_Clock = &fake;
    // On the fake clock the background work takes turns between frames: the
    // request threads, the HTTP worker, the patch download and the timer's
    // ticks each run to their end (or until only the clock can end their
    // wait) before the next frame, one at a time in the order they were
    // started, so that one seed gives one run.
    if (!m_Options.realtime) {
        engine::setClock(&fake);
        engine::WorkTurns::instance().setOn(true);
    }
    // Read after the clock has been chosen, so that this and the reading at the end come from the
    // same clock and their difference is the game time.
    const uint64_t start = engine::clock().nowMicros();

    // The comma operator marks the launch after the servers are up and before the VM starts. If
    // the servers fail, neither the mark nor the VM start happens.
    if (Start_Servers() && (m_Cost.Launched(), Start_Java())) {
        m_Cost.Java_Started();
        JNIEnv* env = Env();
        // The factory has to be known before onSurfaceCreated, the call after which the
        // application object must exist.
        Native_Set_Application_Factory(&qv_create_application);
        if (!Java_VM::Call_Static_Void(env, kRenderer, "onSurfaceCreated", "(II)V", 480, 800)) Fail("QuorvanRenderer.onSurfaceCreated failed");
        m_Cost.Surface_Created();
        // A missing object and one of another type both give null here. The failure keeps the loop
        // below from running a single frame.
        if (!dynamic_cast<AppDelegate*>(Native_Application())) Fail("no application object was started");

        int endFrames = 0;
        int arrivals = 0, restarts = 0;
        // Each deadline is counted from the one before and not from now, so a slow frame is
        // followed by shorter waits and the pace holds on average.
        auto next = std::chrono::steady_clock::now();
        const auto interval = std::chrono::microseconds(16'667);
        // An input callback that fails in one frame adds to m_Failures, and this condition then
        // keeps the next frame from starting.
        for (int f = 1; f <= m_Options.frames && m_Failures.empty(); ++f) {
            if (const int sig = g_Signal.load()) {
                m_Signal = sig;
                Fail(std::string("stopped by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM") + " at frame " + std::to_string(f));
                break;
            }
            if (m_Options.realtime) {
                next += interval;
                std::this_thread::sleep_until(next);
            } else {
                // Time moves first, then the background work due at that time runs out, then the
                // frame is drawn. The frame thus finds the same finished work in each run with the
                // same seed.
                fake.step(kFrame);
                engine::WorkTurns::instance().settle();
            }
            if (!Java_VM::Call_Static_Void(env, kRenderer, "onDrawFrame", "()V")) {
                Fail("QuorvanRenderer.onDrawFrame failed at frame " + std::to_string(f));
                break;
            }
            m_Frames_Run = f;
            Watch_Scene(f);
            if (m_Visited.size() > 1) m_Cost.Splash_Over();
            // The player comes before the tour, so that popups, restarts and lobby arrivals of
            // this frame are known when the tour takes its turn.
            m_Player->Frame(f);
            Watch_Log();
            if (m_Player->Lobby_Reached()) m_Cost.Lobby_Reached();
            // The player does not print its failures, so they go through Fail; the tour's are
            // added to m_Failures directly further down, or they would appear twice.
            for (const std::string& why : m_Player->Failures()) Fail(why);
            if (!m_Player->Failures().empty()) break;
            if (m_Tour) {
                // Comparing with the count seen last tells the tour once about a restart. It comes
                // before Begin, so a tour that starts over has first heard why.
                if (m_Player->Restarts() > restarts) {
                    restarts = m_Player->Restarts();
                    m_Tour->Restarted(f);
                }
                // An arrival counts only once the lobby is also reached; until then arrivals keeps
                // its old value and the test is made again next frame. After a restart the next
                // arrival brings the seed and the tour back to their beginning.
                if (m_Player->Lobby_Arrivals() > arrivals && m_Player->Lobby_Reached()) {
                    arrivals = m_Player->Lobby_Arrivals();
                    // The game's own draws follow the seed from here on.
                    QV_srand48(static_cast<long>(m_Options.seed));
                    m_Tour->Begin(f);
                }
                m_Tour->Frame(f);
                // The tour has printed its failures.
                for (const std::string& why : m_Tour->Failures()) m_Failures.push_back(why);
                if (!m_Tour->Failures().empty()) break;
                // Counts only once the tour is complete: completed in frame 1000, the count is 1
                // there and 31 in frame 1030, where the loop ends. The branch for a run to the
                // lobby counts the same way.
                if (m_Tour->Completed() && ++endFrames > kFrames_At_End) break;
            } else if (m_Player->Lobby_Reached() && m_Options.to_lobby && ++endFrames > kFrames_At_End) {
                break;
            }
        }
    }
    // Catches a signal that arrived while the servers or the VM were starting and the loop never
    // got to look at it.
    if (!m_Signal && g_Signal.load()) {
        m_Signal = g_Signal.load();
        Fail(std::string("stopped by ") + (m_Signal == SIGINT ? "SIGINT" : "SIGTERM") + " before the frames");
    }
    // Measured before Shut_Down, which may push the fake clock on by many seconds.
    m_Game_Seconds = static_cast<double>(engine::clock().nowMicros() - start) / 1e6;
    m_Error_Lines = g_Error_Lines.load();
    // Before Shut_Down, because it reads the player, the count and the tour, and because it may
    // add failures of its own that decide the code.
    int code = Summary();
    Shut_Down();
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    return m_Signal ? 128 + m_Signal : code;
}

// Nothing of the game may run on once the process ends: the timer stops, the
// requests still out end (their servers answer, or the fake clock runs their
// reply limit out), then the application and the servers go.
void Headless_Run::Shut_Down() {
    // From here every thread goes on by itself, as on real time.
    engine::WorkTurns::instance().setOn(false);
    // Null when the run ended before the game had made its timer.
    if (gp_Util_Core_Time) gp_Util_Core_Time->Stop();
    // Measured on the real clock, so a request that never ends holds the process up for ten
    // seconds at most.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_Count && m_Count->In_Flight() > 0 && std::chrono::steady_clock::now() < give_up) {
        // One game second for every 5 real milliseconds, so reply limits run out quickly: within
        // the ten seconds at most about 2000 game seconds pass. The sleep gives the request
        // threads time to notice and finish.
        if (!m_Options.realtime) m_Fake_Clock->step(1.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The application goes before the director it ran on, and the servers go last of the three, so
    // whatever the first two still do finds them there.
    Native_Reset();
    engine::Director::instance().reset();
    m_World.reset();
    // The watcher holds this object and calls m_Player, so it must be gone before either is.
    engine::setLogWatcher(nullptr);
    // The fake clock stays installed: it lives as long as the process.
}

int Headless_Run::Summary() {
    bool logo = false;
    for (const std::string& s : m_Visited) logo = logo || s == "Scene_Logo";
    // Goes by arrivals, so a lobby that was reached and then left, as in a logout, still counts.
    const bool lobby = m_Player && m_Player->Lobby_Arrivals() > 0;
    // Each of these checks is made only while nothing has failed, so one cause gives one failure
    // and not a trail of its consequences.
    if (m_Failures.empty() && !logo) Fail("the logo screen never ran");
    if (m_Failures.empty() && m_Options.to_lobby && !lobby)
        Fail("the lobby was not reached in " + std::to_string(m_Frames_Run) + " frames");
    if (m_Failures.empty() && m_Tour && !m_Tour->Completed())
        Fail("the tour was not completed in " + std::to_string(m_Frames_Run) + " frames");
    // A game that cannot be chosen is skipped with its round and the tour can still complete, so a
    // game asked for by --game is looked up among those really played.
    if (m_Failures.empty() && m_Tour && m_Options.game >= 0) {
        bool played = false;
        for (const Headless_Tour::Played_Game& g : m_Tour->Played()) played = played || g.game == m_Options.game;
        if (!played) Fail("game " + std::to_string(m_Options.game) + " was not played");
    }

    std::printf("headless: summary: frames %d (%.0f game s); lobby %s; tour %s\n", m_Frames_Run, m_Game_Seconds,
                lobby ? "reached" : "not reached", m_Tour ? m_Tour->Summary().c_str() : "not asked");
    if (m_Tour) {
        std::vector<std::string> games;
        for (const Headless_Tour::Played_Game& g : m_Tour->Played())
            games.push_back(std::to_string(g.game) + " (score " + std::to_string(g.score) + ")");
        Print_List("games played", games);
        for (const std::string& s : m_Tour->Skipped()) std::printf("headless:   skipped: %s\n", s.c_str());
    }
    if (m_Count) {
        Print_List("packets (sent/answered)", m_Count->Packet_Lines());
        std::vector<std::string> web = m_Count->Web_Lines();
        // Added as the last entry of the web list, with the failures only when there are some:
        // "files 12" or "files 12 (2 failed)".
        web.push_back("files " + std::to_string(m_Count->Files()) +
                      (m_Count->Files_Failed() ? " (" + std::to_string(m_Count->Files_Failed()) + " failed)" : ""));
        Print_List("web", web);
    }
    const int faults = m_Player ? m_Player->Faults_Answered() : 0;
    std::vector<std::string> answers = m_Player ? m_Player->Answers() : std::vector<std::string>();
    // "recovered" needs both an answered fault and a run without failures, so this line has to
    // come after the checks above. Without a fault, neither word is printed.
    std::printf("headless:   player answered %zu; faults answered %d, restarts %d%s\n", answers.size(), faults,
                m_Player ? m_Player->Restarts() : 0, faults == 0 ? "" : (m_Failures.empty() ? ", recovered" : ", not recovered"));
    for (const std::string& a : answers) std::printf("headless:     %s\n", a.c_str());
    if (m_Tour) {
        const int recharges = m_Tour->Choco_Requests();
        // The name the count holds for packet 29; if it is empty, the line below says "packet 29".
        const std::string name = m_Count ? m_Count->Of(29).name : std::string();
        if (recharges == 0)
            std::printf("headless:   Choco clock: no recharge fell due\n");
        else
            std::printf("headless:   Choco clock: %d recharge%s, each sent on time (%s 29)\n", recharges, recharges == 1 ? "" : "s",
                        name.empty() ? "packet" : name.c_str());
    }
    std::printf("headless:   error log lines %d; failures: %zu\n", m_Error_Lines, m_Failures.size());
    // Fail has printed these as they happened; here they are gathered again at the end of the
    // output.
    for (const std::string& f : m_Failures) std::printf("headless:   failure: %s\n", f.c_str());
    std::printf("headless: %s\n", m_Cost.Line().c_str());
    // Out before Shut_Down begins, so the summary is not lost if taking the game down goes wrong.
    std::fflush(stdout);
    return m_Failures.empty() ? 0 : 1;
}
