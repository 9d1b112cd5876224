/*
 * Asks the server for the player record and publishes the answer in g_Info. The constructor builds
 * the packet and registers the steps that run when the reply comes: Read decodes it into m_Record,
 * then Commit moves that record into g_Info. Read touches no shared state, while Commit changes
 * g_Info under the table mutex that also guards the building of the packet. The play and group
 * index sent here are those stored by the authentication reply, so that request has to succeed
 * first.
 */
#include "User_Info_Request.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Own_Cards.h"
#include "Util_Core_Time.h"
#include "engine/Log.h"

namespace {

const char* const TAG = "Scene_Title";

// Widens a 16-bit wire value to int without a sign: the bytes of 65535 give 65535, not -1. Use it
// wherever the record field is an int but the reply carries two bytes; a direct read into the int
// would take four and shift every later field.
int U16(Net_Reply& r) {
    unsigned short v = 0;
    r >> v;
    return v;
}

// Returns the value, so that a count can be a const local or go straight into Clamp_Count.
int I32(Net_Reply& r) {
    int v = 0;
    r >> v;
    return v;
}

// The element count comes from the array's declared size, so resizing an array in User_Info_Record
// also changes how many values are expected on the wire.
template <class T, int N>
void Read_All(Net_Reply& r, T (&dst)[N]) {
    for (T& v : dst) r >> v;
}

// Source and target must have the same element type and length, otherwise the call does not
// compile.
template <class T, int N>
void Copy_All(T (&dst)[N], const T (&src)[N]) {
    std::copy(src, src + N, dst);
}

}  // namespace

// userId is not sent; only its length goes into the log lines. The reply and commit steps capture
// this, so the object has to stay alive and at the same address until the request has ended.
User_Info_Request::User_Info_Request(const char* userId, Net_Owner* owner) : m_Request(PACKET_TYPE, "PT_CS_USER_INFO", owner) {
    QV_LOGI(TAG, "Scene_Title::NET_USER_INFO...");
    {
        // Built on the request thread: Info::Reset may run on the GL thread.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // The packet is filled at construction, not when the request runs, so later changes to the
        // indices in g_Info do not reach it.
        Write(m_Request.Packet());
    }
    // The account id is the player's login id: only its length is logged.
    const size_t idLen = strnlen(userId ? userId : "", 64);
    m_Request.Reply_Buffer(REPLY_BUFFER)
        .Read_Chunk(REPLY_BUFFER)
        .With_Spinner()
        .Sent_Line([idLen](int, int bytes) {
            QV_LOGI(TAG, "Scene_Title::NET_USER_INFO: m_User_ID = (%zu bytes) (packetsize = %d)", idLen, bytes);
        })
        .Received_Line([](int type, int bytes) { QV_LOGI(TAG, "Scene_Title::NET_USER_INFO: packetid = %d (%d)", type, bytes); })
        .On_Reply([this](Net_Reply& r) {
            // The result is stored before the test because the commit step looks at it again. With
            // any other result than 0 the remaining fields are not read.
            m_Record.m_Result = r.Result();
            if (m_Record.m_Result == 0) Read(r, m_Record);
        })
        .Commit([this, idLen](const Net_Reply&) {
            const User_Info_Record& rec = m_Record;
            QV_LOGI(TAG, "<<<<<<<<<<< %d, %d, %d, %d, ", rec.m_Review_Value[0], rec.m_Review_Value[1], rec.m_Review_Value[2],
                    rec.m_Review_Value[3]);
            QV_LOGI(TAG, "Scene_Title::NET_USER_INFO: Error = %d", rec.m_Result);
            // A refusal is logged and ends here, with g_Info unchanged and the clock not started.
            if (rec.m_Result != 0) return;
            Commit(rec);
            engine::printPacketLine("플레이어 정보 얻기 --> (%zu bytes)\n", idLen);
            // Started only after Commit has returned, so the timers it put into g_Info are already
            // the new ones.
            if (gp_Util_Core_Time) gp_Util_Core_Time->Start();
        });
}

// The cast makes the first value two bytes wide; as a plain int literal it would take four and
// push both indices out of place.
void User_Info_Request::Write(WM_Packet& packet) {
    packet << static_cast<unsigned short>(2) << g_Info.m_Play_Index << g_Info.m_Group_Index;
}

// The reply has no field tags, so position alone gives each value its meaning: adding, removing or
// reordering a read shifts everything after it. Each loop over a count sent by the server also
// stops once the reply is malformed, and half-read list entries are not kept.
void User_Info_Request::Read(Net_Reply& r, User_Info_Record& out) {
    r >> out.m_Play_Index >> out.m_Echo_Byte >> out.m_Lv >> out.m_Exp >> out.m_Money >> out.m_Star >> out.m_Choco;
    r >> out.m_Item_Kind[0] >> out.m_Item_Kind[1] >> out.m_Random_Box_State >> out.m_Choco_Timer;
    r >> out.m_Option_Choco >> out.m_Option_Message >> out.m_Present_Point >> out.m_CHAR_Slot;
    r >> out.m_WD_Bonus_Index >> out.m_WD_Bonus_Time >> out.m_WD_Love;
    Read_All(r, out.m_WD_Time);
    for (int i = 0; i < 5; ++i) QV_LOGD(TAG, "Scene_Title::NET_USER_INFO: index = %d, time = %f", i, static_cast<double>(out.m_WD_Time[i]));
    r >> out.m_Fv_Bonus >> out.m_Fv_Bonus_Time >> out.m_Fv_Love;
    Read_All(r, out.m_Fv_Time);

    // Every card is kept: the owned-card array is made large enough for them.
    const int cards = Net_Reply::Clamp_Count(I32(r), 0x7fffffff);
    QV_LOGD(TAG, "CARD %d TOTAL COUNT", cards);
    // The vector grows by one card per decoded entry instead of being sized from the count. A
    // count of a million in a short reply therefore stops at the reply's end and reserves no
    // memory for the rest.
    for (int k = 0; k < cards && !r.Malformed(); ++k) {
        OWN_CHAR_INFO c{};
        r >> c.m_Unique_ID >> c.m_CHAR_Index >> c.m_Lv;
        // Leaves before the card is logged or stored, since some of its fields may not have been
        // read.
        if (r.Malformed()) break;
        QV_LOGD(TAG, "Scene_Title::NET_USER_INFO: CARD %d, %d", c.m_Unique_ID, c.m_CHAR_Index);
        out.m_Cards.push_back(c);
    }
    Read_All(r, out.m_Equip_CHAR);
    // These four bytes are not used, but must be stepped over so that the scores start at the
    // right place.
    r.Skip(4);
    // No count precedes the scores: exactly Info::MG_COUNT values are expected.
    Read_All(r, out.m_Best_Score);
    r >> out.m_fWeek_Rank_Time >> out.m_Attendance_Count;
    r.Skip(4);  // the older gift gauge maximum: the later one stays

    const int gifts = I32(r);
    const int giftsKept = Net_Reply::Clamp_Count(gifts, Info::CHOCO_PRESENT_MAX);
    // Runs over the number sent, not the number kept. With two gifts more than CHOCO_PRESENT_MAX,
    // all pairs are read and the last two dropped; stopping at the capacity would leave their
    // bytes to be taken for the rent list.
    for (int k = 0; k < gifts && !r.Malformed(); ++k) {
        Choco_Present_Info g{};
        g.m_Play_Index = I32(r);
        g.m_fTime = static_cast<float>(I32(r));
        if (k < giftsKept && !r.Malformed()) out.m_Choco_Present.push_back(g);
    }
    const int rents = I32(r);
    for (int k = 0; k < rents && !r.Malformed(); ++k) {
        User_Info_Record::Rent_Cool_Down c{};
        r >> c.m_ID >> c.m_Sec;
        if (!r.Malformed()) out.m_Rent.push_back(c);
    }
    const int games = Net_Reply::Clamp_Count(I32(r), 0x7fffffff);
    // The unclipped count stays in games, because the marks further down follow the number sent.
    out.m_MG_Count = std::min(games, static_cast<int>(Info::MG_COUNT));
    if (games > Info::MG_COUNT) QV_LOGW(TAG, "game list of %d: %d kept", games, Info::MG_COUNT);
    for (int k = 0; k < games && !r.Malformed(); ++k) {
        const int id = I32(r);
        // Ids past the capacity are read and dropped, which keeps both the array and the read
        // position in bounds.
        if (k < Info::MG_COUNT) out.m_MG_Order[k] = id;
    }
    r >> out.m_MG_Pick >> out.m_Present_Point_Max;
    // The time and slot values up to m_CHAR_Slot_Max are two bytes each on the wire, hence U16 for
    // int fields.
    out.m_Time_Add_Sec = U16(r);
    out.m_Time_Add_Price = U16(r);
    U16(r);  // the treasure price comes again with the prices below
    out.m_CHAR_Slot_Add = U16(r);
    out.m_CHAR_Slot_Price = U16(r);
    out.m_CHAR_Slot_Max = U16(r);
    r >> out.m_Choco_Max >> out.m_fChoco_Time >> out.m_fExp_Rate >> out.m_fMoney_Rate;
    Read_All(r, out.m_CHAR_Sell_Value);
    r >> out.m_fCHAR_Sell_Rate;
    Read_All(r, out.m_Switch_A);
    Read_All(r, out.m_Game_Item_Price);
    r >> out.m_Random_Box_Value >> out.m_CHAR_Inten_Price >> out.m_CHAR_Combi_Price >> out.m_CHAR_Combi_Luck_Price;
    Read_All(r, out.m_Capsule_Price);
    r >> out.m_Random_Sale_Price;
    // Amount and price alternate on the wire, so the two arrays are filled together and Read_All
    // cannot be used. The jewel prices in the next loop are floats.
    for (int i = 0; i < 6; ++i) r >> out.m_Shop_Money[i] >> out.m_Shop_Money_Price[i];
    for (int i = 0; i < 6; ++i) r >> out.m_Shop_Jewel[i] >> out.m_fShop_Jewel_Price[i];
    for (int i = 0; i < 6; ++i) r >> out.m_Shop_Choco[i] >> out.m_Shop_Choco_Price[i];

    // A 16-bit count is at most 65535, so the cast back to unsigned short in Commit loses nothing.
    const int banners = U16(r);
    for (int k = 0; k < banners && !r.Malformed(); ++k) {
        Rank_Banner_Info b{};
        r >> b.m_ID >> b.m_Pic >> b.m_Action;
        if (!r.Malformed()) out.m_Banners.push_back(b);
    }
    Read_All(r, out.m_Switch_B);
    r >> out.m_wSchool >> out.m_Option_Info_Open >> out.m_MG_Pick_State;
    // One mark per listed game, as many as the list's count said.
    for (int k = 0; k < games && !r.Malformed(); ++k) {
        unsigned char mark = 0;
        r >> mark;
        // Mark k belongs to game k of m_MG_Order, so both loops drop the same surplus entries.
        if (k < Info::MG_COUNT) out.m_MG_Order_State[k] = mark;
    }
    out.m_Mission_Luck_Price = U16(r);
    Read_All(r, out.m_Reversal_Price);
    r >> out.m_wMission_Bonus_Count_Max >> out.m_wMission_Value >> out.m_wSchool_Value;
    out.m_Action_Point_Max = U16(r);
    for (REVERSAL_EFFECT& e : out.m_Reversal_Effect) {
        r >> e.m_Score;
        // The score is read at its own width, but the two values after it are 16-bit and widened.
        e.m_Sec = U16(r);
        e.m_Shield = U16(r);
    }
    r >> out.m_Trend_Event;
    for (int& v : out.m_Review_Value) v = U16(r);
    out.m_Card_Pack_Price = U16(r);
}

// Takes the table mutex itself, and std::mutex is not recursive, so the caller must not hold it.
// The three arrays are allocated and filled before locking, which keeps the locked part short and
// leaves g_Info as it was if one of those allocations throws.
void User_Info_Request::Commit(const User_Info_Record& rec) {
    Info& in = g_Info;
    // Built aside, swapped in under the table mutex, old ones freed after.
    // Room for the whole bag as well, so that a card appended below the capacity fits.
    const int cardRoom = Own_Cards::Room(rec.m_CHAR_Slot_Max, rec.m_CHAR_Slot, static_cast<int>(rec.m_Cards.size()));
    // The trailing parentheses value-initialise the slots beyond the received cards, so spare room
    // holds no leftover memory.
    OWN_CHAR_INFO* cards = new OWN_CHAR_INFO[static_cast<size_t>(cardRoom)]();
    std::copy(rec.m_Cards.begin(), rec.m_Cards.end(), cards);
    // Allocated at full capacity even for an empty list. The copy fits because Read kept no more
    // than CHOCO_PRESENT_MAX gifts.
    Choco_Present_Info* gifts = new Choco_Present_Info[Info::CHOCO_PRESENT_MAX]();
    std::copy(rec.m_Choco_Present.begin(), rec.m_Choco_Present.end(), gifts);
    // Stays null when the reply lists no banners, which is what the swap further down tests.
    Rank_Banner_Info* banners = nullptr;
    if (!rec.m_Banners.empty()) {
        banners = new Rank_Banner_Info[rec.m_Banners.size()]();
        std::copy(rec.m_Banners.begin(), rec.m_Banners.end(), banners);
    }

    // A unique_lock, so that it can be released before the old arrays are freed.
    std::unique_lock<std::mutex> lock(in.Table_Mutex());
    in.m_Play_Index = rec.m_Play_Index;
    in.m_Echo_Byte = rec.m_Echo_Byte;
    in.m_Lv = rec.m_Lv;
    in.m_Exp = rec.m_Exp;
    in.Set_Money(rec.m_Money);
    in.Set_Star(rec.m_Star);
    in.Set_Choco(rec.m_Choco);
    in.Set_Item_Kind(rec.m_Item_Kind[0], rec.m_Item_Kind[1]);
    in.m_Random_Box_State = rec.m_Random_Box_State;
    in.m_Option_Choco = rec.m_Option_Choco;
    in.m_Option_Message = rec.m_Option_Message;
    in.m_Present_Point = rec.m_Present_Point;
    in.m_CHAR_Slot = rec.m_CHAR_Slot;
    in.m_WD_Bonus_Index = rec.m_WD_Bonus_Index;
    in.m_fWD_Bonus_Time = static_cast<float>(rec.m_WD_Bonus_Time);
    in.m_WD_Love = rec.m_WD_Love;
    for (int i = 0; i < 5; ++i) in.m_fWD_Time[i] = static_cast<float>(rec.m_WD_Time[i]);
    in.m_Fv_Bonus = rec.m_Fv_Bonus;
    in.m_fFv_Bonus_Time = static_cast<float>(rec.m_Fv_Bonus_Time);
    in.m_Fv_Love = rec.m_Fv_Love;
    for (int i = 0; i < 5; ++i) in.m_fFv_Time[i] = static_cast<float>(rec.m_Fv_Time[i]);

    // The old pointer is only remembered here. Array and count change under the same lock, so a
    // reader holding the mutex cannot pair the new count with the old array.
    OWN_CHAR_INFO* oldCards = in.m_pOWN_CHAR_INFO;
    in.m_pOWN_CHAR_INFO = cards;
    in.m_CHAR_Count = static_cast<int>(rec.m_Cards.size());
    Copy_All(in.m_Equip_CHAR, rec.m_Equip_CHAR);
    for (int g = 0; g < Info::MG_COUNT; ++g) in.Set_Score(g, rec.m_Best_Score[g], true);
    in.m_fWeek_Rank_Time = rec.m_fWeek_Rank_Time;
    in.m_Attendance_Count = rec.m_Attendance_Count;
    // The flag is only raised here; a count of 0 leaves it as it was.
    if (rec.m_Attendance_Count > 0) in.m_bAttendance_Show = 1;

    Choco_Present_Info* oldGifts = in.m_pChoco_Present;
    in.m_pChoco_Present = gifts;
    in.m_Choco_Present_Count = static_cast<int>(rec.m_Choco_Present.size());
    for (const User_Info_Record::Rent_Cool_Down& c : rec.m_Rent) {
        auto* row = new Friend_Invite_Info{};
        row->m_ID = c.m_ID;
        row->m_fTime = static_cast<float>(c.m_Sec);
        in.m_Rent_Friend_List.Add(row);
    }

    in.m_MG_Count = rec.m_MG_Count;
    // Goes through the whole array so that no game of an earlier record survives. With a count of
    // 2 and the order 4, 1 the result is 4, 1, -1, -1 and so on, with state 0 from the third entry
    // on.
    for (int k = 0; k < Info::MG_COUNT; ++k) {
        in.m_MG_Order[k] = k < rec.m_MG_Count ? rec.m_MG_Order[k] : -1;
        in.m_MG_Order_State[k] = k < rec.m_MG_Count ? rec.m_MG_Order_State[k] : 0;
    }
    in.m_MG_Pick = rec.m_MG_Pick;
    in.m_MG_Pick_State = rec.m_MG_Pick_State;
    in.m_Present_Point_Max = rec.m_Present_Point_Max;
    in.m_Time_Add_Sec = rec.m_Time_Add_Sec;
    in.m_Time_Add_Price = rec.m_Time_Add_Price;
    in.m_CHAR_Slot_Add = rec.m_CHAR_Slot_Add;
    in.m_CHAR_Slot_Price = rec.m_CHAR_Slot_Price;
    in.m_CHAR_Slot_Max = rec.m_CHAR_Slot_Max;
    in.m_Choco_Max = rec.m_Choco_Max;
    in.m_fChoco_Time = rec.m_fChoco_Time;
    in.m_fExp_Rate = rec.m_fExp_Rate;
    in.m_fMoney_Rate = rec.m_fMoney_Rate;
    Copy_All(in.m_CHAR_Sell_Value, rec.m_CHAR_Sell_Value);
    in.m_fCHAR_Sell_Rate = rec.m_fCHAR_Sell_Rate;
    // The countdown matters only below the maximum. With 3 of 5 and a timer of 120, m_fChoco_Left
    // becomes 120 and regeneration is switched on; with 5 of 5 neither field is touched.
    if (rec.m_Choco < rec.m_Choco_Max) {
        in.m_fChoco_Left = static_cast<float>(rec.m_Choco_Timer);
        in.m_bChoco_Regen = 1;
    }
    std::copy(rec.m_Switch_A, rec.m_Switch_A + 10, in.m_bSwitch);
    // m_bSwitch needs at least 17 elements for this: the seven values land at index 10 to 16.
    std::copy(rec.m_Switch_B, rec.m_Switch_B + 7, in.m_bSwitch + 10);
    Copy_All(in.m_Game_Item_Price, rec.m_Game_Item_Price);
    in.m_Random_Box_Value = rec.m_Random_Box_Value;
    in.m_CHAR_Inten_Price = rec.m_CHAR_Inten_Price;
    in.m_CHAR_Combi_Price = rec.m_CHAR_Combi_Price;
    in.m_CHAR_Combi_Luck_Price = rec.m_CHAR_Combi_Luck_Price;
    Copy_All(in.m_Capsule_Price, rec.m_Capsule_Price);
    in.m_Random_Sale_Price = rec.m_Random_Sale_Price;
    Copy_All(in.m_Shop_Money, rec.m_Shop_Money);
    Copy_All(in.m_Shop_Money_Price, rec.m_Shop_Money_Price);
    Copy_All(in.m_Shop_Jewel, rec.m_Shop_Jewel);
    Copy_All(in.m_fShop_Jewel_Price, rec.m_fShop_Jewel_Price);
    Copy_All(in.m_Shop_Choco, rec.m_Shop_Choco);
    Copy_All(in.m_Shop_Choco_Price, rec.m_Shop_Choco_Price);

    // Without banners only the count changes; the old rows stay allocated.
    Rank_Banner_Info* oldBanners = nullptr;
    // The old array is handed over for deletion only when a new one takes its place; otherwise
    // oldBanners stays null and deleting it does nothing.
    if (banners) {
        oldBanners = in.m_pRank_Banner;
        in.m_pRank_Banner = banners;
    }
    // Readers have to go by this count: the pointer may still be set when it is 0.
    in.m_wRank_Banner_Count = static_cast<unsigned short>(rec.m_Banners.size());
    in.m_wSchool = rec.m_wSchool;
    in.m_Option_Info_Open = rec.m_Option_Info_Open;
    in.m_Mission_Luck_Price = rec.m_Mission_Luck_Price;
    Copy_All(in.m_Reversal_Price, rec.m_Reversal_Price);
    in.m_wMission_Bonus_Count_Max = rec.m_wMission_Bonus_Count_Max;
    in.m_wMission_Value = rec.m_wMission_Value;
    in.m_wSchool_Value = rec.m_wSchool_Value;
    in.m_Action_Point_Max = rec.m_Action_Point_Max;
    Copy_All(in.m_Reversal_Effect, rec.m_Reversal_Effect);
    in.m_Trend_Event = rec.m_Trend_Event;
    Copy_All(in.m_Review_Value, rec.m_Review_Value);
    in.m_Card_Pack_Price = rec.m_Card_Pack_Price;
    lock.unlock();

    // g_Info no longer points to these arrays, so they can be freed without the lock. Any row
    // pointer taken from them earlier is invalid from here on and has to be fetched again under
    // the mutex.
    delete[] oldCards;
    delete[] oldGifts;
    delete[] oldBanners;
}
