/*
 * Plays the mailbox and invitation side of a game server, with state that lasts from one request
 * to the next. Static builders turn given fields into exact frames, and the reply functions change
 * the state and pass it to them. Reading a post removes it, credits its reward and returns the
 * remaining list with the new balance. Install puts a copy of the object behind a mutex shared by
 * its four handlers; those that change state also go through the player record when there is one.
 */
#include "peers/Sample_Social.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "peers/Player_Record.h"
#include "peers/Sample_Cards.h"

namespace peers {

namespace {

// Payload offset of the first field after version, player byte and player index.
constexpr size_t kFirst_Field = 7;

// The zero-terminated text at a payload offset ("" when there is none).
std::string Text_Field(const Peer_Request& request, size_t payloadOffset) {
    // Payload offsets leave out the four bytes in front of the payload, so offset 7 is byte 11 of
    // the frame.
    const size_t at = 4 + payloadOffset;
    if (request.m_Frame.size() <= at) return std::string();
    const size_t end = request.m_Frame.find('\0', at);
    // Text without a terminator runs to the end of the frame.
    return request.m_Frame.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// These two groups decide what a bulk read takes. Types in neither, such as 4 and the card posts,
// have to be read one at a time.
bool Is_Choco_Post(int type) { return type == 0 || type == 3; }
bool Is_Money_Post(int type) { return type == 1 || type == 2 || type == 5 || type == 15; }

}  // namespace

std::string Sample_Social::Post_Record(const Post& p) {
    // The frame is only a means of encoding the fields; its type is irrelevant because just the
    // payload is returned.
    Peer_Frame f(0);
    f.i32(p.m_Index).i32(p.m_Sender).i32(p.m_Value).u16(static_cast<unsigned>(p.m_Type)).text(p.m_Name).i32(p.m_Count);
    return f.Payload();
}

std::string Sample_Social::List_Bytes(unsigned short type, int result, const std::vector<Post>& posts, int declaredCount) {
    Peer_Frame f(type);
    // A count of 0 or more is written as given while all posts are still sent, so a test can make
    // the count and the records disagree.
    f.u8(static_cast<unsigned>(result)).u16(static_cast<unsigned>(declaredCount < 0 ? static_cast<int>(posts.size()) : declaredCount));
    for (const Post& p : posts) f.raw(Post_Record(p));
    return f.Bytes();
}

std::string Sample_Social::Read_Bytes(int result, const std::vector<Post>& posts, const Reward& reward, int declaredCount) {
    Peer_Frame f(POST_READ);
    f.u8(static_cast<unsigned>(result)).u16(static_cast<unsigned>(declaredCount < 0 ? static_cast<int>(posts.size()) : declaredCount));
    for (const Post& p : posts) f.raw(Post_Record(p));
    // A refused read ends after the list, with no reward fields at all.
    if (result != 0) return f.Bytes();
    f.i32(reward.m_Type);
    if (reward.m_Type >= 10 && reward.m_Type <= 12) f.i32(reward.m_Won);
    // Cards take the place of the total. Without cards, a type outside these ranges sends its
    // number and nothing more, and types 10 to 12 send the amount won before the total.
    if (!reward.m_Cards.empty()) {
        for (const auto& c : reward.m_Cards) f.i32(c.first).i32(c.second);
    } else if ((reward.m_Type >= 0 && reward.m_Type <= 5) || (reward.m_Type >= 10 && reward.m_Type <= 12) ||
               reward.m_Type == 15 || reward.m_Type == 100 || reward.m_Type == 200) {
        f.i32(reward.m_Total);
    }
    return f.Bytes();
}

std::string Sample_Social::Invite_List_Bytes(int result, const std::vector<std::string>& ids, int declaredCount) {
    Peer_Frame f(INVITE_LIST);
    f.u8(static_cast<unsigned>(result)).u16(static_cast<unsigned>(declaredCount < 0 ? static_cast<int>(ids.size()) : declaredCount));
    for (const std::string& id : ids) f.text(id);
    return f.Bytes();
}

std::string Sample_Social::List_Reply() const { return List_Bytes(POST_LIST, m_List_Result, m_Posts); }

void Sample_Social::Add_Cards(Reward& r, int n) {
    for (int i = 0; i < n; ++i) {
        // The definitions repeat when more cards are asked for than the list holds: with two
        // entries, five cards use 0, 1, 0, 1, 0 as positions. An empty list gives definition 0.
        const int def = m_Pack_Cards.empty() ? 0 : m_Pack_Cards[static_cast<size_t>(i) % m_Pack_Cards.size()];
        r.m_Cards.emplace_back(def, m_Next_Card_ID++);
        // The same unique id goes into the reply and into the list handed to the record, so the
        // two agree on the card.
        m_Made.push_back({r.m_Cards.back().second, def, 0});
    }
}

// What reading one post of a type grants: the gifts of friends by their
// currency, the operator's rewards by the reward type of the same number.
Sample_Social::Reward Sample_Social::Grant(int postType, int count) {
    Reward r;
    r.m_Type = postType;
    switch (postType) {
    case 0:
    // The total reported is the balance after the addition, not the amount added.
    case 3: r.m_Total = m_Choco += count; break;
    // Post types 1 and 2 swap numbers as reward types. The default post 102 has type 2 and count
    // 500, so it is reported as type 1 with a total of 24300.
    case 1: r.m_Type = 2; r.m_Total = m_Star += count; break;
    case 2: r.m_Type = 1; r.m_Total = m_Money += count; break;
    case 4: r.m_Total = m_Star += count; break;
    case 5: r.m_Total = m_Money += count; break;
    case 6:
    case 8:
    // The number of cards follows from the post type; the post's count plays no part.
    case 13: Add_Cards(r, 1); break;
    case 7:
    case 9:
    case 14: Add_Cards(r, 5); break;
    case 10:
    case 11:
    // The amount won comes from its own field and not from the post's count: 7 jewels take 45 to
    // 52.
    case 12: r.m_Won = m_Jewels_Won; r.m_Total = m_Star += m_Jewels_Won; break;
    case 15: r.m_Total = m_Action_Point += count; break;
    default: r.m_Type = postType; break;
    }
    return r;
}

std::string Sample_Social::Read_Reply(const Peer_Request& request) {
    const int mode = Sample_Cards::Field(request, kFirst_Field);
    const int index = Sample_Cards::Field(request, kFirst_Field + 4);
    // A configured failure is answered before anything is changed, so the posts remain and no
    // balance moves.
    if (m_Read_Result != 0) return Read_Bytes(m_Read_Result, m_Posts, Reward{});
    Reward reward;
    if (mode == 100 || mode == 200) {
        reward.m_Type = mode;
        // One predicate serves both the crediting loop and the removal, so exactly the posts that
        // were credited disappear.
        auto taken = [mode](const Post& p) { return mode == 100 ? Is_Choco_Post(p.m_Type) : Is_Money_Post(p.m_Type); };
        for (const Post& p : m_Posts) {
            if (!taken(p)) continue;
            if (mode == 100) m_Choco += p.m_Count;
            else if (p.m_Type == 1) m_Star += p.m_Count;
            else if (p.m_Type == 15) m_Action_Point += p.m_Count;
            else m_Money += p.m_Count;
        }
        // The remaining posts keep their order, which is also the order on the wire.
        m_Posts.erase(std::remove_if(m_Posts.begin(), m_Posts.end(), taken), m_Posts.end());
        // A bulk read reports one balance even if it changed several. Mode 200 on the default
        // mailbox takes posts 102 and 105, raising coins to 24300 and action points to 60, but
        // only the coins are sent.
        reward.m_Total = mode == 100 ? m_Choco : m_Money;
        return Read_Bytes(0, m_Posts, reward);
    }
    auto it = std::find_if(m_Posts.begin(), m_Posts.end(), [index](const Post& p) { return p.m_Index == index; });
    // A post that is gone (read on another device): refused, the list as it is.
    if (mode != 0 || it == m_Posts.end()) return Read_Bytes(1, m_Posts, Reward{});
    // Copied first because the erase invalidates the iterator, and the grant still needs the type
    // and count.
    const Post post = *it;
    m_Posts.erase(it);
    return Read_Bytes(0, m_Posts, Grant(post.m_Type, post.m_Count));
}

std::string Sample_Social::Invite_List_Reply() const { return Invite_List_Bytes(m_Invite_List_Result, m_Invited); }

std::string Sample_Social::Invite_Reply(const Peer_Request& request) {
    const std::string id = Text_Field(request, kFirst_Field);
    // A repeated id is not stored twice, yet the reply is the same as for a new one. An empty id
    // is likewise answered but not stored.
    if (m_Invite_Result == 0 && !id.empty() && std::find(m_Invited.begin(), m_Invited.end(), id) == m_Invited.end())
        m_Invited.push_back(id);
    return Peer_Frame(INVITE).u8(static_cast<unsigned>(m_Invite_Result)).Bytes();
}

void Sample_Social::Take(const Player_Record& record) {
    // Action points are not among the values exchanged with the record, so they live only in this
    // server's state.
    record.Lend(m_Money, m_Star, m_Choco, m_Next_Card_ID);
    m_Made.clear();
}

void Sample_Social::Give(Player_Record& record) { record.Take_Back(m_Money, m_Star, m_Choco, m_Next_Card_ID, m_Made); }

void Sample_Social::Install(Game_Server_Peer& peer, std::shared_ptr<Player_Record> record) const {
    // The mutex sits beside the server instead of inside it, because a mutex member would make
    // Sample_Social impossible to copy.
    struct Shared {
        std::mutex mutex;
        Sample_Social server;
    };
    auto shared = std::make_shared<Shared>();
    // Each install takes its own copy, so two peers installed from one object have separate
    // mailboxes, and later edits to that object reach neither.
    shared->server = *this;
    // For replies that may change the state: the lock covers both the exchange with the record and
    // the reply itself.
    auto answer = [shared, record](std::string (Sample_Social::*reply)(const Peer_Request&)) {
        return [shared, record, reply](const Peer_Request& r) {
            std::lock_guard<std::mutex> lock(shared->mutex);
            return Peer_Reply::Answer(With_Record(record.get(), shared->server, [&] { return (shared->server.*reply)(r); }));
        };
    };
    // The list replies use no balances, so they skip the record but still lock against a read or
    // an invitation in progress.
    auto state = [shared](std::string (Sample_Social::*reply)() const) {
        return [shared, reply](const Peer_Request&) {
            std::lock_guard<std::mutex> lock(shared->mutex);
            return Peer_Reply::Answer((shared->server.*reply)());
        };
    };
    peer.On(POST_LIST, state(&Sample_Social::List_Reply));
    peer.On(POST_READ, answer(&Sample_Social::Read_Reply));
    peer.On(INVITE_LIST, state(&Sample_Social::Invite_List_Reply));
    peer.On(INVITE, answer(&Sample_Social::Invite_Reply));
}

}  // namespace peers
