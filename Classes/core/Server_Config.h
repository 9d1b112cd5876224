#pragma once
// The server configuration "QV.txt" from the patch file server: the
// maintenance switch and its message, five web addresses and the
// authentication servers. Label lines alternate with value lines; a value is
// the first tab field of its line.
//
// Parse() only reads into this object; Apply() then stores what the file held
// into g_Info's six configuration texts and the authentication-server table.
// Values the file does not reach keep what was stored before.
#include <string>
#include <vector>

#include "Net_Server_Info.h"

class Server_Config {
public:
    static constexpr const char* FILE_NAME = "QV.txt";
    // Slots of g_Info.m_Config_Text.
    enum { TEXT_MAINTENANCE = 0, TEXT_AGREEMENT = 1, TEXT_NOTICE = 2, TEXT_CUSTOMER = 3, TEXT_REVIEW_IOS = 4,
           TEXT_REVIEW_ANDROID = 5, TEXT_COUNT = 6, TEXT_SIZE = 128 };
    static constexpr int SERVER_MAX = 256;          // authentication servers kept at most
    static constexpr std::size_t LINE_MAX_LEN = 1023;  // longer lines are refused
    static constexpr std::size_t FILE_MAX = 1u << 20;

    // Reads the text of "QV.txt". Always succeeds: what cannot be read is
    // left unset (and logged).
    void Parse(const std::string& text);
    // Reads the file; a file that cannot be opened sets nothing (not maintenance).
    bool Read(const std::string& path);
    // Stores what was read into g_Info and g_AUTH_SERVER_INFO.
    void Apply() const;
    // Read() of "QV.txt" in the files directory (info_Android_files), then Apply().
    static Server_Config Load();

    bool Opened() const { return m_Opened; }
    bool Maintenance() const { return m_Flag == "YES"; }
    const std::string& Flag() const { return m_Flag; }
    // A text the file set (null: the file did not reach it).
    const char* Text(int slot) const;
    bool Count_Set() const { return m_Count_Set; }
    const std::vector<AUTH_SERVER_INFO>& Servers() const { return m_Servers; }

private:
    void Set_Text(int slot, const std::string& value, const char* label, bool address);

    bool m_Opened = false;
    std::string m_Flag;
    bool m_Text_Set[TEXT_COUNT] = {};
    char m_Text[TEXT_COUNT][TEXT_SIZE] = {};
    bool m_Count_Set = false;
    std::vector<AUTH_SERVER_INFO> m_Servers;
};
