/*
 * Fetches the patch list, works out which listed files differ from the installed ones and
 * downloads those with libcurl. Control starts in Check, which blocks while it fetches and parses
 * the list, then hands the result of Diff to a detached pthread that runs do_Patch and PATCH. That
 * thread and the GL thread share a State held by shared_ptr: the thread raises the counts and
 * outcome flags, Show_Progress polls them and moves path_type on. "chk.txt" is written after the
 * last file, so its version stands for a complete set.
 */
#include "Patch_Download.h"

#include <curl/curl.h>
#include <pthread.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "GAME_INFO_TEXT.h"
#include "Java_Bridge.h"
#include "Net_Observer.h"
#include "Settings.h"
#include "Work_Threads.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Rect.h"
#include "engine/Sprite.h"

namespace {
const char* const kTag = "Patch_Download";
constexpr std::size_t kList_File_Max = 4u << 20;  // a list or chk.txt larger than this is refused

struct Curl_Global {
    Curl_Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// exists is reported apart from the result because Check treats a missing "chk.txt" (a first
// install) differently from one that is there but cannot be read. After false, out may hold the
// part read so far and must not be parsed.
bool Read_Small_File(const std::string& path, std::string& out, bool& exists) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    exists = f != nullptr;
    if (!f) return false;
    char buf[4096];
    std::size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so out cannot grow past the cap; a file of exactly the cap
        // still passes.
        if (out.size() + n > kList_File_Max) {
            QV_LOGE(kTag, "%s is larger than %zu bytes, refused", path.c_str(), kList_File_Max);
            ok = false;
            break;
        }
        out.append(buf, n);
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    return ok;
}

// Lines without their CR LF / LF ends.
std::vector<std::string> Split_Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        std::size_t len = end - begin;
        if (len > 0 && text[begin + len - 1] == '\r') --len;
        lines.push_back(text.substr(begin, len));
        begin = next;
    }
    return lines;
}

// Gives at least one field, even for an empty line, which is why the callers may read element 0
// unchecked. Neighbouring tabs give empty fields: "a", tab, tab, "b" becomes three fields.
std::vector<std::string> Split_Tabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', begin);
        fields.push_back(line.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin));
        if (tab == std::string::npos) break;
        begin = tab + 1;
    }
    return fields;
}

// Leading decimal digits (after blanks); false when there are none or they overflow.
bool Parse_Unsigned(const std::string& field, unsigned long& out) {
    const char* s = field.c_str();
    while (*s == ' ') ++s;
    // strtoul accepts a minus sign and wraps the value, so "-1" would turn into a huge version;
    // asking for a digit first refuses it, and the empty field too. Text behind the digits is
    // ignored: "12x" reads as 12.
    if (*s < '0' || *s > '9') return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoul(s, &end, 10);
    return errno == 0;
}

bool Parse_Int(const std::string& field, int& out) {
    const char* s = field.c_str();
    while (*s == ' ') ++s;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    // Where long has 64 bits, strtol takes values that an int cannot hold, hence the explicit
    // range test beside errno. out is written only on success, so a caller's default survives a
    // bad field.
    if (end == s || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// The shared part of both list formats: version line, count line, entry lines
// read by fill (false: the line is left out).
template <class Fill>
bool Parse_Lines(const std::string& text, unsigned long& version, std::vector<Patch_Entry>& entries, Fill fill) {
    entries.clear();
    const std::vector<std::string> lines = Split_Lines(text);
    if (lines.empty() || !Parse_Unsigned(Split_Tabs(lines[0])[0], version)) {
        QV_LOGE(kTag, "the list has no version line");
        return false;
    }
    int count = 0;
    // A missing or unreadable count becomes 0, which gives a valid list without entries; only the
    // version line can make the parse fail.
    if (lines.size() > 1 && !Parse_Int(Split_Tabs(lines[1])[0], count)) count = 0;
    if (count < 0) count = 0;
    if (count > Patch_Download::ENTRY_MAX) {
        QV_LOGE(kTag, "list count %d above %d, the first %d lines are taken", count, Patch_Download::ENTRY_MAX,
                Patch_Download::ENTRY_MAX);
        count = Patch_Download::ENTRY_MAX;
    }
    // The version and count lines take two places: count 3 in a text of 4 lines compares 5 with 4
    // and warns that only 2 entry lines follow. The loop below stops at whichever end comes first.
    if (static_cast<std::size_t>(count) + 2 > lines.size())
        QV_LOGW(kTag, "list count %d, but only %zu entry lines", count, lines.size() < 2 ? 0 : lines.size() - 2);
    for (std::size_t i = 2; i < lines.size() && i < static_cast<std::size_t>(count) + 2; ++i) {
        const std::vector<std::string> fields = Split_Tabs(lines[i]);
        Patch_Entry e{};
        if (!Patch_Download::Is_Plain_Name(fields[0].c_str())) {
            QV_LOGE(kTag, "list line %zu: patch name refused (not a plain file name, %zu bytes)", i + 1, fields[0].size());
            continue;
        }
        std::memcpy(e.m_Name, fields[0].data(), fields[0].size());
        if (fields.size() < 2 || !Parse_Unsigned(fields[1], e.m_Version)) {
            QV_LOGE(kTag, "list line %zu (%s): no version, left out", i + 1, e.m_Name);
            continue;
        }
        if (fill(fields, e)) entries.push_back(e);
    }
    return true;
}

// Puts exactly one slash between the two when base ends in one slash or in none, so the server
// setting may be written either way.
std::string Join_Url(const std::string& base, const char* name) {
    if (!base.empty() && base.back() == '/') return base + name;
    return base + "/" + name;
}

// libcurl calls this during the transfer; a nonzero result makes curl_easy_perform end with an
// error, so a cancel takes effect in the middle of a file. A null flag means the transfer cannot
// be cancelled.
int Abort_If_Cancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(cancel);
    return flag && flag->load(std::memory_order_acquire) ? 1 : 0;
}
}  // namespace

// libcurl compares the result with the number of bytes it handed over and passes size as 1, so
// fwrite's item count is that byte count. A short write, as on a full disk, therefore stops the
// transfer.
std::size_t write_data(void* ptr, std::size_t size, std::size_t nmemb, void* stream) {
    return std::fwrite(ptr, size, nmemb, static_cast<std::FILE*>(stream));
}

// Kept alive by the Patch_Download and by the running thread, whichever lasts longer. dir, base,
// version, list, fetch and turn have no lock: Check fills them before pthread_create and the
// thread only reads them, so they must not change after the start. path_type is written on the GL
// thread alone, by Check and Show_Progress.
struct Patch_Download::State {
    std::string dir;
    std::string base;
    unsigned long version = 0;
    std::vector<Patch_Entry> list;
    std::vector<std::size_t> fetch;   // indices into list

    std::atomic<int> to_fetch{0};
    std::atomic<int> fetched{0};
    std::atomic<int> path_type{PATH_IDLE};
    std::atomic<bool> failed{false};    // the thread stopped on a failure
    std::atomic<bool> finished{false};  // every file and "chk.txt" are in place
    std::atomic<bool> cancel{false};
    bool shown = false;                 // GL thread only
    bool reported = false;              // GL thread only

    // Guard running and wake Wait; the progress counts do not go through them.
    mutable std::mutex mutex;
    mutable std::condition_variable cv;
    bool running = false;
    std::uint64_t turn = 0;             // the download thread's turn (Work_Threads.h)

    // The download loop.
    void PATCH();
};

void Patch_Download::State::PATCH() {
    for (std::size_t k = 0; k < fetch.size(); ++k) {
        // Looked at between files as well as inside a transfer, so no further file is begun after
        // a cancel. The stop is stored as a failure, which also keeps "chk.txt" from being
        // written.
        if (cancel.load(std::memory_order_acquire)) {
            failed.store(true, std::memory_order_release);
            return;
        }
        const Patch_Entry& e = list[fetch[k]];
        if (!Http_Download(dir, base, e.m_Name, e.m_Size, &cancel)) {
            // "chk.txt" keeps the old version: every entry is compared again next time.
            failed.store(true, std::memory_order_release);
            return;
        }
        // Counted only once the file has been renamed into place, so the percentage shown stands
        // for files that are really there.
        fetched.fetch_add(1, std::memory_order_release);
    }
    if (!Write_File(dir, CHK_FILE, Chk_Text(version, list))) {
        failed.store(true, std::memory_order_release);
        return;
    }
    // Stored last: fetched can already equal to_fetch while "chk.txt" is still being written, and
    // Show_Progress uses this flag to tell the two moments apart.
    finished.store(true, std::memory_order_release);
}

// arg is a heap-allocated shared_ptr that this thread now owns. Moving it into a local keeps the
// State alive until the function returns, even when the screen and its Patch_Download are
// destroyed during a download.
void* Patch_Download::do_Patch(void* arg) {
    std::shared_ptr<State>* owned = static_cast<std::shared_ptr<State>*>(arg);
    std::shared_ptr<State> state = std::move(*owned);
    delete owned;
    Work_Thread_Turn(state->turn);
    state->PATCH();
    QV_LOGD(kTag, "do_Patch pthread  종료 \n");
    {
        // running changes under the mutex that Wait holds while it tests it; without the lock the
        // notify could fall between that test and the sleep and be missed.
        std::lock_guard<std::mutex> lock(state->mutex);
        state->running = false;
    }
    state->cv.notify_all();
    Work_Thread_End();
    return nullptr;
}

Patch_Download::Patch_Download() : m_State(std::make_shared<State>()) {}

// Only raises the flag. Joining here would hold up the GL thread until the network call returns,
// and the thread's own reference to the State makes that unnecessary.
Patch_Download::~Patch_Download() { Cancel(); }

void Patch_Download::Cancel() { m_State->cancel.store(true, std::memory_order_release); }

int Patch_Download::Path_Type() const { return m_State->path_type.load(std::memory_order_acquire); }
int Patch_Download::Files_To_Fetch() const { return m_State->to_fetch.load(std::memory_order_acquire); }
int Patch_Download::Files_Fetched() const { return m_State->fetched.load(std::memory_order_acquire); }

bool Patch_Download::Wait(double seconds) const {
    std::unique_lock<std::mutex> lock(m_State->mutex);
    // Returns the predicate's value, so it is true at once when no thread was ever started and
    // false only when the time ran out with the thread still running.
    return m_State->cv.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !m_State->running; });
}

// The name is appended to both the directory and the server address. With no slash or backslash
// allowed and no leading dot, it cannot name "..", another directory or one of the ".name.part"
// temporary files.
bool Patch_Download::Is_Plain_Name(const char* name) {
    if (!name || !name[0] || name[0] == '.') return false;
    std::size_t n = 0;
    for (const char* p = name; *p; ++p, ++n) {
        const char c = *p;
        // Reached with n characters already accepted: 255 characters pass, a 256th is refused.
        if (n >= NAME_MAX_LEN) return false;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    }
    return true;
}

bool Patch_Download::Parse_List(const std::string& text, unsigned long& version, std::vector<Patch_Entry>& entries) {
    return Parse_Lines(text, version, entries, [](const std::vector<std::string>& f, Patch_Entry& e) {
        // A missing or unreadable size stays 0, which Http_Download takes as unknown: the entry is
        // kept and the looser length rule applies.
        if (f.size() > 2 && !Parse_Int(f[2], e.m_Size)) e.m_Size = 0;
        if (f.size() > 3 && !Parse_Int(f[3], e.m_Value[0])) e.m_Value[0] = 0;
        if (f.size() > 4 && !Parse_Int(f[4], e.m_Value[1])) e.m_Value[1] = 0;
        return true;
    });
}

bool Patch_Download::Parse_Installed(const std::string& text, unsigned long& version, std::vector<Patch_Entry>& entries) {
    return Parse_Lines(text, version, entries, [](const std::vector<std::string>&, Patch_Entry&) { return true; });
}

// Versions are compared for being different, not newer, so a list that goes back to a lower number
// is fetched too. Installed a=1, b=2 against listed a=1, b=3, c=1 gives the indices 1 and 2. With
// nothing installed every index is returned; files that left the list are not touched.
std::vector<std::size_t> Patch_Download::Diff(const std::vector<Patch_Entry>& installed, const std::vector<Patch_Entry>& list) {
    std::vector<std::size_t> fetch;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Patch_Entry* old = nullptr;
        for (const Patch_Entry& e : installed)
            if (std::strcmp(e.m_Name, list[i].m_Name) == 0) {
                old = &e;
                break;
            }
        if (!old) {
            QV_LOGD(kTag, "새 파일 다운 : %s", list[i].m_Name);
            fetch.push_back(i);
        } else if (old->m_Version != list[i].m_Version) {
            QV_LOGD(kTag, "다른 버전 파일 다운 : %s", list[i].m_Name);
            fetch.push_back(i);
        }
    }
    return fetch;
}

// Has to stay readable by Parse_Installed: version, count and then name, tab, version, with CR LF
// ends. Version 7 with one entry a.dat of version 3 gives the lines "7", "1" and "a.dat", tab,
// "3".
std::string Patch_Download::Chk_Text(unsigned long version, const std::vector<Patch_Entry>& entries) {
    std::string text;
    // The longest entry line fits: 1023 name bytes, a tab, 20 digits for a 64-bit version, CR LF
    // and the terminator make 1047.
    char line[1100];
    std::snprintf(line, sizeof line, "%lu\r\n", version);
    text += line;
    std::snprintf(line, sizeof line, "%d\r\n", static_cast<int>(entries.size()));
    text += line;
    for (const Patch_Entry& e : entries) {
        std::snprintf(line, sizeof line, "%s\t%lu\r\n", e.m_Name, e.m_Version);
        text += line;
    }
    return text;
}

// dir and name are joined without a separator, so dir has to end in a slash. The temporary file
// sits in the same directory because rename replaces the target in one step only within one file
// system; a reader finds the old text or the new one, not half of it.
bool Patch_Download::Write_File(const std::string& dir, const char* name, const std::string& text) {
    if (dir.empty()) {
        QV_LOGE(kTag, "no files directory: %s is not written", name);
        return false;
    }
    const std::string path = dir + name;
    const std::string temp = dir + "." + name + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        QV_LOGE(kTag, "cannot write %s", temp.c_str());
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose writes out the buffered rest and may be the first call to report a full disk. It
    // stands left of && so that the file is closed even when fwrite has already failed.
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::remove(temp.c_str());
        QV_LOGE(kTag, "writing %s failed; the old file is kept", path.c_str());
    }
    return ok;
}

bool Patch_Download::Http_Download(const std::string& dir, const std::string& base, const char* name, long size,
                                   const std::atomic<bool>* cancel) {
    // A function-local static is constructed once even when several threads arrive together, so
    // curl_global_init runs a single time, before the first handle is made.
    static Curl_Global global;
    if (!Is_Plain_Name(name)) {
        QV_LOGE(kTag, "Http_Download: refused name (not a plain file name)");
        return false;
    }
    // Never relative to wherever the process runs.
    if (dir.empty()) {
        QV_LOGE(kTag, "Http_Download: no files directory, %s is not fetched", name);
        return false;
    }
    const std::string url = Join_Url(base, name);
    const std::string path = dir + name;
    const std::string temp = dir + "." + name + ".part";

    // Obtained before the temporary file is opened, so a failure here leaves nothing on the disk
    // to remove.
    CURL* curl = curl_easy_init();
    if (!curl) {
        QV_LOGE(kTag, "Http_Download: no transfer handle for %s", name);
        return false;
    }
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        QV_LOGE(kTag, "Http_Download: cannot open %s", temp.c_str());
        curl_easy_cleanup(curl);
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, f);
    // Keeps libcurl from using signals for its name lookup timeouts, which is needed because
    // transfers run on a second thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_S);
    // Together with the next option this drops a stalled transfer. There is no limit on the total
    // time, so a large file over a slow but moving connection can still complete.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, LOW_SPEED_TIME_S);
    // A redirect is not followed; its 3xx status then fails the test for 200 below, so the body of
    // the redirect page is not installed.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Lets libcurl refuse a body announced as larger than expected before receiving it; the exact
    // length is still checked on the finished file.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(size >= 1 ? size : UNKNOWN_SIZE_MAX));
    // Progress reports are off by default in libcurl, and without them Abort_If_Cancelled would
    // not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Abort_If_Cancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // The status must be read before curl_easy_cleanup, which ends the handle. The file is closed
    // after that and before stat, because buffered bytes do not count in the file size yet.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    const bool closed = std::fclose(f) == 0;

    struct stat st {};
    const long length = (stat(temp.c_str(), &st) == 0) ? static_cast<long>(st.st_size) : -1;
    // With size 5000 only 5000 bytes pass; with size 0 or -1, 9 bytes fail and 10 pass. The -1 of
    // a failed stat fails both branches.
    const bool length_ok = size < 1 ? length > 9 : length == size;
    bool ok = rc == CURLE_OK && status == 200 && closed && length_ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        QV_LOGE(kTag, "Http_Download: cannot rename %s", temp.c_str());
        std::remove(temp.c_str());
        ok = false;
    } else if (!ok) {
        std::remove(temp.c_str());
        // The address tried and, first, what went wrong in words.
        const std::string why = rc != CURLE_OK  ? curl_easy_strerror(rc)
                                : status != 200 ? "status " + std::to_string(status)
                                : !closed       ? std::string("the file could not be written")
                                : size < 1      ? std::to_string(length) + " bytes, too short"
                                                : std::to_string(length) + " bytes instead of " + std::to_string(size);
        QV_LOGE(kTag, "Http_Download: %s failed: %s (curl %d, status %ld, %ld bytes); the installed file is kept", url.c_str(),
                why.c_str(), static_cast<int>(rc), status, length);
    }
    // Sent for a failed transfer too, with ok false, and from the thread that called, which is the
    // download thread for files fetched by PATCH.
    Net_Event done;
    done.kind = Net_Event::FILE_DONE;
    done.data = name;
    done.ok = ok;
    Notify_Net(done);
    return ok;
}

bool Patch_Download::Http_Download(const char* name, long size) {
    return Http_Download(info_Android_files, Settings::instance().File_Server_URL(), name, size);
}

Patch_Download::Check_Result Patch_Download::Check() {
    State& s = *m_State;
    // dir is filled on the first run and not cleared, so it still marks the check as done after
    // Show_Progress has set path_type back to idle.
    if (s.path_type.load() != PATH_IDLE || !s.dir.empty()) {
        QV_LOGE(kTag, "Check: the patch check already ran for this screen");
        return CHECK_FAILED;
    }
    s.dir = info_Android_files;
    s.base = Settings::instance().File_Server_URL();
    // The size of the list is not known beforehand; -1 selects the rule for unknown sizes.
    if (!Http_Download(s.dir, s.base, LIST_FILE, -1)) return CHECK_FAILED;

    std::string text;
    bool exists = false;
    if (!Read_Small_File(s.dir + LIST_FILE, text, exists) || !Parse_List(text, s.version, s.list)) {
        QV_LOGE(kTag, "Check: %s unreadable", LIST_FILE);
        return CHECK_FAILED;
    }
    unsigned long installed_version = 0;
    std::vector<Patch_Entry> installed;
    const bool installed_ok = Read_Small_File(s.dir + CHK_FILE, text, exists) && Parse_Installed(text, installed_version, installed);
    // No "chk.txt" counts as version 0 with no entries, so Diff below picks the whole list.
    if (!exists) installed_version = 0;
    // A failed parse may have left a value in installed_version, for example when the number
    // overflowed; it is cleared so that it cannot match the list version by chance.
    if (exists && !installed_ok) installed_version = 0;
    QV_LOGD(kTag, "Check: installed version %lu, list version %lu", installed_version, s.version);
    if (installed_version == s.version) return CHECK_EQUAL;
    if (exists && !installed_ok) {
        QV_LOGE(kTag, "Check: %s has no version line", CHK_FILE);
        return CHECK_FAILED;
    }

    s.fetch = Diff(installed, s.list);
    s.to_fetch.store(static_cast<int>(s.fetch.size()), std::memory_order_release);
    s.fetched.store(0, std::memory_order_release);
    // The versions differ but no file does: no thread is needed, and the next Show_Progress call
    // returns STEP_DONE.
    if (s.fetch.empty()) {
        s.finished.store(true, std::memory_order_release);
        s.path_type.store(PATH_FINISHED, std::memory_order_release);
        return CHECK_STARTED;
    }
    s.path_type.store(PATH_DOWNLOADING, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Set before the thread exists. Set afterwards, it could overwrite the false of a thread
        // that had already ended, and Wait would then run to its time limit.
        s.running = true;
    }
    auto* arg = new std::shared_ptr<State>(m_State);
    pthread_t thread;
    // Stored in the State before pthread_create because do_Patch reads it first. Every
    // Work_Thread_Begin is matched by Work_Thread_End in the thread or by Work_Thread_Not_Started
    // here.
    s.turn = Work_Thread_Begin();
    if (pthread_create(&thread, nullptr, &Patch_Download::do_Patch, arg) != 0) {
        Work_Thread_Not_Started(s.turn);
        delete arg;
        QV_LOGE(kTag, "Check: the download thread could not start");
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.running = false;
        }
        // A thread that could not start is reported like a failed download: path_type is already
        // PATH_DOWNLOADING, so the next Show_Progress call returns STEP_FAILED and the caller
        // needs no extra case.
        s.failed.store(true, std::memory_order_release);
        return CHECK_STARTED;
    }
    pthread_detach(thread);
    return CHECK_STARTED;
}

// Steps path_type from downloading to finished to idle, one change per call. The frame that sees
// the last file done still draws 100% and returns STEP_NONE; the following one hides the nodes and
// returns STEP_DONE.
Patch_Download::Step Patch_Download::Show_Progress(engine::Sprite* bar, engine::Sprite* gauge, engine::Label* patchLabel,
                                                   engine::Label* percentLabel) {
    State& s = *m_State;
    const int type = s.path_type.load(std::memory_order_acquire);
    if (type == PATH_DOWNLOADING) {
        if (s.failed.load(std::memory_order_acquire)) {
            // The popup opens once; m_Path_Type stays 1.
            if (s.reported) return STEP_NONE;
            s.reported = true;
            return STEP_FAILED;
        }
        const int total = s.to_fetch.load(std::memory_order_acquire);
        const int done = s.fetched.load(std::memory_order_acquire);
        if (!s.shown) {
            s.shown = true;
            engine::Node* nodes[] = {bar, gauge, patchLabel, percentLabel};
            for (engine::Node* n : nodes)
                if (n) n->setVisible(true);
        }
        // Three of eight files give 0.375, shown as "37.5%(3/8)" with a gauge 168.75 wide out of
        // 450. Progress goes by number of files, not bytes, so a large file holds the bar still.
        const float part = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.f;
        if (patchLabel) patchLabel->setString(g_TEXT.Get_Text(164));
        char text[64];
        std::snprintf(text, sizeof text, "%.1f%%(%d/%d)", part * 100.f, done, total);
        if (percentLabel) percentLabel->setString(text);
        if (gauge) gauge->setTextureRect(engine::Rect(0, 0, 450.f * part, 14));
        // "chk.txt" is written after the last file: wait for it too.
        if (done == total && s.finished.load(std::memory_order_acquire))
            s.path_type.store(PATH_FINISHED, std::memory_order_release);
        return STEP_NONE;
    }
    if (type == PATH_FINISHED) {
        // Back to idle before returning, which is what makes STEP_DONE come only once.
        s.path_type.store(PATH_IDLE, std::memory_order_release);
        QV_LOGD(kTag, "Scene_Title::updateTime...: set m_Path_Type as 0");
        if (patchLabel) patchLabel->setString(g_TEXT.Get_Text(163));
        char text[64];
        std::snprintf(text, sizeof text, "100%%(%d/%d)", s.fetched.load(std::memory_order_acquire),
                      s.to_fetch.load(std::memory_order_acquire));
        if (percentLabel) percentLabel->setString(text);
        engine::Node* nodes[] = {bar, gauge, patchLabel, percentLabel};
        for (engine::Node* n : nodes)
            if (n) n->setVisible(false);
        return STEP_DONE;
    }
    return STEP_NONE;
}
