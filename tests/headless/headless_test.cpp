#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "peers/Loopback_World.h"

namespace {

struct Result {
    int code = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// What a sanitizer build of the program needs beside a JVM, which uses
// segmentation faults of its own. LeakSanitizer stays on: the JVM's own
// memory is suppressed, thread-local blocks are not scanned (the checker
// cannot read the JVM threads'), and malloc stacks are unwound whole so that
// a suppression matches the whole stack.
const std::string kSanitizers =
    "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:allow_user_segv_handler=1:fast_unwind_on_malloc=0 "
    "LSAN_OPTIONS=use_tls=0:suppressions=" QV_SOURCE_DIR "/tests/headless/jvm_leaks.supp "
    "UBSAN_OPTIONS=handle_segv=0:handle_sigbus=0:allow_user_segv_handler=1:print_stacktrace=1 ";

// The command that runs the headless program with env as "KEY=value ..."
// before it. The QV_ settings of this process never reach it: a run sees only
// what a case gives it.
std::string Command(const std::string& args, const std::string& env) {
    return "env -u QV_SETTINGS_FILE -u QV_WEB_SERVICE_URL -u QV_SHARE_SERVICE_URL -u QV_SHARE_IMAGE_URL "
           "-u QV_SHARE_TARGET_URL -u QV_FILE_SERVER_URL -u QV_FILES_ROOT -u QV_LOG_LEVEL " +
           kSanitizers + env + " " + QV_HEADLESS_EXE + " " + args;
}

// Runs the headless program (its own process: one JVM per process) and keeps
// both outputs.
Result Run_Headless(const std::string& args, const std::string& env = std::string()) {
    Result r;
    char errPath[] = "/tmp/qv-headless-test-XXXXXX";
    const int fd = mkstemp(errPath);
    if (fd < 0) return r;
    close(fd);
    const std::string command = Command(args, env) + " 2>" + errPath;
    FILE* p = popen(command.c_str(), "r");
    if (p) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        const int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream e(errPath);
    std::stringstream all;
    all << e.rdbuf();
    r.err = all.str();
    std::remove(errPath);
    return r;
}

bool Has(const Result& r, const std::string& part) { return r.out.find(part) != std::string::npos; }

// What the summary counted of a packet type: "sent/answered" (and " (N failed)").
std::string Packet(const Result& r, int type) {
    const size_t list = r.out.find("headless:   packets");
    const std::string key = " " + std::to_string(type) + ": ";
    const size_t at = list == std::string::npos ? list : r.out.find(key, list);
    if (at == std::string::npos) return "none";
    const size_t from = at + key.size();
    return r.out.substr(from, r.out.find_first_of(",\n", from) - from);
}

// The scenes the run showed, in order.
std::vector<std::string> Scenes(const Result& r) {
    std::vector<std::string> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" scene: ");
        if (line.rfind("headless: frame ", 0) == 0 && at != std::string::npos) out.push_back(line.substr(at + 8));
    }
    return out;
}

// The integers in the line that holds `part` (after it), in order.
std::vector<long> Numbers_After(const Result& r, const std::string& part) {
    std::vector<long> out;
    const size_t at = r.out.find(part);
    if (at == std::string::npos) return out;
    const std::string line = r.out.substr(at + part.size(), r.out.find('\n', at) - at - part.size());
    for (size_t i = 0; i < line.size();) {
        if (line[i] >= '0' && line[i] <= '9') {
            char* end = nullptr;
            out.push_back(std::strtol(line.c_str() + i, &end, 10));
            i = static_cast<size_t>(end - line.c_str());
        } else {
            ++i;
        }
    }
    return out;
}

// Lines that must appear, in this order.
void Expect_In_Order(const Result& r, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& l : lines) {
        const size_t found = r.out.find(l, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << l << "\n" << r.out;
        at = found + l.size();
    }
}

// A sanitizer report or an error line of the game's log on standard error.
void Expect_Clean_Log(const Result& r) {
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "LeakSanitizer has encountered",
                               "runtime error:", "WARNING: ThreadSanitizer"})
        EXPECT_EQ(r.err.find(report), std::string::npos) << report << "\n" << r.err.substr(r.err.rfind('\n', r.err.find(report)) + 1, 4000);
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("E ", 0), 0u) << line;
    EXPECT_TRUE(Has(r, "error log lines 0")) << r.out;
    EXPECT_FALSE(Has(r, "FAILED")) << r.out;
}

TEST(Headless, RunsTheLaunchIntoTheLogoAndTheTitle) {
    Result r = Run_Headless("--frames 300 --no-lobby");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, "scene: Scene_Logo")) << r.out;
    EXPECT_TRUE(Has(r, "scene: Scene_Title")) << r.out;
    EXPECT_TRUE(Has(r, "failures: 0")) << r.out;
}

TEST(Headless, OneWholeStartUpReachesTheLobby) {
    struct Case {
        const char* args;
        bool nickname;  // the player types one
    };
    const Case cases[] = {{"--to-lobby", false}, {"--to-lobby --no-profile", true}};
    for (const Case& c : cases) {
        Result r = Run_Headless(c.args);
        EXPECT_EQ(r.code, 0) << r.out;
        Expect_In_Order(r, {"scene: Scene_Logo", "scene: Scene_Title", "step: patch download (new file): QV.Pac",
                            "step: server configuration", "step: platform login succeeded", "step: web profile stored",
                            "step: player: touch to start", "step: authenticated", "step: player: OK on notice",
                            "step: player record requested", "scene: Scene_Rank", "step: lobby reached",
                            "lobby reached; tour not asked", "PT_CS_USER_AUTH 5: 1/1, PT_CS_USER_INFO 9: 1/1",
                            "userAction_getInfo.action 1 (1 ok)", "files 7\n", "failures: 0"});
        EXPECT_EQ(Has(r, "player: types the nickname"), c.nickname) << c.args;
        Expect_Clean_Log(r);
    }
}

// The README's main command on the sanitizer build: every game that stands,
// the screens around them, the mission board and back to the lobby.
TEST(Headless, TheTourPlaysEveryGameThatStandsAndEndsInTheLobby) {
    Result r = Run_Headless("");
    EXPECT_EQ(r.code, 0) << r.out;
    const size_t list = r.out.find(" legs, games ");
    ASSERT_NE(list, std::string::npos) << r.out;
    // The lobby: its rows, the boxes it opens, a gift, a friend's score page and back, then the start button.
    std::vector<std::string> road = {"step: lobby: the friend rows stand", "lobby: player: closes the weekly rank box",
                                     "lobby: player: closes the attendance board", "lobby: the gift went out",
                                     "lobby: player: the info layer's score page", "scene: Scene_MG_Score",
                                     "lobby: player: back to the lobby", "lobby: player: Start (to the game selection)",
                                     "scene: Scene_Select"};
    std::istringstream ids(r.out.substr(list + 13, r.out.find('\n', list) - list - 13));
    int rounds = 0;
    for (int g; ids >> g; ++rounds) {
        const std::string game = "game " + std::to_string(g);
        // The first round also visits the score page and the game's friend ranking.
        if (rounds == 0) {
            for (const char* l : {"score page: player: Profile", "score page: the score page lists",
                                  "score page: the game selection follows"})
                road.push_back(l);
        }
        road.push_back("the pre-game screen opens for " + game);
        if (rounds == 0) {
            for (const std::string& l : std::vector<std::string>{"game ranking: request 21 answered", "game ranking: the ranking of " + game,
                                                                 "game ranking: the pre-game screen follows"})
                road.push_back(l);
        }
        for (const std::string& l : std::vector<std::string>{"pre-game: player: Start", "pre-game: request 11 answered",
              "tip: " + game + " follows", game + ": over: score", "tip: the result screen follows",
              "result: request 13 answered", "result: request 19 answered", "result: the game selection follows"})
            road.push_back(l);
    }
    EXPECT_GE(rounds, 7) << "games 00 to 06 stand";
    for (const char* l : {"mission board: player: Missions", "mission board: request 93 answered",
                          "mission board: the game selection follows", "card bag: player: Bag",
                          "card bag: request 41 answered: equipped 5002", "card bag: request 43 answered: success",
                          "card bag: back in the bag", "card-pack shop: player: the card-pack shop",
                          "card-pack shop: request 17 answered", "card-pack shop: player: tears the pack open",
                          "card-pack shop: the pack opened on 1 card(s)", "card-pack shop: the game selection follows",
                          "dog: request 31 answered", "dog: the game selection follows", "village: request 31 answered",
                          "village: the game selection follows", "pre-game: request 11 answered",
                          "result: card 5002 (equip slot 0, bonuses 0.05 and 0.03) credited Money +", "result: the game selection follows",
                          "shop: request 23 answered", "shop: request 25 answered",
                          "shop: the Java stand-in plays a platform purchase", "shop: request 117 answered: jewels",
                          "shop: the game selection follows", "settings: request 59 answered", "settings: request 61 answered",
                          "settings: player: OK on the reward", "settings: player: sound off",
                          "settings: \"Option.txt\" now holds sound 0, music 1", "settings: the game selection follows",
                          "back to the lobby: player: Back",
                          "scene: Scene_Rank", "school ranking: player: the info layer's school button",
                          "scene: Scene_Student_Rank", "school ranking: request 99 answered: 10023",
                          "school ranking: requests 73 and 53 answered (1, 1)", "school ranking: request 85 answered",
                          "school ranking: player: Close (to the lobby)", "scene: Scene_Rank",
                          "school ranking: request 99 answered: 10031", "player: Change school",
                          "school ranking: request 95 answered: the player's school 10023",
                          "tour: completed", "tour completed: ", "games played: ", "failures: 0"})
        road.push_back(l);
    Expect_In_Order(r, road);
    EXPECT_TRUE(Has(r, " 0 skipped, 0 restarts")) << r.out;
    EXPECT_TRUE(Has(r, "Choco clock: request 29 went out")) << r.out;
    EXPECT_EQ(Packet(r, 87), "1/1");
    EXPECT_EQ(Packet(r, 21), "1/1");
    EXPECT_EQ(Packet(r, 111), "1/1");
    EXPECT_EQ(Packet(r, 31), "2/2");
    EXPECT_EQ(Packet(r, 41), "1/1");
    EXPECT_EQ(Packet(r, 43), "1/1");
    EXPECT_EQ(Packet(r, 95), "1/1");
    EXPECT_EQ(Packet(r, 99), "2/2");
    // The balances the client is told are the player's, whichever server changed them last.
    const std::vector<long> choco = Numbers_After(r, "shop: request 25 answered: ");  // coins, Choco, jewels
    const std::vector<long> paid = Numbers_After(r, "shop: request 117 answered: jewels ");
    ASSERT_EQ(choco.size(), 3u) << r.out;
    ASSERT_GE(paid.size(), 2u) << r.out;
    EXPECT_EQ(paid[0], choco[2]);
    EXPECT_EQ(paid[1], choco[2] + 30);
    const std::vector<long> gift = Numbers_After(r, "mailbox: request 49 answered: Choco ");
    ASSERT_EQ(gift.size(), 2u) << r.out;
    EXPECT_EQ(gift[1], gift[0] + 1);
    Expect_Clean_Log(r);
}

// Servers whose data are not the sample's: the tour skips what needs them,
// says why, finds its way back to where the next leg starts and completes.
TEST(Headless, TheTourCompletesAgainstOtherDataWithItsSkipsListed) {
    Result r = Run_Headless("--world other");
    EXPECT_EQ(r.code, 0) << r.out;
    Expect_In_Order(r, {"loopback servers (other data)", "lobby: skipped: no friend's row to open",
                        "way back: to the game selection from Scene_Rank: player: Start",
                        "game selection: skipped: game 0 is locked at level 3 and the record switches the mission board off",
                        "tip: game 1 follows", "game 1: over: score",
                        "mission board: skipped: the record switches the mission button off",
                        "card bag: skipped: no equipped card has a card of its kind",
                        "way back: to the game selection from Scene_CHAR_Buy: player: the back key",
                        "card-pack shop: request 17 answered", "dog: skipped: the record switches the place's button off",
                        "village: request 31 answered", "shop: skipped: too few jewels for the first row",
                        "settings: skipped: the record switches the coupon button off",
                        "mailbox: skipped: the mailbox shows no Choco gift",
                        "friend invitations: skipped: the account has no friend to invite",
                        "way back: to the lobby from Scene_Friend", "school ranking: skipped: the info layer's school button is off",
                        "tour: completed", "tour completed: ", "games played: 1 (score", "skipped: lobby: no friend's row to open",
                        "skipped: school ranking: the info layer's school button is off", "failures: 0"});
    Expect_Clean_Log(r);

    // A game asked for that these data cannot open fails the run, saying so.
    Result locked = Run_Headless("--world other --game 0");
    EXPECT_EQ(locked.code, 1) << locked.out;
    EXPECT_TRUE(Has(locked, "failure: game selection: game 0 is locked at level 3 and the record switches the mission "
                            "board off, and the run was asked to play it"))
        << locked.out;
}

// What a run printed but the line naming the servers' ports and directory
// and the line of what it cost: the rest is the same from run to run of one seed.
std::vector<std::string> Run_Lines(const Result& r) {
    std::vector<std::string> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("headless: loopback servers", 0) != 0 && line.rfind("headless: cost:", 0) != 0) out.push_back(line);
    return out;
}

// On the fake clock one seed gives one run: the same scores on the same
// frames, every step and packet line and the summary, whatever the machine
// does meanwhile; another seed plays otherwise.
TEST(Headless, OneSeedGivesOneRun) {
    const Result first = Run_Headless("--game 7 --seed 5");
    const Result again = Run_Headless("--game 7 --seed 5");
    const Result other = Run_Headless("--game 7 --seed 6");
    for (const Result* r : {&first, &again, &other}) ASSERT_EQ(r->code, 0) << r->out;
    const std::string scores = "headless:   games played: ";
    EXPECT_TRUE(Has(first, scores + "7 (score ")) << first.out;
    EXPECT_EQ(Numbers_After(first, scores), Numbers_After(again, scores));
    const std::vector<std::string> a = Run_Lines(first), b = Run_Lines(again);
    size_t same = 0;
    while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
    EXPECT_TRUE(same == a.size() && same == b.size())
        << "the runs part at line " << same << ":\n" << (same < a.size() ? a[same] : "(end)") << "\n"
        << (same < b.size() ? b[same] : "(end)");
    EXPECT_NE(Numbers_After(first, scores), Numbers_After(other, scores));
}

TEST(Headless, LogoutFromTheSettingsEndsAtTheLogo) {
    Result r = Run_Headless("--logout");
    EXPECT_EQ(r.code, 0) << r.out;
    Expect_In_Order(r, {"scene: Scene_Rank", "tour: 2 legs, games none", "logout: player: Settings", "scene: Scene_Setting",
                        "logout: player: Logout", "logout: player: Yes", "logout: logout confirmed", "tour: completed",
                        "scene: Scene_Logo", "failures: 0"});
    EXPECT_EQ(Scenes(r), (std::vector<std::string>{"Scene_Logo", "Scene_Title", "Scene_Rank", "Scene_MG_Score", "Scene_Rank",
                                                   "Scene_Select", "Scene_Setting", "Scene_Logo"}));
    Expect_Clean_Log(r);
}

// Each fault is played once; the player answers like a player and the run
// reaches the lobby (or ends the tour) on the next try.
struct Fault_Case {
    const char* name;
    const char* args;
    const char* answer;  // what the player pressed
    bool restart;        // the answer sent the game back to the logo
};

class Headless_Fault : public testing::TestWithParam<Fault_Case> {};

TEST_P(Headless_Fault, TheAnsweringPlayerRecovers) {
    const Fault_Case& c = GetParam();
    Result r = Run_Headless(c.args);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, std::string("step: player: ") + c.answer)) << r.out;
    EXPECT_EQ(Has(r, "the game is back at the logo"), c.restart) << r.out;
    EXPECT_TRUE(Has(r, std::string("faults answered 1, restarts ") + (c.restart ? "1" : "0") + ", recovered")) << r.out;
    EXPECT_TRUE(Has(r, "failures: 0")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Headless_Fault,
    testing::Values(Fault_Case{"LoginRefused", "--to-lobby --fault login-refused", "the login button (the platform refused the login)", false},
                    Fault_Case{"AuthRefused", "--to-lobby --fault auth-refused", "OK on the account popup", false},
                    Fault_Case{"AuthSilent", "--to-lobby --fault auth-silent", "OK on the alarm box (kind 4, packet 5)", true},
                    Fault_Case{"RecordClosed", "--to-lobby --fault record-closed", "OK on the alarm box (kind 4, packet 9)", true},
                    Fault_Case{"Patch404", "--to-lobby --fault patch-404", "OK on the network-delay popup", true},
                    Fault_Case{"WebJson", "--to-lobby --fault web-json", "OK on the alarm box (kind 3, packet 0)", true},
                    Fault_Case{"GameRefused", "--to-lobby --fault game-refused", "Reconnect on the alarm box (kind 0, packet 9)", false},
                    // Mid-tour: the interrupted round starts again once the lobby is back.
                    Fault_Case{"StartClosedMidTour", "--game 1 --fault start-closed", "OK on the alarm box (kind 4, packet 11)", true}),
    [](const testing::TestParamInfo<Fault_Case>& info) { return std::string(info.param.name); });

TEST(Headless, FailsWhenTheRoadIsNotCompleted) {
    struct Case {
        const char* args;
        const char* failure;
    };
    const Case cases[] = {
        {"--frames 300 --to-lobby", "failure: the lobby was not reached in 300 frames"},
        {"--frames 1500", "failure: the tour was not completed in 1500 frames"},
        {"--to-lobby --no-answers --fault web-json", "failure: the alarm box (kind 3, packet 0) opened"},
        {"--to-lobby --no-answers --fault patch-404", "failure: the network-delay popup opened"},
    };
    for (const Case& c : cases) {
        Result r = Run_Headless(c.args);
        EXPECT_EQ(r.code, 1) << c.args << "\n" << r.out;
        EXPECT_TRUE(Has(r, c.failure)) << c.args << "\n" << r.out;
    }
}

// Under the settings' servers the run checks, before it starts anything,
// every address, the settings file named and the files directory, and says
// which setting is wrong and where it came from.
TEST(Headless, ChecksTheSettingsBeforeItStarts) {
    char dir[] = "/tmp/qv-headless-settings-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string files = std::string(dir) + "/files";
    ASSERT_EQ(mkdir(files.c_str(), 0700), 0);
    const std::string empty = std::string(dir) + "/empty.settings";
    std::ofstream(empty) << "QV_WEB_SERVICE_URL=\nQV_FILES_ROOT=" << files << "\n";
    const std::string root = "QV_FILES_ROOT=" + files + " ";
    struct Case {
        std::string env;
        std::string failure;
    };
    const Case cases[] = {
        {root + "QV_SETTINGS_FILE=" + dir + "/none.settings",
         std::string("failure: the settings file ") + dir + "/none.settings named by QV_SETTINGS_FILE does not exist"},
        {"QV_SETTINGS_FILE=" + empty, "failure: QV_WEB_SERVICE_URL (from the settings file " + empty + ") is empty"},
        {root + "QV_FILE_SERVER_URL=htp://127.0.0.1/",
         "failure: QV_FILE_SERVER_URL (from the environment) does not begin with http:// or https://: \"htp://127.0.0.1/\""},
        {root + "QV_SHARE_SERVICE_URL=http://127.0.0.1:99999", "failure: QV_SHARE_SERVICE_URL (from the environment) has no port"},
        {"QV_FILES_ROOT=" + std::string(dir) + "/none",
         std::string("failure: the files directory ") + dir + "/none/ is not a directory (named by QV_FILES_ROOT, from the environment)"},
        {"", "failure: the files directory /data/data/com.orbelco.brqs.dorvelta/files/ is not a directory (the package's; "
             "QV_FILES_ROOT is not set)"},
    };
    for (const Case& c : cases) {
        Result r = Run_Headless("--servers settings", c.env);
        EXPECT_EQ(r.code, 1) << c.env << "\n" << r.out;
        EXPECT_TRUE(Has(r, c.failure)) << c.env << "\n" << r.out;
        EXPECT_TRUE(Has(r, "failures: 1\n")) << c.env << "\n" << r.out;
        EXPECT_FALSE(Has(r, "scene: Scene_Logo")) << c.env << "\n" << r.out;
    }
    std::remove(empty.c_str());
    rmdir(files.c_str());
    rmdir(dir);
}

// Servers that fail every time are not waited out: a file server on a closed
// port ends the run after a few answers, with one reason.
TEST(Headless, AClosedPortEndsTheRunWithOneReason) {
    char dir[] = "/tmp/qv-headless-closed-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Result r = Run_Headless("--servers settings", std::string("QV_FILES_ROOT=") + dir + " QV_FILE_SERVER_URL=http://127.0.0.1:1/");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(Has(r, "failures: 1\n")) << r.out;
    EXPECT_TRUE(Has(r, "failure: the player gave up after answering the network-delay popup 3 times; the last problem "
                       "the game logged: \"E "))
        << r.out;
    EXPECT_TRUE(Has(r, "faults answered 3, restarts 3, not recovered")) << r.out;
    const std::string cleanup = std::string("rm -rf ") + dir;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

// The game's log reaches standard error from a chosen level: warnings and
// errors unless told otherwise; the run's own lines stay on standard output.
TEST(Headless, TheLogLevelChoosesWhatReachesStandardError) {
    struct Case {
        const char* args;
        const char* env;
        bool debug;  // debug lines on standard error
    };
    const Case cases[] = {{"", "", false},
                          {"--log debug", "", true},
                          {"", "QV_LOG_LEVEL=debug", true},
                          {"--log error", "QV_LOG_LEVEL=debug", false}};
    for (const Case& c : cases) {
        Result r = Run_Headless(std::string("--frames 400 --no-lobby ") + c.args, c.env);
        EXPECT_EQ(r.code, 0) << c.args << c.env << "\n" << r.out;
        EXPECT_EQ(r.err.find("\nD ") != std::string::npos || r.err.rfind("D ", 0) == 0, c.debug) << c.args << c.env << "\n" << r.err;
        EXPECT_EQ(r.err.find("headless:"), std::string::npos) << r.err;
        EXPECT_TRUE(Has(r, "step: patch check")) << r.out;
    }
}

// Ctrl-C ends the run with the summary so far, and its temporary files go.
TEST(Headless, AnInterruptEndsTheRunWithItsSummary) {
    const std::string command = Command("", "") + " 2>/dev/null";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // Its own process group: the signal reaches the program behind the shell.
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    bool sent = false;
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        text.append(buf, static_cast<size_t>(n));
        if (!sent && text.find("step: lobby reached") != std::string::npos) {
            kill(pid, SIGINT);
            sent = true;
        }
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(sent) << text;
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT) << text;
    const Result r{WEXITSTATUS(status), text, ""};
    Expect_In_Order(r, {"failure: stopped by SIGINT", "headless: cost: "});
    const size_t at = text.find("; directory ");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string directory = text.substr(at + 12, text.find('\n', at) - at - 12);
    struct stat st {};
    EXPECT_NE(stat(directory.c_str(), &st), 0) << directory << " is still there";
}

TEST(Headless, RefusesABadCommandLineAndAMissingJar) {
    for (const char* args : {"--frames 0", "--bogus", "--servers elsewhere", "--game 15", "--fault no-such-fault",
                             "--servers settings --fault auth-silent", "--seed -1", "--world elsewhere",
                             "--servers settings --world other", "--log loud"})
        EXPECT_EQ(Run_Headless(args).code, 2) << args;
    EXPECT_EQ(Run_Headless("--frames 10", "QV_LOG_LEVEL=loud").code, 2);
    Result r = Run_Headless("--frames 10 --jar /nonexistent/quorvan.jar");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(Has(r, "failure: the Java stand-in jar /nonexistent/quorvan.jar does not exist (--jar)")) << r.out;
}

// Servers started apart from the run, their addresses given only through a
// settings file: the run starts none of its own, and what the client counted
// is what these servers saw.
TEST(Headless, PlaysAgainstTheServersOfTheSettingsAndNoOthers) {
    peers::Loopback_World world;
    peers::Loopback_World::Options o;
    o.data_dir = QV_BINARY_DIR "/data";
    std::string error;
    ASSERT_TRUE(world.Start(o, error)) << error;
    const std::string settings = world.Directory() + "/qv.settings";
    {
        std::ofstream f(settings);
        f << world.Settings_Text();
    }
    Result r = Run_Headless("--servers settings --game 1", "QV_SETTINGS_FILE=" + settings);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, "servers of the settings: web " + world.Web().Web_URL())) << r.out;
    EXPECT_TRUE(Has(r, "files directory " + world.Directory() + "/files/")) << r.out;
    EXPECT_FALSE(Has(r, "headless: loopback servers:")) << r.out;
    EXPECT_TRUE(Has(r, "tour completed")) << r.out;

    const std::vector<peers::Peer_Request> seen = world.Servers().Requests();
    for (unsigned short type : {5, 9, 11, 13, 19, 87, 93}) {
        int n = 0;
        for (const peers::Peer_Request& q : seen) n += q.m_Type == type;
        EXPECT_GE(n, 1) << type;
        EXPECT_EQ(Packet(r, type), std::to_string(n) + "/" + std::to_string(n)) << type;
    }
    int profiles = 0;
    for (const Http_Peer::Request& q : world.Web().Requests()) profiles += q.path == std::string(Http_Peer::WEB_ROOT) + "/userAction_getInfo.action";
    EXPECT_TRUE(Has(r, "userAction_getInfo.action " + std::to_string(profiles) + " (")) << r.out;
    EXPECT_TRUE(Has(r, "files " + std::to_string(world.Files().Request_Count()) + "\n")) << r.out;
    Expect_Clean_Log(r);
}

}  // namespace
