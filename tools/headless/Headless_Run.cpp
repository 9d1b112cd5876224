#include "Headless_Run.h"

#include <cxxabi.h>
#include <jni.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "AppDelegate.h"
#include "Headless_Player.h"
#include "Native_Entry.h"
#include "Quorvan_Jni.h"
#include "Quorvan_Login_Jni.h"
#include "Settings.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "peers/Game_Server_Peer.h"
#include "peers/Http_Peer.h"
#include "peers/Java_VM.h"
#include "peers/Login_Files.h"
#include "peers/Sample_Player.h"
#include "peers/Web_Service_Login.h"

namespace {

const char* const kRenderer = "com/orbelco/brqs/dorvelta/QuorvanRenderer";
constexpr float kFrame = 1.f / 60.f;
constexpr int kMaxFrames = 10'000'000;
// Frames run after the lobby is reached, so that its first frames run too.
constexpr int kFrames_In_Lobby = 30;
// The Java stand-in's account: its open id, two friends who play and one to invite.
const char* const kFriends = "0,20000002,Mina,http://127.0.0.1/p/2.png;0,20000003,Jun,;1,20000004,Sol,";
const char* const kNickname = "Tori";
// What the player types when the title asks for a nickname.
const char* const kTyped_Nickname = "Kettle";
// The game servers' packet types, in the summary's order.
const unsigned short kPacket_Types[] = {5, 9, 29, 69, 117};

std::string Demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

Headless_Run::Headless_Run(Options options) : m_Options(std::move(options)) {}
Headless_Run::~Headless_Run() = default;

const char* Headless_Run::Usage() {
    return "usage: qv_headless [--frames N] [--no-lobby] [--no-profile] [--realtime] [--data DIR] [--jar PATH] [--libjvm PATH]\n"
           "  --frames N     most frames to run (default 6000, at 60 per second); the run ends in the lobby\n"
           "  --no-lobby     run the frames without requiring the lobby\n"
           "  --no-profile   the web service knows no profile: the player types a nickname\n"
           "  --data DIR     the sample data files the patch server serves\n"
           "  --realtime     real clock and frame pacing instead of the fake clock\n"
           "  --jar PATH     the Java stand-in jar\n"
           "  --libjvm PATH  the libjvm.so to start the Java VM from\n";
}

bool Headless_Run::Parse(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (a == "--realtime") {
            out.realtime = true;
        } else if (a == "--no-lobby") {
            out.to_lobby = false;
        } else if (a == "--no-profile") {
            out.profile = false;
        } else if (a == "--data") {
            if (!value(out.data_dir)) return false;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frames") {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || n < 1 || n > kMaxFrames) {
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
    return true;
}

void Headless_Run::Fail(const std::string& why) {
    m_Failures.push_back(why);
    std::printf("headless: FAILED: %s\n", why.c_str());
    std::fflush(stdout);
}

bool Headless_Run::Start_Peers() {
    char pattern[] = "/tmp/qv-headless-XXXXXX";
    if (!mkdtemp(pattern)) {
        Fail("no temporary directory");
        return false;
    }
    m_Temp_Dir = pattern;
    std::filesystem::create_directories(m_Temp_Dir + "/files");
    std::filesystem::create_directories(m_Temp_Dir + "/patch");

    // Peers outlive the frames by a margin, and stop by themselves after it.
    double seconds = m_Options.frames * kFrame + 60.0;
    for (int i = 0; i < 3; ++i) m_Peers.push_back(new Http_Peer());
    m_Servers = std::make_unique<peers::Game_Server_Peer>(seconds);
    m_Auth_Port = m_Servers->Listen();
    m_Game_Port = m_Servers->Listen();
    if (!m_Auth_Port || !m_Game_Port) {
        Fail("the loopback game servers could not listen");
        return false;
    }
    peers::Sample_Player().Install(*m_Servers, {m_Game_Port});
    if (!Install_Login_Content()) return false;
    m_Peers[2]->Serve_Files(m_Temp_Dir + "/patch");
    for (Http_Peer* p : m_Peers) {
        if (!p->Start(seconds)) {
            Fail("a loopback peer could not bind");
            return false;
        }
    }
    Settings& s = Settings::instance();
    s.Override(Settings::WEB_SERVICE_URL, m_Peers[0]->Web_URL());
    s.Override(Settings::SHARE_SERVICE_URL, m_Peers[1]->Base_URL());
    s.Override(Settings::FILE_SERVER_URL, m_Peers[2]->Base_URL() + "/");
    s.Override(Settings::FILES_ROOT, m_Temp_Dir + "/files/");
    std::printf("headless: web %s, share %s, files %s, authentication 127.0.0.1:%d, game 127.0.0.1:%d\n",
                m_Peers[0]->Web_URL().c_str(), m_Peers[1]->Base_URL().c_str(), m_Peers[2]->Base_URL().c_str(), m_Auth_Port,
                m_Game_Port);
    return true;
}

bool Headless_Run::Start_Java() {
    std::string error;
    const std::string friends = std::string("-Dquorvan.friends=") + kFriends;
    JNIEnv* env = Java_VM::Start(m_Options.libjvm, m_Options.jar,
                                 {"-Xmx128m", "-Dquorvan.package=com.orbelco.brqs.dorvelta", friends.c_str()}, &error);
    if (!env) {
        Fail("Java VM: " + error);
        return false;
    }
    if (!Quorvan_Register_Natives(env) || !Quorvan_Register_Login_Natives(env)) {
        Fail("the natives of the Java stand-in could not be registered");
        return false;
    }
    return true;
}

bool Headless_Run::Install_Login_Content() {
    // The patch server: the sample data files, their list and a configuration
    // naming the loopback authentication server.
    peers::Login_Files files;
    if (!files.Add_Sample_Data(m_Options.data_dir)) {
        Fail("the sample data files are missing from " + m_Options.data_dir);
        return false;
    }
    files.m_Auth_Port = m_Auth_Port;
    if (!files.Write(m_Temp_Dir + "/patch")) {
        Fail("the patch files could not be written");
        return false;
    }
    // The web service knows the Java stand-in's account (unless told not to:
    // then the title asks for a nickname).
    peers::Web_Service_Login web;
    if (m_Options.profile) web.m_Profiles["dockHive_10000001"].m_Nickname = kNickname;
    web.Install(*m_Peers[0]);
    // The nickname popup saves the typed name through the web service.
    m_Peers[0]->On_Web("userAction_setInfo.action",
                       [](const Http_Peer::Request&) { return Http_Peer::Reply::Json("{\"flag\":\"1\",\"msg\":\"\"}"); });
    return true;
}

void Headless_Run::Tap(float x, float y) {
    JNIEnv* env = nullptr;
    Java_VM::Get()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    jclass cls = env ? env->FindClass(kRenderer) : nullptr;
    if (!cls) {
        if (env) env->ExceptionClear();
        Fail("no renderer class for a touch");
        return;
    }
    // The renderer's touch calls, as the view would make them.
    jmethodID down = env->GetStaticMethodID(cls, "handleActionDown", "(IFF)V");
    jmethodID up = env->GetStaticMethodID(cls, "handleActionUp", "(IFF)V");
    if (down && up) {
        env->CallStaticVoidMethod(cls, down, 0, x, y);
        env->CallStaticVoidMethod(cls, up, 0, x, y);
    }
    if (!down || !up || env->ExceptionCheck()) {
        env->ExceptionClear();
        Fail("a touch could not be sent");
    }
    env->DeleteLocalRef(cls);
}

void Headless_Run::Watch_Scene(int frame) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->isTransition()) return;
    const void* screen = scene->getChildren().empty() ? nullptr : scene->getChildren().front();
    if (screen == m_Last_Screen && !m_Visited.empty()) return;
    m_Last_Screen = screen;
    std::string name = screen ? Demangled(typeid(*scene->getChildren().front())) : std::string("(empty scene)");
    m_Visited.push_back(name);
    std::printf("headless: frame %d scene: %s\n", frame, name.c_str());
    std::fflush(stdout);
    if (!screen) Fail("an empty scene is running at frame " + std::to_string(frame));
}

int Headless_Run::Run() {
    // The player exists before the first line, so that it sees every step.
    m_Player = std::make_unique<Headless_Player>(
        [this](float x, float y) { Tap(x, y); },
        [](const std::string& text) { engine::Keyboard::instance().dispatchInsertText(text); }, kTyped_Nickname);
    engine::setLogWatcher([this](const std::string& line) {
        if (!line.empty() && line[0] == 'E') ++m_Error_Lines;
        m_Player->Log_Line(line);
    });
    engine::setPacketLineWatcher([this](const std::string&) { ++m_Packet_Lines; });

    engine::FakeClock fake;
    if (!m_Options.realtime) engine::setClock(&fake);

    if (Start_Peers() && Start_Java()) {
        JNIEnv* env = nullptr;
        Java_VM::Get()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        Native_Set_Application_Factory(&qv_create_application);
        if (!Java_VM::Call_Static_Void(env, kRenderer, "onSurfaceCreated", "(II)V", 480, 800)) Fail("QuorvanRenderer.onSurfaceCreated failed");
        if (!dynamic_cast<AppDelegate*>(Native_Application())) Fail("no application object was started");

        int lobbyFrames = 0;
        auto next = std::chrono::steady_clock::now();
        const auto interval = std::chrono::microseconds(16'667);
        for (int f = 1; f <= m_Options.frames && m_Failures.empty(); ++f) {
            if (m_Options.realtime) {
                next += interval;
                std::this_thread::sleep_until(next);
            } else {
                fake.step(kFrame);
            }
            if (!Java_VM::Call_Static_Void(env, kRenderer, "onDrawFrame", "()V")) {
                Fail("QuorvanRenderer.onDrawFrame failed at frame " + std::to_string(f));
                break;
            }
            m_Frames_Run = f;
            Watch_Scene(f);
            m_Player->Frame(f);
            for (const std::string& why : m_Player->Failures()) Fail(why);
            if (!m_Player->Failures().empty()) break;
            if (m_Player->Lobby_Reached() && m_Options.to_lobby && ++lobbyFrames > kFrames_In_Lobby) break;
            // Request threads and the HTTP worker answer in real time: a
            // fake-clock frame leaves them a moment, so that no reply can look
            // late on the fake clock.
            if (!m_Options.realtime) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    int code = Summary();

    Native_Reset();
    engine::Director::instance().reset();
    for (Http_Peer* p : m_Peers) delete p;
    m_Peers.clear();
    if (m_Servers) m_Servers->Stop();
    engine::setLogWatcher(nullptr);
    engine::setPacketLineWatcher(nullptr);
    if (!m_Options.realtime) engine::setClock(nullptr);
    if (!m_Temp_Dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_Temp_Dir, ignored);
    }
    return code;
}

int Headless_Run::Summary() {
    bool logo = false;
    for (const std::string& s : m_Visited) logo = logo || s == "Scene_Logo";
    if (m_Failures.empty() && !logo) Fail("the logo screen never ran");
    if (m_Failures.empty() && m_Options.to_lobby && !(m_Player && m_Player->Lobby_Reached()))
        Fail("the lobby was not reached in " + std::to_string(m_Frames_Run) + " frames");

    std::string visited;
    for (const std::string& s : m_Visited) visited += (visited.empty() ? "" : " -> ") + s;
    const char* roles[] = {"web", "share", "files"};
    std::string requests;
    for (size_t i = 0; i < m_Peers.size(); ++i)
        requests += std::string(i ? ", " : "") + roles[i] + " " + std::to_string(m_Peers[i]->Request_Count());
    if (m_Servers) {
        const std::vector<peers::Peer_Request> sent = m_Servers->Requests();
        for (unsigned short type : kPacket_Types) {
            int n = 0;
            for (const peers::Peer_Request& r : sent) n += r.m_Type == type;
            requests += ", packet " + std::to_string(type) + " " + std::to_string(n);
        }
    }
    std::printf("headless: summary: frames %d; scenes visited: %s; steps %zu; lobby %s; requests: %s; packet lines %d; "
                "error log lines %d; failures: %zu\n",
                m_Frames_Run, visited.empty() ? "none" : visited.c_str(), m_Player ? m_Player->Steps().size() : 0,
                m_Player && m_Player->Lobby_Reached() ? "reached" : "not reached", requests.empty() ? "none" : requests.c_str(),
                m_Packet_Lines, m_Error_Lines, m_Failures.size());
    for (const std::string& f : m_Failures) std::printf("headless:   failure: %s\n", f.c_str());
    std::fflush(stdout);
    return m_Failures.empty() ? 0 : 1;
}
