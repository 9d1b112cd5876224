/*
 * Reads and builds pack files: a fixed header with the entry count, a table of 32-bit offsets,
 * then each entry as a 32-bit length and its XORed bytes, all numbers low byte first.
 * InitGetPacking must succeed before entries can be read; it keeps the file open and the table in
 * memory. Read_Entry checks offset and length against the file size and reads through the one
 * shared file position. The text functions at the end work on plain buffers and need no open pack.
 */
#include "KP_Packing.h"

#include <cstring>

#include "engine/Log.h"

namespace {
const char* kTag = "KP_Packing";

unsigned int Read_U32(const unsigned char* p) {
    return static_cast<unsigned int>(p[0]) | static_cast<unsigned int>(p[1]) << 8 |
           static_cast<unsigned int>(p[2]) << 16 | static_cast<unsigned int>(p[3]) << 24;
}

void Put_U16(std::string& out, unsigned int v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put_U32(std::string& out, unsigned int v) {
    Put_U16(out, v & 0xFFFF);
    Put_U16(out, v >> 16);
}
}  // namespace

KP_Packing::KP_Packing() : m_Head(0), m_Header{}, m_Count(0), m_pOffset(nullptr), m_fp(nullptr), m_File_Size(0) {}

KP_Packing::~KP_Packing() { ResetPack(); }

// Brings the object back to its empty state from any point, so it serves the destructor, a second
// InitGetPacking and each failed load.
void KP_Packing::ResetPack() {
    if (m_fp != nullptr) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
    m_Head = 0;
    std::memset(m_Header, 0, sizeof(m_Header));
    delete[] m_pOffset;
    m_pOffset = nullptr;
    m_Count = 0;
    m_File_Size = 0;
}

// Returns the entry count. 0 stands for a failure as well as for a pack with no entries, but the
// file stays open only in the second case.
int KP_Packing::InitGetPacking(const char* path) {
    ResetPack();
    m_fp = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (m_fp == nullptr) {
        QV_LOGE(kTag, "KP_Packing::InitGetPacking: m_fp = null");
        return 0;
    }
    if (std::fseek(m_fp, 0, SEEK_END) != 0 || (m_File_Size = std::ftell(m_fp)) < 0 || std::fseek(m_fp, 0, SEEK_SET) != 0) {
        QV_LOGE(kTag, "KP_Packing::InitGetPacking: cannot size %s", path);
        ResetPack();
        return 0;
    }
    unsigned char fixed[KP_PACK_FIXED_SIZE];
    if (m_File_Size < KP_PACK_FIXED_SIZE || std::fread(fixed, 1, sizeof(fixed), m_fp) != sizeof(fixed)) {
        QV_LOGE(kTag, "KP_Packing::InitGetPacking: header cut short (%ld bytes)", m_File_Size);
        ResetPack();
        return 0;
    }
    m_Head = fixed[0];
    std::memcpy(m_Header, fixed + 1, sizeof(m_Header));
    // Low byte first: bytes 02 01 give 0x0102, 258 entries.
    const unsigned short count = static_cast<unsigned short>(fixed[11] | fixed[12] << 8);
    if (count > 0) {
        const long table = 4L * count;
        // Checked before the table is allocated and read, so a count too large for the file is
        // refused early.
        if (KP_PACK_FIXED_SIZE + table > m_File_Size) {
            QV_LOGE(kTag, "KP_Packing::InitGetPacking: %d offsets do not fit %ld bytes", count, m_File_Size);
            ResetPack();
            return 0;
        }
        std::vector<unsigned char> raw(static_cast<size_t>(table));
        if (std::fread(raw.data(), 1, raw.size(), m_fp) != raw.size()) {
            ResetPack();
            return 0;
        }
        m_pOffset = new unsigned int[count];
        for (int i = 0; i < count; ++i) {
            m_pOffset[i] = Read_U32(raw.data() + 4 * i);
        }
    }
    // Set last, once the table is filled, so a non-zero count means that m_pOffset holds that many
    // offsets.
    m_Count = count;
    return m_Count;
}

// The returned file belongs to this object and must not be closed by the caller; the next call
// moves its position.
FILE* KP_Packing::GetPack(unsigned short index) {
    if (m_fp == nullptr || index >= m_Count || std::fseek(m_fp, static_cast<long>(m_pOffset[index]), SEEK_SET) != 0) {
        QV_LOGE(kTag, "KP_Packing::GetPack: return null");
        return nullptr;
    }
    return m_fp;
}

bool KP_Packing::Read_Entry(unsigned short index, std::vector<char>& out) {
    out.clear();
    // Widened to long long so that an offset near the 32-bit limit cannot wrap. An index out of
    // range passes here and is refused by GetPack.
    if (index < m_Count && static_cast<long long>(m_pOffset[index]) + 4 > m_File_Size) {
        QV_LOGE(kTag, "KP_Packing::Read_Entry: entry %d offset %u beyond %ld bytes", index, m_pOffset[index], m_File_Size);
        return false;
    }
    FILE* fp = GetPack(index);
    unsigned char len_bytes[4];
    if (fp == nullptr || std::fread(len_bytes, 1, 4, fp) != 4) {
        return false;
    }
    const unsigned int len = Read_U32(len_bytes);
    // Tested before the resize, so a damaged length does not lead to a huge allocation.
    if (static_cast<long long>(m_pOffset[index]) + 4 + len > m_File_Size) {
        QV_LOGE(kTag, "KP_Packing::Read_Entry: entry %d length %u beyond %ld bytes", index, len, m_File_Size);
        return false;
    }
    out.resize(len);
    if (len > 0 && std::fread(out.data(), 1, len, fp) != len) {
        out.clear();
        return false;
    }
    // XOR with the same byte undoes itself, so one function serves both packing and reading.
    Convert_XOR(out.data(), static_cast<int>(out.size()));
    return true;
}

std::string KP_Packing::Build_Pack(const std::vector<std::string>& entries) {
    std::string out;
    out.push_back(static_cast<char>(KP_PACK_HEAD));
    out.append(KP_PACK_HEADER, sizeof(KP_PACK_HEADER));
    Put_U16(out, static_cast<unsigned int>(entries.size()));
    // Offsets count from the start of the file. With entries of 3 and 5 bytes the table takes 8,
    // so they start at KP_PACK_FIXED_SIZE + 8 and + 15: the first takes 4 length bytes and 3 of
    // body.
    unsigned int offset = static_cast<unsigned int>(KP_PACK_FIXED_SIZE + 4 * entries.size());
    for (const std::string& e : entries) {
        Put_U32(out, offset);
        offset += 4 + static_cast<unsigned int>(e.size());
    }
    for (const std::string& e : entries) {
        Put_U32(out, static_cast<unsigned int>(e.size()));
        std::string body = e;
        Convert_XOR(body.data(), static_cast<int>(body.size()));
        out += body;
    }
    return out;
}

void Convert_XOR(char* buf, int len) {
    if (buf == nullptr) {
        return;
    }
    for (int i = 0; i < len; ++i) {
        buf[i] = static_cast<char>(static_cast<unsigned char>(buf[i]) ^ KP_PACK_XOR);
    }
}

// Copies the line at pos and moves pos to the next one; -1 means no text is left, 0 a blank line.
// From "ab", CR LF, "cd" it returns 2 with pos 4, then 2 with pos 6, then -1.
int GetPackText(char* dst, int capacity, const char* src, int srcLen, int& pos) {
    if (dst != nullptr && capacity > 0) {
        dst[0] = '\0';
    }
    if (src == nullptr || pos < 0 || pos >= srcLen) {
        return -1;
    }
    int end = pos;
    while (end < srcLen && src[end] != '\r' && src[end] != '\n') {
        ++end;
    }
    const int len = end - pos;
    if (dst != nullptr && capacity > 0) {
        // Only the copy is cut: with capacity 4 a line of 6 bytes stores 3 and a terminator, yet 6
        // is returned and pos passes the whole line.
        const int n = len < capacity - 1 ? len : capacity - 1;
        std::memcpy(dst, src + pos, static_cast<size_t>(n));
        dst[n] = '\0';
    }
    // Skip the line end: CR LF as written, or a lone CR or LF.
    if (end < srcLen && src[end] == '\r') {
        ++end;
    }
    if (end < srcLen && src[end] == '\n') {
        ++end;
    }
    pos = end;
    return len;
}

// Gives each line as start and length within text, without copying. A lone CR does not end a line
// here, unlike in GetPackText, and a final LF adds no blank line. "a", CR LF, LF, "b" gives (0,1),
// (3,0) and (4,1).
std::vector<std::pair<size_t, size_t>> Split_Lines(const std::string& text) {
    std::vector<std::pair<size_t, size_t>> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) {
            end = text.size();
        }
        size_t len = end - begin;
        if (len > 0 && text[begin + len - 1] == '\r') {
            --len;
        }
        lines.emplace_back(begin, len);
        begin = next;
    }
    return lines;
}
