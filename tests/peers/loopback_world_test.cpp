#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "Settings.h"
#include "peers/Login_Files.h"
#include "peers/Loopback_World.h"
#include "peers/Peer_Fields.h"

using peers::Loopback_World;
using peers::Peer_Fields;
using peers::Peer_Frame;

namespace {

// A started world whose game server is asked directly, as a request frame of
// the client would ask it (version, server byte, player index, then fields).
class Loopback_World_Servers : public testing::Test {
protected:
    void SetUp() override {
        Loopback_World::Options o;
        o.data_dir = QV_BINARY_DIR "/data";
        std::string error;
        ASSERT_TRUE(m_World.Start(o, error)) << error;
    }
    // The reply's fields after its header.
    std::string Ask(unsigned short type, Peer_Frame fields) {
        const peers::Peer_Request request{0, type, fields.Bytes()};
        const peers::Peer_Handler handler = m_World.Servers().Handler_For(type);
        return handler ? handler(request).m_Bytes : std::string();
    }
    static Peer_Frame Request(unsigned short type) {
        Peer_Frame f(type);
        f.u16(1).u8(0).i32(1207);
        return f;
    }
    // The post list at the head of reply 49.
    static void Skip_Posts(Peer_Fields& f) {
        const unsigned posts = f.U16();
        for (unsigned i = 0; i < posts; ++i) {
            for (int k = 0; k < 3; ++k) f.I32();
            f.U16();
            f.Text();
            f.I32();
        }
    }
    // The player record (reply 9): money, jewels, Choco, the number of owned cards.
    struct Record {
        int money, star, choco, cards;
    };
    Record Now() {
        const std::string reply = Ask(9, Request(9).text("dockHive_10000001"));
        Peer_Fields f(reply);
        EXPECT_EQ(f.U8(), 0u);
        f.I32();
        f.U8();
        f.I32();
        f.I32();
        Record r{};
        r.money = f.I32();
        r.star = f.I32();
        r.choco = f.I32();
        for (int i = 0; i < 24; ++i) f.I32();  // kinds, treasure, timer, switches, gauge, bag, dog and village
        r.cards = f.I32();
        return r;
    }
    Loopback_World m_World;
};

// Every balance a reply tells is the one the player has, whichever server
// changed it last: the shop's Choco and jewels reach the mailbox, the payment,
// the game start and the player record; cards a mailbox pack made can be sold
// at the card server.
TEST_F(Loopback_World_Servers, EveryServerReadsAndWritesTheOnePlayerRecord) {
    const Record start = Now();
    const peers::Sample_Player sample;
    EXPECT_EQ(start.star, sample.m_Star);
    EXPECT_EQ(start.choco, sample.m_Choco);

    // Choco for jewels: the first row (5 Choco for 5 jewels).
    const std::string buyReply = Ask(25, Request(25).i32(0));
    Peer_Fields buy(buyReply);
    EXPECT_EQ(buy.U8(), 0u);
    EXPECT_EQ(buy.I32(), start.choco + 5);
    EXPECT_EQ(buy.I32(), start.star - 5);

    // A friend's Choco gift of one, read in the mailbox: the total counts the bought Choco.
    const std::string gift = Ask(49, Request(49).i32(0).i32(101));
    Peer_Fields read(gift);
    ASSERT_EQ(read.U8(), 0u);
    Skip_Posts(read);
    EXPECT_EQ(read.I32(), 0);  // reward type: Choco
    EXPECT_EQ(read.I32(), start.choco + 5 + 1);

    // A platform purchase of 30 credited by the game server.
    const std::string chargeReply = Ask(117, Request(117).i32(0).i32(30));
    Peer_Fields charge(chargeReply);
    EXPECT_EQ(charge.U8(), 0u);
    EXPECT_EQ(charge.I32(), start.star - 5 + 30);

    // A game start takes one Choco of those.
    const std::string gameReply = Ask(11, Request(11));
    Peer_Fields game(gameReply);
    game.I32();
    game.I32();
    EXPECT_EQ(game.U8(), 0u);
    EXPECT_EQ(game.I32(), start.money);
    EXPECT_EQ(game.I32(), start.choco + 5);

    // A card pack post (five cards), then one of its cards sold at the card server.
    const std::string packReply = Ask(49, Request(49).i32(0).i32(106));
    Peer_Fields pack(packReply);
    ASSERT_EQ(pack.U8(), 0u);
    Skip_Posts(pack);
    EXPECT_EQ(pack.I32(), 7);
    pack.I32();
    const int made = pack.I32();
    const std::string soldReply = Ask(115, Request(115).i32(made));
    Peer_Fields sold(soldReply);
    EXPECT_EQ(sold.U8(), 0u) << "card " << made << " unknown to the card server";
    const int money = sold.I32();
    EXPECT_GT(money, start.money);

    const Record now = Now();
    EXPECT_EQ(now.money, money);
    EXPECT_EQ(now.star, start.star - 5 + 30);
    EXPECT_EQ(now.choco, start.choco + 5);
    EXPECT_EQ(now.cards, start.cards + 5 - 1);
}

// The mission board's points are the record's: a draw took some, and the
// next list tells what is left (a later run against the same servers sees
// them).
TEST_F(Loopback_World_Servers, TheMissionListTellsThePointsTheLastDrawLeft) {
    const auto points = [this] {
        const std::string reply = Ask(87, Request(87));
        Peer_Fields f(reply);
        EXPECT_EQ(f.U8(), 0u);
        const unsigned missions = f.U16();
        for (unsigned i = 0; i < missions; ++i) {
            f.U16();
            f.Text();
            f.U16();
            f.I32();
        }
        const unsigned done = f.U16();
        for (unsigned i = 0; i < done; ++i) f.U16();
        f.I32();
        return static_cast<int>(f.U16());
    };
    const int before = points();
    EXPECT_EQ(before, m_World.m_Play.m_Mission_Points);
    const std::string drawReply = Ask(93, Request(93).i32(0));
    Peer_Fields draw(drawReply);
    ASSERT_EQ(draw.U8(), 0u);
    EXPECT_EQ(static_cast<int>(draw.U16()), before - m_World.m_Play.m_Lottery_Threshold);
    EXPECT_EQ(points(), before - m_World.m_Play.m_Lottery_Threshold);
}

// What a settings file needs to reach the world: every address, none left
// to its placeholder, and a files directory of the world's for the client.
TEST_F(Loopback_World_Servers, ItsSettingsNameEveryAddressAndAFilesDirectory) {
    const std::map<std::string, std::string> settings = m_World.Settings();
    for (const char* key : Settings::ADDRESS_KEYS) {
        const auto it = settings.find(key);
        ASSERT_NE(it, settings.end()) << key;
        std::string why;
        EXPECT_TRUE(Settings::Check_Address(it->second, why)) << key << " " << why;
        EXPECT_EQ(it->second.rfind("http://127.0.0.1:", 0), 0u) << key << " " << it->second;
    }
    const auto files = settings.find(Settings::FILES_ROOT);
    ASSERT_NE(files, settings.end());
    EXPECT_EQ(files->second, m_World.Directory() + "/files/");
    EXPECT_TRUE(std::filesystem::is_directory(files->second));
    for (const auto& kv : settings) EXPECT_NE(m_World.Settings_Text().find(kv.first + "=" + kv.second + "\n"), std::string::npos);
}

// A data folder without the sample data is named, with the files it lacks.
TEST(Loopback_World_Data, AFolderWithoutTheSampleDataIsNamed) {
    char made[] = "/tmp/qv-no-data-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::string dir = made;
    ASSERT_TRUE(peers::Login_Files::Write_File(dir + "/Text_Data.txt", "Text_Data\t0\n"));
    const std::pair<std::string, std::string> cases[] = {
        {dir, "the sample data folder " + dir + " holds no QV.Pac, School_A.txt, School_B.txt, School_C.txt"},
        {dir + "/none", "the sample data folder " + dir + "/none is not a directory"},
    };
    for (const auto& c : cases) {
        Loopback_World world;
        Loopback_World::Options o;
        o.data_dir = c.first;
        std::string error;
        EXPECT_FALSE(world.Start(o, error));
        EXPECT_EQ(error, c.second);
    }
    std::filesystem::remove_all(dir);
}

// The other data: what a client must meet without failing.
TEST(Loopback_World_Data, TheOtherDataLeaveOutWhatTheSampleStocks) {
    Loopback_World::Data d = Loopback_World::Data::Sample;
    EXPECT_TRUE(Loopback_World::Data_Named("other", d));
    EXPECT_EQ(d, Loopback_World::Data::Other);
    EXPECT_FALSE(Loopback_World::Data_Named("elsewhere", d));

    Loopback_World world;
    world.Use_Data(Loopback_World::Data::Other);
    EXPECT_TRUE(world.m_Social.m_Posts.empty());
    EXPECT_TRUE(world.m_Lobby.m_Friends.empty());
    EXPECT_TRUE(world.m_Java_Friends.empty());
    EXPECT_TRUE(world.m_Play.m_Missions.empty());
    for (size_t i = 0; i < world.m_Player.m_Cards.size(); ++i)
        for (size_t j = i + 1; j < world.m_Player.m_Cards.size(); ++j)
            EXPECT_NE(world.m_Player.m_Cards[i].m_Index, world.m_Player.m_Cards[j].m_Index);
}

}  // namespace
