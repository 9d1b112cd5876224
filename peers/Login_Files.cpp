/*
 * Collects named file contents in memory and writes them to a folder together with two generated
 * texts, the patch list and the server configuration. Add and Add_Sample_Data fill m_Entries, and
 * its order is the order of the patch list. Both texts are built from the fields at the time of
 * the call, so the authentication port and other changes have to be set before Write.
 */
#include "peers/Login_Files.h"

#include <fstream>
#include <sstream>

namespace peers {

bool Login_Files::Read_File(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream raw;
    // For an empty file this insertion sets raw's fail bit, which is not looked at: out becomes
    // empty and the result is still true.
    raw << in.rdbuf();
    out = raw.str();
    return true;
}

bool Login_Files::Write_File(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << content;
    // Flushing before the test makes a failure to write buffered data count in the result.
    return static_cast<bool>(out.flush());
}

bool Login_Files::Add_Sample_Data(const std::string& dataDir, std::vector<std::string>* missing) {
    bool all = true;
    for (const char* name : SAMPLE_FILES) {
        std::string content;
        if (Read_File(dataDir + "/" + name, content)) {
            Add(name, 1, content);
        } else {
            // The loop goes on after a missing file, so the files that exist are still added and
            // missing receives the full list of absent names.
            all = false;
            if (missing) missing->push_back(name);
        }
    }
    return all;
}

void Login_Files::Add(const std::string& name, unsigned long version, const std::string& content) {
    m_Entries.push_back(Entry{name, version, content});
}

std::string Login_Files::Patch_List_Text() const {
    std::ostringstream t;
    t << m_List_Version << "\r\n" << m_Entries.size() << "\r\n";
    for (const Entry& e : m_Entries) {
        // With 120 bytes of content, -2 lists 120, while 500 lists 500 although Write still stores
        // 120 bytes. Other negative numbers, such as -1, are listed as they are.
        const long size = e.m_Listed_Size == -2 ? static_cast<long>(e.m_Content.size()) : e.m_Listed_Size;
        t << e.m_Name << '\t' << e.m_Version << '\t' << size << "\t0\t0\r\n";
    }
    return t.str();
}

std::string Login_Files::QV_Text() const {
    std::ostringstream t;
    t << "[SERVER CHK]\r\n" << m_Maintenance << '\t' << m_Maintenance_Message << "\r\n";
    t << "[AGREEMENT]\r\n" << m_Agreement_URL << "\r\n";
    t << "[CUSTOMER SERVICE]\r\n" << m_Customer_URL << "\r\n";
    t << "[NOTICE]\r\n" << m_Notice_URL << "\r\n";
    t << "[REVIEW-IOS]\r\n" << m_Review_iOS_URL << "\r\n";
    t << "[REVIEW-ANDROID]\r\n" << m_Review_Android_URL << "\r\n";
    // The 1 matches the single address line that follows, so the two have to change together.
    t << "[AUTH COUNT]\r\n1\r\n";
    t << "0\t" << m_Auth_IP << '\t' << m_Auth_Port << "\r\n";
    return t.str();
}

bool Login_Files::Write(const std::string& dir) const {
    // "a" becomes "a/", while an empty dir stays empty, which makes the names relative to the
    // working directory.
    const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (const Entry& e : m_Entries)
        if (!Write_File(base + e.m_Name, e.m_Content)) return false;
    return Write_File(base + "PatchList.txt", Patch_List_Text()) && Write_File(base + "QV.txt", QV_Text());
}

}  // namespace peers
