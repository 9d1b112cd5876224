/*
 * Turns the text of the configuration file into checked values and copies them to the game's
 * shared state. Load() builds an object, Read() fetches the bytes, Parse() picks values by fixed
 * line numbers, and Apply() writes out just those that were reached. The flags m_Text_Set and
 * m_Count_Set carry that knowledge from Parse() to Apply(), so they must stay in step with the
 * stored values. A bad line is logged and dropped without stopping the lines after it.
 */
#include "Server_Config.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Info.h"
#include "Java_Bridge.h"
#include "Text_Copy.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "Server_Config";
const char* const kHead = "Scene_Title.updateTime...: ";

// Lines with their ends (the value rules decide what to cut).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        // One past the line feed, so it stays with its line: "a\n\nb" gives "a\n", "\n" and "b".
        // Empty lines must be kept, because Parse() counts line numbers.
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

std::string Cut_At_Line_End(const std::string& s) { return s.substr(0, s.find_first_of("\r\n")); }

// Skips index tabs, then takes the text up to the next tab. A missing field gives the same empty
// string as an empty one, and the last field keeps its line end: field 1 of "YES\tclosed\n" is
// "closed\n".
std::string Field(const std::string& line, int index) {
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t tab = line.find('\t', begin);
        if (tab == std::string::npos) return std::string();
        begin = tab + 1;
    }
    const std::size_t tab = line.find('\t', begin);
    return line.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin);
}

// A whole decimal field (blanks and a line end around it allowed).
bool Decimal(const std::string& field, long& out) {
    const std::string s = Cut_At_Line_End(field);
    const char* p = s.c_str();
    // strtol reports overflow only through errno and does not reset it, so an older error would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtol(p, &end, 10);
    // No digits or a value outside long. out has been written by now, so callers must not use it
    // after false.
    if (end == p || errno != 0) return false;
    while (*end == ' ') ++end;
    return *end == '\0';
}
}  // namespace

void Server_Config::Set_Text(int slot, const std::string& value, const char* label, bool address) {
    const std::string v = Cut_At_Line_End(value);
    if (address) {
        // Addresses are handed to the Java side to open: never cut, never anything but http(s).
        if (v.size() >= TEXT_SIZE) {
            QV_LOGE(kTag, "[%s] address of %zu bytes does not fit %d, refused", label, v.size(), TEXT_SIZE);
            m_Text[slot][0] = '\0';
        } else if (!v.empty() && !Java_Bridge_Url_Allowed(v.c_str())) {
            QV_LOGE(kTag, "[%s] not an http(s) address, refused", label);
            m_Text[slot][0] = '\0';
        } else {
            std::memcpy(m_Text[slot], v.c_str(), v.size() + 1);
        }
    } else {
        // At 128 bytes there is no room left for the zero byte; 127 is the longest text that fits.
        // Unlike an address, a message is still readable when cut.
        if (v.size() >= TEXT_SIZE) QV_LOGW(kTag, "[%s] text of %zu bytes cut to fit %d", label, v.size(), TEXT_SIZE);
        Copy_Text(m_Text[slot], v.c_str());
    }
    // Also set for a refused address, so Apply() replaces the stored one with an empty text
    // instead of keeping it.
    m_Text_Set[slot] = true;
}

void Server_Config::Parse(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    auto value_line = [&](std::size_t n, std::string& out) {  // 1-based line number
        if (n > lines.size()) return false;
        // The extra byte is for the line feed that Lines() leaves on: 1023 bytes plus "\n" still
        // pass.
        if (lines[n - 1].size() > LINE_MAX_LEN + 1) {
            QV_LOGE(kTag, "line %zu has %zu bytes, above %zu: refused", n, lines[n - 1].size(), LINE_MAX_LEN);
            return false;
        }
        out = lines[n - 1];
        return true;
    };

    std::string line;
    if (value_line(2, line)) {
        m_Flag = Cut_At_Line_End(Field(line, 0));
        const std::string message = Field(line, 1);
        QV_LOGD(kTag, "%s[SERVER CHK] %s - %s", kHead, m_Flag.c_str(), Cut_At_Line_End(message).c_str());
        Set_Text(TEXT_MAINTENANCE, message, "SERVER CHK", false);
    }
    struct Address {
        std::size_t line;
        int slot;
        const char* label;
    };
    const Address addresses[] = {{4, TEXT_AGREEMENT, "AGREEMENT"},
                                 {6, TEXT_CUSTOMER, "CUSTOMER SERVICE"},
                                 {8, TEXT_NOTICE, "NOTICE"},
                                 {10, TEXT_REVIEW_IOS, "REVIEW-IOS"},
                                 {12, TEXT_REVIEW_ANDROID, "REVIEW-ANDROID"}};
    for (const Address& a : addresses)
        if (value_line(a.line, line)) {
            QV_LOGD(kTag, "%s[%s] %s", kHead, a.label, Cut_At_Line_End(Field(line, 0)).c_str());
            Set_Text(a.slot, Field(line, 0), a.label, true);
        }

    if (value_line(14, line)) {
        long count = 0;
        if (!Decimal(Field(line, 0), count)) {
            QV_LOGE(kTag, "server count unreadable: no authentication server");
            // Decimal() may have left a partial or clamped number here.
            count = 0;
        }
        if (count < 0) count = 0;
        if (count > SERVER_MAX) {
            QV_LOGE(kTag, "server count %ld above %d: the first %d are kept", count, SERVER_MAX, SERVER_MAX);
            count = SERVER_MAX;
        }
        m_Count_Set = true;
        // Drops the rows of an earlier Parse() and makes every index below count valid. Rows that
        // no later line fills keep their default values and still go out with Apply().
        m_Servers.assign(static_cast<std::size_t>(count), AUTH_SERVER_INFO{});
        // Each remaining line is one server: index, address and port, split by tabs. The index
        // decides the row, not the line's position, so lines may come in any order and a repeated
        // index overwrites the earlier row.
        for (std::size_t n = 15; n <= lines.size(); ++n) {
            if (!value_line(n, line)) continue;
            if (Cut_At_Line_End(line).empty()) continue;
            long index = -1, port = 0;
            const std::string ip = Field(line, 1);
            in_addr addr{};
            // With a count of 3, indexes 0 to 2 are taken and 3 is ignored. With a count of 0
            // every line ends here, before the empty vector is indexed.
            if (!Decimal(Field(line, 0), index) || index < 0 || index >= count) {
                QV_LOGW(kTag, "line %zu: server index outside 0 to %ld, ignored", n, count - 1);
                continue;
            }
            // sizeof does not evaluate its operand, so m_Servers[0] is not accessed. The size test
            // also guarantees room for the zero byte copied below.
            if (ip.size() >= sizeof m_Servers[0].m_IP || inet_pton(AF_INET, ip.c_str(), &addr) != 1) {
                QV_LOGE(kTag, "line %zu: server address is not a dotted IPv4 address, ignored", n);
                continue;
            }
            if (!Decimal(Field(line, 2), port) || port < 1 || port > 65535) {
                QV_LOGE(kTag, "line %zu: server port outside 1 to 65535, ignored", n);
                continue;
            }
            AUTH_SERVER_INFO& s = m_Servers[static_cast<std::size_t>(index)];
            std::memcpy(s.m_IP, ip.c_str(), ip.size() + 1);
            s.m_Port = static_cast<int>(port);
            QV_LOGD(kTag, "%s[AUTH] %ld - %s:%d", kHead, index, s.m_IP, s.m_Port);
        }
    }
    QV_LOGD(kTag, "%s--------> NOTICE %s", kHead, m_Flag == "NO" ? "NO" : "YES");
}

bool Server_Config::Read(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        QV_LOGE(kTag, "%s cannot be opened: the values read before stay", path.c_str());
        return false;
    }
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < FILE_MAX) text.append(buf, n);
    std::fclose(f);
    if (text.size() > FILE_MAX) {
        QV_LOGE(kTag, "%s is larger than %zu bytes: only its start is read", path.c_str(), FILE_MAX);
        text.resize(FILE_MAX);
    }
    m_Opened = true;
    Parse(text);
    return true;
}

const char* Server_Config::Text(int slot) const {
    return (slot >= 0 && slot < TEXT_COUNT && m_Text_Set[slot]) ? m_Text[slot] : nullptr;
}

void Server_Config::Apply() const {
    for (int i = 0; i < TEXT_COUNT; ++i)
        if (m_Text_Set[i]) std::memcpy(g_Info.m_Config_Text[i], m_Text[i], TEXT_SIZE);
    if (m_Count_Set) Set_AUTH_SERVER_INFO(m_Servers.data(), static_cast<int>(m_Servers.size()));
}

Server_Config Server_Config::Load() {
    Server_Config cfg;
    // After a failed Read() nothing is set and nothing applied; cfg is still returned, and
    // Opened() tells the two cases apart.
    if (cfg.Read(info_Android_files + FILE_NAME)) cfg.Apply();
    return cfg;
}
