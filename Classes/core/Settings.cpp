/*
 * Looks up named text values from several layers and checks the ones used as addresses or paths.
 * Get() asks Lookup(), which tries the override map, the environment and the map read from the
 * settings file, and falls back to the built-in table. One mutex guards both maps, while the
 * environment is read outside it. Parse() and Check_Address() are static and touch no shared
 * state.
 */
#include "Settings.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace {

const char* const kTag = "Settings";
// Longest value a settings file may give; longer lines are refused.
constexpr std::size_t kMaxValue = 2048;

struct Default {
    const char* key;
    const char* value;
};

// The service hosts are not fixed by the services themselves: these name the
// local machine until a deployment supplies its own.
const Default kDefaults[] = {
    {Settings::FILE_SERVER_URL, "http://localhost/"},
    {Settings::WEB_SERVICE_URL, "http://localhost:8080/Rank/rank"},
    {Settings::SHARE_SERVICE_URL, "http://localhost"},
    {Settings::SHARE_APP_KEY, "Tq7yAm8WcGl9LpNd"},
    {Settings::SHARE_IMAGE_URL, "http://localhost/image/icon_choco.png"},
    {Settings::SHARE_TARGET_URL, "http://localhost/"},
};

// Compares text, not pointers, since keys arrive as strings. Null means the key has no built-in
// value, and Get() then uses its caller's fallback.
const char* Find_Default(const std::string& key) {
    for (const Default& d : kDefaults)
        if (key == d.key) return d.value;
    return nullptr;
}

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    std::size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return std::string();
    std::size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Parse() also relies on the empty key being refused: that is how it rejects a line without "=".
bool Is_Key(const std::string& k) {
    if (k.empty() || k.size() > 64) return false;
    for (char c : k)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
            return false;
    return true;
}

bool Has_Control(const std::string& v) {
    // Read as unsigned, so the bytes of UTF-8 text, 0x80 and above, pass. A tab inside a value
    // counts as a control character.
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Android package names are dotted plain names; anything else could move the files directory.
// Empty stays allowed: it only leaves an empty segment in the path.
bool Is_Plain_Package(const std::string& p) {
    if (p.empty()) return true;
    if (p.size() > 128 || p[0] == '.') return false;
    for (char c : p)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return p.find("..") == std::string::npos;
}

}  // namespace

Settings& Settings::instance() {
    // Built on first use; the language makes that initialisation happen once even when threads
    // race for it.
    static Settings s;
    return s;
}

Settings::Settings() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Load_File_Locked();
}

int Settings::Parse(const std::string& text, std::map<std::string, std::string>& out) {
    std::istringstream in(text);
    std::string line;
    int refused = 0;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trim(line);
        // "#" starts a comment only at the beginning of a line; in "KEY=a#b" the value is "a#b".
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first "=", so "KEY=a=b" gives the value "a=b".
        std::size_t eq = t.find('=');
        std::string key = eq == std::string::npos ? std::string() : Trim(t.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : Trim(t.substr(eq + 1));
        if (!Is_Key(key) || value.size() > kMaxValue || Has_Control(value)) {
            QV_LOGW(kTag, "settings line %d refused", number);
            ++refused;
            continue;
        }
        // An empty value is stored as well: "KEY=" counts as set and hides the built-in default.
        out[key] = value;
    }
    return refused;
}

void Settings::Load_File_Locked() {
    // The caller must hold m_Mutex. Clearing comes first, so after a reload with no file named, or
    // one that cannot be read, no old file values remain.
    m_File.clear();
    const char* path = std::getenv(SETTINGS_FILE);
    if (!path || !*path) return;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        QV_LOGW(kTag, "settings file %s cannot be read", path);
        return;
    }
    std::ostringstream all;
    all << f.rdbuf();
    Parse(all.str(), m_File);
}

void Settings::Reload() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Override.clear();
    Load_File_Locked();
}

void Settings::Override(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Erasing, rather than storing an empty text, lets the environment, file or default show
    // through again.
    if (value.empty())
        m_Override.erase(key);
    else
        m_Override[key] = value;
}

bool Settings::Lookup(const std::string& key, std::string& out) const {
    {
        // This lock ends with its block. A std::mutex must not be locked twice by one thread, so
        // the lock for the file map further down depends on it.
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto o = m_Override.find(key);
        if (o != m_Override.end()) {
            out = o->second;
            return true;
        }
    }
    const char* env = std::getenv(key.c_str());
    // An empty variable counts as unset. One that is too long or holds control characters is
    // logged and passed over, and the settings file gets its turn.
    if (env && *env) {
        std::string v(env);
        if (v.size() <= kMaxValue && !Has_Control(v)) {
            out = v;
            return true;
        }
        QV_LOGW(kTag, "environment value of %s refused", key.c_str());
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto f = m_File.find(key);
    if (f == m_File.end()) return false;
    out = f->second;
    return true;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) const {
    std::string v;
    if (Lookup(key, v)) return v;
    // Reached only when Lookup() found nothing. For a key in the table, the caller's fallback is
    // not used.
    const char* d = Find_Default(key);
    return d ? std::string(d) : fallback;
}

bool Settings::Is_Set(const std::string& key) const {
    std::string v;
    return Lookup(key, v);
}

std::string Settings::Source(const std::string& key) const {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Source() repeats the order and the tests of Lookup(); a change to one must be made in
        // the other, or the reported origin no longer matches the value.
        if (m_Override.count(key)) return "set by the program";
    }
    const char* env = std::getenv(key.c_str());
    if (env && *env && std::string(env).size() <= kMaxValue && !Has_Control(env)) return "from the environment";
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File.count(key)) {
        const char* path = std::getenv(SETTINGS_FILE);
        return std::string("from the settings file ") + (path ? path : "");
    }
    return "the default";
}

bool Settings::Check_Address(const std::string& value, std::string& why) {
    if (value.empty()) {
        why = "is empty";
        return false;
    }
    std::size_t at = 0;
    for (const char* scheme : {"http://", "https://"}) {
        if (value.compare(0, std::strlen(scheme), scheme) == 0) at = std::strlen(scheme);
    }
    if (at == 0) {
        why = "does not begin with http:// or https://";
        return false;
    }
    for (unsigned char c : value) {
        if (c <= 0x20 || c == 0x7f) {
            why = "holds a space or a control character";
            return false;
        }
    }
    const std::size_t end = value.find_first_of("/?#", at);
    const std::string authority = value.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // A bracketed IPv6 host holds colons of its own.
    const std::size_t bracket = authority[0] == '[' ? authority.find(']') : 0;
    const std::size_t colon = bracket == std::string::npos ? std::string::npos : authority.find(':', bracket);
    // With no colon this takes the whole authority, since npos as a length means up to the end.
    const std::string host = authority.substr(0, colon);
    if (host.find('@') != std::string::npos) {
        why = "holds user information before its host";
        return false;
    }
    if (host.empty()) {
        why = "names no host";
        return false;
    }
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        long n = 0;
        // At most five digits, so strtol sees no more than 99999 and cannot overflow. A colon with
        // nothing after it is refused too.
        bool digits = !port.empty() && port.size() <= 5;
        for (char c : port) digits = digits && c >= '0' && c <= '9';
        if (digits) n = std::strtol(port.c_str(), nullptr, 10);
        if (!digits || n < 1 || n > 65535) {
            why = "has no port from 1 to 65535 after its colon";
            return false;
        }
    }
    return true;
}

std::string Settings::Files_Directory(const std::string& packageName) const {
    std::string root = Get(FILES_ROOT);
    // An empty root, even one set as empty in the file, means the package path is used. The test
    // must come before back(), which needs a non-empty string.
    if (!root.empty()) {
        if (root.back() != '/') root += '/';
        return root;
    }
    if (!Is_Plain_Package(packageName)) {
        QV_LOGE(kTag, "package name refused for the files directory (%zu bytes)", packageName.size());
        // Callers get an empty path here and must check for it before adding a file name.
        return std::string();
    }
    return "/data/data/" + packageName + "/files/";
}
