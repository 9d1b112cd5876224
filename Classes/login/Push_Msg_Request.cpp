#include "Push_Msg_Request.h"

#include <cstring>
#include <mutex>
#include <string>

#include "Info.h"
#include "engine/Log.h"

Push_Msg_Request::Push_Msg_Request(const char* userId, Net_Owner* owner) : m_Request(PACKET_TYPE, "PT_CS_PUSH_MSG", owner) {
    m_Request.Without_Version();
    {
        // A new push text is written on the GL thread under the record mutex.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        Write(m_Request.Packet());
    }
    // The account id is the player's login id: only its length is logged.
    const size_t idLen = strnlen(userId ? userId : "", 64);
    m_Request.Read_Chunk(READ_CHUNK)
        .Reply_Buffer(READ_CHUNK)
        .Sent_Line([idLen](int, int bytes) { engine::printPacketLine("PT_CS_PUSH_MSG : 보낸 메세지 --> (%zu bytes) (%d)\n", idLen, bytes); })
        .Received_Line([this](int type, int bytes) {
            m_bComplete = true;
            engine::printPacketLine("받은 메세지 --> %d (%d)\n", type, bytes);
        });
}

int Push_Msg_Request::Run() {
    const int outcome = m_Request.Run();
    // The reply may be a bare header: nothing in it is read, whatever it holds.
    return m_bComplete ? Net_Request::OK : outcome;
}

void Push_Msg_Request::Write(WM_Packet& packet) {
    const std::string text(g_Info.m_Push_Msg, strnlen(g_Info.m_Push_Msg, PUSH_TEXT_MAX));
    packet << g_Info.m_Play_Index << 0 << text.c_str();
}
