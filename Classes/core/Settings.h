#pragma once
// Values the build would otherwise hard-wire: server addresses, the files
// directory and built-in keys. Each has a default; an environment variable of
// the same name, or a "key=value" line in the file named by QV_SETTINGS_FILE,
// replaces it, so tests and the headless run can point the game at loopback
// peers. Precedence: Override() > environment > settings file > default.
// Safe to read from any thread.
#include <map>
#include <mutex>
#include <string>

class Settings {
public:
    // Keys (also the names of the environment variables).
    static constexpr const char* FILE_SERVER_URL = "QV_FILE_SERVER_URL";      // patch files and "QV.txt"
    static constexpr const char* WEB_SERVICE_URL = "QV_WEB_SERVICE_URL";      // profiles, rankings, payment
    static constexpr const char* SHARE_SERVICE_URL = "QV_SHARE_SERVICE_URL";  // messenger gift posts
    static constexpr const char* SHARE_APP_KEY = "QV_SHARE_APP_KEY";          // signs the share request
    static constexpr const char* SHARE_IMAGE_URL = "QV_SHARE_IMAGE_URL";      // the Choco picture of a gift post
    static constexpr const char* SHARE_TARGET_URL = "QV_SHARE_TARGET_URL";    // the product page a gift post links
    static constexpr const char* FILES_ROOT = "QV_FILES_ROOT";                // replaces the files directory
    static constexpr const char* LOG_LEVEL = "QV_LOG_LEVEL";                  // what the headless run writes to standard error
    static constexpr const char* SETTINGS_FILE = "QV_SETTINGS_FILE";
    // The keys whose values are server addresses.
    static constexpr const char* ADDRESS_KEYS[] = {FILE_SERVER_URL, WEB_SERVICE_URL, SHARE_SERVICE_URL, SHARE_IMAGE_URL,
                                                   SHARE_TARGET_URL};

    static Settings& instance();

    // The value of a key: the built-in default of a known key, else fallback.
    std::string Get(const std::string& key, const std::string& fallback = std::string()) const;
    // True when something other than the default supplies the key.
    bool Is_Set(const std::string& key) const;
    // Where the key's value comes from: "set by the program", "from the
    // environment", "from the settings file <path>" or "the default".
    std::string Source(const std::string& key) const;
    // Highest-precedence value for this process (headless run, tests); empty value removes it.
    void Override(const std::string& key, const std::string& value);
    // Forgets the overrides and reads the settings file again.
    void Reload();

    // Base addresses, without a trailing slash (the patch server's keeps its root "/").
    std::string File_Server_URL() const { return Get(FILE_SERVER_URL); }
    std::string Web_Service_URL() const { return Get(WEB_SERVICE_URL); }
    std::string Share_Service_URL() const { return Get(SHARE_SERVICE_URL); }
    std::string Share_App_Key() const { return Get(SHARE_APP_KEY); }
    // The application's files directory with its trailing separator:
    // QV_FILES_ROOT when set, else "/data/data/" + package + "/files/".
    // Empty (and logged) when the package name is not a plain name (an empty
    // name is kept: "/data/data//files/").
    std::string Files_Directory(const std::string& packageName) const;

    // Parses "key=value" lines ('#' comments, blanks trimmed) into out; returns
    // the number of lines refused. Later lines win.
    static int Parse(const std::string& text, std::map<std::string, std::string>& out);
    // True for a server address the client can use: "http://" or "https://",
    // a host, an optional port from 1 to 65535, an optional path; else false
    // with what is wrong in why.
    static bool Check_Address(const std::string& value, std::string& why);

private:
    Settings();
    void Load_File_Locked();
    // Override, environment or file; false when only the default remains.
    bool Lookup(const std::string& key, std::string& out) const;

    mutable std::mutex m_Mutex;
    std::map<std::string, std::string> m_File;
    std::map<std::string, std::string> m_Override;
};
