/*
 * Tallies requests, web exchanges and file downloads from what the two observers report, and
 * records when the Choco clock changed. The constructor hooks the object into the request layer
 * and the HTTP client; from then on events arrive through On_Net and On_Web, which update the maps
 * and counters under m_Mutex. The getters take the same mutex and return copies, so a caller can
 * walk a result while requests go on. Whether a frame went out is remembered per thread between a
 * request's events.
 */
#include "Headless_Count.h"

#include <memory>

#include "Json_Parse.h"
#include "Net_Observer.h"
#include "Net_Reply.h"
#include "Settings.h"
#include "User_Info_Request.h"
#include "engine/Clock.h"
#include "engine/HttpClient.h"

namespace {

// The web action of an address: its last path segment without the query;
// the share service's one call is the gift post.
std::string Action_Of(const std::string& url) {
    // Trailing slashes are dropped so that exactly one can be added for the comparison below.
    std::string share = Settings::instance().Share_Service_URL();
    while (!share.empty() && share.back() == '/') share.pop_back();
    // The slash is part of the match, so a base ending in "/gift" takes "/gift/1" but not
    // "/gifts/1". An empty setting matches nothing.
    if (!share.empty() && url.compare(0, share.size() + 1, share + "/") == 0) return "share service gift post";
    // The query goes first, since a slash inside it would be taken for a path separator:
    // "/web/getInfo.action?p=a/b" gives "getInfo.action".
    std::string path = url.substr(0, url.find('?'));
    while (!path.empty() && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Which thread's request has had its frame sent: a request runs on one
// thread from its beginning to its end.
thread_local bool t_Frame_Sent = false;

// Results that Choco_Reply treats as a refusal for whichever packet type, before it reads the
// body.
bool Common_Failure(int result) { return result == 255 || result == 250 || result == 240; }

}  // namespace

Headless_Count::Headless_Count() {
    Set_Net_Observer([this](const Net_Event& e) { On_Net(e); });
    engine::HttpClient::instance().setObserver([this](const engine::HttpClient::Exchange& x, const engine::HttpClient::Result& r) {
        Json::Value root;
        // A failed exchange arrives as status 0 and its body is not parsed. The parse happens
        // before On_Web takes the mutex.
        On_Web(x.url, r.succeeded ? r.status : 0, r.succeeded && Json_Parse(r.body.data(), r.body.size(), root));
    });
}

// Both observers hold a pointer to this object, so they are unhooked before the members they write
// to are destroyed.
Headless_Count::~Headless_Count() {
    Set_Net_Observer(nullptr);
    engine::HttpClient::instance().setObserver(nullptr);
}

// The lock is held through Choco_Reply as well; std::mutex is not recursive, so nothing called
// from here may use the public getters.
void Headless_Count::On_Net(const Net_Event& e) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    switch (e.kind) {
        case Net_Event::PACKET_BEGIN:
            // A thread may run one request after another, so the flag left by the previous one is
            // cleared here.
            t_Frame_Sent = false;
            ++m_In_Flight;
            if (e.data && m_Packets[e.type].name.empty()) m_Packets[e.type].name = e.data;
            break;
        case Net_Event::PACKET_SENT:
            t_Frame_Sent = true;
            ++m_Packets[e.type].sent;
            if (e.type == 29) m_Choco.push_back({engine::clock().nowMicros(), CHOCO_SENT});
            break;
        case Net_Event::PACKET_REPLY:
            ++m_Packets[e.type].replies;
            Choco_Reply(e.type, e.data, e.bytes);
            break;
        case Net_Event::PACKET_END:
            --m_In_Flight;
            if (e.outcome != 0) {
                ++m_Packets[e.type].failed;
                // Unsent is raised only together with failed, so it cannot exceed it; Packet_Lines
                // relies on that.
                if (!t_Frame_Sent) ++m_Packets[e.type].unsent;
            } else {
                ++m_Packets[e.type].answered;
            }
            break;
        case Net_Event::FILE_DONE:
            ++m_Files;
            if (!e.ok) ++m_Files_Failed;
            break;
    }
}

// The replies that set the Choco clock, read as the client reads them: the
// player record (its own codec), the game start, the game result and the
// shop's Choco purchase (a Choco count at the ceiling stops the clock) and
// the recharge itself.
void Headless_Count::Choco_Reply(unsigned short type, const char* frame, int bytes) {
    if (type != 9 && type != 11 && type != 13 && type != 25 && type != 29) return;
    const uint64_t now = engine::clock().nowMicros();
    Net_Reply r(frame, bytes);
    r.Read_Head(type == 11 ? 2 : 0);
    if (r.Malformed() || Common_Failure(r.Result())) {
        // A recharge refused this way ends the background timer.
        if (type == 29 && !r.Malformed()) m_Choco.push_back({now, CHOCO_TIMER_ENDED});
        return;
    }
    // Type 9 is the one reply that sets the ceiling and the interval used by the branches below.
    // Until it arrives the ceiling is 0, so a type 11 count of 0 or more adds no mark.
    if (type == 9) {
        if (r.Result() != 0) return;
        auto rec = std::make_unique<User_Info_Record>();
        User_Info_Request::Read(r, *rec);
        // The whole record must have been read before its values are stored; a cut-off one leaves
        // the earlier ceiling and interval in place.
        if (r.Malformed()) return;
        m_Choco_Max = rec->m_Choco_Max;
        m_Choco_Interval = rec->m_fChoco_Time;
        // With a ceiling of 5, a count of 3 and a timer of 120 the mark is 120; with a count of 5
        // it is CHOCO_CLOCK_OFF.
        m_Choco.push_back({now, rec->m_Choco < rec->m_Choco_Max ? static_cast<double>(rec->m_Choco_Timer) : double(CHOCO_CLOCK_OFF)});
    } else if (type == 11) {
        if (r.Result() != 0) return;
        int money = 0, choco = 0, seconds = 0;
        r >> money >> choco >> seconds;
        if (r.Malformed() || choco >= m_Choco_Max) return;
        m_Choco.push_back({now, static_cast<double>(seconds)});
    } else if (type == 13 || type == 25) {
        int choco = 0;
        r >> choco;
        // Below the ceiling no mark is added, so the last one stays in force.
        if (!r.Malformed() && choco >= m_Choco_Max) m_Choco.push_back({now, CHOCO_CLOCK_OFF});
    } else {
        int choco = 0;
        r >> choco;
        if (r.Malformed()) return;
        // A recharge that leaves the count below the ceiling starts a full interval again.
        m_Choco.push_back({now, choco < m_Choco_Max ? static_cast<double>(m_Choco_Interval) : double(CHOCO_CLOCK_OFF)});
    }
}

void Headless_Count::On_Web(const std::string& url, long status, bool json) {
    const std::string action = Action_Of(url);
    std::lock_guard<std::mutex> lock(m_Mutex);
    Web& w = m_Web[action];
    ++w.sent;
    // Status 0 falls outside the range. A 200 with JSON, a 200 with HTML and a 404 give sent 3, ok
    // 1, not_json 1.
    const bool success = status >= 200 && status < 300;
    if (success && json) ++w.ok;
    if (success && !json) ++w.not_json;
}

Headless_Count::Packet Headless_Count::Of(unsigned short type) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Packets.find(type);
    // A type not seen yet gives a Packet of zeros and gets no entry in the map.
    return it == m_Packets.end() ? Packet{} : it->second;
}

int Headless_Count::In_Flight() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_In_Flight;
}

std::map<unsigned short, Headless_Count::Packet> Headless_Count::Packets() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Packets;
}

std::map<std::string, Headless_Count::Web> Headless_Count::Webs() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Web;
}

int Headless_Count::Files() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Files;
}

int Headless_Count::Files_Failed() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Files_Failed;
}

std::vector<Headless_Count::Choco_Mark> Headless_Count::Choco_Marks() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Choco;
}

std::vector<std::string> Headless_Count::Packet_Lines() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> out;
    for (const auto& p : m_Packets) {
        std::string line = (p.second.name.empty() ? std::string("packet") : p.second.name) + " " + std::to_string(p.first) +
                           ": " + std::to_string(p.second.sent) + "/" + std::to_string(p.second.answered);
        const Packet& c = p.second;
        // Three failures with one unsent read " (3 failed, 1 never sent)"; two with both unsent
        // read " (2 failed, never sent)".
        if (c.failed)
            line += " (" + std::to_string(c.failed) + " failed" +
                    (c.unsent == 0 ? "" : c.unsent == c.failed ? ", never sent" : ", " + std::to_string(c.unsent) + " never sent") + ")";
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> Headless_Count::Web_Lines() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> out;
    for (const auto& w : m_Web)
        out.push_back(w.first + " " + std::to_string(w.second.sent) + " (" + std::to_string(w.second.ok) + " ok" +
                      (w.second.not_json ? ", " + std::to_string(w.second.not_json) + " not JSON" : "") + ")");
    return out;
}
