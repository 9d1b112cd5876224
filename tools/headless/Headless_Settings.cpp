/*
 * Settles what a run starts from in stages that must keep their order. Early_Log_Level looks at
 * the command line and the environment alone; Check then tests the settings file before Settings
 * is first touched, fills in the log level and collects problems as text instead of stopping at
 * each; Print reports the values with their origin. Settings is one shared instance, so Print
 * shows what it holds at the moment of the call.
 */
#include "Headless_Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Settings.h"
#include "engine/Log.h"
#include "peers/Login_Files.h"

namespace {

bool Is_Address_Key(const std::string& key) {
    for (const char* k : Settings::ADDRESS_KEYS)
        if (key == k) return true;
    return false;
}

// Where a key's value came from, as the start lines and the problems say it.
std::string From(const std::string& key, bool loopback) {
    // An unset key still has a value to show: the address keys fall back to placeholders, the
    // others to defaults, and the two are told apart in the wording.
    const Settings& s = Settings::instance();
    if (!s.Is_Set(key)) return Is_Address_Key(key) ? "the placeholder" : "the default";
    const std::string source = s.Source(key);
    // The run's own servers are the only ones that set a value here.
    return loopback && source == "set by the program" ? "the loopback servers" : source;
}

}  // namespace

// stat follows symbolic links, so a link to a regular file counts. An empty path, a missing one
// and one that cannot be reached all give false.
bool Headless_Settings::Is_File(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Headless_Settings::Is_Directory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Headless_Settings::Early_Log_Level(int argc, char** argv) {
    engine::LogLevel level = engine::logLevel();
    bool given = false;
    // The bound leaves out a --log that is the last word, which has no value to read. The parse
    // stands before "|| given" so that it runs for each --log: with "--log info --log debug" the
    // second one holds, where the other order would skip it.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--log") == 0) given = engine::parseLogLevel(argv[i + 1], level) || given;
    const char* env = std::getenv(Settings::LOG_LEVEL);
    // A --log whose value is no level leaves given false, so the environment still gets its say.
    if (!given && env) engine::parseLogLevel(env, level);
    engine::setLogLevel(level);
}

std::vector<std::string> Headless_Settings::Check(Headless_Run::Options& options) {
    // Before the settings are first read: a missing file would be read as none.
    const char* file = std::getenv(Settings::SETTINGS_FILE);
    if (file && *file) {
        const std::string named = std::string(" named by ") + Settings::SETTINGS_FILE;
        if (!Is_File(file))
            return {std::string("the settings file ") + file + named +
                    (Is_Directory(file) ? " is a directory" : " does not exist")};
        if (access(file, R_OK) != 0) return {std::string("the settings file ") + file + named + " cannot be read"};
    }
    // From here on problems are gathered, so that one start names as many of them as it can.
    std::vector<std::string> problems;
    Settings& s = Settings::instance();
    if (options.log.empty()) {
        const std::string level = s.Get(Settings::LOG_LEVEL);
        engine::LogLevel parsed;
        if (!level.empty() && !engine::parseLogLevel(level, parsed))
            problems.push_back(std::string(Settings::LOG_LEVEL) + " (" + s.Source(Settings::LOG_LEVEL) + ") is \"" + level +
                               "\", not verbose, debug, info, warning or error");
        // Nothing but a bad level can have filled problems up to this point, which is why a
        // non-empty list stands for one here. A check added above this line would turn a good
        // level into "warning".
        options.log = level.empty() || !problems.empty() ? "warning" : level;
    }
    if (options.loopback) {
        // The sample data the loopback patch server serves.
        std::string missing;
        for (const char* name : peers::Login_Files::SAMPLE_FILES)
            if (!Is_File(options.data_dir + "/" + name)) missing += (missing.empty() ? "" : ", ") + std::string(name);
        // With no folder each file is missing as well. The folder is tested first so that one line
        // tells the cause instead of a list of its results.
        if (!Is_Directory(options.data_dir))
            problems.push_back("the sample data folder " + (options.data_dir.empty() ? std::string("(none)") : options.data_dir) +
                               " (--data) is not a directory");
        else if (!missing.empty())
            problems.push_back("the sample data folder " + options.data_dir + " (--data) holds no " + missing);
        // The run's own servers supply the addresses, so neither these nor the files directory is
        // checked for a loopback run.
        return problems;
    }

    // The settings' servers: every address given, none left to the placeholder
    // that names the local machine.
    std::vector<std::string> unset;
    // Unset keys are gathered to share one line, while a key that is set to something unusable
    // gets a line of its own with its source. A value that is set but empty is reported without
    // the quoted text.
    for (const char* key : Settings::ADDRESS_KEYS) {
        const std::string value = s.Get(key);
        std::string why;
        if (!s.Is_Set(key))
            unset.push_back(key);
        else if (!Settings::Check_Address(value, why))
            problems.push_back(std::string(key) + " (" + s.Source(key) + ") " + why + (value.empty() ? "" : ": \"" + value + "\""));
    }
    const std::string rule = "under --servers settings every address comes from the settings file or the environment";
    if (unset.size() == 1) {
        // Put at the front, so that missing addresses are read before malformed ones.
        problems.insert(problems.begin(), unset[0] + " is not set: " + rule + " (its placeholder is " + s.Get(unset[0]) + ")");
    } else if (!unset.empty()) {
        std::string keys;
        // Joins as in a sentence: three keys give "A, B and C", two give "A and B".
        for (size_t i = 0; i < unset.size(); ++i) keys += (i == 0 ? "" : i + 1 == unset.size() ? " and " : ", ") + unset[i];
        problems.insert(problems.begin(), keys + " are not set: " + rule + ", none from its local placeholder");
    }
    // Three cases follow: no root set and no package directory, a root set that is no directory,
    // and a directory from either source that cannot be written. An existing, writable package
    // directory passes without the root being set.
    const std::string files = s.Files_Directory(Headless_Run::PACKAGE);
    const std::string root = std::string(Settings::FILES_ROOT);
    if (!s.Is_Set(Settings::FILES_ROOT) && !Is_Directory(files)) {
        problems.push_back(root + " is not set, and the package's files directory " + files +
                           " is not a directory: under --servers settings it names a writable folder for the game's files");
    } else if (!Is_Directory(files)) {
        problems.push_back("the files directory " + (files.empty() ? std::string("(none)") : files) + " named by " + root +
                           " (" + s.Source(Settings::FILES_ROOT) + ") is not a directory");
    } else if (access(files.c_str(), W_OK | X_OK) != 0) {
        // Creating a file in a directory takes search permission as well as write permission, so
        // both are tested.
        problems.push_back("the files directory " + files + " (" + From(Settings::FILES_ROOT, false) + ") is not writable");
    }
    return problems;
}

void Headless_Settings::Print(bool loopback) {
    const Settings& s = Settings::instance();
    for (const char* key : {Settings::FILE_SERVER_URL, Settings::WEB_SERVICE_URL, Settings::SHARE_SERVICE_URL,
                            Settings::SHARE_APP_KEY, Settings::SHARE_IMAGE_URL, Settings::SHARE_TARGET_URL}) {
        // The key signs the share requests: only its length is shown.
        const std::string value = std::strcmp(key, Settings::SHARE_APP_KEY) == 0
                                      ? "(" + std::to_string(s.Get(key).size()) + " characters)"
                                      : s.Get(key);
        std::printf("headless: setting %s = %s (%s)\n", key, value.c_str(), From(key, loopback).c_str());
    }
    // Handled apart from the loop because the path shown is the one the client will use, worked
    // out for the package, and not the raw value of the key.
    const std::string files = s.Files_Directory(Headless_Run::PACKAGE);
    if (s.Is_Set(Settings::FILES_ROOT))
        std::printf("headless: setting %s = %s (%s)\n", Settings::FILES_ROOT, files.c_str(),
                    From(Settings::FILES_ROOT, loopback).c_str());
    else
        std::printf("headless: setting %s not set: the files directory is the package's, %s\n", Settings::FILES_ROOT,
                    files.c_str());
    if (!loopback)
        std::printf("headless: the authentication server comes from \"QV.txt\" of the file server, the game servers "
                    "from the authentication reply\n");
    std::fflush(stdout);
}
