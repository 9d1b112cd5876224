// Feeds arbitrary bytes to the pack reader as "QV.Pac" in a scratch files
// directory. The first byte chooses the shape: odd bytes are the whole file
// as it lies on disk (header and offsets included); even bytes are four entry
// texts, split at 0xFF, packed well-formed, so the entry parsers get the input.
// Whatever the bytes, the tables must stay consistent with their counts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Info.h"
#include "Java_Bridge.h"
#include "KP_Packing.h"

namespace {
const std::string& Scratch_Dir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/qv_pack_fuzz_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            std::abort();
        }
        return std::string(tmpl) + "/";
    }();
    return dir;
}

void Check(const Info& info) {
    if ((info.m_CHAR_INFO_Count > 0) != (info.m_pCHAR_INFO != nullptr) ||
        (info.m_MG_PARAM_Count > 0) != (info.m_pMG_PARAM != nullptr) ||
        (info.m_Exp_Table_Count > 0) != (info.m_pExp_Table != nullptr)) {
        std::abort();
    }
    for (int i = 0; i < info.m_CHAR_INFO_Count; ++i) {
        const CHAR_INFO& c = info.m_pCHAR_INFO[i];
        if ((c.m_Index != i && c.m_Index != 0) || c.m_Pic[sizeof(c.m_Pic) - 1] != '\0') {
            std::abort();
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    info_Android_files = Scratch_Dir();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && (bytes[0] & 1) == 0) {
        std::vector<std::string> entries(1);
        for (size_t i = 1; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) == 0xFF) {
                entries.emplace_back();
            } else {
                entries.back() += bytes[i];
            }
        }
        bytes = KP_Packing::Build_Pack(entries);
    } else if (!bytes.empty()) {
        bytes.erase(0, 1);
    }
    const std::string path = Scratch_Dir() + "QV.Pac";
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (fp == nullptr) {
        std::abort();
    }
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);

    g_Info.Read_QV_Pac();
    Check(g_Info);
    g_Info.m_Exp = static_cast<int>(size * 97);
    g_Info.Get_Lv();
    g_Info.Get_Exp_Rate();
    return 0;
}
