/*
 * Writes the fields of the school screens' packets, reads their replies and applies the accepted
 * ones. Each writer starts with Prefix and then adds its own fields in the order the packet needs.
 * The two Run functions carry a whole request for any screen: the caller passes in the flags, and
 * the result decides which one is raised. Changes to g_Info happen in commit steps, and only on
 * result 0.
 */
#include "School_Requests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Choco_Present.h"
#include "Info.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "engine/Log.h"

namespace School_Requests {

namespace {

const char* const kTag = "School_Requests";

void Prefix(Net_Request& req) { req << g_Info.m_Echo_Byte << g_Info.m_Play_Index; }

// Cuts a text to fit and always ends it with a zero byte. strnlen stops at M, so an unterminated
// source is not read past its end; a 64-byte destination takes at most 63 bytes, with the zero at
// dst[63] at the latest.
template <size_t N, size_t M>
void Copy_Field(char (&dst)[N], const char (&src)[M]) {
    // The source may fill its field without a zero byte.
    const size_t len = std::min(strnlen(src, M), N - 1);
    std::memcpy(dst, src, len);
    dst[len] = '\0';
}

}  // namespace

void Choco_Permission(Net_Request& req, int accept) {
    Prefix(req);
    req << accept;
}

void Choco_Present(Net_Request& req, const char* nickname, const Target& to) {
    Prefix(req);
    // A null nickname is sent as an empty text, so the field is still present and the two indexes
    // after it keep their places.
    req << (nickname ? nickname : "") << to.m_Play_Index << to.m_Group_Index;
    req.Ints_Before_Result(2);
}

void Read(Net_Reply& r, Choco_Present_Reply& out) { r >> out.m_Present_Point >> out.m_Action_Point >> out.m_Seconds; }

void Commit(const Choco_Present_Reply& in, int receiver) {
    // The reply's points replace the old ones and are not added to them, so they are taken as new
    // totals.
    g_Info.m_Present_Point = in.m_Present_Point;
    g_Info.m_Action_Point = in.m_Action_Point;
    Set_Choco_Cool_Down(receiver, static_cast<float>(in.m_Seconds));
}

void Option_CHK(Net_Request& req, const Target& who) {
    Prefix(req);
    req << who.m_Play_Index << who.m_Group_Index;
    req.Ints_Before_Result(2);
}

void Read(Net_Reply& r, Option_Reply& out) { r >> out.m_Accept >> out.m_Message; }

int Run_Option_CHK(Net_Owner* owner, const Target& who, Option_Reply& out, std::atomic<int>& ready,
                   std::atomic<int>& refused, int refusedValue) {
    // Decoded aside, so out changes only on a success and never holds half an answer.
    Option_Reply t;
    Net_Request req(PT_CS_OPTION_CHK, "PT_CS_OPTION_CHK", owner);
    Option_CHK(req, who);
    req.Received_Line([](int, int) { engine::printPacketLine("받은 메세지 --> END\n"); });
    req.With_Spinner()
        .On_Reply([&](Net_Reply& r) {
            if (r.Result() == 0) Read(r, t);
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() != 0) {
                QV_LOGW(kTag, "PT_CS_OPTION_CHK: refused with result %d", r.Result());
                refused.store(refusedValue, std::memory_order_release);
                return;
            }
            out = t;
            // Raised after out is written; the release order makes out visible to a reader that
            // loads the flag with acquire.
            ready.store(1, std::memory_order_release);
        });
    return req.Run();
}

void Profile(Net_Request& req, const Target& who) {
    Prefix(req);
    req << who.m_Play_Index << who.m_Group_Index;
    req.Ints_Before_Result(2);
}

void Read(Net_Reply& r, Profile_Reply& out) {
    // Id and level alternate card by card, so reading both ids first would shift the fields.
    r >> out.m_CHAR_ID[0] >> out.m_CHAR_Lv[0] >> out.m_CHAR_ID[1] >> out.m_CHAR_Lv[1];
}

void Own_Texts(Admission& out) {
    // Emptied before the lookup, so a player missing from the list sends empty texts and not
    // leftovers. m_School is not touched here.
    out.m_Nickname[0] = out.m_Open_ID[0] = out.m_Pic[0] = '\0';
    // Held until the last copy, because me points into the shared list and may be used only under
    // the lock.
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const Net_Info_Rank* me = g_Info.m_Friend_List.Find_INFO(g_Info.m_Play_Index);
    if (!me) return;
    Copy_Field(out.m_Nickname, me->m_Nickname);
    Copy_Field(out.m_Open_ID, me->m_Open_ID);
    Copy_Field(out.m_Pic, me->m_Pic);
}

void School_Admission(Net_Request& req, const Admission& a) {
    Prefix(req);
    // The casts choose the const char* form, which relies on the zero byte Copy_Field leaves in
    // each field.
    req << a.m_School << static_cast<const char*>(a.m_Nickname) << static_cast<const char*>(a.m_Open_ID)
        << static_cast<const char*>(a.m_Pic);
}

int Run_Admission(Net_Owner* owner, const Admission& a, std::atomic<int>& joined, std::atomic<int>& refused,
                  int refusedValue) {
    Net_Request req(PT_CS_SCHOOL_ADMISSION, "PT_CS_SCHOOL_ADMISSION", owner);
    School_Admission(req, a);
    req.With_Spinner()
        .Commit([&](const Net_Reply& r) {
            // The school comes from the request and not from the reply, so a must stay unchanged
            // until Run returns.
            if (r.Result() == 0) g_Info.m_wSchool = a.m_School;
        })
        .Screen([&](const Net_Reply& r) {
            if (r.Result() == 0) {
                joined.store(1, std::memory_order_release);
                return;
            }
            QV_LOGW(kTag, "PT_CS_SCHOOL_ADMISSION: refused with result %d", r.Result());
            refused.store(refusedValue, std::memory_order_release);
        });
    return req.Run();
}

void Proud(Net_Request& req) { Prefix(req); }

}  // namespace School_Requests
