// Arbitrary bytes taken as "PatchList.txt" and as "chk.txt": every accepted
// entry has a plain, terminated name, the lists stay within their cap, and
// the diff and the rewritten installed list only name accepted entries.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Patch_Download.h"

namespace {
void Check(const std::vector<Patch_Entry>& entries) {
    if (entries.size() > static_cast<size_t>(Patch_Download::ENTRY_MAX)) __builtin_trap();
    for (const Patch_Entry& e : entries) {
        if (strnlen(e.m_Name, sizeof e.m_Name) >= sizeof e.m_Name) __builtin_trap();
        if (!Patch_Download::Is_Plain_Name(e.m_Name)) __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    unsigned long version = 0, installed_version = 0;
    std::vector<Patch_Entry> list, installed;
    const bool list_ok = Patch_Download::Parse_List(text, version, list);
    Patch_Download::Parse_Installed(text, installed_version, installed);
    Check(list);
    Check(installed);
    if (!list_ok) return 0;
    for (size_t i : Patch_Download::Diff(installed, list))
        if (i >= list.size()) __builtin_trap();
    // What is written back reads back as the same list.
    std::vector<Patch_Entry> again;
    unsigned long again_version = 0;
    if (!Patch_Download::Parse_Installed(Patch_Download::Chk_Text(version, list), again_version, again)) __builtin_trap();
    if (again_version != version || again.size() != list.size()) __builtin_trap();
    return 0;
}
