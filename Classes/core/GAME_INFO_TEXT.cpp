/*
 * Holds the game's display texts by slot number, starting from a built-in list that a text file
 * may override. Load_Text_Data reads the file whole, and Apply_Text_Data parses it into a staged
 * copy that replaces the table only when every announced line was present. A file's text is
 * accepted only if its printf conversions equal those of the built-in text in the same slot,
 * because Format_Text uses the slot as its format string. The built-in list itself never changes,
 * so each load is checked against the same conversions.
 */
#include "GAME_INFO_TEXT.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Java_Bridge.h"
#include "engine/Log.h"

namespace {

const char* const kTag = "GAME_INFO_TEXT";
const char* const kFileName = "Text_Data.txt";
// A text file larger than this cannot be a table of 256 lines; refused unread.
const long kFileMax = 1L << 20;

// Must equal the number of entries below: a larger value would leave null pointers at the end,
// which the constructor would pass to snprintf, and a smaller one does not compile.
const int kBuiltinCount = 181;
// The position in this list is the slot number that callers pass, so an entry put in the middle
// would shift all later texts. The conversions in an entry also fix which arguments Format_Text
// callers must give for that slot; changing them means changing those callers too.
const char* const kBuiltin[kBuiltinCount] = {
    /*   0 */ "N",
    /*   1 */ "鸡尾酒达人",
    /*   2 */ "小伙伴连萌",
    /*   3 */ "给我甜甜圈",
    /*   4 */ "雪团！小心啊！",
    /*   5 */ "忍削者削削",
    /*   6 */ "卡牌背包空间不足",
    /*   7 */ "闪电币不足\n马上去闪电币商店么？",
    /*   8 */ "宝石不足\n马上去宝石商店吗？",
    /*   9 */ "背包(%d/%d)",
    /*  10 */ "闪电币不足\n马上去闪电币商店么？",
    /*  11 */ "宝石不足\n马上去宝石商店吗？",
    /*  12 */ "消耗1个宝石就可以立即进行搭讪啦！",
    /*  13 */ "【巧克力饼干%d个】",
    /*  14 */ "【宝石%d个】",
    /*  15 */ "【%d闪电币】",
    /*  16 */ "【%d个普通卡牌包】",
    /*  17 */ "【%d个高级卡牌包】",
    /*  18 */ "马上能收到朋友们送给我的巧克力饼干",
    /*  19 */ "送给朋友巧克力饼干",
    /*  20 */ "送给朋友宝石",
    /*  21 */ "向朋友索取宝石",
    /*  22 */ "%d个",
    /*  23 */ "排名下降了%d名",
    /*  24 */ "成功赠送巧克力饼干",
    /*  25 */ "现在不能送巧克力饼干",
    /*  26 */ "给%s赠送\n一个巧克力饼干\n马上发消息告诉好友？",
    /*  27 */ "没有宝石啦！\n赶快向%s发送消息求助吧！",
    /*  28 */ "送%s点宝石吧？他会感激你的！",
    /*  29 */ "选择道具",
    /*  30 */ "随机出现道具，效果可和商城道具叠加",
    /*  31 */ "会出现商店没有的超强道具哦！",
    /*  32 */ "闪电币不足，马上去闪电币商店吗?",
    /*  33 */ "分数奖励增加%.0f%%",
    /*  34 */ "排名上升了%d名",
    /*  35 */ "宝石不足，马上去宝石商店吗？",
    /*  36 */ "使用%d个宝石，\n购买%d个闪电币吗？",
    /*  37 */ "购买成功！！购买了%d个闪电币",
    /*  38 */ "使用%d个星，\n购买%d个巧克力饼干吗？",
    /*  39 */ "购买成功！！购买了%d个巧克力饼干",
    /*  40 */ "送给%s礼物 ",
    /*  41 */ "使用%d个宝石，\n购买%d个闪电币吗？",
    /*  42 */ "使用%d个宝石，\n购买%d个巧克力饼干吗？",
    /*  43 */ "购买成功！！\n购买了%d个闪电币",
    /*  44 */ "购买成功！！\n购买了%d个巧克力饼干",
    /*  45 */ "消耗1个宝石就可以立即调戏雪团啦！",
    /*  46 */ "我的卡牌背包里扩张%d格",
    /*  47 */ "下一个目标",
    /*  48 */ "背包卡槽已达上限，不能再扩张了",
    /*  49 */ "",
    /*  50 */ "",
    /*  51 */ "选择小游戏",
    /*  52 */ "试试卡牌或道具吧",
    /*  53 */ "请确认您的分数",
    /*  54 */ "选择小游戏",
    /*  55 */ "5个游戏的总分来决定排位",
    /*  56 */ "版本 %s",
    /*  57 */ "点击调戏按钮提升亲密度",
    /*  58 */ "不能选择相同的角色",
    /*  59 */ "必须使用相同卡牌进行强化哦",
    /*  60 */ "已到达最高级。无法再强化",
    /*  61 */ "운영자",
    /*  62 */ "字数异常",
    /*  63 */ "从朋友获得巧克力饼干",
    /*  64 */ "拒绝朋友的巧克力饼干",
    /*  65 */ "",
    /*  66 */ "是否进行一次闪电合成？",
    /*  67 */ "（可能会出现强力卡牌哦！）",
    /*  68 */ "是否进行卡牌合成？",
    /*  69 */ "要使用这些卡牌吗？",
    /*  70 */ "是否要进行卡牌强化？",
    /*  71 */ "终止奎文游戏吗？",
    /*  72 */ "退出游戏吗？",
    /*  73 */ "得到奖励",
    /*  74 */ "得到礼物",
    /*  75 */ "[%d闪电币]",
    /*  76 */ "",
    /*  77 */ "",
    /*  78 */ "",
    /*  79 */ "",
    /*  80 */ "",
    /*  81 */ "",
    /*  82 */ "",
    /*  83 */ "[%s : s级卡牌包(1)]",
    /*  84 */ "[%s : s级卡牌包(5)]",
    /*  85 */ "",
    /*  86 */ "",
    /*  87 */ "",
    /*  88 */ "",
    /*  89 */ "",
    /*  90 */ "你被拉黑了",
    /*  91 */ "游戏全部的四分之一超过",
    /*  92 */ "邀请信息一天的四分之一超过",
    /*  93 */ "你不能发送邀请信息了",
    /*  94 */ "你没有登录",
    /*  95 */ "你已经退出了",
    /*  96 */ "找不到该用户",
    /*  97 */ "邀请了朋友，\n获得了1个免费的巧克力饼干",
    /*  98 */ "通过邀请朋友的活动得到了礼物，\n请确认您的邮件箱",
    /*  99 */ "通过mirel向%s发送邀请。",
    /* 100 */ "%s邀请了你",
    /* 101 */ "结束时间：0天00时00分",
    /* 102 */ "获得的闪电币数",
    /* 103 */ "2倍",
    /* 104 */ "使用幸运抽奖吗？",
    /* 105 */ "结束时间：%d天 %02d时 %02d分",
    /* 106 */ "'给苍泉奎文-步步高升留言或者评分，\n能得到10个宝石的奖励",
    /* 107 */ "通过留言得到了10个宝石",
    /* 108 */ "使用%d个宝石购买\n高级卡牌包（5张）吗",
    /* 109 */ "购买成功！！\n购买了高级卡牌包（5张）",
    /* 110 */ "在邮件箱里面确认购买的道具",
    /* 111 */ "%d天 %02时",
    /* 112 */ "선물은 발송되지만\n미렐누리으로는 메시지가\n발송되지 않습니다",
    /* 113 */ "送给%s 1个巧克力饼干",
    /* 114 */ "巧克力饼干不足，移动到巧克力饼干商店吗？",
    /* 115 */ "请选择初，中，高",
    /* 116 */ "请选择市区",
    /* 117 */ "请选择市区",
    /* 118 */ "请选择市区",
    /* 119 */ "小学名字",
    /* 120 */ "入学吗？",
    /* 121 */ "以后换学校的话 前学校的费用也要付",
    /* 122 */ "小学",
    /* 123 */ "中学",
    /* 124 */ "高中",
    /* 125 */ "%d个",
    /* 126 */ "mirel内容",
    /* 127 */ "退出时 游戏信息全部删除，24小时内不能再生成账号",
    /* 128 */ "稍等再试一下",
    /* 129 */ "购买 %d个宝石吗？",
    /* 130 */ "购买成功！！购买了%d个宝石",
    /* 131 */ "一共%d名",
    /* 132 */ "最新资源包",
    /* 133 */ "删除的账号，该帐号在被删除\n24小时之后才能再次被生成",
    /* 134 */ "同意使用条款",
    /* 135 */ "被删除的账号。\n%d时%d分后，可以再生成",
    /* 136 */ "禁止使用的账号。\n%d时%d分后，可以再生成",
    /* 137 */ "无法连接服务器，请重试",
    /* 138 */ "不是最新版本！！\n请更新最新版本",
    /* 139 */ "离开太久,或已在其他设备登陆.\n 请重新登录！",
    /* 140 */ "信息错误，请重新连接",
    /* 141 */ "服务器链接超时，请重新连接",
    /* 142 */ "로 전학하시겠어요?",
    /* 143 */ "학교를 옮기려면",
    /* 144 */ "%d보석이 필요해요",
    /* 145 */ "보석을 사용하여",
    /* 146 */ "로 전학을 갈까요?",
    /* 147 */ "지역 %d위",
    /* 148 */ "公开信息",
    /* 149 */ "학교 친구에요",
    /* 150 */ "번깨머니 %d 획득!!",
    /* 151 */ "번깨머니 %d x 2 획득!!",
    /* 152 */ "보석 %d개 획득!!",
    /* 153 */ "캐릭터카드 획득!!",
    /* 154 */ "강화카드 획득!!",
    /* 155 */ "번개가면 카드 획득!!",
    /* 156 */ "服务器被斗篷魔王抢走啦！\n请耐心等待~\n闪电超人会把它抢回来的！\n哦吼吼吼吼！",
    /* 157 */ "+%0.2f배",
    /* 158 */ "mirel会员号 :",
    /* 159 */ "请选择发行处",
    /* 160 */ "上周的比赛结果，这周要继续加油哦",
    /* 161 */ "得到第%d名了",
    /* 162 */ "每周排名奖励\n获得%d个闪电币",
    /* 163 */ "최신 리소스 파일이에요.",
    /* 164 */ "正在下载新的资源中",
    /* 165 */ "向%s发mirel信息炫耀一下自己的最高分数吗？",
    /* 166 */ "向%s发出了炫耀",
    /* 167 */ "%s님에게\n학교 초대 렐누메세지를\n보내시겠습니까?",
    /* 168 */ "%s님에게학교 초대 메시지를 보냈습니다.",
    /* 169 */ "%d위",
    /* 170 */ "머니나 보석이 부족해서 티켓아이템을 사용할수 없어요",
    /* 171 */ "되팔기 금액은",
    /* 172 */ "입니다",
    /* 173 */ "되팔기를 하시겠습니까?",
    /* 174 */ "%d머니",
    /* 175 */ "x %d개",
    /* 176 */ "결제 %d 완료 되었습니다.",
    /* 177 */ "登陆超时,请再试一次",
    /* 178 */ "재료 카드가 강화되어있습니다",
    /* 179 */ "",
    /* 180 */ "",
};

// One printf conversion reduced to what decides the arguments it reads: a
// '*' for each star, the length modifier and the conversion letter (%i is
// %d). Flags, width and precision may differ. Anything printf would not take
// as a conversion keeps its raw byte, so it only matches the very same mistake.
bool Next_Conversion(const char*& p, std::string& sig, bool& hasN) {
    while (*p != '\0') {
        if (*p++ != '%') {
            continue;
        }
        // A doubled percent sign prints one and reads no argument, so it leaves no trace: slot 33,
        // with "%.0f%%", has the signature "f,".
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p != '\0' && std::strchr("-+ #0'", *p) != nullptr) ++p;
        // A star makes printf read an extra int for the width, so it counts, while a width in
        // digits is skipped: "%02d" and "%d" both give "d,".
        if (*p == '*') { sig += '*'; ++p; }
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '$') { sig += "?$"; ++p; return true; }  // positional arguments are never taken
        if (*p == '.') {
            ++p;
            if (*p == '*') { sig += '*'; ++p; }
            while (*p >= '0' && *p <= '9') ++p;
        }
        while (*p != '\0' && std::strchr("hlLqjzt", *p) != nullptr) sig += *p++;
        const char c = *p;
        // The text ends inside a conversion. The mark keeps it from matching a text whose
        // conversions are complete, and p stays on the terminator so that the next call stops.
        if (c == '\0') {
            sig += "?end";
            return true;
        }
        ++p;
        // %n writes through a pointer argument instead of printing. It is reported apart from the
        // signature so that Same_Conversions can refuse it even where both signatures agree.
        if (c == 'n') {
            hasN = true;
        }
        if (std::strchr("diouxXeEfFgGaAcspn", c) == nullptr) {
            sig += '?';
        }
        sig += c == 'i' ? 'd' : c;
        // The comma closes each conversion, so that the length modifier of one cannot run into the
        // letter of the one before.
        sig += ',';
        return true;
    }
    return false;
}

// Joins the conversions of a whole text in their order, since printf takes its arguments by
// position. Slot 36 gives "d,d," and slot 26 gives "s,"; the words around them do not matter.
std::string Signature(const char* text, bool& hasN) {
    std::string sig;
    hasN = false;
    const char* p = text;
    // The body is empty because each call both appends one conversion to sig and moves p behind
    // it.
    while (Next_Conversion(p, sig, hasN)) {
    }
    return sig;
}

// Hands out the file's lines one by one, each with its line feed when it has one.
struct Line_Reader {
    // Start of the next line not yet handed out; equal to end when the data is used up.
    const char* p;
    const char* end;

    bool Next(const char*& begin, std::size_t& length) {
        if (p >= end) {
            return false;
        }
        begin = p;
        // The data has no terminating zero, so the search is bounded by end. "a\nb" gives "a\n"
        // with length 2, then "b" with length 1, then false.
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        p = lf != nullptr ? static_cast<const char*>(lf) + 1 : end;
        length = static_cast<std::size_t>(p - begin);
        return true;
    }
};

// A decimal field: digits, then nothing but blanks and the line end.
bool Parse_Number(const char* p, const char* end, long& value) {
    while (p < end && *p == ' ') ++p;
    const char* digits = p;
    value = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        if (value > 1000000000L) {
            return false;
        }
        value = value * 10 + (*p++ - '0');
    }
    // A field without a digit is a failure, not the number 0. "12 \r\n" gives 12, while "12a",
    // "-3" and an empty field are refused.
    if (p == digits) {
        return false;
    }
    while (p < end && (*p == ' ' || *p == '\r' || *p == '\n')) ++p;
    return p == end;
}

// Bytes in a UTF-8 character, told from its first byte: 0xE6, which starts many Chinese
// characters, gives 3. ASCII gives 1, and so does a stray continuation byte.
std::size_t Utf8_Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The file's escape: a backslash becomes a space and the character after it a
// line break. Returns false when the result does not fit a slot.
bool Unescape(const char* p, const char* end, char (&out)[GAME_INFO_TEXT::TEXT_SIZE]) {
    std::size_t n = 0;
    while (p < end) {
        // Keeps one byte free for the terminator, so a text holds at most TEXT_SIZE - 1 bytes. The
        // test is repeated further down because an escape writes two bytes in one round.
        if (n + 1 >= sizeof out) {
            return false;
        }
        if (*p != '\\') {
            out[n++] = *p++;
            continue;
        }
        // An A, a backslash, an n and a B in the file become A, a space, a line break and B; which
        // character follows the backslash makes no difference.
        out[n++] = ' ';
        ++p;
        if (p == end) {
            break;  // nothing follows the backslash in this field
        }
        if (n + 1 >= sizeof out) {
            return false;
        }
        // The whole character, not only its first byte, becomes the line break.
        std::size_t len = Utf8_Length(static_cast<unsigned char>(*p++));
        while (--len > 0 && p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
        out[n++] = '\n';
    }
    out[n] = '\0';
    return true;
}

}  // namespace

// Built before the player record, which copies the game names out of it.
GAME_INFO_TEXT g_TEXT __attribute__((init_priority(200)));

GAME_INFO_TEXT::GAME_INFO_TEXT() {
    // Clears the slots beyond the built-in list as well, so that every slot is a terminated string
    // before any file is read.
    std::memset(m_Text, 0, sizeof m_Text);
    for (int i = 0; i < kBuiltinCount; ++i) {
        // Copied through "%s" so that the percent signs of the texts are taken literally; a text
        // too long for its slot is cut and still terminated.
        std::snprintf(m_Text[i], TEXT_SIZE, "%s", kBuiltin[i]);
    }
}

GAME_INFO_TEXT::~GAME_INFO_TEXT() {
    // The global table outlives the log's own globals at exit, so this line
    // goes to standard error directly, in the log's format, when the level
    // lets debug lines through (the level is a plain atomic: still readable).
    if (engine::logEnabled(engine::LogLevel::Debug)) std::fprintf(stderr, "D %s: GAME_INFO_TEXT::~GAME_INFO_TEXT\n", kTag);
}

// Returns a pointer into the table, not a copy: a later successful load changes the text behind
// it. A bad slot is logged and still yields a valid string, so callers need no null check.
const char* GAME_INFO_TEXT::Get_Text(int slot) const {
    if (slot < 0 || slot >= TEXT_COUNT) {
        QV_LOGE(kTag, "Get_Text: slot %d out of range", slot);
        return "";
    }
    return m_Text[slot];
}

// Reads the compiled-in list and not m_Text. Apply_Text_Data depends on this to compare with the
// built-in conversions, whatever an earlier load has put in the slot.
const char* GAME_INFO_TEXT::Get_Builtin_Text(int slot) {
    return slot >= 0 && slot < kBuiltinCount ? kBuiltin[slot] : "";
}

// Tells whether text can stand in for builtin with the same arguments. For slot 9, which has two
// %d, "%i of %d" passes, while a single %d or "%s/%d" fails. A text with %n fails in any case, and
// null counts as a text without conversions.
bool GAME_INFO_TEXT::Same_Conversions(const char* builtin, const char* text) {
    bool builtinN = false;
    bool textN = false;
    const std::string want = Signature(builtin != nullptr ? builtin : "", builtinN);
    const std::string got = Signature(text != nullptr ? text : "", textN);
    return !textN && want == got;
}

// Returns what vsnprintf returns: the length of the complete text, so a result of size or more
// means that out was cut; negative on failure. The compiler cannot check the arguments against the
// slot, so the caller has to match the built-in text's conversions.
int GAME_INFO_TEXT::Format_Text(char* out, std::size_t size, int slot, ...) const {
    if (out == nullptr || size == 0) {
        return -1;
    }
    va_list ap;
    va_start(ap, slot);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Safe: a slot only ever holds a text with its built-in text's conversions.
    const int n = std::vsnprintf(out, size, Get_Text(slot), ap);
#pragma GCC diagnostic pop
    va_end(ap);
    return n;
}

// info_Android_files has to be set before this call; until then the load is refused and the
// current texts stay.
void GAME_INFO_TEXT::Init_Text() {
    Load_Text_Data(info_Android_files.c_str());
}

int GAME_INFO_TEXT::Load_Text_Data(const char* directory) {
    if (directory == nullptr || directory[0] == '\0') {
        // Not the working directory by accident: the start-up has not set it yet.
        QV_LOGE(kTag, "%s: files directory not set, built-in texts kept", kFileName);
        return -1;
    }
    // The name is appended without a separator, so directory must end with a slash: "/data/files"
    // would give "/data/filesText_Data.txt".
    const std::string path = std::string(directory) + kFileName;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        QV_LOGD(kTag, "%s: no file, built-in texts kept", kFileName);
        return -1;
    }
    std::vector<char> data;
    char chunk[4096];
    std::size_t got = 0;
    bool tooBig = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before the chunk is appended, so data never grows beyond the limit: 1048576 bytes
        // pass, one more is refused.
        if (static_cast<long>(data.size() + got) > kFileMax) {
            tooBig = true;
            break;
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end of the file and on an error. ferror tells them apart and
    // must be asked before fclose, which ends the stream.
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (tooBig || readError) {
        QV_LOGE(kTag, "%s: %s, texts unchanged", kFileName, tooBig ? "file too large" : "read error");
        return -1;
    }
    return Apply_Text_Data(data.data(), data.size());
}

// Expects a first line whose second tab-separated field is the number of lines to follow, then
// lines of slot number, tab and text. Returns how many texts were taken, or -1 with the table
// untouched. A single bad line is skipped, but a missing one rejects the whole file; lines beyond
// the announced number are not read.
int GAME_INFO_TEXT::Apply_Text_Data(const char* data, std::size_t size) {
    // Null data counts as size 0 and then fails at the missing first line.
    Line_Reader reader{data, data + (data != nullptr ? size : 0)};
    const char* line = nullptr;
    std::size_t length = 0;
    if (!reader.Next(line, length) || length > static_cast<std::size_t>(FILE_LINE_MAX)) {
        QV_LOGE(kTag, "%s: no readable first line, texts unchanged", kFileName);
        return -1;
    }
    const char* lineEnd = line + length;
    const char* tab = static_cast<const char*>(std::memchr(line, '\t', length));
    long count = 0;
    if (tab != nullptr) {
        // The count ends at a second tab or, without one, at the line end, whose CR and LF
        // Parse_Number accepts.
        const char* fieldEnd = static_cast<const char*>(std::memchr(tab + 1, '\t', static_cast<std::size_t>(lineEnd - tab - 1)));
        if (!Parse_Number(tab + 1, fieldEnd != nullptr ? fieldEnd : lineEnd, count)) {
            // Clearing tab lets a malformed count share the error exit of a line without any tab.
            tab = nullptr;
        }
    }
    if (tab == nullptr) {
        QV_LOGE(kTag, "%s: first line holds no line count, texts unchanged", kFileName);
        return -1;
    }

    // Built aside and taken only once the whole file has been read.
    std::vector<char> staged(reinterpret_cast<const char*>(m_Text), reinterpret_cast<const char*>(m_Text) + sizeof m_Text);
    int replaced = 0;
    for (long i = 0; i < count; ++i) {
        // With 5 lines announced and 3 present, the file is taken as cut short: returning here
        // drops staged, including the texts already accepted.
        if (!reader.Next(line, length)) {
            QV_LOGE(kTag, "%s: %ld of %ld lines present, texts unchanged", kFileName, i, count);
            return -1;
        }
        lineEnd = line + length;
        if (length > static_cast<std::size_t>(FILE_LINE_MAX)) {
            // i + 2 is the line's number in the file counted from 1, since i = 0 is the line after
            // the first.
            QV_LOGE(kTag, "%s: line %ld longer than %d bytes, refused", kFileName, i + 2, FILE_LINE_MAX);
            continue;
        }
        tab = static_cast<const char*>(std::memchr(line, '\t', length));
        if (tab == nullptr) {
            continue;  // a line without a text leaves its slot alone
        }
        long slot = 0;
        // Parse_Number takes no sign, so slot cannot be negative and the upper bound is enough to
        // keep the copy below inside staged.
        if (!Parse_Number(line, tab, slot) || slot >= TEXT_COUNT) {
            QV_LOGE(kTag, "%s: line %ld names no slot from 0 to %d, refused", kFileName, i + 2, TEXT_COUNT - 1);
            continue;
        }
        // The text runs to the next tab, and further fields are ignored. Without that tab it runs
        // to the line end, with the line feed counted as part of the text.
        const char* textEnd = static_cast<const char*>(std::memchr(tab + 1, '\t', static_cast<std::size_t>(lineEnd - tab - 1)));
        char text[TEXT_SIZE] = {};
        if (!Unescape(tab + 1, textEnd != nullptr ? textEnd : lineEnd, text)) {
            QV_LOGE(kTag, "%s: text of slot %ld longer than %d bytes, refused", kFileName, slot, TEXT_SIZE - 1);
            continue;
        }
        // The check runs on the unescaped text, which is what Format_Text will later hand to
        // printf; an escape can swallow a percent sign.
        if (!Same_Conversions(Get_Builtin_Text(static_cast<int>(slot)), text)) {
            QV_LOGE(kTag, "%s: text of slot %ld has other conversions than the built-in one, refused", kFileName, slot);
            continue;
        }
        // staged is the table as one flat block, so slot 3 starts at byte 3 x TEXT_SIZE. When two
        // lines name the same slot, the later one wins and both are counted.
        std::memcpy(&staged[static_cast<std::size_t>(slot) * TEXT_SIZE], text, TEXT_SIZE);
        ++replaced;
    }
    // The only write to the table in a load, reached once all announced lines were read. Slots
    // that the file did not name get their previous text back, from an earlier load or the
    // built-in list.
    std::memcpy(m_Text, staged.data(), sizeof m_Text);
    QV_LOGD(kTag, "%s: %d texts replaced", kFileName, replaced);
    return replaced;
}
