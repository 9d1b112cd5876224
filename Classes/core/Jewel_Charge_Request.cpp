/*
 * Sends the login record and platform balance in one packet and takes the new Star balance from
 * the answer. The packet is filled while the object is built; the reply step stores the result and
 * fields in m_Reply, and the commit step copies Star into g_Info only for result 0.
 */
#include "Jewel_Charge_Request.h"

#include <cstring>
#include <mutex>
#include <string>

#include "Info.h"
#include "engine/Log.h"

namespace {

const char* const TAG = "Scene_Title";

// A login-record slot as its text, never past its field.
template <size_t N>
std::string Slot(const char (&field)[N]) {
    // Stopping at N - 1 keeps the scan inside the field even when it holds no terminator.
    return std::string(field, strnlen(field, N - 1));
}

}  // namespace

Jewel_Charge_Request::Jewel_Charge_Request(Net_Owner* owner) : m_Request(PACKET_TYPE, "PT_CS_SHOP_JEWEL_CHN", owner) {
    {
        // The login texts are written on the GL thread under the record mutex.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        Write(m_Request.Packet());
    }
    // These callbacks hold this, so the object must stay in place while they can still run.
    m_Request.Sent_Line([](int, int) { QV_LOGI(TAG, "JX PAYMENT : PT_CS_SHOP_JEWEL_CHN : 보낸 메세지!!"); })
        .On_Reply([this](Net_Reply& r) {
            m_Reply.m_Result = r.Result();
            Read(r, m_Reply);
        })
        .Commit([this](const Net_Reply&) {
            if (m_Reply.m_Result != 0) {
                QV_LOGW(TAG, "JX PAYMENT : PT_CS_SHOP_JEWEL_CHN refused (%d)", m_Reply.m_Result);
                return;
            }
            QV_LOGI(TAG, "JX PAYMENT : PT_CS_SHOP_JEWEL_CHN 받은 메세지-----> (Jewel -> %d)", m_Reply.m_Star);
            g_Info.Set_Star(m_Reply.m_Star);
        });
}

// Takes no lock itself: the caller holds the record mutex.
void Jewel_Charge_Request::Write(WM_Packet& packet) {
    // Slots 2 and 6 of the login record are not sent.
    packet << static_cast<unsigned short>(2) << g_Info.m_Echo_Byte << g_Info.m_Play_Index;
    packet << Slot(g_Info.m_Open_ID).c_str() << Slot(g_Info.m_Login_Info[0]).c_str() << Slot(g_Info.m_Login_Info[2]).c_str()
           << Slot(g_Info.m_Login_Info[3]).c_str() << Slot(g_Info.m_Login_Info[4]).c_str();
    packet << Slot(g_Info.m_Balance_Value).c_str() << Slot(g_Info.m_Balance_Text).c_str() << g_Info.m_Balance;
}

// out.m_Result must be set first; with any result but 0 nothing is read and out keeps its values.
void Jewel_Charge_Request::Read(Net_Reply& r, Jewel_Charge_Reply& out) {
    if (out.m_Result == 0) r >> out.m_Star >> out.m_Paid;
}
