// Developer tool: writes the pack "QV.Pac" from readable sources.
//
//   qv_pack <source dir> <output file>
//
// The source dir holds the four entries as tab-separated text, in pack order:
// cards.txt, mg_param.txt, exp.txt, etc.txt. Each is a title line, a count
// line and (except etc.txt) a column-title line, then one row per line. Lines
// may end in LF or CR LF; the pack always stores CR LF.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KP_Packing.h"

namespace {
const char* const kSources[] = {"cards.txt", "mg_param.txt", "exp.txt", "etc.txt"};

bool Read_Source(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream raw;
    raw << in.rdbuf();
    const std::string text = raw.str();
    out.clear();
    for (const auto& [begin, len] : Split_Lines(text)) {
        if (len >= static_cast<size_t>(KP_PACK_LINE_MAX)) {
            std::fprintf(stderr, "qv_pack: %s: a line of %zu bytes is longer than the reader takes\n", path.c_str(), len);
            return false;
        }
        out.append(text, begin, len);
        out += "\r\n";
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_pack <source dir> <output file>\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<std::string> entries;
    for (const char* name : kSources) {
        std::string text;
        const std::string path = dir + "/" + name;
        if (!Read_Source(path, text)) {
            std::fprintf(stderr, "qv_pack: cannot read %s\n", path.c_str());
            return 1;
        }
        entries.push_back(text);
    }
    const std::string pack = KP_Packing::Build_Pack(entries);
    const std::string out_path = argv[2];
    const std::string tmp = out_path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
        if (!out) {
            std::fprintf(stderr, "qv_pack: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), out_path.c_str()) != 0) {
        std::fprintf(stderr, "qv_pack: cannot write %s\n", out_path.c_str());
        return 1;
    }
    std::printf("qv_pack: %s, %zu entries, %zu bytes\n", out_path.c_str(), entries.size(), pack.size());
    return 0;
}
