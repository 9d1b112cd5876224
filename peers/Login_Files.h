#pragma once
// What the patch file server holds for a login: the data files the game
// reads from its files directory, "PatchList.txt" naming them with their
// versions and sizes, and the server configuration "QV.txt" pointing at a
// given authentication server. Fields may be changed before Write(); an
// Http_Peer then serves the folder with Serve_Files().
#include <string>
#include <vector>

namespace peers {

class Login_Files {
public:
    struct Entry {
        std::string m_Name;
        unsigned long m_Version;
        std::string m_Content;
        long m_Listed_Size = -2;  // -2: the content's size; else this number is listed
    };

    // The sample files that the build writes under <binary dir>/data.
    static constexpr const char* SAMPLE_FILES[] = {"QV.Pac", "Text_Data.txt", "School_A.txt", "School_B.txt", "School_C.txt"};

    unsigned long m_List_Version = 3;
    std::vector<Entry> m_Entries;

    std::string m_Maintenance = "NO";
    std::string m_Maintenance_Message = "Servers are being updated, please come back soon.";
    std::string m_Agreement_URL = "http://127.0.0.1/agreement.html";
    std::string m_Customer_URL = "http://127.0.0.1/customer.html";
    std::string m_Notice_URL = "http://127.0.0.1/notice.html";
    std::string m_Review_iOS_URL = "http://127.0.0.1/review-ios.html";
    std::string m_Review_Android_URL = "http://127.0.0.1/review-android.html";
    std::string m_Auth_IP = "127.0.0.1";
    int m_Auth_Port = 0;

    // Adds every sample file found in dataDir (version 1 each); false when
    // one of them is missing, their names in missing.
    bool Add_Sample_Data(const std::string& dataDir, std::vector<std::string>* missing = nullptr);
    void Add(const std::string& name, unsigned long version, const std::string& content);

    std::string Patch_List_Text() const;
    std::string QV_Text() const;
    // Writes the entries, "PatchList.txt" and "QV.txt" into dir (which must exist).
    bool Write(const std::string& dir) const;

    static bool Read_File(const std::string& path, std::string& out);
    static bool Write_File(const std::string& path, const std::string& content);
};

}  // namespace peers
