/*
 * Builds a set of loopback servers around one temporary directory and one shared player record,
 * and can make one step fail before it works normally. Content is set in the constructor, by
 * Use_Data or through the public members, and must be final before Start, which installs it as
 * request handlers. Start picks the game ports first, since the patch files and the authentication
 * reply carry them, then writes files, installs handlers and starts the HTTP peers. The addresses
 * in Settings and Describe can be read from then until Stop, which destroys those peers.
 */
#include "peers/Loopback_World.h"

#include <stdlib.h>

#include <atomic>
#include <filesystem>

#include "Settings.h"
#include "peers/Login_Files.h"
#include "peers/Web_Service_Login.h"

namespace peers {

namespace {

struct Fault_Name {
    const char* name;
    Loopback_World::Fault fault;
};
// Fault::None has no entry, so no name leads to it. Fault_Names repeats these names by hand, so a
// new fault has to be added in both places.
const Fault_Name kFaults[] = {
    {"auth-refused", Loopback_World::Fault::Auth_Refused}, {"auth-silent", Loopback_World::Fault::Auth_Silent},
    {"record-closed", Loopback_World::Fault::Record_Closed}, {"patch-404", Loopback_World::Fault::Patch_404},
    {"web-json", Loopback_World::Fault::Web_Bad_Json}, {"game-refused", Loopback_World::Fault::Game_Refused},
    {"start-closed", Loopback_World::Fault::Start_Closed},
};

// True the first time only: a fault is played once.
std::shared_ptr<std::atomic<bool>> Once() { return std::make_shared<std::atomic<bool>>(true); }
// The exchange reads and clears the flag in one step, so of several requests arriving together
// just one gets true. The flag is shared through a pointer because handlers are copied, and each
// copy must see the same flag.
bool First(const std::shared_ptr<std::atomic<bool>>& once) { return once->exchange(false); }

}  // namespace

// An unknown name leaves out as it was.
bool Loopback_World::Fault_Named(const std::string& name, Fault& out) {
    for (const Fault_Name& f : kFaults) {
        if (name == f.name) {
            out = f.fault;
            return true;
        }
    }
    return false;
}

const char* Loopback_World::Fault_Names() {
    return "auth-refused, auth-silent, record-closed, patch-404, web-json, game-refused, start-closed";
}

bool Loopback_World::Data_Named(const std::string& name, Data& out) {
    if (name == "sample") out = Data::Sample;
    else if (name == "other") out = Data::Other;
    else return false;
    return true;
}

Loopback_World::Loopback_World() {
    // Every game is on the list (the level decides which are open), so games
    // built later join the list by themselves.
    m_Player.m_Games.clear();
    m_Player.m_Game_Marks.clear();
    // The two lists run in parallel, one mark for each game: games 0, 3, 6, 9 and 12 get 1, the
    // others 0.
    for (int g = 0; g < 15; ++g) {
        m_Player.m_Games.push_back(g);
        m_Player.m_Game_Marks.push_back(g % 3 == 0 ? 1 : 0);
    }
    // Level 15, its experience within the level's band: the games it still
    // locks (0, 2, 6, 8, 11, and 9 and 12, which no level opens) each have
    // a mission that leads to them, too hard to be met, so that it leads
    // there for the whole run; one more is easy, for a stamp on the board.
    m_Player.m_Lv = 15;
    m_Player.m_Exp = 11000;
    m_Play.m_Missions = {{301, "Score your first points", 201, 1},
                         {302, "Score 9000000 serving drinks", 101, 9000000},
                         {303, "Score 9000000 sorting", 301, 9000000},
                         {304, "Score 9000000 in the quiz", 701, 9000000},
                         {305, "Score 9000000 on the train", 901, 9000000},
                         {306, "Score 9000000 brawling", 1001, 9000000},
                         {307, "Score 9000000 jumping", 1201, 9000000},
                         {308, "Score 9000000 as the gunner", 1301, 9000000}};
    // The school switch is on: the info layers lead to the school ranking (m_School).
    m_Player.m_Switch_B[4] = 1;
}

// Data as other servers may hold them: what the client must meet without
// failing, the parts of the tour that need them skipped.
void Loopback_World::Use_Data(Data data) {
    // Data::Sample changes nothing, so it does not bring the sample content back once Data::Other
    // was applied.
    if (data != Data::Other) return;
    m_Player.m_Lv = 3;
    m_Player.m_Exp = 400;
    m_Player.m_Featured_Game = 13;
    m_Player.m_Star = 3;
    m_Play.m_Missions.clear();
    m_Player.m_Switch_A[0] = 0;  // the dog
    m_Player.m_Switch_A[6] = 0;  // the coupons
    m_Player.m_Switch_B[3] = 0;  // the mission board
    m_Player.m_Switch_B[4] = 0;  // the school
    m_Social.m_Posts.clear();
    m_Java_Friends.clear();
    m_Lobby.m_Friends.clear();
    m_Lobby.m_Week.clear();
    m_Player.m_Gift_Cool.clear();
    m_Player.m_Rent_Cool.clear();
    // One card of each kind: none to intensify another with.
    m_Player.m_Cards = {{5001, 3, 2}, {5002, 17, 0}, {5003, 8, 5}};
    // These are card ids from the list above, so both must name a card that is in it; -1 matches
    // none of them.
    m_Player.m_Equip[0] = 5001;
    m_Player.m_Equip[1] = 5003;
    m_Player.m_Equip[2] = -1;
}

Loopback_World::~Loopback_World() {
    // The servers stop first because the file server reads from the directory that is removed
    // next. The error_code form keeps a failed removal from throwing out of the destructor.
    Stop();
    if (!m_Dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
}

bool Loopback_World::Start(const Options& options, std::string& error) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qv-world-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "no temporary directory";
        return false;
    }
    // Stored at once, so that the destructor removes the directory even when a later step of Start
    // fails.
    m_Dir = pattern;
    std::filesystem::create_directories(m_Dir + "/files");
    std::filesystem::create_directories(m_Dir + "/patch");

    m_Web = std::make_unique<Http_Peer>();
    m_Share = std::make_unique<Http_Peer>();
    m_Files = std::make_unique<Http_Peer>();
    m_Servers = std::make_unique<Game_Server_Peer>(options.seconds);
    m_Auth_Port = m_Servers->Listen();
    // For Game_Refused the port is chosen but turns connections away. It is still a real number,
    // so the authentication reply can name it and End_Fault can open the same one later.
    m_Game_Port = options.fault == Fault::Game_Refused ? m_Servers->Refusing_Port() : m_Servers->Listen();
    if (!m_Auth_Port || !m_Game_Port) {
        error = "the loopback game servers could not listen";
        return false;
    }
    if (!Install_Files(options, error)) return false;
    Install_Web(options);
    Install_Servers(options);
    // Started last, when every handler is in place, so that no request meets a half-installed
    // peer. Their URLs need the ports that are bound here.
    for (Http_Peer* p : {m_Web.get(), m_Share.get(), m_Files.get()}) {
        if (!p->Start(options.seconds)) {
            error = "a loopback HTTP peer could not bind";
            return false;
        }
    }
    return true;
}

void Loopback_World::End_Fault() {
    // Listening on the same port lets the client reconnect to the address it already has. Before
    // Start there is no server object, and the call does nothing.
    if (m_Servers && m_Game_Port) m_Servers->Start_Listening(m_Game_Port);
}

void Loopback_World::Stop() {
    // Destroying a peer also stops it. Web(), Share(), Files(), Settings() and Describe()
    // dereference these pointers, so they must not be called afterwards. m_Servers is stopped but
    // kept, so a second Stop, such as the destructor's, is handed the same object.
    m_Web.reset();
    m_Share.reset();
    m_Files.reset();
    if (m_Servers) m_Servers->Stop();
}

bool Loopback_World::Install_Files(const Options& options, std::string& error) {
    Login_Files files;
    std::vector<std::string> missing;
    if (!files.Add_Sample_Data(options.data_dir, &missing)) {
        std::error_code ignored;
        // Add_Sample_Data fails in the same way for an absent folder and for absent files; this
        // test just picks the message that fits.
        if (!std::filesystem::is_directory(options.data_dir, ignored)) {
            error = "the sample data folder " + (options.data_dir.empty() ? std::string("(none given)") : options.data_dir) +
                    " is not a directory";
            return false;
        }
        error = "the sample data folder " + options.data_dir + " holds no ";
        // The separator goes before every name but the first, giving for example "QV.Pac,
        // School_A.txt".
        for (size_t i = 0; i < missing.size(); ++i) error += (i ? ", " : "") + missing[i];
        return false;
    }
    files.m_Auth_Port = m_Auth_Port;
    const std::string dir = m_Dir + "/patch";
    if (!files.Write(dir)) {
        error = "the patch files could not be written";
        return false;
    }
    m_Files->Serve_Files(dir);
    if (options.fault == Fault::Patch_404) {
        auto once = Once();
        // This handler stays on the path for the whole run, so after its one 404 it has to send
        // the file itself. It reads the copy that Write has just put in the patch folder.
        m_Files->On_Path("/QV.Pac", [once, dir](const Http_Peer::Request&) {
            if (First(once)) return Http_Peer::Reply{404, "text/plain", "not found"};
            std::string body;
            Login_Files::Read_File(dir + "/QV.Pac", body);
            return Http_Peer::Reply{200, "application/octet-stream", body};
        });
    }
    return true;
}

void Loopback_World::Install_Web(const Options& options) {
    Web_Service_Login web;
    // The [] access creates the account's entry. With profile off, no entry for OPEN_ID is added
    // here.
    if (options.profile) web.m_Profiles[OPEN_ID].m_Nickname = NICKNAME;
    web.Install(*m_Web);
    m_Lobby.Install_Web(*m_Web, *m_Share);
    // The nickname popup saves the typed name through the web service.
    m_Web->On_Web("userAction_setInfo.action",
                  [](const Http_Peer::Request&) { return Http_Peer::Reply::Json("{\"flag\":\"1\",\"msg\":\"\"}"); });
    if (options.fault == Fault::Web_Bad_Json) {
        auto once = Once();
        // web is captured by value because the local object is gone when requests arrive. The copy
        // is taken after the profile was added, so the second request gets the same profile as a
        // run without the fault. The first reply breaks off after "retMap", which no JSON parser
        // can accept.
        m_Web->On_Web("userAction_getInfo.action", [once, web](const Http_Peer::Request& r) {
            if (First(once)) return Http_Peer::Reply::Json("{\"flag\":\"1\",\"retMap\":");
            // A request without an openid is looked up as an empty id instead of dereferencing the
            // end iterator.
            const auto it = r.params.find("openid");
            return Http_Peer::Reply::Json(web.Profile_Reply(it == r.params.end() ? std::string() : it->second));
        });
    }
}

void Loopback_World::Install_Servers(const Options& options) {
    // Made before the installs below because those that take it must share this one object: a
    // change through one server then shows in the others.
    m_Record = Player_Record::Of(m_Player);
    m_Player.Install(*m_Servers, {m_Game_Port}, m_Record);
    m_Play.Install(*m_Servers, m_Player, m_Record);
    m_Lobby.Install(*m_Servers);
    m_Lobby_Pages.Install(*m_Servers);
    m_Shop.Install(*m_Servers, m_Record);
    m_Shop.Install_Web(*m_Web, m_Record);
    // The changes go into a copy, so m_Cards keeps what the caller set. The capacity and both love
    // values come from m_Player here, so values set for them in m_Cards have no effect.
    Sample_Cards cards = m_Cards;
    cards.m_Capacity_Max = m_Player.m_Card_Capacity;
    // The cool-downs of the record run out on the client's clock: the server takes a first talk of each action.
    cards.m_Love[0] = m_Player.m_Dog_Love;
    cards.m_Love[1] = m_Player.m_Village_Love;
    cards.Install(*m_Servers, m_Record);
    // Last week's result comes once, with the first rank list of the run.
    auto week = Once();
    // Registered after m_Lobby.Install so that it takes over request 19. The captured lobby is
    // constant inside the handler, so each request fills in its own copy: m_Weekly is 1 for the
    // first rank list and 0 for later ones.
    m_Servers->On(19, [week, lobby = m_Lobby](const Peer_Request& r) {
        Sample_Lobby l = lobby;
        l.m_Weekly = First(week) ? 1 : 0;
        return Peer_Reply::Answer(l.Rank_List_Reply(r));
    });
    m_Social.Install(*m_Servers, m_Record);
    m_School.Install(*m_Servers, false);
    // The fault handlers below capture these by value, so they do not reach back into this object
    // while they run on a server's side.
    const Sample_Player player = m_Player;
    const std::vector<int> ports{m_Game_Port};
    auto once = Once();
    switch (options.fault) {
        case Fault::Auth_Refused:
            m_Servers->On(5, [once, player, ports](const Peer_Request&) {
                // The refusal has result 7; the next attempt gets the ordinary reply naming the
                // game port.
                if (First(once)) return Peer_Reply::Answer(Peer_Frame(5).u8(7).i32(30).i32(1).Bytes());
                return Peer_Reply::Answer(player.Auth_Reply(ports));
            });
            break;
        case Fault::Auth_Silent:
            m_Servers->On(5, [once, player, ports](const Peer_Request&) {
                if (First(once)) return Peer_Reply::Silent();
                return Peer_Reply::Answer(player.Auth_Reply(ports));
            });
            break;
        case Fault::Record_Closed:
            // next is taken while the arguments are evaluated, before On puts the new handler in
            // place, so it is the normal one. This has to come after the installs above. The
            // normal handler runs for the cut reply too: of 200 bytes the client receives 100,
            // then the connection closes.
            m_Servers->On(9, [once, next = m_Servers->Handler_For(9)](const Peer_Request& r) {
                Peer_Reply whole = next(r);
                if (First(once)) return Peer_Reply::Close(whole.m_Bytes.substr(0, whole.m_Bytes.size() / 2));
                return whole;
            });
            break;
        case Fault::Start_Closed:
            m_Servers->On(11, [once, next = m_Servers->Handler_For(11)](const Peer_Request& r) {
                // Here the normal handler is not called the first time, so the broken start has no
                // effect on the game's state. The two numbers alone take 8 bytes, so 6 bytes
                // always end inside the frame.
                if (First(once)) return Peer_Reply::Close(Peer_Frame(11).i32(0).i32(0).Bytes().substr(0, 6));
                return next(r);
            });
            break;
        // Patch_404 is played in Install_Files, Web_Bad_Json in Install_Web and Game_Refused by
        // the choice of port in Start.
        default:
            break;
    }
}

// Needs a started world, as the peers have no port before. The leading :: is needed because inside
// this class the plain name Settings means this method. The file server address and the files root
// end in a slash, so a name can be appended directly.
std::map<std::string, std::string> Loopback_World::Settings() const {
    return {
        {::Settings::WEB_SERVICE_URL, m_Web->Web_URL()},
        {::Settings::SHARE_SERVICE_URL, m_Share->Base_URL()},
        {::Settings::FILE_SERVER_URL, m_Files->Base_URL() + "/"},
        // Only named in a gift post, never fetched: the file server's, so that none is a placeholder.
        {::Settings::SHARE_IMAGE_URL, m_Files->Base_URL() + "/image/icon_choco.png"},
        {::Settings::SHARE_TARGET_URL, m_Files->Base_URL() + "/"},
        {::Settings::FILES_ROOT, m_Dir + "/files/"},
    };
}

std::string Loopback_World::Settings_Text() const {
    std::string out;
    for (const auto& kv : Settings()) out += kv.first + "=" + kv.second + "\n";
    return out;
}

std::string Loopback_World::Describe() const {
    return "web " + m_Web->Web_URL() + ", share " + m_Share->Base_URL() + ", files " + m_Files->Base_URL() +
           ", authentication 127.0.0.1:" + std::to_string(m_Auth_Port) + ", game 127.0.0.1:" + std::to_string(m_Game_Port) +
           "; directory " + m_Dir;
}

Sample_Player Loopback_World::Player_Now() const {
    // Before Start there is no record, and the content as configured is the answer.
    if (!m_Record) return m_Player;
    // Server handlers may change the record at the same time; the lock makes the copy hold values
    // of one moment.
    std::lock_guard<std::mutex> lock(m_Record->m_Mutex);
    return m_Record->Applied_To(m_Player);
}

}  // namespace peers
