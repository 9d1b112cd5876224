#pragma once
// Reader of the pack container "QV.Pac" and the pieces its writer shares with it.
//
// Layout (little-endian): byte head, 10 header bytes, u16 entry count N,
// N u32 offsets from the file start; each entry at its offset is a u32 length L
// followed by L bytes of text scrambled with KP_PACK_XOR. The text is CR LF
// lines of TAB-separated fields.
#include <cstdio>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Shared by the reader and the pack tool: change both by changing them here.
constexpr unsigned char KP_PACK_XOR = 0xA7;
constexpr unsigned char KP_PACK_HEAD = 0x4B;
constexpr char KP_PACK_HEADER[10] = {'Q', 'V', 'P', 'A', 'C', 'K', '0', '0', '0', '1'};
constexpr int KP_PACK_FIXED_SIZE = 1 + 10 + 2;
// Lines of the pack are read into buffers of this size.
constexpr int KP_PACK_LINE_MAX = 1024;

class KP_Packing {
public:
    KP_Packing();
    ~KP_Packing();
    KP_Packing(const KP_Packing&) = delete;
    KP_Packing& operator=(const KP_Packing&) = delete;

    // Opens a pack and reads its header and offset table; returns the entry
    // count, 0 when the file cannot be opened or its header or table does not
    // fit the file.
    int InitGetPacking(const char* path);
    // The open file positioned at entry index (its u32 length comes first), or null.
    FILE* GetPack(unsigned short index);
    // Reads entry index whole into out, unscrambled. False (and out empty) when
    // the entry is missing or its length runs past the end of the file.
    bool Read_Entry(unsigned short index, std::vector<char>& out);
    void ResetPack();

    unsigned short Get_Count() const { return m_Count; }

    // Builds the bytes of a pack holding these entry texts in order (the pack tool).
    static std::string Build_Pack(const std::vector<std::string>& entries);

private:
    unsigned char m_Head;
    char m_Header[10];
    unsigned short m_Count;
    unsigned int* m_pOffset;
    FILE* m_fp;
    long m_File_Size;
};

// Scrambles or unscrambles len bytes in place; applying it twice restores them.
void Convert_XOR(char* buf, int len);

// Copies the line of src[0, srcLen) that begins at pos into dst (capacity
// bytes, always terminated) and moves pos past the line and its CR LF. A line
// longer than capacity - 1 is cut in dst but consumed whole. Returns the
// line's full length, or -1 when pos is already at or past srcLen.
int GetPackText(char* dst, int capacity, const char* src, int srcLen, int& pos);

// The lines of a text that ends its lines in LF or CR LF, as the readable
// sources and the school files do: begin and length of each without its line
// end. A last line without LF counts; an empty text has no lines.
std::vector<std::pair<size_t, size_t>> Split_Lines(const std::string& text);
