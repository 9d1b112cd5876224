#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "peers/Login_Files.h"
#include "peers/Loopback_World.h"

namespace {

struct Result {
    int code = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// What a sanitizer build of the program needs beside a JVM, which uses
// segmentation faults of its own. LeakSanitizer stays on: the JVM's own
// memory is suppressed (and the suppressions used are not listed on
// standard error, which the cases read), thread-local blocks are not scanned
// (the checker cannot read the JVM threads'), and malloc stacks are unwound
// whole so that a suppression matches the whole stack.
const std::string kSanitizers =
    "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:allow_user_segv_handler=1:fast_unwind_on_malloc=0 "
    "LSAN_OPTIONS=use_tls=0:print_suppressions=0:suppressions=" QV_SOURCE_DIR "/tests/headless/jvm_leaks.supp "
    "UBSAN_OPTIONS=handle_segv=0:handle_sigbus=0:allow_user_segv_handler=1:print_stacktrace=1 ";

// The command that runs the headless program with env as "KEY=value ..."
// before it. The QV_ settings of this process never reach it: a run sees only
// what a case gives it.
std::string Command(const std::string& args, const std::string& env) {
    return "env -u QV_SETTINGS_FILE -u QV_WEB_SERVICE_URL -u QV_SHARE_SERVICE_URL -u QV_SHARE_IMAGE_URL "
           "-u QV_SHARE_TARGET_URL -u QV_SHARE_APP_KEY -u QV_FILE_SERVER_URL -u QV_FILES_ROOT -u QV_LOG_LEVEL " +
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
    // The summary counts the recharges the tour saw go out, each on time.
    int recharges = 0;
    for (size_t at = r.out.find("Choco clock: request 29 went out"); at != std::string::npos;
         at = r.out.find("Choco clock: request 29 went out", at + 1))
        ++recharges;
    EXPECT_TRUE(Has(r, "Choco clock: " + std::to_string(recharges) + " recharges, each sent on time (PT_CS_CHOCO_TIME_CHK 29)\n"))
        << r.out;
    EXPECT_EQ(Packet(r, 29), std::to_string(recharges) + "/" + std::to_string(recharges));
    // The lobby's gift went to the share service as a post.
    EXPECT_TRUE(Has(r, "share service gift post 1 (1 ok)")) << r.out;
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
                        "game selection: skipped: game 0 is locked at the player's level 3 and the record switches the mission board off",
                        "tip: game 1 follows", "game 1: over: score",
                        "mission board: skipped: the record switches the mission button off",
                        "card bag: skipped: no equipped card has a card of its kind",
                        "way back: to the game selection from Scene_CHAR_Buy: player: the back key",
                        "card-pack shop: request 17 answered", "dog: skipped: the record switches the place's button off",
                        "village: request 31 answered", "shop: skipped: too few jewels for the first row",
                        "settings: skipped: the record switches the coupon button off",
                        "mailbox: skipped: the mailbox is empty",
                        "friend invitations: skipped: the account has no friend to invite",
                        "way back: to the lobby from Scene_Friend", "school ranking: skipped: the info layer's school button is off",
                        "tour: completed", "tour completed: ", "games played: 1 (score", "skipped: lobby: no friend's row to open",
                        // The games the level locks, one line: which at what level as the player's level rose.
                        "skipped: game selection: ", " games are locked at the player's level and the record switches the "
                        "mission board off: 0 at level 3; ",
                        "skipped: mission board: ", "skipped: school ranking: the info layer's school button is off", "failures: 0"});
    EXPECT_EQ(r.out.find("skipped: game selection:"), r.out.rfind("skipped: game selection:")) << "one line in the summary";
    Expect_Clean_Log(r);

    // A game asked for that these data cannot open fails the run, saying so.
    Result locked = Run_Headless("--world other --game 0");
    EXPECT_EQ(locked.code, 1) << locked.out;
    EXPECT_TRUE(Has(locked, "failure: game selection: game 0 is locked at the player's level 3 and the record switches "
                            "the mission board off, and the run was asked to play it"))
        << locked.out;
}

// What a run printed but the lines naming the servers' ports and directory
// (the servers' line and the settings they give) and the line of what it
// cost: the rest is the same from run to run of one seed.
std::vector<std::string> Run_Lines(const Result& r) {
    const std::string from_servers = "(the loopback servers)";
    std::vector<std::string> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const bool setting_of_servers = line.rfind("headless: setting ", 0) == 0 && line.size() >= from_servers.size() &&
                                        line.compare(line.size() - from_servers.size(), from_servers.size(), from_servers) == 0;
        if (line.rfind("headless: loopback servers", 0) != 0 && line.rfind("headless: cost:", 0) != 0 && !setting_of_servers)
            out.push_back(line);
    }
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
                        "scene: Scene_Logo", "the game is back at the logo after the logout",
                        // A logout is no restart.
                        "tour completed: 2 legs done, 0 skipped, 0 restarts", "faults answered 0, restarts 0\n",
                        "Choco clock: no recharge fell due", "failures: 0"});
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
    const char* count;   // what the summary counted of the fault
};

class Headless_Fault : public testing::TestWithParam<Fault_Case> {};

TEST_P(Headless_Fault, TheAnsweringPlayerRecovers) {
    const Fault_Case& c = GetParam();
    Result r = Run_Headless(c.args);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, std::string("step: player: ") + c.answer)) << r.out;
    EXPECT_EQ(Has(r, "the game is back at the logo"), c.restart) << r.out;
    EXPECT_TRUE(Has(r, std::string("faults answered 1, restarts ") + (c.restart ? "1" : "0") + ", recovered")) << r.out;
    EXPECT_TRUE(Has(r, c.count)) << r.out;
    EXPECT_TRUE(Has(r, "failures: 0")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Headless_Fault,
    testing::Values(Fault_Case{"LoginRefused", "--to-lobby --fault login-refused", "the login button (the platform refused the login)", false,
                               "PT_CS_USER_AUTH 5: 1/1,"},
                    // A refusal is an answer: the request's reply was read.
                    Fault_Case{"AuthRefused", "--to-lobby --fault auth-refused", "OK on the account popup", false, "PT_CS_USER_AUTH 5: 2/2,"},
                    Fault_Case{"AuthSilent", "--to-lobby --fault auth-silent", "OK on the alarm box \"服务器链接超时，请重新连接\" (request 5)", true,
                               "PT_CS_USER_AUTH 5: 2/1 (1 failed),"},
                    Fault_Case{"RecordClosed", "--to-lobby --fault record-closed", "OK on the alarm box \"服务器链接超时，请重新连接\" (request 9)",
                               true, "PT_CS_USER_INFO 9: 2/1 (1 failed),"},
                    Fault_Case{"Patch404", "--to-lobby --fault patch-404", "OK on the network-delay popup", true, "files 9 (1 failed)\n"},
                    // The broken reply came with status 200: not JSON all the same.
                    Fault_Case{"WebJson", "--to-lobby --fault web-json", "OK on the alarm box \"信息错误，请重新连接\"\n", true,
                               "userAction_getInfo.action 2 (1 ok, 1 not JSON)"},
                    // The refused connection sent nothing: the failed request is not one of those sent.
                    Fault_Case{"GameRefused", "--to-lobby --fault game-refused", "Reconnect on the alarm box \"无法连接服务器，请重试\" (request 9)",
                               false, "PT_CS_USER_INFO 9: 1/1 (1 failed, never sent),"},
                    // Mid-tour: the interrupted round starts again once the lobby is back.
                    Fault_Case{"StartClosedMidTour", "--game 1 --fault start-closed",
                               "OK on the alarm box \"服务器链接超时，请重新连接\" (request 11)", true, "PT_CS_GAME_START 11: 3/2 (1 failed),"}),
    [](const testing::TestParamInfo<Fault_Case>& info) { return std::string(info.param.name); });

TEST(Headless, FailsWhenTheRoadIsNotCompleted) {
    struct Case {
        const char* args;
        const char* failure;
    };
    const Case cases[] = {
        {"--frames 300 --to-lobby", "failure: the lobby was not reached in 300 frames"},
        {"--frames 1500", "failure: the tour was not completed in 1500 frames"},
        {"--to-lobby --no-answers --fault web-json", "failure: the alarm box \"信息错误，请重新连接\" opened"},
        {"--to-lobby --no-answers --fault patch-404", "failure: the network-delay popup opened"},
    };
    for (const Case& c : cases) {
        Result r = Run_Headless(c.args);
        EXPECT_EQ(r.code, 1) << c.args << "\n" << r.out;
        EXPECT_TRUE(Has(r, c.failure)) << c.args << "\n" << r.out;
    }
}

// Every address and the files directory as "KEY=value " environment
// settings, to addresses that would do (nothing listens on port 1), less the
// keys in `but`.
std::string Settings_Env(const std::string& files, const std::vector<std::string>& but = {}) {
    const std::pair<const char*, std::string> all[] = {{"QV_FILE_SERVER_URL", "http://127.0.0.1:1/"},
                                                      {"QV_WEB_SERVICE_URL", "http://127.0.0.1:1/Rank/rank"},
                                                      {"QV_SHARE_SERVICE_URL", "http://127.0.0.1:1"},
                                                      {"QV_SHARE_IMAGE_URL", "http://127.0.0.1:1/image/icon_choco.png"},
                                                      {"QV_SHARE_TARGET_URL", "http://127.0.0.1:1/"},
                                                      {"QV_FILES_ROOT", files}};
    std::string env;
    for (const auto& kv : all)
        if (std::find(but.begin(), but.end(), kv.first) == but.end()) env += std::string(kv.first) + "=" + kv.second + " ";
    return env;
}

// Before it starts anything, the run checks the settings file named, the log
// level and, under the settings' servers, every address (none left to its
// local placeholder) and the files directory: one line for each setting that
// is wrong, naming it and where its value came from, and exit status 2.
TEST(Headless, ChecksTheSettingsBeforeItStarts) {
    char made[] = "/tmp/qv-headless-settings-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::string dir = made;
    const std::string files = dir + "/files";
    ASSERT_EQ(mkdir(files.c_str(), 0700), 0);
    const std::string empty = dir + "/empty.settings";
    std::ofstream(empty) << "QV_WEB_SERVICE_URL=\n";
    const std::string settings = "--servers settings";
    const std::string rule = "under --servers settings every address comes from the settings file or the environment";
    struct Case {
        std::string args;
        std::string env;
        std::string error;  // the whole of standard error
    };
    const Case cases[] = {
        // A missing file is the one reason given, though nothing else is set either.
        {settings, "QV_SETTINGS_FILE=" + dir + "/none.settings",
         "the settings file " + dir + "/none.settings named by QV_SETTINGS_FILE does not exist\n"},
        {"--to-lobby", "QV_SETTINGS_FILE=" + dir + "/none.settings",
         "the settings file " + dir + "/none.settings named by QV_SETTINGS_FILE does not exist\n"},
        {settings, Settings_Env(files) + "QV_SETTINGS_FILE=" + dir, "the settings file " + dir + " named by QV_SETTINGS_FILE is a directory\n"},
        {settings, Settings_Env(files, {"QV_WEB_SERVICE_URL"}) + "QV_SETTINGS_FILE=" + empty,
         "QV_WEB_SERVICE_URL (from the settings file " + empty + ") is empty\n"},
        // A placeholder is never taken for a server of one's own.
        {settings, Settings_Env(files, {"QV_FILE_SERVER_URL"}),
         "QV_FILE_SERVER_URL is not set: " + rule + " (its placeholder is http://localhost/)\n"},
        {settings, Settings_Env(files) + "QV_FILE_SERVER_URL=htp://127.0.0.1/",
         "QV_FILE_SERVER_URL (from the environment) does not begin with http:// or https://: \"htp://127.0.0.1/\"\n"},
        {settings, Settings_Env(files) + "QV_SHARE_SERVICE_URL=http://127.0.0.1:99999",
         "QV_SHARE_SERVICE_URL (from the environment) has no port from 1 to 65535 after its colon: \"http://127.0.0.1:99999\"\n"},
        {settings, Settings_Env(files, {"QV_FILES_ROOT"}) + "QV_FILES_ROOT=" + dir + "/none",
         "the files directory " + dir + "/none/ named by QV_FILES_ROOT (from the environment) is not a directory\n"},
        {settings, "",
         "QV_FILE_SERVER_URL, QV_WEB_SERVICE_URL, QV_SHARE_SERVICE_URL, QV_SHARE_IMAGE_URL and QV_SHARE_TARGET_URL are not set: " +
             rule + ", none from its local placeholder\n"
             "QV_FILES_ROOT is not set, and the package's files directory /data/data/com.orbelco.brqs.dorvelta/files/ is not a "
             "directory: under --servers settings it names a writable folder for the game's files\n"},
        {"--frames 10", "QV_LOG_LEVEL=loud", "QV_LOG_LEVEL (from the environment) is \"loud\", not verbose, debug, info, warning or error\n"},
        {"--frames 10 --data " + dir, "", "the sample data folder " + dir + " (--data) holds no QV.Pac, Text_Data.txt, School_A.txt, "
                                          "School_B.txt, School_C.txt\n"},
    };
    for (const Case& c : cases) {
        Result r = Run_Headless(c.args, c.env);
        EXPECT_EQ(r.code, 2) << c.env << "\n" << r.out;
        std::string expected;
        std::istringstream lines(c.error);
        for (std::string line; std::getline(lines, line);) expected += "qv_headless: " + line + "\n";
        EXPECT_EQ(r.err, expected) << c.args << " " << c.env;
        EXPECT_EQ(r.out, "") << "nothing started: " << c.env;
    }
    std::remove(empty.c_str());
    rmdir(files.c_str());
    rmdir(dir.c_str());
}

// Servers that fail every time are not waited out: a file server on a closed
// port ends the run after a few answers, with one reason that names the
// address tried.
TEST(Headless, AClosedPortEndsTheRunWithOneReason) {
    char dir[] = "/tmp/qv-headless-closed-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Result r = Run_Headless("--servers settings", Settings_Env(dir));
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(Has(r, "setting QV_FILE_SERVER_URL = http://127.0.0.1:1/ (from the environment)\n")) << r.out;
    EXPECT_TRUE(Has(r, "failures: 1\n")) << r.out;
    EXPECT_TRUE(Has(r, "failure: the player gave up after answering the network-delay popup 3 times; the last problem "
                       "the game logged: \"E Patch_Download: Http_Download: http://127.0.0.1:1/PatchList.txt failed: "))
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

// The headless program as a child in a process group of its own (a signal
// reaches the program behind the shell), its standard output read here and
// its standard error dropped. A child still running at the end is killed.
class Child {
public:
    Child(const std::string& args, const std::string& env) {
        const std::string command = "exec " + Command(args, env) + " 2>/dev/null";
        int out[2];
        if (pipe(out) != 0) return;
        m_Pid = fork();
        if (m_Pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            setpgid(0, 0);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        m_Out = out[0];
    }
    ~Child() {
        if (m_Out >= 0) close(m_Out);
        if (m_Pid > 0 && !m_Waited) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return m_Pid; }
    const std::string& Text() const { return m_Text; }
    // Reads until part is in the output (true) or the output ends (false; an
    // empty part reads to the end).
    bool Read_Until(const std::string& part) {
        char buf[4096];
        while (part.empty() || m_Text.find(part) == std::string::npos) {
            const ssize_t n = m_Out < 0 ? 0 : read(m_Out, buf, sizeof buf);
            if (n <= 0) return false;
            m_Text.append(buf, static_cast<size_t>(n));
        }
        return true;
    }
    // Reads to the end and waits: the exit status, -1 when it did not exit.
    int Wait() {
        Read_Until("");
        int status = 0;
        m_Waited = m_Pid > 0 && waitpid(m_Pid, &status, 0) == m_Pid;
        return m_Waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The text after part up to the line's end ("" when it is not there).
    std::string After(const std::string& part) const {
        const size_t at = m_Text.find(part);
        return at == std::string::npos ? std::string() : m_Text.substr(at + part.size(), m_Text.find('\n', at) - at - part.size());
    }

private:
    pid_t m_Pid = -1;
    int m_Out = -1;
    bool m_Waited = false;
    std::string m_Text;
};

// The Java VM's performance-data file of a process, had it made one.
std::string Perf_Data_File(pid_t pid) {
    const passwd* user = getpwuid(geteuid());
    return std::string("/tmp/hsperfdata_") + (user ? user->pw_name : "") + "/" + std::to_string(pid);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Ctrl-C and SIGTERM end the run with the summary so far and the exit status
// 128 + the signal; the run's temporary files go, and the Java VM leaves no
// performance-data file, after a signal as after a whole run.
TEST(Headless, ASignalEndsTheRunWithItsSummaryAndNothingStaysBehind) {
    const struct {
        int signal;  // 0: none, the start-up to its end
        const char* name;
    } cases[] = {{0, ""}, {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        Child run(c.signal ? "" : "--to-lobby", "");
        ASSERT_GT(run.Pid(), 0);
        ASSERT_TRUE(run.Read_Until("step: lobby reached")) << run.Text();
        if (c.signal) kill(run.Pid(), c.signal);
        const int code = run.Wait();
        const Result r{code, run.Text(), ""};
        if (c.signal) {
            EXPECT_EQ(code, 128 + c.signal) << r.out;
            Expect_In_Order(r, {std::string("failure: stopped by ") + c.name, "headless: cost: "});
        } else {
            EXPECT_EQ(code, 0) << r.out;
            EXPECT_TRUE(Has(r, "failures: 0")) << r.out;
        }
        const std::string directory = run.After("; directory ");
        ASSERT_FALSE(directory.empty()) << r.out;
        EXPECT_FALSE(Exists(directory)) << directory << " is still there";
        EXPECT_FALSE(Exists(Perf_Data_File(run.Pid()))) << Perf_Data_File(run.Pid()) << " is still there";
    }
}

// The README's servers of one's own, tried with the loopback servers started
// on their own: one process serves them and prints the settings file that
// reaches them; a run in another, given only that file, plays the whole tour.
TEST(Headless, TheTourPlaysAgainstTheLoopbackServersStartedOnTheirOwn) {
    Child servers("--serve-only", "");
    ASSERT_GT(servers.Pid(), 0);
    ASSERT_TRUE(servers.Read_Until("headless: serving until Ctrl-C or SIGTERM")) << servers.Text();
    const std::string path = servers.After("headless: settings file: ");
    std::string text;
    ASSERT_TRUE(peers::Login_Files::Read_File(path, text)) << servers.Text();
    const std::string folder = path.substr(0, path.rfind('/'));
    EXPECT_TRUE(Has(Result{0, servers.Text(), ""}, "QV_SETTINGS_FILE=" + path + " bash scripts/run-headless.sh --servers settings"))
        << servers.Text();
    EXPECT_NE(text.find("QV_FILES_ROOT=" + folder + "/files/\n"), std::string::npos) << text;

    Result r = Run_Headless("--servers settings", "QV_SETTINGS_FILE=" + path);
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* key : {"QV_FILE_SERVER_URL", "QV_WEB_SERVICE_URL", "QV_SHARE_SERVICE_URL", "QV_SHARE_IMAGE_URL", "QV_SHARE_TARGET_URL"}) {
        const size_t at = text.find(std::string(key) + "=http://127.0.0.1:");
        ASSERT_NE(at, std::string::npos) << key << "\n" << text;
        const std::string value = text.substr(at + std::strlen(key) + 1, text.find('\n', at) - at - std::strlen(key) - 1);
        EXPECT_TRUE(Has(r, std::string("setting ") + key + " = " + value + " (from the settings file " + path + ")\n")) << r.out;
    }
    EXPECT_FALSE(Has(r, "headless: loopback servers")) << r.out;
    Expect_In_Order(r, {"step: lobby reached", "tour: completed", "tour completed: ", "failures: 0"});
    Expect_Clean_Log(r);

    kill(servers.Pid(), SIGTERM);
    EXPECT_EQ(servers.Wait(), 128 + SIGTERM) << servers.Text();
    EXPECT_TRUE(Has(Result{0, servers.Text(), ""}, "headless: serving ended (SIGTERM) after ")) << servers.Text();
    EXPECT_FALSE(Exists(folder)) << folder << " is still there";
}

// A bad command line is refused with its reason and the usage, status 2; no
// line of the game's log reaches standard error from a level not asked for,
// the static destructors' at exit included.
TEST(Headless, RefusesABadCommandLineWithItsReason) {
    const std::string serve_only = "--serve-only takes only --world, --no-profile, --data and --log: the servers it starts are "
                                   "played against by a run in another terminal (--servers settings)";
    const std::string loopback = " is for the loopback servers: under --servers settings the servers of the settings hold their own data";
    const std::pair<const char*, std::string> cases[] = {
        {"--frames 0", "--frames takes a number from 1 to 10000000"},
        {"--bogus", "unknown argument --bogus"},
        {"--log error --bogus", "unknown argument --bogus"},
        {"--servers elsewhere", "--servers takes loopback or settings"},
        {"--game 99", "--game takes a game id from 0 to 14"},
        {"--game 15", "--game takes a game id from 0 to 14"},
        {"--fault no-such-fault", "unknown fault no-such-fault"},
        {"--seed -1", "--seed takes a number from 0 to 2147483647"},
        {"--world elsewhere", "--world takes sample or other"},
        {"--log loud", "--log takes verbose, debug, info, warning or error"},
        // What only the run's own servers use does nothing under the settings' servers.
        {"--servers settings --fault auth-silent", "--fault" + loopback},
        {"--servers settings --world other", "--world" + loopback},
        {"--servers settings --data /tmp", "--data" + loopback},
        {"--servers settings --no-profile", "--no-profile" + loopback},
        {"--serve-only --game 1", serve_only},
        {"--serve-only --servers settings", serve_only},
        {"--serve-only --fault auth-silent", serve_only},
    };
    for (const auto& c : cases) {
        const Result r = Run_Headless(c.first);
        EXPECT_EQ(r.code, 2) << c.first;
        EXPECT_EQ(r.err.rfind("qv_headless: " + c.second + "\nusage: qv_headless ", 0), 0u) << c.first << "\n" << r.err;
        EXPECT_EQ(r.err.find("\nD "), std::string::npos) << c.first << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.first;
    }
    for (const char* args : {"--help", "--help --log error"}) {
        const Result r = Run_Headless(args);
        EXPECT_EQ(r.code, 0) << args;
        EXPECT_EQ(r.out.rfind("usage: qv_headless ", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "") << args;
    }
}

// A jar that is not the Java stand-in is named, with what it lacks.
TEST(Headless, RefusesAJarThatIsNotTheJavaStandIn) {
    Result missing = Run_Headless("--frames 10 --jar /nonexistent/quorvan.jar");
    EXPECT_EQ(missing.code, 1) << missing.out;
    EXPECT_TRUE(Has(missing, "failure: the Java stand-in jar /nonexistent/quorvan.jar does not exist (--jar)")) << missing.out;
    char path[] = "/tmp/qv-headless-jar-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path) << "not a jar\n";
    Result other = Run_Headless(std::string("--frames 10 --jar ") + path);
    EXPECT_EQ(other.code, 1) << other.out;
    EXPECT_TRUE(Has(other, std::string("failure: the jar ") + path +
                               " holds no class com.orbelco.brqs.dorvelta.QuorvanRenderer: it is not the Java stand-in (--jar)"))
        << other.out;
    std::remove(path);
}

// The test programs start at the same level: their discovery (the test list
// that ctest reads) writes no debug line, to the last one at exit.
TEST(Headless, ATestProgramListsItsTestsWithoutDebugLines) {
    const std::string command = "env -u QV_LOG_LEVEL -u QV_SETTINGS_FILE " + kSanitizers + "/proc/" + std::to_string(getpid()) +
                                "/exe --gtest_list_tests 2>&1 >/dev/null";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string err;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) err.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(err, "");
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
    Result r = Run_Headless("--servers settings --game 1", "QV_SETTINGS_FILE=" + settings + " QV_SHARE_APP_KEY=Kettle-Secret-042");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, "setting QV_WEB_SERVICE_URL = " + world.Web().Web_URL() + " (from the settings file " + settings + ")\n"))
        << r.out;
    EXPECT_TRUE(Has(r, "setting QV_FILES_ROOT = " + world.Directory() + "/files/ (from the settings file " + settings + ")\n"))
        << r.out;
    // The share key is a secret: its length and where it came from, never its value.
    EXPECT_TRUE(Has(r, "setting QV_SHARE_APP_KEY = (17 characters) (from the environment)\n")) << r.out;
    EXPECT_FALSE(Has(r, "Kettle-Secret-042")) << r.out;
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
