#include "User_Auth_Request.h"

#include <cstring>
#include <mutex>
#include <string>

#include "Info.h"
#include "NET_INFO_MGR.h"
#include "engine/Log.h"

NOTICE_TEXT* g_pNOTICE_TEXT_INFO = nullptr;
int g_NOTICE_TEXT_INFO_Count_Max = 0;
int g_NOTICE_TEXT_INFO_Index = 0;
int CHK_Version_Diff = 0;

namespace {

const char* const TAG = "Scene_Title";

// Bytes a text field takes on the wire: the text and its zero byte.
int Text_Bytes(const char* s, size_t field) { return static_cast<int>(strnlen(s ? s : "", field)) + 1; }

}  // namespace

User_Auth_Request::User_Auth_Request(const char* accountId, Net_Owner* owner)
    : m_Request(PACKET_TYPE, "PT_CS_USER_AUTH", owner) {
    QV_LOGI(TAG, "Scene_Title.NET_USER_AUTH...");
    {
        // Runs on the request thread: the friend rows may be written on the GL thread meanwhile.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        Write(m_Request.Packet(), accountId, g_Info.m_Friend_List);
    }
    // The account id is the player's login id: only its length is logged.
    const size_t idLen = strnlen(accountId ? accountId : "", 64);
    m_Request.To_Auth_Server()
        .With_Spinner()
        .Sent_Line([idLen](int, int bytes) {
            QV_LOGI(TAG, "Scene_Title.NET_USER_AUTH: PACKET_SEND : userid --> (%zu bytes) (%d)", idLen, bytes);
        })
        .Received_Line([](int type, int bytes) { QV_LOGI(TAG, "Scene_Title.NET_USER_AUTH: 받은 메세지 --> %d (%d)", type, bytes); })
        .On_Reply([this](Net_Reply& r) {
            m_Reply.m_Result = r.Result();
            Read(r, m_Reply);
        })
        .Commit([this](const Net_Reply&) {
            if (m_Reply.m_Result == 0) Commit(m_Reply);
        });
}

int User_Auth_Request::Run() {
    const int outcome = m_Request.Run();
    if (outcome == Net_Request::OLD_VERSION) CHK_Version_Diff = 1;
    if (outcome == Net_Request::OK) CHK_Version_Diff = 0;
    return outcome;
}

void User_Auth_Request::Write(WM_Packet& packet, const char* accountId, const NET_INFO_MGR& friends) {
    const std::string account(accountId ? accountId : "", strnlen(accountId ? accountId : "", 64));
    // Room left once the version, the account id and the count are written.
    int room = WM_Packet::PAYLOAD_MAX - packet.Get_Length() - static_cast<int>(account.size() + 1) - 4;
    int fit = 0;
    for (const Net_Info_Rank* f = friends.Get_First(); f; f = f->m_pNext) {
        const int need = 2 + Text_Bytes(f->m_Open_ID, sizeof f->m_Open_ID);
        if (need > room) break;
        room -= need;
        ++fit;
    }
    if (fit < friends.m_Count) QV_LOGW(TAG, "Scene_Title.NET_USER_AUTH: %d of %d friends fit the request", fit, friends.m_Count);

    packet << account.c_str() << fit;
    const Net_Info_Rank* f = friends.Get_First();
    for (int i = 0; i < fit && f; ++i, f = f->m_pNext) {
        const std::string id(f->m_Open_ID, strnlen(f->m_Open_ID, sizeof f->m_Open_ID));
        QV_LOGD(TAG, "Scene_Title.NET_USER_AUTH: send account = <%s>", id.c_str());
        packet << static_cast<unsigned short>(i) << id.c_str();
    }
}

void User_Auth_Request::Read(Net_Reply& r, User_Auth_Reply& out) {
    if (out.m_Result != 0) {
        r >> out.m_Block_Minutes >> out.m_Block_Kind;
        return;
    }
    r >> out.m_Play_Index >> out.m_Group_Index;
    unsigned short skipped = 0;
    r >> skipped;
    for (int k = 0; k < skipped && !r.Malformed(); ++k) {
        r.Skip(4);
        r.Skip_Text();
        r.Skip(4);
    }
    // The lists are sized by their counts; a count larger than the reply
    // simply runs into its end and makes the reply malformed.
    int servers = 0;
    r >> servers;
    for (int k = 0; k < servers && !r.Malformed(); ++k) {
        GAME_SERVER_INFO s{};
        r >> s.m_Value_0 >> s.m_Value_1 >> s.m_IP >> s.m_Port;
        if (!r.Malformed()) out.m_Servers.push_back(s);
    }
    int notices = 0;
    r >> notices;
    for (int k = 0; k < notices && !r.Malformed(); ++k) {
        User_Auth_Reply::Notice n{};
        r >> n.m_Text;
        if (!r.Malformed()) out.m_Notices.push_back(n);
    }
}

void User_Auth_Request::Commit(const User_Auth_Reply& reply) {
    g_Info.m_Play_Index = reply.m_Play_Index;
    g_Info.m_Group_Index = reply.m_Group_Index;
    QV_LOGI(TAG, "Scene_Title.NET_USER_AUTH: get playerIndex = %d, groupIndex = %d", reply.m_Play_Index, reply.m_Group_Index);
    Set_GAME_SERVER_INFO(reply.m_Servers.data(), static_cast<int>(reply.m_Servers.size()));

    const int count = static_cast<int>(reply.m_Notices.size());
    NOTICE_TEXT* fresh = count > 0 ? new NOTICE_TEXT[count]() : nullptr;
    for (int i = 0; i < count; ++i) std::memcpy(fresh[i], reply.m_Notices[static_cast<size_t>(i)].m_Text, sizeof(NOTICE_TEXT));
    // The screens read the notices only after this request ended (their
    // requests run one after the other); the count goes first so that no
    // reader indexes past the array being replaced; a new list is shown
    // from its first notice.
    NOTICE_TEXT* old = g_pNOTICE_TEXT_INFO;
    g_NOTICE_TEXT_INFO_Count_Max = 0;
    g_pNOTICE_TEXT_INFO = fresh;
    g_NOTICE_TEXT_INFO_Index = 0;
    g_NOTICE_TEXT_INFO_Count_Max = count;
    delete[] old;
}
