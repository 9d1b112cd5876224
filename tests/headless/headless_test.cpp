#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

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

TEST(Headless, RefusesABadCommandLineAndAMissingJar) {
    EXPECT_EQ(Run_Headless("--frames 0").code, 2);
    EXPECT_EQ(Run_Headless("--bogus").code, 2);
    Result r = Run_Headless("--frames 10 --jar /nonexistent/quorvan.jar");
    EXPECT_NE(r.code, 0) << r.out;
}

}  // namespace
