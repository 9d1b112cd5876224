#pragma once
// The settings a headless run (or a serving process) starts from, checked
// once the command line stands and before anything starts, so that a wrong
// one is named at once rather than met on the way: the settings file named
// by QV_SETTINGS_FILE, QV_LOG_LEVEL, the loopback servers' sample data, and
// under the settings' servers every address (each given, none left to its
// local placeholder) and the files directory. At the start the run prints
// each setting it uses and where the value came from.
#include <string>
#include <vector>

#include "Headless_Run.h"

class Headless_Settings {
public:
    // The level of --log when it is a level, else QV_LOG_LEVEL's from the
    // environment: set before anything logs, so that it holds from the
    // process's first line (the settings file is read later, by Check).
    static void Early_Log_Level(int argc, char** argv);
    // One line per problem that keeps the run from starting (empty: none);
    // fills options.log from QV_LOG_LEVEL when --log was not given. A
    // settings file that is missing is the one problem told: everything
    // else would follow from it.
    static std::vector<std::string> Check(Headless_Run::Options& options);
    // "headless: setting KEY = value (where from)" for every setting the run
    // uses; the share key by its length only. loopback: the run's own servers
    // set the addresses.
    static void Print(bool loopback);

    // A regular file, or a directory, at path.
    static bool Is_File(const std::string& path);
    static bool Is_Directory(const std::string& path);
};
