#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Result {
    int code = -1;
    std::string out;
};

// Runs the headless program (its own process: one JVM per process) and keeps standard output.
Result Run_Headless(const std::string& args) {
    Result r;
    std::string command = std::string(QV_HEADLESS_EXE) + " " + args + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Headless, RunsTheLaunchIntoTheLogoAndTheTitle) {
    Result r = Run_Headless("--frames 300 --no-lobby");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scene: Scene_Logo"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene: Scene_Title"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("failures: 0"), std::string::npos) << r.out;
}

bool Has(const Result& r, const std::string& part) { return r.out.find(part) != std::string::npos; }

// Lines that must appear, in this order.
void Expect_In_Order(const Result& r, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& l : lines) {
        const size_t found = r.out.find(l, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << l << "\n" << r.out;
        at = found + l.size();
    }
}

TEST(Headless, OneWholeStartUpReachesTheLobby) {
    struct Case {
        const char* args;
        bool nickname;  // the player types one
    };
    const Case cases[] = {{"", false}, {"--no-profile", true}};
    for (const Case& c : cases) {
        Result r = Run_Headless(c.args);
        EXPECT_EQ(r.code, 0) << r.out;
        Expect_In_Order(r, {"scene: Scene_Logo", "scene: Scene_Title", "step: patch download (new file): QV.Pac",
                            "step: server configuration", "step: platform login succeeded", "step: web profile stored",
                            "step: player: touch to start", "step: authenticated", "step: player: OK on notice",
                            "step: player record requested", "scene: Scene_Rank", "step: lobby reached",
                            "lobby reached; requests: web", "packet 5 1, packet 9 1", "failures: 0"});
        EXPECT_EQ(Has(r, "player: types the nickname"), c.nickname) << c.args;
        EXPECT_EQ(Has(r, "FAILED"), false) << r.out;
    }
}

TEST(Headless, FailsWhenTheLobbyIsNotReached) {
    Result r = Run_Headless("--frames 300");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(Has(r, "failure: the lobby was not reached in 300 frames")) << r.out;
}

TEST(Headless, RefusesABadCommandLineAndAMissingJar) {
    EXPECT_EQ(Run_Headless("--frames 0").code, 2);
    EXPECT_EQ(Run_Headless("--bogus").code, 2);
    Result r = Run_Headless("--frames 10 --jar /nonexistent/quorvan.jar");
    EXPECT_NE(r.code, 0) << r.out;
}

}  // namespace
