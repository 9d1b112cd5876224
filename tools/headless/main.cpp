// qv_headless: runs the application headless against loopback peers.
#include <cstdio>
#include <string>

#include "Headless_Run.h"

int main(int argc, char** argv) {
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
    return Headless_Run(options).Run();
}
