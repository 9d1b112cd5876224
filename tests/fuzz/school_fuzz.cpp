// Feeds arbitrary bytes to the school-file reader as "School_A.txt",
// "School_B.txt" and "School_C.txt" (the input split at 0xFF) in a scratch
// files directory, then looks up every school id. Every row found must lie
// inside its table and hold terminated texts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Info.h"
#include "Java_Bridge.h"

namespace {
// The directory is made once per process and reused by every input; the trailing slash matters
// because file names are appended directly.
const std::string& Scratch_Dir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/qv_school_fuzz_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            std::abort();
        }
        return std::string(tmpl) + "/";
    }();
    return dir;
}

// Mode "wb" truncates, so an empty part still replaces what the previous input left under that
// name.
void Write(const char* name, const std::string& bytes) {
    FILE* fp = std::fopen((Scratch_Dir() + name).c_str(), "wb");
    if (fp == nullptr) {
        std::abort();
    }
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
}

bool Terminated(const char* text, size_t n) { return std::memchr(text, '\0', n) != nullptr; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    info_Android_files = Scratch_Dir();
    std::string files[3];
    int k = 0;
    for (size_t i = 0; i < size; ++i) {
        // Only the first two 0xFF bytes split; later ones stay as data in the third file, so 41 FF
        // 42 FF FF 43 gives 41, 42 and FF 43.
        if (data[i] == 0xFF && k < 2) {
            ++k;
        } else {
            files[k] += static_cast<char>(data[i]);
        }
    }
    Write("School_A.txt", files[0]);
    Write("School_B.txt", files[1]);
    Write("School_C.txt", files[2]);
    g_Info.Read_QV_Pac();

    const School_Info* tables[3] = {g_Info.m_pSchool_A, g_Info.m_pSchool_B, g_Info.m_pSchool_C};
    const unsigned short counts[3] = {g_Info.m_wSchool_A_Count, g_Info.m_wSchool_B_Count, g_Info.m_wSchool_C_Count};
    // The counter is wider than the id: an unsigned short would wrap after 65535 and never end the
    // loop.
    for (unsigned id = 0; id <= 0xFFFF; ++id) {
        const School_Info* s = g_Info.Get_SCHOOL_INFO(static_cast<unsigned short>(id));
        if (s == nullptr) {
            continue;
        }
        // Id 20005 gives level 1, row 5 of School_B; ids below 10000 give -1 and must find
        // nothing. The level test comes first because it guards both array indexes, and the texts
        // are read only once the row is known to be inside its table.
        const int level = static_cast<int>(id / 10000) - 1;
        if (level < 0 || level > 2 || s != tables[level] + (id % 10000) || id % 10000 >= counts[level] ||
            !Terminated(s->m_City, sizeof(s->m_City)) || !Terminated(s->m_District, sizeof(s->m_District)) ||
            !Terminated(s->m_Name, sizeof(s->m_Name))) {
            std::abort();
        }
    }
    return 0;
}
