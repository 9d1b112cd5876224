/*
 * Turns the answers to the talk and bonus requests into plain records, then writes the accepted
 * ones into g_Info. Each Read fills its record without touching g_Info; the matching Commit comes
 * afterwards, drops a refusal and stores the rest. The place number picks the dog's fields or the
 * other set.
 */
#include "Love_Replies.h"

#include <mutex>

#include "Info.h"
#include "Love_Rules.h"
#include "Net_Reply.h"
#include "engine/Log.h"

namespace Love_Reply {

namespace {

const char* const kTag = "Love_Reply";

}  // namespace

void Read(Net_Reply& r, Talk& out) {
    out.m_Result = r.Result();
    // A refusal carries the love and the jewels too; only a done talk its cool-down.
    r >> out.m_Love >> out.m_Star;
    if (out.m_Result == 0) r >> out.m_Cool_Down;
}

void Read(Net_Reply& r, int place, Bonus& out) {
    out.m_Result = r.Result();
    r >> out.m_Kind >> out.m_Love >> out.m_Index;
    if (out.m_Result == 0 && out.m_Kind == Love_Rules::KIND_GAME) r >> out.m_Time;
    // Leaving here keeps m_bDone at its default of false, so a truncated or refused reply fails
    // the test at the top of Commit.
    if (r.Malformed() || out.m_Result != 0) return;
    const bool kind = out.m_Kind >= Love_Rules::KIND_DRAW && out.m_Kind <= Love_Rules::KIND_GAME;
    // Declining needs no bonus; a draw and a taken bonus name one the place has.
    const bool bonus = out.m_Kind == Love_Rules::KIND_RELOVE || Love_Rules::Valid_Bonus(place, out.m_Index);
    out.m_bDone = kind && bonus;
    if (!out.m_bDone) {
        QV_LOGE(kTag, "PT_CS_LOVE_BONUS: kind %d with bonus %d for place %d refused", out.m_Kind, out.m_Index, place);
    }
}

void Commit(int place, int action, const Talk& in) {
    if (in.m_Result != 0) return;
    if (action < 0 || action >= Love_Rules::kActions) return;
    const bool dog = place == Love_Rules::PLACE_DOG;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        (dog ? g_Info.m_WD_Love : g_Info.m_Fv_Love) = in.m_Love;
        (dog ? g_Info.m_fWD_Time : g_Info.m_fFv_Time)[action] = static_cast<float>(in.m_Cool_Down);
    }
    // Runs after the inner block has released the table mutex, so Set_Star is not entered with
    // that lock held.
    g_Info.Set_Star(in.m_Star);
}

void Commit(int place, const Bonus& in) {
    if (!in.Done()) return;
    const bool dog = place == Love_Rules::PLACE_DOG;
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    // A draw or a declined bonus leaves the stored index and time alone and updates the love.
    if (in.m_Kind == Love_Rules::KIND_GAME) {
        (dog ? g_Info.m_WD_Bonus_Index : g_Info.m_Fv_Bonus) = in.m_Index;
        (dog ? g_Info.m_fWD_Bonus_Time : g_Info.m_fFv_Bonus_Time) = static_cast<float>(in.m_Time);
    }
    (dog ? g_Info.m_WD_Love : g_Info.m_Fv_Love) = in.m_Love;
}

}  // namespace Love_Reply
