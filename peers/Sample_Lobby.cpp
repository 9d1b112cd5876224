/*
 * Builds the lobby's binary replies and web JSON from the fields of a Sample_Lobby. The reply
 * methods are const, so a request never changes what the next one sees, and the handlers need no
 * mutex. Install and Install_Web each register handlers around their own constant copy; fields
 * must therefore be set before these calls. Result supplies the result of each reply type, and
 * most builders leave out the remaining fields when it is not 0.
 */
#include "peers/Sample_Lobby.h"

#include <json/json.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "peers/Http_Peer.h"

namespace peers {

namespace {

std::string Write(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    // An empty indentation makes JsonCpp write the document on one line.
    b["indentation"] = "";
    return Json::writeString(b, v);
}

// The offset counts from the start of the frame, header included. A field that does not fit whole
// reads as 0, so a short request has a friend count of 0.
int Int_At(const std::string& frame, size_t offset) {
    int v = 0;
    if (frame.size() >= offset + 4) std::memcpy(&v, frame.data() + offset, 4);
    return v;
}

// Offsets in a request frame of 19: header 4, version 2, server byte 1,
// client type 4, play index 4, group 4, friend count 4, then the pairs.
constexpr size_t kFriend_Count_At = 19;
constexpr size_t kFriend_Pairs_At = 23;

}  // namespace

// A type with no entry succeeds: only results other than 0 need to be set.
int Sample_Lobby::Result(int type) const {
    const auto it = m_Result.find(type);
    return it == m_Result.end() ? 0 : it->second;
}

std::string Sample_Lobby::Rank_List_Reply(const Peer_Request& request) const {
    Peer_Frame f(19);
    // The result is only reported here; unlike the other replies with fields, this one goes on
    // with all its parts whatever the result is.
    f.i32(0).i32(0).u8(static_cast<unsigned>(Result(19)));
    const std::string& frame = request.m_Frame;
    const int count = Int_At(frame, kFriend_Count_At);
    // Stops at the first pair the frame does not hold whole, whatever the count claims: the first
    // pair needs 31 bytes, the second 39.
    for (int i = 0; i < count && frame.size() >= kFriend_Pairs_At + 8u * (i + 1); ++i) {
        const int play = Int_At(frame, kFriend_Pairs_At + 8u * i);
        // A play index that matches nobody still gets a row of defaults, so the rows stay in step
        // with the pairs requested. A match in m_Friends overrides m_Me, and the last match wins.
        Friend row{play, "", "", "", 0, 1, 0, -1, 0, 0};
        if (play == m_My_Play_Index) row = m_Me;
        for (const Friend& fr : m_Friends)
            if (fr.m_Play_Index == play) row = fr;
        f.u16(static_cast<unsigned>(row.m_Lv)).i32(row.m_Score).i32(row.m_Card).u16(static_cast<unsigned>(row.m_Card_Lv));
        f.u16(static_cast<unsigned>(row.m_School));
    }
    f.i32(m_Rank_Down).i32(m_New_Post).i32(m_Action_Point).i32(m_Weekly);
    if (m_Weekly == 1) {
        // The copy list holds the same friends as the friend list.
        for (int i = 0; i < count; ++i) {
            // When there are fewer week rows than friends, the last one repeats: two rows for four
            // friends give rows 0, 1, 1, 1. With none, each friend gets 0, -1, 0.
            const Week_Row w = m_Week.empty() ? Week_Row{0, -1, 0}
                                              : m_Week[static_cast<size_t>(i) < m_Week.size() ? static_cast<size_t>(i) : m_Week.size() - 1];
            f.i32(w.m_Score).i32(w.m_Card).u16(static_cast<unsigned>(w.m_Card_Lv));
        }
        f.i32(m_Prize);
    }
    for (int r : m_Ranks) f.i32(r);
    // A set m_World_Count replaces the true number, yet all the rows of m_World still follow; this
    // allows a reply whose count and rows differ.
    f.i32(m_World_Count ? *m_World_Count : static_cast<int>(m_World.size()));
    for (const World& w : m_World) f.i32(w.m_Play_Index).i32(w.m_Lv).i32(w.m_Score).i32(w.m_Card).i32(w.m_Card_Lv);
    return f.Bytes();
}

std::string Sample_Lobby::Option_Reply() const {
    Peer_Frame f(73);
    f.i32(0).i32(0).u8(static_cast<unsigned>(Result(73)));
    if (Result(73) == 0) f.i32(m_Accepts_Gifts).i32(m_Accepts_Messages);
    return f.Bytes();
}

std::string Sample_Lobby::Present_Reply() const {
    Peer_Frame f(53);
    f.i32(0).i32(0).u8(static_cast<unsigned>(Result(53)));
    if (Result(53) == 0) f.i32(m_Gift_Points).i32(m_Gift_Action_Point).i32(m_Gift_Cool_Down);
    return f.Bytes();
}

std::string Sample_Lobby::Reward_Reply() const {
    Peer_Frame f(55);
    f.u8(static_cast<unsigned>(Result(55)));
    if (Result(55) == 0) f.i32(m_Reward_Points).i32(m_Reward_Card).i32(m_Reward_Unique);
    return f.Bytes();
}

std::string Sample_Lobby::Switch_Reply() const { return Peer_Frame(51).u8(static_cast<unsigned>(Result(51))).Bytes(); }

std::string Sample_Lobby::Review_Reply() const {
    Peer_Frame f(77);
    f.u8(static_cast<unsigned>(Result(77)));
    if (Result(77) == 0) f.i32(m_Review_Jewels);
    return f.Bytes();
}

std::string Sample_Lobby::Sale_Reply() const {
    Peer_Frame f(83);
    f.u8(static_cast<unsigned>(Result(83)));
    if (Result(83) == 0) f.i32(m_Sale_Jewels);
    return f.Bytes();
}

std::string Sample_Lobby::Profile_Reply() const {
    Peer_Frame f(85);
    f.i32(0).i32(0).u8(static_cast<unsigned>(Result(85)));
    if (Result(85) == 0) {
        // Within this reply the card goes out as 32 bits but its level as one byte, unlike the
        // rank list, where levels take 16 or 32 bits.
        f.i32(m_Profile_Card[0]).u8(static_cast<unsigned>(m_Profile_Card_Lv[0]));
        f.i32(m_Profile_Card[1]).u8(static_cast<unsigned>(m_Profile_Card_Lv[1])).i32(m_Profile_School);
    }
    return f.Bytes();
}

std::string Sample_Lobby::School_Reply(const Peer_Request& request) const {
    // Header 4, version 2, server byte 1, play 4, group 4, school 2, then the u16 count.
    unsigned short count = 0;
    // A frame under 19 bytes leaves the count at 0, and the reply then has no rows.
    if (request.m_Frame.size() >= 19) std::memcpy(&count, request.m_Frame.data() + 17, 2);
    Peer_Frame f(97);
    f.i32(0).i32(0).u8(static_cast<unsigned>(Result(97)));
    // The scores fall with the position, so the rows come ranked: a count of 3 gives 3000, 2000
    // and 1000, each followed by -1.
    for (int i = 0; i < count; ++i) f.i32(1000 * (count - i)).i32(-1);
    f.i32(0);
    return f.Bytes();
}

std::string Sample_Lobby::Friends_Json() const {
    // Created as an array so that a player without friends gets [] and not null.
    Json::Value list(Json::arrayValue);
    for (const Friend& f : m_Friends) {
        Json::Value e(Json::objectValue);
        e["playindex"] = f.m_Play_Index;
        e["openid"] = f.m_Open_ID;
        e["nickname"] = f.m_Nickname;
        e["upic"] = f.m_Upic;
        e["utype"] = f.m_Utype;
        list.append(e);
    }
    Json::Value root(Json::objectValue);
    root["flag"] = "1";
    // JsonCpp creates the nested retMap and rank objects on first access by key.
    root["retMap"]["rank"]["gtype"] = m_Grade_Type;
    root["retMap"]["rank"]["gid"] = m_Grade_Index;
    root["retMap"]["rank"]["gname"] = m_Grade_Name;
    root["retMap"]["rank"]["list"] = list;
    return Write(root);
}

std::string Sample_Lobby::World_Json(const std::string& pindex) const {
    Json::Value list(Json::arrayValue);
    std::stringstream ids(pindex);
    std::string id;
    // Splits the ids at the commas. The entries follow the order asked for, a repeated id is
    // listed again, and an unknown one is left out; an empty text gives an empty list.
    while (std::getline(ids, id, ',')) {
        for (const World& w : m_World) {
            // The comparison is between texts, so an id with a space or a leading zero matches
            // nobody.
            if (std::to_string(w.m_Play_Index) != id) continue;
            Json::Value e(Json::objectValue);
            e["playindex"] = w.m_Play_Index;
            e["nickname"] = w.m_Nickname;
            e["upic"] = w.m_Upic;
            e["utype"] = w.m_Utype;
            list.append(e);
        }
    }
    Json::Value root(Json::objectValue);
    root["flag"] = "1";
    root["retMap"]["list"] = list;
    return Write(root);
}

void Sample_Lobby::Install(Game_Server_Peer& peer) const {
    // One constant copy is shared by all the handlers and lives as long as they do.
    auto s = std::make_shared<const Sample_Lobby>(*this);
    peer.On(19, [s](const Peer_Request& r) { return Peer_Reply::Answer(s->Rank_List_Reply(r)); });
    peer.On(51, [s](const Peer_Request&) { return Peer_Reply::Answer(s->Switch_Reply()); });
    peer.On(53, [s](const Peer_Request&) { return Peer_Reply::Answer(s->Present_Reply()); });
    peer.On(55, [s](const Peer_Request&) { return Peer_Reply::Answer(s->Reward_Reply()); });
    peer.On(73, [s](const Peer_Request&) { return Peer_Reply::Answer(s->Option_Reply()); });
    peer.On(77, [s](const Peer_Request&) { return Peer_Reply::Answer(s->Review_Reply()); });
    peer.On(83, [s](const Peer_Request&) { return Peer_Reply::Answer(s->Sale_Reply()); });
    peer.On(85, [s](const Peer_Request&) { return Peer_Reply::Answer(s->Profile_Reply()); });
    peer.On(97, [s](const Peer_Request& r) { return Peer_Reply::Answer(s->School_Reply(r)); });
}

void Sample_Lobby::Install_Web(Http_Peer& web, Http_Peer& share) const {
    auto s = std::make_shared<const Sample_Lobby>(*this);
    web.On_Web("rankAction_rank.action", [s](const Http_Peer::Request&) { return Http_Peer::Reply::Json(s->Friends_Json()); });
    web.On_Web("userAction_getList.action", [s](const Http_Peer::Request& r) {
        // A request without pindex is answered like one with no ids: flag 1 and an empty list.
        const auto it = r.params.find("pindex");
        return Http_Peer::Reply::Json(s->World_Json(it == r.params.end() ? std::string() : it->second));
    });
    // The share answer is fixed and needs no state, so this handler captures nothing.
    share.On_Path("/share/jx/", [](const Http_Peer::Request&) { return Http_Peer::Reply::Json("{\"ret\":0,\"msg\":\"ok\"}"); });
}

}  // namespace peers
