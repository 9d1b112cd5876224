#pragma once
// Every server the game talks to, on 127.0.0.1, with sample content: the web
// service knowing the Java stand-in's account, the share service, the patch
// file server with the sample data files and a server configuration naming
// the authentication server, and the authentication and game servers
// answering as Sample_Player, Sample_Play, Sample_Lobby, Sample_Lobby_Pages,
// Sample_Shop, Sample_Social, Sample_Cards and Sample_School. Every server of
// the world reads and writes one Player_Record, so every balance the client
// is told is the one the player has. The headless run starts one unless told
// to use the servers of the settings; tests start one apart from the run and
// hand its addresses over through a settings file.
//
// Two data sets: the sample (every game reachable, every part of the game
// switched on and stocked) and another one, as other servers may have it (a
// low level, switches off, an empty mailbox, no friends, no card to
// intensify), against which a client must find its way all the same.
//
// A fault can be played once, the first time its step comes, so that a client
// that answers like a player recovers and logs in on the next try.
#include <map>
#include <memory>
#include <string>

#include "peers/Game_Server_Peer.h"
#include "peers/Http_Peer.h"
#include "peers/Player_Record.h"
#include "peers/Sample_Cards.h"
#include "peers/Sample_Lobby.h"
#include "peers/Sample_Lobby_Pages.h"
#include "peers/Sample_Play.h"
#include "peers/Sample_Player.h"
#include "peers/Sample_School.h"
#include "peers/Sample_Shop.h"
#include "peers/Sample_Social.h"

namespace peers {

class Loopback_World {
public:
    enum class Fault {
        None,
        Auth_Refused,   // the first authentication refuses the account (result 7): the account popup
        Auth_Silent,    // the first authentication is never answered: the reply limit runs out
        Record_Closed,  // the first player record stops half-way and the connection closes
        Patch_404,      // the first download of "QV.Pac" is answered 404: the network-delay popup
        Web_Bad_Json,   // the first web profile reply is not JSON: the alarm box
        Game_Refused,   // the game server refuses connections until End_Fault: Reconnect
        Start_Closed,   // the first game start stops half-way and the connection closes
    };
    // "auth-refused", "auth-silent", "record-closed", "patch-404", "web-json",
    // "game-refused", "start-closed".
    static bool Fault_Named(const std::string& name, Fault& out);
    static const char* Fault_Names();

    enum class Data {
        Sample,  // "sample": every game reachable (the missions lead to those the level locks), all stocked
        Other,   // "other": level 3 with the mission board, the dog, the coupons and the school switched
                 // off, an empty mailbox, no friends, no two cards of a kind, 3 jewels
    };
    static bool Data_Named(const std::string& name, Data& out);

    struct Options {
        std::string data_dir;         // the sample data files (QV.Pac, texts, schools)
        bool profile = true;          // the web service knows the account's profile
        Fault fault = Fault::None;
        double seconds = 600.0;       // the servers stop by themselves after this much real time
    };

    // The account the Java stand-in logs in with.
    static constexpr const char* OPEN_ID = "dockHive_10000001";
    static constexpr const char* NICKNAME = "Tori";

    Loopback_World();
    ~Loopback_World();  // stops and removes its directory
    Loopback_World(const Loopback_World&) = delete;
    Loopback_World& operator=(const Loopback_World&) = delete;

    // The Java stand-in's account friends ("utype,id,name,picture;..."): the
    // lobby's two playing friends and one to invite; none with the other data.
    static constexpr const char* SAMPLE_FRIENDS = "0,20000002,Mina,http://127.0.0.1/p/2.png;0,20000003,Jun,;1,20000004,Sol,";
    std::string m_Java_Friends = SAMPLE_FRIENDS;

    // The content, changeable before Start. Use_Data(Data::Other) changes it
    // to the other data (Data::Sample is what a new world holds).
    void Use_Data(Data data);
    Sample_Player m_Player;
    Sample_Play m_Play;
    Sample_Lobby m_Lobby;  // its rank list answers the lobby and the result screen
    Sample_Lobby_Pages m_Lobby_Pages;
    // The shop's, the coupons' and the web payment's side.
    Sample_Shop m_Shop;
    // The mailbox and the friend invitations.
    Sample_Social m_Social;
    // The card screens' and the affection places' side; its loves start from m_Player's.
    Sample_Cards m_Cards;
    // The school ranking's students and joining a school; its gift and profile
    // requests are the lobby's, answered by m_Lobby.
    Sample_School m_School;

    // Makes a temporary directory (the patch files and a files directory for
    // the client), starts every server and installs the content.
    bool Start(const Options& options, std::string& error);
    void Stop();
    // The client answered the fault: what still plays it stops (a refusing
    // game server starts to listen).
    void End_Fault();

    // Settings keys and values that point a client at this world: every
    // address and its files directory.
    std::map<std::string, std::string> Settings() const;
    // The same as "key=value" lines for a QV_SETTINGS_FILE.
    std::string Settings_Text() const;
    // "web ..., share ..., files ..., authentication 127.0.0.1:p, game 127.0.0.1:p; directory /tmp/..."
    std::string Describe() const;
    const std::string& Directory() const { return m_Dir; }
    // The player as the servers know it now (a copy).
    Sample_Player Player_Now() const;

    Http_Peer& Web() { return *m_Web; }
    Http_Peer& Share() { return *m_Share; }
    Http_Peer& Files() { return *m_Files; }
    Game_Server_Peer& Servers() { return *m_Servers; }

private:
    bool Install_Files(const Options& options, std::string& error);
    void Install_Web(const Options& options);
    void Install_Servers(const Options& options);

    std::shared_ptr<Player_Record> m_Record;
    std::string m_Dir;
    std::unique_ptr<Http_Peer> m_Web, m_Share, m_Files;
    std::unique_ptr<Game_Server_Peer> m_Servers;
    int m_Auth_Port = 0;
    int m_Game_Port = 0;
};

}  // namespace peers
