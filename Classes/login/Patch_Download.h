#pragma once
// Brings the data files of the files directory up to date from the patch file
// server: "PatchList.txt" against the installed list "chk.txt", then every new
// or changed file, on a thread of its own.
//
// The title screen owns one Patch_Download by value. Check() runs on the GL
// thread; the download thread only touches the shared state (counts, outcome
// flags); Show_Progress(), called every frame on the GL thread, is the only
// place that changes the progress display. When the owner goes away the
// thread is told to stop and ends on its own; nothing it does reaches the
// screen afterwards.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>
#include "engine/Engine_Fwd.h"

// One line of "PatchList.txt" or "chk.txt".
struct Patch_Entry {
    char m_Name[1024];
    unsigned long m_Version;
    int m_Size;       // bytes; below 1: unknown (any body over 9 bytes is taken)
    int m_Value[2];   // read, not used
};

// The transfer's write callback: n items of size bytes into the open file.
std::size_t write_data(void* ptr, std::size_t size, std::size_t nmemb, void* stream);

class Patch_Download {
public:
    // m_Path_Type values.
    enum { PATH_IDLE = 0, PATH_DOWNLOADING = 1, PATH_FINISHED = 100 };
    enum Check_Result { CHECK_FAILED, CHECK_EQUAL, CHECK_STARTED };
    enum Step { STEP_NONE, STEP_DONE, STEP_FAILED };

    static constexpr const char* LIST_FILE = "PatchList.txt";
    static constexpr const char* CHK_FILE = "chk.txt";
    static constexpr std::size_t NAME_MAX_LEN = 255;   // plain patch names
    static constexpr int ENTRY_MAX = 4096;              // list lines taken at most
    static constexpr long CONNECT_TIMEOUT_S = 10;
    static constexpr long LOW_SPEED_TIME_S = 30;        // below 1 byte/s this long: dropped
    static constexpr long UNKNOWN_SIZE_MAX = 64L << 20; // cap for files of unknown size

    Patch_Download();
    ~Patch_Download();  // asks a running thread to stop; does not wait
    Patch_Download(const Patch_Download&) = delete;
    Patch_Download& operator=(const Patch_Download&) = delete;

    // GL thread, once per title screen: downloads "PatchList.txt" into the
    // files directory (info_Android_files) from the patch server (Settings),
    // compares its version with "chk.txt" and, when they differ, starts the
    // download thread. CHECK_FAILED: the caller opens the network-delay popup.
    Check_Result Check();

    // GL thread, every frame: draws the progress into the four nodes (any may
    // be null). STEP_DONE once when the files are in place (login state 1),
    // STEP_FAILED once when a download failed (network-delay popup).
    Step Show_Progress(engine::Sprite* bar, engine::Sprite* gauge, engine::Label* patchLabel, engine::Label* percentLabel);

    // Asks a running download to stop; it ends as failed. Also done by the destructor.
    void Cancel();

    int Path_Type() const;
    int Files_To_Fetch() const;
    int Files_Fetched() const;
    // Tests: waits until the download thread has ended (true) or seconds have passed.
    bool Wait(double seconds) const;

    // ---- pieces, public for the tests and the fuzz target
    // [A-Za-z0-9._-], no leading dot, 1 to NAME_MAX_LEN bytes.
    static bool Is_Plain_Name(const char* name);
    // "PatchList.txt": version, count, entries of five tab fields. False when
    // the first line holds no version. Refused names are left out with a log line.
    static bool Parse_List(const std::string& text, unsigned long& version, std::vector<Patch_Entry>& entries);
    // "chk.txt": version, count, entries of name and version.
    static bool Parse_Installed(const std::string& text, unsigned long& version, std::vector<Patch_Entry>& entries);
    // Indices into list of the entries to fetch: missing from installed, or
    // with another version than the first installed entry of that name.
    static std::vector<std::size_t> Diff(const std::vector<Patch_Entry>& installed, const std::vector<Patch_Entry>& list);
    // The text of "chk.txt" for this list.
    static std::string Chk_Text(unsigned long version, const std::vector<Patch_Entry>& entries);
    // Downloads base + name into dir + name through a temporary file that is
    // renamed over the old one only when the transfer ended with CURLE_OK and
    // status 200 and the length is right (size >= 1: exactly size; else over
    // 9 bytes). Blocking; stops early when cancel becomes true.
    static bool Http_Download(const std::string& dir, const std::string& base, const char* name, long size,
                              const std::atomic<bool>* cancel = nullptr);
    // The same into the files directory (info_Android_files) from the patch
    // server of the settings: what the title screen's Http_Download calls.
    static bool Http_Download(const char* name, long size);
    // Writes text to dir + name through a temporary file and a rename.
    static bool Write_File(const std::string& dir, const char* name, const std::string& text);

    struct State;
    // The download thread: runs the download loop and logs its end.
    static void* do_Patch(void* arg);

private:
    std::shared_ptr<State> m_State;
};
