/*
 * Loads and stores two ints at the head of a small file. Option_File_Read takes at most 8 bytes
 * and hands them to Option_File_Parse, which fills whichever fields arrived whole.
 * Option_File_Write loads the present file, overwrites its first 8 bytes, writes the result beside
 * it and renames that over the old one. Int_At and Put_Int fix the byte order, so it does not
 * depend on the processor.
 */
#include "Option_File.h"

#include <cstdio>
#include <vector>

#include "engine/Log.h"

namespace {

const char* const kTag = "Option_File";
const char* const kName = "Option.txt";
constexpr size_t kBytes = 8;

int Int_At(const unsigned char* b) {
    // Each byte becomes unsigned before its shift, since a b[3] of 0x80 or more would overflow a
    // signed int when shifted by 24. Bytes 2C 01 00 00 give 0x2C + 0x100 = 300.
    return static_cast<int>(static_cast<unsigned>(b[0]) | static_cast<unsigned>(b[1]) << 8 |
                            static_cast<unsigned>(b[2]) << 16 | static_cast<unsigned>(b[3]) << 24);
}

void Put_Int(unsigned char* b, int v) {
    const unsigned u = static_cast<unsigned>(v);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(u >> (8 * i));
}

// The whole file; false when it cannot be opened or read.
bool Read_All(const std::string& path, std::vector<unsigned char>& out) {
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return false;
    out.clear();
    unsigned char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0) out.insert(out.end(), chunk, chunk + n);
    const bool ok = !std::ferror(fp);
    std::fclose(fp);
    return ok;
}

}  // namespace

bool Option_File_Parse(const unsigned char* data, size_t size, int& sound, int& music) {
    if (!data) size = 0;
    if (size >= 4) sound = Int_At(data);
    if (size >= kBytes) music = Int_At(data + 4);
    // With 6 bytes, sound has been read and music keeps its value, yet the result is false.
    if (size < kBytes) QV_LOGW(kTag, "%s: %zu bytes, %s kept", kName, size, size >= 4 ? "music" : "sound and music");
    return size >= kBytes;
}

bool Option_File_Read(const std::string& dir, int& sound, int& music) {
    // Without a files directory (a refused package name) no local file is used.
    if (dir.empty()) return false;
    FILE* fp = std::fopen((dir + kName).c_str(), "rb");
    if (!fp) return false;
    unsigned char head[kBytes];
    const size_t n = std::fread(head, 1, sizeof head, fp);
    const bool failed = std::ferror(fp) != 0;
    std::fclose(fp);
    if (failed) {
        // A directory of that name, say: nothing was read from it.
        QV_LOGE(kTag, "%s: cannot be read, switches kept", kName);
        return false;
    }
    return Option_File_Parse(head, n, sound, music);
}

bool Option_File_Write(const std::string& dir, int sound, int music) {
    if (dir.empty()) {
        QV_LOGE(kTag, "%s: no files directory, not written", kName);
        return false;
    }
    const std::string path = dir + kName;
    const std::string aside = path + ".tmp";
    std::vector<unsigned char> bytes;
    if (!Read_All(path, bytes)) bytes.clear();
    // A missing or short file grows to 8 bytes, so both Put_Int calls stay inside the buffer.
    if (bytes.size() < kBytes) bytes.resize(kBytes, 0);
    Put_Int(bytes.data(), sound);
    Put_Int(bytes.data() + 4, music);

    FILE* fp = std::fopen(aside.c_str(), "wb");
    if (!fp) {
        QV_LOGE(kTag, "%s: cannot be written", kName);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    // fclose writes out what is still buffered, so its failure counts too; it stands first so that
    // the file is closed even after a short write.
    ok = (std::fclose(fp) == 0) && ok;
    if (ok && std::rename(aside.c_str(), path.c_str()) == 0) return true;
    QV_LOGE(kTag, "%s: write failed, the old file kept", kName);
    std::remove(aside.c_str());
    return false;
}
