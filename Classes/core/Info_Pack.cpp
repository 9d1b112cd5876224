// The local tables of the player record: the three school files, the text
// file and the four entries of the pack "QV.Pac", plus the tutorial flags file.
// These files can be replaced by a patch download, so every count, index,
// offset and length is checked; a file that fails keeps the tables we had.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "KP_Packing.h"
#include "WM_Packet.h"
#include "engine/Log.h"

namespace {
const char* kTag = "Info";

// Read_File refuses a larger file before memory is taken for it.
constexpr long kSchool_File_Max = 8L * 1024 * 1024;
constexpr int kCard_Count_Max = 65535;   // owned cards index definitions with a u16
constexpr int kRow_Count_Max = 4096;     // mini-game rows and experience levels

// Every local file is opened by its bare name in the application's files directory.
std::string Files_Path(const char* name) { return info_Android_files + name; }

// Copies a field into a text of capacity bytes, cut on a UTF-8 character boundary.
void Copy_Text(char* dst, int capacity, const std::string& src) {
    // c_str() has a terminator at size(), so the range with + 1 is readable and includes it.
    WM_Read_Text(src.c_str(), src.c_str() + src.size() + 1, dst, capacity);
}

// A decimal integer at the start of s (leading blanks and a sign allowed, as
// the game's files were written); false when there is no digit or it overflows.
bool Parse_Int(const std::string& s, int& out) {
    const char* p = s.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    // Parsing stops at the first character that is no digit and the rest is ignored: "12abc" gives
    // 12, "abc" fails. On failure out keeps its value.
    const long v = std::strtol(p, &end, 10);
    // Where long has 64 bits, 3000000000 passes strtol without ERANGE, so the int limits are
    // tested too.
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Splits a line at TABs; with max_fields > 0 the last field keeps the rest of the line.
std::vector<std::string> Split(const char* line, size_t len, size_t max_fields = 0) {
    std::vector<std::string> fields;
    size_t start = 0;
    // i runs up to len itself, so the end of the line closes the last field. An empty line
    // therefore gives one empty field, and callers may read field 0 without a test.
    for (size_t i = 0; i <= len; ++i) {
        // Once max_fields - 1 fields are stored, a TAB no longer splits: with a limit of 4, a
        // fifth column stays inside the fourth field together with its TAB.
        const bool last = max_fields != 0 && fields.size() + 1 == max_fields;
        if (i == len || (line[i] == '\t' && !last)) {
            fields.emplace_back(line + start, i - start);
            start = i + 1;
        }
    }
    return fields;
}

// A file that cannot be opened is refused without a log line; a failed seek or read, or a size
// above max_size, is logged. out may already be resized when the read fails, so use it only after
// true.
bool Read_File(const std::string& path, long max_size, std::string& out) {
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (fp == nullptr) {
        return false;
    }
    bool ok = std::fseek(fp, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(fp) : -1;
    ok = ok && size >= 0 && size <= max_size && std::fseek(fp, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        // An empty file counts as read, and fread is then not called.
        ok = size == 0 || std::fread(&out[0], 1, out.size(), fp) == out.size();
    }
    std::fclose(fp);
    if (!ok) {
        QV_LOGE(kTag, "Info::Read_QV_Pac: cannot read %s (size %ld)", path.c_str(), size);
    }
    return ok;
}

// ---------------------------------------------------------------- schools

struct School_Table {
    // Owns the rows until they are swapped in; a parse that stops early frees them by itself.
    std::unique_ptr<School_Info[]> rows;
    unsigned short count = 0;
};

// Line 1 holds the count; each further line id, city, district and name.
bool Parse_School(const std::string& text, School_Table& table) {
    const std::vector<std::pair<size_t, size_t>> lines = Split_Lines(text);  // begin, length without the line end
    int count = 0;
    if (lines.empty() || !Parse_Int(Split(text.data() + lines[0].first, lines[0].second)[0], count)) {
        QV_LOGE(kTag, "Info::Read_QV_Pac: school count line unreadable");
        return false;
    }
    QV_LOGD(kTag, "Info::Read_QV_Pac: %d", count);
    // The count must fit an unsigned short and have that many lines after the first: a count of 3
    // needs at least 4 lines, and further lines are ignored. Negative counts are refused before
    // the cast, which would turn them into huge sizes.
    if (count < 0 || count > 65535 || static_cast<size_t>(count) + 1 > lines.size()) {
        QV_LOGE(kTag, "Info::Read_QV_Pac: school count %d does not match %zu lines", count, lines.size());
        return false;
    }
    // The braces zero the rows, so fields missing from a line read as 0 or empty text. A count of
    // 0 gives a null table.
    table.rows.reset(count > 0 ? new School_Info[count]{} : nullptr);
    table.count = static_cast<unsigned short>(count);
    for (int r = 0; r < count; ++r) {
        const auto& l = lines[static_cast<size_t>(r) + 1];
        const std::vector<std::string> f = Split(text.data() + l.first, l.second, 4);
        School_Info& s = table.rows[r];
        int id = 0;
        // A row's place comes from its line, not from its id. With an unreadable id the row keeps
        // m_ID 0 but stays in place, because dropping it would shift all later rows and
        // Get_SCHOOL_INFO finds them by position.
        if (Parse_Int(f[0], id) && id >= 0 && id <= 65535) {
            s.m_ID = static_cast<unsigned short>(id);
        }
        if (f.size() > 1) Copy_Text(s.m_City, sizeof(s.m_City), f[1]);
        if (f.size() > 2) Copy_Text(s.m_District, sizeof(s.m_District), f[2]);
        if (f.size() > 3) Copy_Text(s.m_Name, sizeof(s.m_Name), f[3]);
    }
    return true;
}

// Reading and parsing run without the lock, so slow file access does not hold up the timer; the
// mutex covers the swap of pointer and count. If the file cannot be read or parsed, both stay as
// they were. rows must be null or come from new[], since it goes to delete[].
void Read_School(const char* name, const char* level, School_Info*& rows, unsigned short& count, std::mutex& mutex) {
    const std::string path = Files_Path(name);
    const bool is_c = level[0] == 'C';
    if (is_c) {
        QV_LOGD(kTag, "Info::Read_QV_Pac: school_C filename = %s", path.c_str());
    }
    std::string text;
    if (Read_File(path, kSchool_File_Max, text)) {
        if (is_c) {
            QV_LOGD(kTag, "Info::Read_QV_Pac: school_C file != null");
        }
        School_Table table;
        if (Parse_School(text, table)) {
            std::lock_guard<std::mutex> lock(mutex);
            delete[] rows;
            rows = table.rows.release();
            count = table.count;
        }
    }
    QV_LOGD(kTag, "Info::Read_QV_Pac: school_%s success", level);
}

// ---------------------------------------------------------------- pack entries

struct Pack_Tables {
    // Results of the four parsers, waiting for the swap in Read_QV_Pac; if an entry fails, the
    // unique_ptrs free what was built. has_etc tells a pack without a usable ETC row from one
    // whose value is 0.
    std::unique_ptr<CHAR_INFO[]> cards;
    int card_count = 0;
    std::unique_ptr<MG_PARAM[]> mg;
    int mg_count = 0;
    std::unique_ptr<int[]> exp;
    int exp_count = 0;
    bool has_etc = false;
    int etc = 0;
};

// Walks one pack entry line by line and checks its layout on the side. m_Pos is where GetPackText
// reads next; m_Format_Pos is where the reader would stand if every line took its length plus two
// bytes. Only a pointer to the text is kept, so the vector must outlive this object and stay
// unchanged.
class Entry_Lines {
public:
    explicit Entry_Lines(const std::vector<char>& text) : m_Src(text.data()), m_Len(static_cast<int>(text.size())) {}

    // Next line into line(); false at the end of the entry.
    bool Next() {
        // Kept because GetPackText moves m_Pos, and the line-end test needs the place where this
        // line began.
        const int start = m_Pos;
        m_Line_Len = GetPackText(m_Line, KP_PACK_LINE_MAX, m_Src, m_Len, m_Pos);
        if (m_Line_Len < 0) return false;
        // The format ends every line with CR LF: a line ended otherwise (or
        // not at all) moves the position the format counts off the bytes.
        const bool crlf = start + m_Line_Len + 2 <= m_Len && m_Src[start + m_Line_Len] == '\r' &&
                          m_Src[start + m_Line_Len + 1] == '\n';
        // Lines "abc" and "12" with CR LF take 5 + 4 = 9 bytes, so the count meets m_Len at 9.
        // Without the last CR LF the entry has 7 bytes, the count still says 9, and At_End is
        // false.
        m_Format_Pos += m_Line_Len + 2;
        if (!crlf) m_bLine_Ends_Off = true;
        return true;
    }
    // Such a line does not fit m_Line together with its terminator; the row parsers skip it
    // instead of using a cut row.
    bool Too_Long() const { return m_Line_Len >= KP_PACK_LINE_MAX; }
    // Measured with strlen and not with m_Line_Len, which can be larger than the buffer for a long
    // line.
    std::vector<std::string> Fields() const { return Split(m_Line, std::strlen(m_Line)); }
    // The parse ended exactly at the entry's length, every line ended by CR LF.
    bool At_End() const { return !m_bLine_Ends_Off && m_Format_Pos == m_Len; }

private:
    const char* m_Src;
    int m_Len;
    int m_Pos = 0;
    int m_Format_Pos = 0;
    bool m_bLine_Ends_Off = false;
    int m_Line_Len = 0;
    char m_Line[KP_PACK_LINE_MAX];
};

// Skips the title line and reads the count line; false when either is missing
// or the count is negative or above max.
bool Read_Count(Entry_Lines& lines, int max, int& count) {
    // The first Next drops the title and the second loads the count line. The || chain stops at
    // the first failure, so Fields is not asked for without a line.
    if (!lines.Next() || !lines.Next() || !Parse_Int(lines.Fields()[0], count)) {
        return false;
    }
    return count >= 0 && count <= max;
}

// The caller must know that f has at least first + n fields, as the index is not checked. After
// false some of out may already be written, so the callers drop the whole row.
bool Parse_Ints(const std::vector<std::string>& f, size_t first, int* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (!Parse_Int(f[first + i], out[i])) {
            return false;
        }
    }
    return true;
}

// Failed means the count line could not be used and ends the whole load. Rows_Skipped means the
// table is still taken but logged as an error, either for dropped rows or because the line ends or
// length are off the format.
enum class Parse_Result { Failed, Clean, Rows_Skipped };

// A row goes to the place named by its first field, so order does not matter, a repeated index
// replaces the earlier row, and an index without a row stays zeroed.
Parse_Result Parse_Cards(const std::vector<char>& text, Pack_Tables& t) {
    Entry_Lines lines(text);
    int count = 0;
    if (!Read_Count(lines, kCard_Count_Max, count)) {
        QV_LOGE(kTag, "Info::Read_QV_Pac: card count line unreadable");
        return Parse_Result::Failed;
    }
    t.cards.reset(count > 0 ? new CHAR_INFO[count]{} : nullptr);
    t.card_count = count;
    lines.Next();  // column titles
    bool skipped = false;
    while (lines.Next()) {
        const std::vector<std::string> f = lines.Fields();
        int v[13];
        // Field 3 is the picture name, so the numbers are fields 0 to 2 and 4 to 13, landing in
        // v[0] to v[2] and v[3] to v[12]. The field count is tested before Parse_Ints indexes the
        // fields. The name must be shorter than m_Pic to leave room for its terminator.
        if (lines.Too_Long() || f.size() < 14 || !Parse_Ints(f, 0, v, 3) || !Parse_Ints(f, 4, v + 3, 10) ||
            v[0] < 0 || v[0] >= count || f[3].size() >= sizeof(CHAR_INFO::m_Pic)) {
            QV_LOGE(kTag, "Info::Read_QV_Pac: card row skipped (%zu fields)", f.size());
            skipped = true;
            continue;
        }
        CHAR_INFO& c = t.cards[v[0]];
        // Wipes an earlier row with the same index; the name is copied without a terminator and
        // relies on these zeros.
        c = CHAR_INFO{};
        c.m_Index = v[0];
        c.m_Number = v[1];
        c.m_Grade = v[2];
        std::memcpy(c.m_Pic, f[3].data(), f[3].size());
        c.m_Rect_X = v[3];
        c.m_Rect_Y = v[4];
        c.m_Rect_W = v[5];
        c.m_Rect_H = v[6];
        // Bonuses are written in hundredths, so 120 becomes 1.2, except bonus 2, which is taken
        // unscaled.
        c.m_Bonus[0] = static_cast<float>(v[7]) * 0.01f;
        c.m_Bonus[1] = static_cast<float>(v[8]) * 0.01f;
        c.m_Bonus[2] = static_cast<float>(v[9]);
        c.m_Bonus[3] = static_cast<float>(v[10]) * 0.01f;
        c.m_Bonus[4] = static_cast<float>(v[11]) * 0.01f;
        c.m_Bonus[5] = static_cast<float>(v[12]) * 0.01f;
    }
    return skipped || !lines.At_End() ? Parse_Result::Rows_Skipped : Parse_Result::Clean;
}

// Works like Parse_Cards, with all six fields numeric and the first one choosing the row.
Parse_Result Parse_MG(const std::vector<char>& text, Pack_Tables& t) {
    Entry_Lines lines(text);
    int count = 0;
    if (!Read_Count(lines, kRow_Count_Max, count)) {
        QV_LOGE(kTag, "Info::Read_QV_Pac: mini-game count line unreadable");
        return Parse_Result::Failed;
    }
    QV_LOGD(kTag, "Info::Read_QV_Pac: count max = %d", count);
    t.mg.reset(count > 0 ? new MG_PARAM[count]{} : nullptr);
    t.mg_count = count;
    lines.Next();
    bool skipped = false;
    while (lines.Next()) {
        const std::vector<std::string> f = lines.Fields();
        int v[6];
        if (lines.Too_Long() || f.size() < 6 || !Parse_Ints(f, 0, v, 6) || v[0] < 0 || v[0] >= count) {
            QV_LOGE(kTag, "Info::Read_QV_Pac: mini-game row skipped (%zu fields)", f.size());
            skipped = true;
            continue;
        }
        MG_PARAM& row = t.mg[v[0]];
        row.m_Game_ID = v[0];
        // m_Value takes the numbers after the id; it must not be larger than the five ints left in
        // v.
        std::memcpy(row.m_Value, v + 1, sizeof(row.m_Value));
    }
    return skipped || !lines.At_End() ? Parse_Result::Rows_Skipped : Parse_Result::Clean;
}

// Field 0 is the place and field 1 its value; a place that no row names stays 0.
Parse_Result Parse_Exp(const std::vector<char>& text, Pack_Tables& t) {
    Entry_Lines lines(text);
    int count = 0;
    if (!Read_Count(lines, kRow_Count_Max, count)) {
        QV_LOGE(kTag, "Info::Read_QV_Pac: experience count line unreadable");
        return Parse_Result::Failed;
    }
    QV_LOGD(kTag, "경험치 총수 : %d", count);
    t.exp.reset(count > 0 ? new int[count]{} : nullptr);
    t.exp_count = count;
    lines.Next();
    bool skipped = false;
    while (lines.Next()) {
        const std::vector<std::string> f = lines.Fields();
        int v[2];
        if (lines.Too_Long() || f.size() < 2 || !Parse_Ints(f, 0, v, 2) || v[0] < 0 || v[0] >= count) {
            QV_LOGE(kTag, "Info::Read_QV_Pac: experience row skipped (%zu fields)", f.size());
            skipped = true;
            continue;
        }
        t.exp[v[0]] = v[1];
    }
    return skipped || !lines.At_End() ? Parse_Result::Rows_Skipped : Parse_Result::Clean;
}

// The count is only logged, and as it sizes no table it has no real upper limit. The first field
// of a row is not looked at, and the last readable row wins: second fields 20 and then 30 leave
// 30.
Parse_Result Parse_ETC(const std::vector<char>& text, Pack_Tables& t) {
    Entry_Lines lines(text);
    int count = 0;
    if (!Read_Count(lines, INT_MAX, count)) {
        QV_LOGE(kTag, "Info::Read_QV_Pac: ETC count line unreadable");
        return Parse_Result::Failed;
    }
    QV_LOGD(kTag, "Info::Read_QV_Pac: ETC 총수 : %d", count);
    bool skipped = false;
    while (lines.Next()) {  // no column-title line in this entry
        const std::vector<std::string> f = lines.Fields();
        int v = 0;
        if (lines.Too_Long() || f.size() < 2 || !Parse_Int(f[1], v)) {
            QV_LOGE(kTag, "Info::Read_QV_Pac: ETC row skipped (%zu fields)", f.size());
            skipped = true;
            continue;
        }
        t.etc = v;
        t.has_etc = true;
    }
    return skipped || !lines.At_End() ? Parse_Result::Rows_Skipped : Parse_Result::Clean;
}

}  // namespace

// Works in three stages: each school file is swapped in on its own, then the texts are applied,
// then the pack is taken as a whole or not at all. A failed school file does not stop the rest,
// and a failed pack does not undo the earlier stages. Call it without Table_Mutex held, since the
// swaps take it.
void Info::Read_QV_Pac() {
    Read_School("School_A.txt", "A", m_pSchool_A, m_wSchool_A_Count, m_Table_Mutex);
    Read_School("School_B.txt", "B", m_pSchool_B, m_wSchool_B_Count, m_Table_Mutex);
    Read_School("School_C.txt", "C", m_pSchool_C, m_wSchool_C_Count, m_Table_Mutex);

    g_TEXT.Init_Text();
    QV_LOGD(kTag, "Info::Read_QV_Pac: init text success");

    const std::string path = Files_Path("QV.Pac");
    KP_Packing pack;
    const int count = pack.InitGetPacking(path.c_str());
    QV_LOGD(kTag, "Info::Read_QV_Pac: QV.pac initGetPacking success filename = %s, count = %d", path.c_str(), count);
    // A pack with more than four entries is accepted; the extra ones are not read.
    if (count < 4) {
        QV_LOGE(kTag, "Info::Read_QV_Pac: QV.Pac has %d of 4 entries; tables kept", count);
        return;
    }

    using Parser = Parse_Result (*)(const std::vector<char>&, Pack_Tables&);
    // k is the entry number in the pack and the index into both arrays, so their order must follow
    // the pack.
    static const Parser kParsers[4] = {Parse_Cards, Parse_MG, Parse_Exp, Parse_ETC};
    static const char* const kErrors[4] = {
        "===================== ERROR : QV.Pac 카드 정보 =============",
        "Info::Read_QV_Pac:  ERROR : QV.Pac 미니게임 정보 =============",
        "Info::Read_QV_Pac:  ERROR : QV.Pac 경험치 정보 =============",
        "Info::Read_QV_Pac:  ERROR : QV.Pac ETC 정보 =============",
    };
    // All four entries are built aside; the record changes only when every one of them read.
    Pack_Tables tables;
    for (unsigned short k = 0; k < 4; ++k) {
        std::vector<char> text;
        const Parse_Result r = pack.Read_Entry(k, text) ? kParsers[k](text, tables) : Parse_Result::Failed;
        if (r != Parse_Result::Clean) {
            QV_LOGE(kTag, "%s", kErrors[k]);
        }
        if (r == Parse_Result::Failed) {
            QV_LOGE(kTag, "Info::Read_QV_Pac: entry %d unreadable; tables kept", k);
            return;
        }
        if (k == 0) {
            QV_LOGD(kTag, "Info::Read_QV_Pac: QV.pac success");
        }
    }

    // Pointers and counts change under one lock, so a reader holding the mutex never pairs a new
    // table with an old count. release() passes ownership to the record, which frees the arrays
    // with delete[].
    std::lock_guard<std::mutex> lock(m_Table_Mutex);
    delete[] m_pCHAR_INFO;
    m_pCHAR_INFO = tables.cards.release();
    m_CHAR_INFO_Count = tables.card_count;
    delete[] m_pMG_PARAM;
    m_pMG_PARAM = tables.mg.release();
    m_MG_PARAM_Count = tables.mg_count;
    delete[] m_pExp_Table;
    m_pExp_Table = tables.exp.release();
    m_Exp_Table_Count = tables.exp_count;
    // Without a usable ETC row the previous value stays.
    if (tables.has_etc) {
        m_ETC_Value = tables.etc;
    }
}

// The ten-thousands of the id choose the table and the remainder is the row: 20005 is row 5 of
// table B. m_ID is not compared, so the file must list its schools in id order without gaps. Other
// ids leave rows null. No lock is taken, and the result is dead once Read_School replaces the
// table.
School_Info* Info::Get_SCHOOL_INFO(unsigned short id) {
    School_Info* rows = nullptr;
    unsigned short count = 0;
    unsigned short row = 0;
    if (id >= 10000 && id <= 19999) {
        rows = m_pSchool_A, count = m_wSchool_A_Count, row = static_cast<unsigned short>(id - 10000);
    } else if (id >= 20000 && id <= 29999) {
        rows = m_pSchool_B, count = m_wSchool_B_Count, row = static_cast<unsigned short>(id - 20000);
    } else if (id >= 30000 && id <= 39999) {
        rows = m_pSchool_C, count = m_wSchool_C_Count, row = static_cast<unsigned short>(id - 30000);
    }
    return rows != nullptr && row < count ? &rows[row] : nullptr;
}

void Tutorial_Save() {
    // Written aside and renamed over the old file, so a failed write never leaves half a file.
    const std::string path = Files_Path("Tutorial.txt");
    const std::string tmp = path + ".tmp";
    FILE* fp = std::fopen(tmp.c_str(), "wb");
    if (fp == nullptr) {
        QV_LOGE(kTag, "Tutorial_Save: cannot open %s", tmp.c_str());
        return;
    }
    bool ok = true;
    for (unsigned char flag : g_Info.m_Tutorial) {
        // One raw byte per flag; after a failed write the && skips the remaining ones.
        ok = ok && std::fputc(flag, fp) != EOF;
    }
    // fclose stands first so that it runs even after a failed write. It also flushes the buffer,
    // so its result shows errors such as a full disk that fputc did not report.
    ok = std::fclose(fp) == 0 && ok;
    // After a failed write the rename is not tried, so the old file keeps its flags and only the
    // temporary one is removed.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        QV_LOGE(kTag, "Tutorial_Save: cannot write %s", path.c_str());
        std::remove(tmp.c_str());
    }
}
