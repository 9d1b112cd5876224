// qv_headless: runs the application headless against loopback peers, or the
// settings' servers, or (--serve-only) only serves the loopback peers.
#include <cstdio>
#include <string>
#include <vector>

#include "Headless_Run.h"
#include "Headless_Serve.h"
#include "Headless_Settings.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    // The level holds from the process's first line to its last, the static
    // destructors' at exit included: nothing resets it after this.
    Headless_Settings::Early_Log_Level(argc, argv);
    Headless_Run::Options options;
#ifdef QV_STANDIN_JAR
    options.jar = QV_STANDIN_JAR;
#endif
#ifdef QV_DATA_DIR
    options.data_dir = QV_DATA_DIR;
#endif
#ifdef QV_JVM_LIBRARY
    options.libjvm = QV_JVM_LIBRARY;
#endif
    std::string error;
    if (!Headless_Run::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "qv_headless: %s\n%s", error.c_str(), Headless_Run::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Headless_Run::Usage(), stdout);
        return 0;
    }
    const std::vector<std::string> problems = Headless_Settings::Check(options);
    for (const std::string& p : problems) std::fprintf(stderr, "qv_headless: %s\n", p.c_str());
    if (!problems.empty()) return 2;
    engine::LogLevel level = engine::LogLevel::Warn;
    engine::parseLogLevel(options.log, level);
    engine::setLogLevel(level);
    if (options.serve_only) return Headless_Serve(options);
    return Headless_Run(options).Run();
}
