// Linked into every fuzz target before libFuzzer starts: the game's log is off
// and its packet lines are dropped, so a target's output holds libFuzzer's own
// lines and, on a fault, the report. At the log's usual level the lines about
// refused input fill gigabytes in one run and their formatting slows every
// input. libFuzzer and the sanitizers write to standard error only.
#include <fcntl.h>
#include <unistd.h>

#include "engine/Log.h"

namespace {

const bool g_Quiet = [] {
    engine::setLogLevel(engine::LogLevel::Silent);
    // Packet lines go to standard output whatever the level.
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    return true;
}();

}  // namespace
