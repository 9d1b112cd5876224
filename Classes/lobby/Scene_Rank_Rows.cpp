// The lobby's ranking rows: the friend rows with the banner row, the second
// tab's rows, the rank-down popup the friend rows open, the tabs, and the
// touches that drag the lists and tap rows and banners.
#include "Scene_Rank.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "GAME_INFO_TEXT.h"
#include "Info.h"
#include "Java_Bridge.h"
#include "Lobby_Layout.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "NET_INFO_MGR.h"
#include "Patch_Download.h"
#include "Player_Info_Parts.h"
#include "Popup_Kit.h"
#include "Random_Draw.h"
#include "RankInfo.h"
#include "Screen_Util.h"
#include "Server_Config.h"
#include "Text_Copy.h"
#include "Util_Head.h"
#include "Util_Nickname.h"
#include "Util_Rank_Num.h"
#include "Util_Week_Rank_Box.h"
#include "engine/CallFunc.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"

using namespace lobby;

namespace {

// Comma-separated decimal score.
std::string Comma(int value) {
    // MAKE_NUMBER_COMMA rewrites the text in place, so the buffer must hold more than the bare
    // digits. The longest int, -2147483648, takes 11 characters before any comma.
    char text[64];
    std::snprintf(text, sizeof text, "%d", value);
    MAKE_NUMBER_COMMA(text);
    return text;
}

// Copies of a record list's entries in ranking order, the list itself put
// into that order as well. Copies are taken and the list relinked under the
// record mutex; the order is worked out without it.
std::vector<Net_Info_Rank> Ranked_Copies(NET_INFO_MGR& list) {
    // The two vectors run in parallel: entries[k] is the copy of the list node rows[k].
    std::vector<Net_Info_Rank> entries;
    std::vector<Net_Info_Rank*> rows;
    // Call it with the mutex held, as it takes no lock itself. It clears both vectors first, so
    // the second call below starts afresh.
    auto copy = [&] {
        entries.clear();
        rows.clear();
        for (Net_Info_Rank* e = list.Get_First(); e; e = e->m_pNext) {
            rows.push_back(e);
            entries.emplace_back();
            entries.back().Copy(e);
        }
    };
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        copy();
    }
    // The order holds indices into entries, best place first. It is computed from the copies, so
    // the list may change while this runs.
    const std::vector<int> order = NET_INFO_MGR::Rank_Order(NET_INFO_MGR::Rank_Keys(entries, g_Info.m_Play_Index));
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        // A false result means that rows no longer matches the list, so the computed order is
        // useless. Sorting and copying then happen under this same lock, and entries is already in
        // ranking order when it is returned.
        if (!list.Apply_Order(rows, order)) {
            // The list changed meanwhile: sorted and copied as it stands now.
            list.Short();
            copy();
            return entries;
        }
    }
    std::vector<Net_Info_Rank> ranked;
    ranked.reserve(entries.size());
    // With the order 2, 0, 1 the result is entries[2], entries[0], entries[1].
    for (int k : order) ranked.push_back(entries[static_cast<size_t>(k)]);
    return ranked;
}

// Scene ids that navigation builds a screen for (17 has none).
bool Is_Scene_Id(int code) { return code >= 0 && code <= 19 && code != 17; }

}  // namespace

// ===========================================================================
// ranking rows
// ===========================================================================

void Scene_Rank::Build_Filler_Row(Game_Info_Rank& row, int i, engine::Layer* layer) {
    // A filler row has a background and nothing else. Without m_pHead it is passed over by
    // ccTouchesEnded, so tapping it does nothing.
    row.m_pBG = Cell(kRow_Sheet, 0, 160, 426, 80);
    row.m_pBG->setScaleX(m_fScale_X);
    row.m_pBG->setScaleY(m_fScale_Y);
    row.m_pBG->setPosition(Rank_Row_List::Rest_Centre(i));
    layer->addChild(row.m_pBG, kRow_Z);
}

// The row has no card, so m_CHAR_ID carries the banner's action code instead; ccTouchesEnded hands
// it to Banner_Action. It starts as BANNER_NONE, which makes a row without a banner do nothing
// when tapped.
void Scene_Rank::Build_Banner_Row(Game_Info_Rank& row, int i) {
    row.m_Play_Index = Rank_Row_List::PLAY_INDEX_BANNER;
    row.m_CHAR_ID = BANNER_NONE;
    const char* picture = nullptr;
    {
        // The lock lasts from reading the count to the last use of the banner, since the reference
        // points into the shared table.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        const int n = g_Info.m_pRank_Banner ? g_Info.m_wRank_Banner_Count : 0;
        // A missing table counts as zero banners. This test also keeps the remainder below from
        // dividing by zero.
        if (n > 0) {
            const Rank_Banner_Info& banner = g_Info.m_pRank_Banner[QV_lrand48() % n];
            row.m_CHAR_ID = banner.m_Action;
            char name[sizeof banner.m_Pic + 1];
            // m_Pic may fill its whole array without a closing zero. The precision stops the read
            // at the array's end, and the buffer is one byte longer for the terminator.
            std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof banner.m_Pic), banner.m_Pic);
            // The picture name comes from data, so a name with more than a plain file name in it
            // is not opened. The row then keeps its action code but gets the blank strip below.
            if (Patch_Download::Is_Plain_Name(name)) {
                row.m_pBG = Cell(name, 0, 0, 426, 80);
            } else {
                QV_LOGE(kTag, "Scene_Rank::updateTime_GradeRank: banner picture refused (not a plain file name)");
            }
        } else {
            QV_LOGW(kTag, "Scene_Rank::updateTime_GradeRank: no banner in the record, an empty banner row");
        }
    }
    (void)picture;
    // Reached without a background when there was no banner or its name was refused; every banner
    // row has to end up with one, as it is tapped through its background.
    if (!row.m_pBG) row.m_pBG = Cell(kRow_Sheet, 0, 160, 426, 80);
    row.m_pBG->setScaleX(m_fScale_X);
    row.m_pBG->setScaleY(m_fScale_Y);
    row.m_pBG->setPosition(Rank_Row_List::Rest_Centre(i));
    m_pRank_Layer[TAB_FRIEND]->addChild(row.m_pBG, kRow_Z);
}

// Copies the data only and makes no nodes. It runs for rows that are built later as well, because
// Find and Rank_Down_Group look at the play index of rows not yet on the screen.
void Scene_Rank::Fill_Row(Game_Info_Rank& row, const Net_Info_Rank& e, bool friendRow) {
    // A friend entry with a negative play index keeps the level, card and school the row already
    // had. Name, index and score are taken over in either case.
    if (!friendRow || e.m_Play_Index >= 0) {
        row.m_Lv = e.m_Lv;
        row.m_CHAR_ID = e.m_CHAR_ID;
        row.m_CHAR_Lv = e.m_wCHAR_Lv;
        if (friendRow) row.m_wSchool_ID = e.m_wSchool_ID;
    }
    char name[sizeof e.m_Nickname + 1];
    // The nickname gets the same bounded copy as the banner picture, in case it fills its array.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof e.m_Nickname), e.m_Nickname);
    row.m_Play_Index = e.m_Play_Index;
    Copy_Text(row.m_Nickname, name);
    if (friendRow) {
        row.m_Group_Index = e.m_Group_Index;
        std::snprintf(row.m_Open_ID, sizeof row.m_Open_ID, "%.*s", static_cast<int>(sizeof e.m_Open_ID), e.m_Open_ID);
    }
    row.m_Score = e.m_Score;
}

// The builder given to Rank_Row_List::Create for rows left for later. It reads the copies kept in
// m_Friend_Copies or m_School_Copies, so these must live as long as rows are waiting. Own rows
// never come this way, hence the false at the end.
void Scene_Rank::Build_Waiting_Row(bool friendRow, int i) {
    const std::vector<Row_Source>& sources = friendRow ? m_Friend_Source : m_School_Source;
    const std::vector<Net_Info_Rank>& copies = friendRow ? m_Friend_Copies : m_School_Copies;
    if (i < 0 || static_cast<size_t>(i) >= sources.size()) return;
    const Row_Source& source = sources[static_cast<size_t>(i)];
    // Rows that were built straight away have no source noted, and they end here with nothing
    // done.
    if (source.entry < 0 || static_cast<size_t>(source.entry) >= copies.size()) return;
    Rank_Row_List& rows = friendRow ? m_Friend_Rows : m_School_Rows;
    Build_Row(rows.Row(i), copies[static_cast<size_t>(source.entry)], i, source.rank, friendRow, false);
}

// Needs Fill_Row first: the card and its level are read from the row, while picture, name and
// score come from the entry. The nodes are made without positions, apart from the background;
// Layout_Row places them at the end.
void Scene_Rank::Build_Row(Game_Info_Rank& row, const Net_Info_Rank& e, int i, int rank, bool friendRow, bool own) {
    engine::Layer* layer = m_pRank_Layer[friendRow ? TAB_FRIEND : TAB_SCHOOL];
    // The sheet holds three strips of 80 pixels: y 0 for the own row, 80 for other players, 160
    // for fillers.
    row.m_pBG = Cell(kRow_Sheet, 0, own ? 0 : 80, 426, 80);
    row.m_pBG->setScaleX(m_fScale_X);
    row.m_pBG->setScaleY(m_fScale_Y);
    row.m_pBG->setPosition(Rank_Row_List::Rest_Centre(i));
    layer->addChild(row.m_pBG, kRow_Z);

    row.m_pHead = RankInfo::createHead(e.m_Pic, e.m_User_Type);
    row.m_pHead->setScaleX(0.5f * m_fScale_X);
    row.m_pHead->setScaleY(0.5f * m_fScale_Y);
    layer->addChild(row.m_pHead, kRow_Z);
    // A negative id means no card. An id the card table does not know is logged, and the row is
    // shown without a card instead of failing.
    if (row.m_CHAR_ID >= 0) {
        if (g_Info.Get_CHAR_INFO(row.m_CHAR_ID)) {
            row.m_CHAR.Init_GAME_INFO_CHAR(layer, kRow_Z, 0, row.m_CHAR_ID, static_cast<unsigned short>(row.m_CHAR_Lv), 0.264f,
                                           GAME_INFO_CHAR::TYPE_PICTURE);
        } else {
            QV_LOGW(kTag, "Scene_Rank: card %d of row %d is not in the card table, shown without", row.m_CHAR_ID, i);
        }
    }
    char name[sizeof e.m_Nickname + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof e.m_Nickname), e.m_Nickname);
    row.m_pNickname_Label = Text(name, 22, friendRow ? engine::Color3B(64, 64, 64) : engine::Color3B(255, 60, 64));
    row.m_pNickname_Label->setAnchorPoint(engine::Point(0.f, 0.5f));
    row.m_pNickname_Label->setScaleX(m_fScale_X);
    row.m_pNickname_Label->setScaleY(m_fScale_Y);
    layer->addChild(row.m_pNickname_Label, kRow_Z);
    // Ranks up to 99 are drawn with the picture digits, 100 and above with a plain label. Only one
    // of m_Rank_Num and m_pRank_Label is therefore set up for a row.
    if (rank < 100) {
        row.m_Rank_Num.Init(layer, kRow_Z, true);
        row.m_Rank_Num.Set_Num(rank, 0, 0, true);
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", rank);
        engine::Label* label = Text(text, 30, engine::Color3B(0, 0, 0));
        label->setScaleX(m_fScale_X);
        label->setScaleY(m_fScale_Y);
        layer->addChild(label, kRow_Z);
        row.m_pRank_Label = label;
    }
    engine::DigitLabel* score = Digits(Comma(e.m_Score).c_str(), "No_Common_Middle(17x26).png", 17, 26);
    score->setAnchorPoint(engine::Point(0.f, 0.5f));
    score->setScaleX(m_fScale_X);
    score->setScaleY(m_fScale_Y);
    layer->addChild(score, kRow_Z);
    row.m_pScore_Label = score;

    if (friendRow) {
        if (own) {
            Build_Accept_Switch(row);
        } else {
            auto cell = [](float y) { return Cell("Btn_Common(81x62).png", 0, y, 81, 62); };
            engine::MenuItem* gift = engine::MenuItem::create(cell(0), cell(0), cell(124), this, &Scene_Rank::Callback_List_Choco);
            // The tag carries the row index, so the shared callback can find the row from its
            // sender.
            gift->setTag(i);
            // Gift buttons start disabled.
            gift->setEnabled(false);
            Menu_Ex* menu = Menu_Ex::create(gift, nullptr);
            menu->m_Scale_X = 1.f;
            menu->m_Scale_Y = 1.f;
            menu->setAnchorPoint(engine::Point(0, 0));
            menu->setScaleX(m_fScale_X);
            menu->setScaleY(m_fScale_Y);
            layer->addChild(menu, kRow_Z);
            row.m_pRent_Menu = menu;
        }
        row.m_pTime_Label = Digits("00:00", "No_Common_Tiny(13x20).png", 13, 20);
        row.m_pTime_Label->setAnchorPoint(engine::Point(1.f, 0.5f));
        row.m_pTime_Label->setScaleX(m_fScale_X);
        row.m_pTime_Label->setScaleY(m_fScale_Y);
        // The time is hidden until it is needed, but made now so that Layout_Row can place it with
        // the rest.
        row.m_pTime_Label->setVisible(false);
        layer->addChild(row.m_pTime_Label, kRow_Z);
    }
    Rank_Row_List::Layout_Row(row);
}

// The own row's accept-gifts switch, in the picture of the record's switch.
void Scene_Rank::Build_Accept_Switch(Game_Info_Rank& row) {
    engine::Layer* layer = m_pRank_Layer[TAB_FRIEND];
    // May be called again to change the picture: the old menu is removed here, and Layout_Row at
    // the end gives the new one its place.
    if (row.m_pRent_Menu) row.m_pRent_Menu->removeFromParent();
    const int on = g_Info.m_Option_Choco;
    engine::MenuItem* item = nullptr;
    // Value 0 takes the cell at x 162 and value 1 the one at x 81. Any other value gives an item
    // without a picture that keeps its callback.
    if (on == 0 || on == 1) {
        auto cell = [on] { return Cell("Btn_Common(81x62).png", on == 0 ? 162.f : 81.f, 124, 81, 62); };
        item = engine::MenuItem::create(cell(), cell(), cell(), this, &Scene_Rank::Callback_List_Choco_Set);
    } else {
        item = engine::MenuItem::create(nullptr, nullptr, nullptr, this, &Scene_Rank::Callback_List_Choco_Set);
    }
    Menu_Ex* menu = Menu_Ex::create(item, nullptr);
    menu->m_Scale_X = 1.f;
    menu->m_Scale_Y = 1.f;
    menu->setAnchorPoint(engine::Point(0, 0));
    menu->setScaleX(m_fScale_X);
    menu->setScaleY(m_fScale_Y);
    // A menu made while a popup holds the input must not take touches, so it follows the present
    // state.
    menu->setTouchEnabled(m_bInput_Blocked == 0);
    layer->addChild(menu, kRow_Z);
    row.m_pRent_Menu = menu;
    Rank_Row_List::Layout_Row(row);
}

// Turns the received friend list into rows: the row count first, then copies and data, then
// scrolling and building the shown rows. The rank-down popup comes after them, as it reads both
// the rows and the own index.
void Scene_Rank::updateTime_GradeRank(float) {
    m_Rank_List_Network.store(0, std::memory_order_release);
    QV_LOGD(kTag, "Scene_Rank::updateTime_Rank: set m_Rank_List_Network = 0");
    if (g_Info.m_New_Post_Count > 0) m_pNew_Post->setVisible(true);

    // On entry this is the number of entries; below it is overwritten with the number of rows. It
    // must be set anew before another run, or the banner row would be added twice.
    const int n = m_Rank_List_Count_Max;
    // One row more than entries, for the banner, and never fewer than the screen shows. If
    // kShown_Rows were 6, 3 entries would give 6 rows, two of them fillers, and 10 entries would
    // give 11.
    int count = n + 1 < Rank_Row_List::kShown_Rows ? Rank_Row_List::kShown_Rows : n + 1;
    m_Rank_List_Count_Max = count;
    QV_LOGD(kTag, "Scene_Rank::updateTime...: m_rank_List_Count_Max = %d", count);
    m_Friend_Rows.Create(count, [this](int row) { Build_Waiting_Row(true, row); });

    // Copies of the entries: the rows are built without the record mutex.
    m_Friend_Copies = Ranked_Copies(g_Info.m_Friend_List);
    const std::vector<Net_Info_Rank>& entries = m_Friend_Copies;
    m_Friend_Source.assign(static_cast<size_t>(count), Row_Source{});
    // i is the row, k the entry and r the rank. They part at the banner: with the player second,
    // row 0 is entry 0 with rank 1, row 1 the banner, row 2 the player with rank 2, and row 3 is
    // entry 2 with rank 3.
    int i = 0, r = 1;
    size_t k = 0;
    while (i < count) {
        if (i >= n + 1 && n + 1 < Rank_Row_List::kShown_Rows) {
            Build_Filler_Row(m_Friend_Rows.Row(i), i, m_pRank_Layer[TAB_FRIEND]);
            ++i;
            continue;
        }
        // The list may hold fewer entries than were announced; the loop then stops and the
        // remaining rows stay unbuilt.
        if (k >= entries.size()) break;
        const Net_Info_Rank& e = entries[k];
        const bool own = e.m_Play_Index == g_Info.m_Play_Index;
        if (own) {
            Build_Banner_Row(m_Friend_Rows.Row(i), i);
            // This is the banner's row, and also the player's zero-based place in the list, since
            // one row was used for each entry above. Build_Rank_Down_Popup relies on that second
            // meaning.
            g_Info.m_My_Friend_Index = i;
            // The banner may have taken the last row, and then there is none for the player.
            if (++i >= count) break;
        }
        Fill_Row(m_Friend_Rows.Row(i), e, true);
        // The own row has to be built now, because Build_Waiting_Row always builds a row as
        // another player's. The first row is built now too; the others just note their entry and
        // rank.
        if (own || i == 0)
            Build_Row(m_Friend_Rows.Row(i), e, i, r, true, own);
        else
            m_Friend_Source[static_cast<size_t>(i)] = Row_Source{static_cast<int>(k), r};
        ++k;
        ++r;
        ++i;
    }
    // The number of entries placed, without banner and fillers.
    m_Friend_Entries = static_cast<int>(k);
    // Set before the rank-down popup is built below, which sets both back to 0 for as long as it
    // stands.
    m_Review_Check = 1;
    m_Offer_Check = 1;

    m_Friend_Rows.Compute_Bounds();
    // A player who is not in the list leaves it at its first position.
    const int own = m_Friend_Rows.Find(g_Info.m_Play_Index);
    if (own >= 0) Set_Rank_List_Index(Rank_Row_List::Start_Index(own, count));
    // Comes after the scrolling, so the rows built are those at the final position.
    m_Friend_Rows.Build_Shown();
    m_Friend_Rows.Gift_Band(m_Friend_Entries, kGift_Build_High, kGift_Build_Low);

    if (m_Rank_Down_Index > 0) Build_Rank_Down_Popup(m_Rank_Down_Index);
    if (g_Info.m_Attendance_Count > 0) CHK_FOCUS();
    if (m_pWeek_Box && m_pWeek_Box->getParent() == this && m_pWeek_Box->isVisible()) CHK_FOCUS();
    Action_Refresh();

    // The flag lives in g_Info and outlasts this scene, so this branch runs for the first friend
    // list alone. The second list is requested only if its switch is on and the player has a
    // school; otherwise nothing is left to wait for.
    if (g_Info.m_bFirst_Friend_Build == 0) {
        g_Info.m_bFirst_Friend_Build = 1;
        if (!m_bSchool_Rows_Usable && g_Info.m_bSwitch[SW_SCHOOL_RANK] == 1 && g_Info.m_wSchool != 0) {
            Start(&Scene_Rank::do_Socket_School_Rank, "PT_CS_SCHOOL_RANK");
        } else {
            m_Lists_Ready = 1;
        }
    }
    if (g_TAB_RANK_SELECT == 1) {
        // Cleared at once, so the wish to open on the second tab counts a single time.
        g_TAB_RANK_SELECT = 0;
        Set_Tab(TAB_SCHOOL);
    }
}

// Builds the second tab's rows once per scene. It has no banner row, so row, entry and list place
// are the same number and the rank is that number plus one.
void Scene_Rank::updateTime_SchoolRank(float) {
    m_School_List_Network.store(0, std::memory_order_release);
    QV_LOGD(kTag, "Scene_Rank::updateTime_SchoolRank...: set m_School_List_Network = 0");
    // A later call clears the network flag and leaves the rows as they are.
    if (m_bSchool_Rows_Built) return;
    m_bSchool_Rows_Built = true;

    m_School_Copies = Ranked_Copies(g_Info.m_World_List);
    const std::vector<Net_Info_Rank>& entries = m_School_Copies;
    const int n = static_cast<int>(entries.size());
    // Short lists are filled up to a full screen: rows from n on become fillers.
    const int count = n < Rank_Row_List::kShown_Rows ? Rank_Row_List::kShown_Rows : n;
    m_School_List_Count_Max = count;
    QV_LOGD(kTag, "Scene_Rank::updateTime_SchoolRank...: m_School_List_Count_Max = %d", count);
    m_School_Rows.Create(count, [this](int row) { Build_Waiting_Row(false, row); });
    m_School_Source.assign(static_cast<size_t>(count), Row_Source{});
    for (int i = 0; i < count; ++i) {
        if (i >= n) {
            Build_Filler_Row(m_School_Rows.Row(i), i, m_pRank_Layer[TAB_SCHOOL]);
            continue;
        }
        const Net_Info_Rank& e = entries[static_cast<size_t>(i)];
        const bool own = e.m_Play_Index == g_Info.m_Play_Index;
        if (own) {
            // The player's own rank and score are found only while going through the list, so they
            // are stored in g_Info here.
            g_Info.m_School_Rank = i + 1;
            g_Info.m_School_Score = e.m_Score;
            QV_LOGD(kTag, "Scene_Rank::updateTime_Schoolrank: my head = %s", e.m_Pic);
        }
        Fill_Row(m_School_Rows.Row(i), e, false);
        // As in the friend list: the own row and the first one now, the others when they are
        // needed.
        if (own || i == 0)
            Build_Row(m_School_Rows.Row(i), e, i, i + 1, false, own);
        else
            m_School_Source[static_cast<size_t>(i)] = Row_Source{i, i + 1};
    }
    m_School_Rows.Compute_Bounds();
    const int mine = m_School_Rows.Find(g_Info.m_wSchool);
    if (mine >= 0) Set_School_Rank_List_Index(Rank_Row_List::Start_Index(mine, count));
    m_School_Rows.Build_Shown();
    if (g_Info.m_Attendance_Count > 0) CHK_FOCUS();
    m_Lists_Ready = 1;
}

void Scene_Rank::Set_Rank_List_Index(int start) { m_Friend_Rows.Place_Index(start); }

void Scene_Rank::Set_School_Rank_List_Index(int start) { m_School_Rows.Place_Index(start); }

// Builds one of the popup's two rows. Head and strip come from the friend list, name and score
// from the lobby row of the same entry, so the friend rows must be filled first. All the Y values
// are fractions of the window height.
void Scene_Rank::Rank_Down_Group(engine::Layer* group, int entry, int rank, float headY, float rowY, float nameY,
                                 float scoreY, float rankY, float bandY) {
    const Win_Size win = Win();
    Net_Info_Rank copy;
    bool found = false;
    {
        // Only the copy is made under the lock; the nodes are made after it is released.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        if (const Net_Info_Rank* e = g_Info.m_Friend_List.Get_INFO(entry)) {
            copy.Copy(e);
            found = true;
        }
    }
    // The group stays empty and the popup still opens.
    if (!found) {
        QV_LOGW(kTag, "Scene_Rank: rank-down entry %d not in the friend list, left out", entry);
        return;
    }
    QV_LOGD(kTag, "======self pic up otherface===== %s", copy.m_Pic);
    engine::Sprite* head = RankInfo::createHead(copy.m_Pic, copy.m_User_Type);
    head->setScaleX(0.5f * m_fScale_X);
    head->setScaleY(0.5f * m_fScale_Y);
    head->setPosition(0.312f * win.w, headY * win.h);
    group->addChild(head, 1);
    engine::Sprite* band = Cell("UI_Result_List_Rank(400x80).png", 0, bandY, 400, 80);
    band->setAnchorPoint(engine::Point(0.5f, 0.5f));
    band->setScaleX(m_fScale_X);
    band->setScaleY(m_fScale_Y);
    band->setPosition(0.5f * win.w, rowY * win.h);
    group->addChild(band, 0);
    // The (entry + 1)-th row that is not the banner row.
    const Game_Info_Rank* shown = nullptr;
    // The banner has to be skipped, since it shifts the rows below it. For entry 1 with the banner
    // in row 1, row 0 counts as 0, row 1 is passed over and row 2 is the match.
    for (int r = 0, seen = 0; r < m_Friend_Rows.Count(); ++r) {
        const Game_Info_Rank& row = m_Friend_Rows.Row(r);
        if (row.m_Play_Index == Rank_Row_List::PLAY_INDEX_BANNER) continue;
        if (seen++ == entry) {
            shown = m_Friend_Rows.Built_Row(r);
            break;
        }
    }
    // Without a built row, name and score are left out, while head, strip and rank number are
    // still shown.
    if (shown && shown->m_pHead) {
        engine::Label* name = Text(shown->m_Nickname, 22, engine::Color3B(0, 0, 0));
        name->setAnchorPoint(engine::Point(0.f, 0.5f));
        name->setScaleX(m_fScale_X);
        name->setScaleY(m_fScale_Y);
        name->setPosition(0.4f * win.w, nameY * win.h);
        group->addChild(name, 1);
        engine::DigitLabel* score = Digits(Comma(shown->m_Score).c_str(), "No_Common_Middle(17x26).png", 17, 26);
        score->setAnchorPoint(engine::Point(0.f, 0.5f));
        score->setScaleX(m_fScale_X);
        score->setScaleY(m_fScale_Y);
        score->setPosition(0.4f * win.w, scoreY * win.h);
        group->addChild(score, 1);
    }
    auto* number = new Util_Rank_Num();
    number->Init(group, 1, true);
    number->Set_Num(rank, 0.17f * win.w, rankY * win.h, true);
    // Gives back the reference that came with new, as this method keeps no pointer to the object.
    number->release();
}

// places is how many places the player fell. The popup is made fresh, opened at once, and its rows
// are swapped after the opening.
void Scene_Rank::Build_Rank_Down_Popup(int places) {
    const Win_Size win = Win();
    // Holds both checks back while the popup stands; Callback_Rank_Down_End sets them to 1 again.
    m_Review_Check = 0;
    m_Offer_Check = 0;
    m_pRank_Down = engine::Layer::create();
    m_pRank_Down->setAnchorPoint(engine::Point(0, 0));
    m_pRank_Down->setPosition(0, 0);
    addChild(m_pRank_Down, kPopup_Z);
    engine::Sprite* panel = Cell("Pop_common(460x333).png", 0, 0, 460, 333);
    panel->setScaleX(m_fScale_X);
    panel->setScaleY(m_fScale_Y);
    panel->setPosition(0.5f * win.w, 0.5f * win.h);
    m_pRank_Down->addChild(panel, 0);
    engine::Sprite* title = Cell("UI_Rank_Ttle_02(361x55).png", 0, 0, 361, 55);
    title->setScaleX(m_fScale_X);
    title->setScaleY(m_fScale_Y);
    title->setPosition(0.5f * win.w, 0.74f * win.h);
    m_pRank_Down->addChild(title, 10);
    char text[GAME_INFO_TEXT::TEXT_SIZE + 32];
    g_TEXT.Format_Text(text, sizeof text, 23, places);
    engine::Label* message = Text(text, 20, engine::Color3B(255, 0, 0));
    message->setScaleX(m_fScale_X);
    message->setScaleY(m_fScale_Y);
    message->setPosition(0.5f * win.w, 0.425f * win.h);
    m_pRank_Down->addChild(message, 0);

    const int me = g_Info.m_My_Friend_Index;
    // The row of the player now standing where the own one stood. With the own index 4 and 2
    // places lost it is index 2, shown as ranks 5 and 3. A fall larger than the index stops at 0.
    const int other = me - places < 0 ? 0 : me - places;
    m_pRank_Down_Me = engine::Layer::create();
    m_pRank_Down_Me->setAnchorPoint(engine::Point(0, 0));
    m_pRank_Down_Me->setPosition(0, 0);
    m_pRank_Down->addChild(m_pRank_Down_Me, 0);
    // The own row starts in the upper place and the other in the lower one, 0.11 of the height
    // apart. Callback_GO_Rank_UP_Ani_End moves them by that distance, so a change here needs the
    // same change there.
    Rank_Down_Group(m_pRank_Down_Me, me, me + 1, 0.61f, 0.61f, 0.63f, 0.59f, 0.61f, 0.f);
    m_pRank_Down_Other = engine::Layer::create();
    m_pRank_Down_Other->setAnchorPoint(engine::Point(0, 0));
    m_pRank_Down_Other->setPosition(0, 0);
    m_pRank_Down->addChild(m_pRank_Down_Other, 0);
    Rank_Down_Group(m_pRank_Down_Other, other, other + 1, 0.501f, 0.5f, 0.52f, 0.48f, 0.51f, 80.f);

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    engine::MenuItem* ok =
        build.Button(kButtons, engine::Rect(226, 51, 113, 51), this, &Scene_Rank::Callback_Rank_Down);
    m_pRank_Down_Menu = build.Row(m_pRank_Down, kPopup_Menu_Z, {ok}, engine::Point(0.5f, 0.355f), 10.f * m_fScale_X);

    // The popup holds the input from its first frame; the rows swap once it stands.
    Open_Popup(m_pRank_Down);
    // Waits for the opening to end before the swap begins; the callback adds half a second of its
    // own.
    m_pRank_Down->runAction(engine::Sequence::create(
        {engine::DelayTime::create(Popup_Kit::kTime), engine::CallFunc::create(this, &Scene_Rank::Callback_GO_Rank_UP_Ani_End)}));
}

// ===========================================================================
// tabs
// ===========================================================================

void Scene_Rank::initGrade() {
    const Win_Size win = Win();
    // Can be called again when the grade changes: the old pair is removed before the pointers are
    // overwritten.
    if (m_pGrade_Sprite) m_pGrade_Sprite->removeFromParent();
    if (m_pGrade_Label) m_pGrade_Label->removeFromParent();
    m_pGrade_Sprite = engine::Sprite::create("gradeinfo_name.png");
    char text[32];
    std::snprintf(text, sizeof text, "%d", g_Info.m_Grade_Index);
    m_pGrade_Label = Digits(text, "gradeinfo_banjihao.png", 19, 29, '0');
    static const engine::Rect kCells[5] = {engine::Rect(0, 0, 152, 33), engine::Rect(0, 35, 152, 33),
                                           engine::Rect(0, 72, 152, 33), engine::Rect(153, 49, 107, 33),
                                           engine::Rect(152, 9, 127, 33)};
    const int type = g_Info.m_Grade_Type;
    // The five types map to cells 0 to 4. Any other type is logged and keeps the whole picture.
    if (type >= 1 && type <= 5)
        m_pGrade_Sprite->setTextureRect(kCells[type - 1]);
    else
        QV_LOGE(kTag, "Scene_Rank::init: error gradeType = %d", type);
    // The width must be read after the cell is set, because setTextureRect changes the content
    // size.
    const float spriteW = m_pGrade_Sprite->getContentSize().width;
    const float labelW = m_pGrade_Label->getContentSize().width;
    for (engine::Node* n : {static_cast<engine::Node*>(m_pGrade_Sprite), static_cast<engine::Node*>(m_pGrade_Label)}) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        addChild(n, 2);
    }
    m_pGrade_Label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // Each part is shifted by half the width of the other, which centres the pair at 0.28 of the
    // window. With a sprite of 152 and two digits of 19 at scale 1, the sprite reaches from -95 to
    // 57 and the number from 57 to 95.
    m_pGrade_Sprite->setPosition(0.28f * win.w - 0.5f * labelW * m_fScale_X, 0.883f * win.h);
    m_pGrade_Label->setPosition(0.28f * win.w + 0.5f * spriteW * m_fScale_X, 0.883f * win.h);
}

void Scene_Rank::Set_Tab(int tab) {
    QV_LOGD(kTag, "Scene_Rank::Set_Tab: tabindex = %d", tab);
    // Another number changes nothing, so one tab is left selected.
    if (tab != TAB_FRIEND && tab != TAB_SCHOOL) return;
    m_Tab = tab;
    for (int i = 0; i < 2; ++i) {
        // The sheet has two states side by side, the selected one at x 0 and the other at x 214.
        m_pTab_Sprite[i]->setTextureRect(engine::Rect(i == tab ? 0 : 214, 0, 214, 56));
        m_pRank_Layer[i]->setVisible(i == tab);
    }
    // The rows are not built here. The flag asks for it, updateTime_SchoolRank does the work and
    // clears it, and once the rows exist it is not raised again.
    if (tab == TAB_SCHOOL && !m_bSchool_Rows_Built) m_School_List_Network.store(1, std::memory_order_release);
}

// ===========================================================================
// touches
// ===========================================================================

void Scene_Rank::ccTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    const Win_Size win = Win();
    // The info layers are served before the blocked test further down, so they still answer while
    // the lists take no input.
    for (int which : {INFO_PLAYER, INFO_MY}) {
        engine::Layer* layer = m_Info[which].m_pLayer;
        if (layer->isVisible()) Player_Info_Parts::Flip_Touched_Card(which == INFO_MY ? m_My_CHAR : m_Player_CHAR, layer->convertToNodeSpace(p));
    }
    Info_Layer& mine = m_Info[INFO_MY];
    if (mine.m_pLayer->isVisible()) {
        // boundingBox is in the coordinates of the head's parent, so the point is converted to the
        // layer's space first.
        if (mine.m_pHead->boundingBox().containsPoint(mine.m_pLayer->convertToNodeSpace(p))) {
            mine.m_pLayer->setVisible(false);
            Util_Head* head = Util_Head::create();
            if (head) {
                head->setDelegate(this);
                head->setHead(true, g_Info.m_Head_Pic);
                addChild(head, kPopup_Z);
            }
            QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: touch icon");
            return;
        }
        // The name has no node to test here, so a fixed part of the window stands for it: x from
        // 0.35 to 0.85, y from 0.63 to 0.71.
        if (engine::Rect(0.35f * win.w, 0.63f * win.h, 0.5f * win.w, 0.08f * win.h).containsPoint(p)) {
            mine.m_pLayer->setVisible(false);
            Util_Nickname* name = Util_Nickname::create();
            if (name) {
                name->setDelegate(this);
                name->setName(g_Info.m_Nickname);
                name->setEditMode();
                addChild(name, kPopup_Z);
            }
            QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: touch name");
            return;
        }
    }
    if (m_bInput_Blocked == 1) return;
    for (int tab : {TAB_FRIEND, TAB_SCHOOL}) {
        if (m_pTab_Sprite[tab]->isVisible() && m_pTab_Sprite[tab]->boundingBox().containsPoint(p)) {
            Set_Tab(tab);
            Play(kClick);
            // Ends the loop alone; the same touch still goes on to the band test below.
            break;
        }
    }
    if (p.y > kBand_High * win.h || p.y < kBand_Low * win.h) {
        QV_LOGD(kTag, "%f", p.y);
        return;
    }
    m_fTouch_Down_Y = p.y;
    m_bDrag = 0;
    if (m_pRank_Layer[TAB_FRIEND]->isVisible()) {
        if (m_Friend_Rows.Row_At(p) >= 0) {
            m_bDrag = 1;
            // Remembers how far the finger is from the first row, so the list does not jump. With
            // the row at 700 and the finger at 500 the offset is 200, and a move to 530 places the
            // row at 730.
            m_fDrag_Offset = m_Friend_Rows.First_Centre() - p.y;
            QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: grade rank touched");
        }
    } else if (m_pRank_Layer[TAB_SCHOOL]->isVisible() && m_bSchool_Rows_Usable) {
        QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: school rank m_School_List_Count_Max = %d, x = %f, y = %f",
                m_School_List_Count_Max, p.x, p.y);
        if (m_School_Rows.Row_At(p) >= 0) {
            m_bDrag = 1;
            m_fDrag_Offset = m_School_Rows.First_Centre() - p.y;
            QV_LOGD(kTag, "Scene_Rank::ccTouchesBegan: school rank touched");
        }
    }
}

void Scene_Rank::ccTouchesMoved(const engine::TouchSet& touches) {
    if (m_bInput_Blocked == 1 || touches.empty()) return;
    const engine::Point p = touches.front()->getLocation();
    const Win_Size win = Win();
    // Once the finger has moved too far, the start is set far off the screen. Coming back to the
    // first point then no longer makes the touch a tap.
    if (m_fTouch_Down_Y - p.y > kTap_Slop || p.y - m_fTouch_Down_Y > kTap_Slop) m_fTouch_Down_Y = -1000.f;
    // Runs before the band test, so the gift buttons follow the list on moves outside the band
    // too.
    if (m_Friend_Rows.Built()) m_Friend_Rows.Gift_Band(m_Friend_Entries, kGift_High, kGift_Low);
    if (p.y < kBand_Low * win.h || p.y > kBand_High * win.h || m_bDrag != 1) return;
    if (m_pRank_Layer[TAB_FRIEND]->isVisible()) {
        // A built list has at least kShown_Rows rows, so this keeps a list that is not there yet
        // from being moved.
        if (m_Friend_Rows.Count() >= Rank_Row_List::kShown_Rows) m_Friend_Rows.Place(p.y + m_fDrag_Offset);
    } else if (m_pRank_Layer[TAB_SCHOOL]->isVisible() && m_bSchool_Rows_Usable) {
        if (m_School_Rows.Count() >= Rank_Row_List::kShown_Rows) m_School_Rows.Place(p.y + m_fDrag_Offset);
    }
}

void Scene_Rank::ccTouchesEnded(const engine::TouchSet& touches) {
    QV_LOGD(kTag, "Scene_Rank::ccTouchesEnded");
    if (m_bInput_Blocked == 1 || touches.empty()) return;
    m_bDrag = 0;
    const engine::Point p = touches.front()->getLocation();
    const Win_Size win = Win();
    if (p.y < kBand_Low * win.h || p.y > kBand_High * win.h) return;
    // Too far from the start means a drag, which must not open a row.
    if (m_fTouch_Down_Y - p.y > kTap_Slop || p.y - m_fTouch_Down_Y > kTap_Slop) return;
    if (m_pRank_Layer[TAB_FRIEND]->isVisible()) {
        for (int r = 0; r < m_Friend_Rows.Count(); ++r) {
            Game_Info_Rank& row = m_Friend_Rows.Row(r);
            if (!row.m_pBG || !row.m_pBG->boundingBox().containsPoint(p)) continue;
            if (row.m_Play_Index == Rank_Row_List::PLAY_INDEX_BANNER) {
                QV_LOGD(kTag, "Scene_Rank::ccTouchesEnded: sid = %d", row.m_CHAR_ID);
                Banner_Action(row.m_CHAR_ID);
                // An action may have opened a popup or left the scene. The loop must not go on to
                // other rows then.
                if (m_bInput_Blocked == 1 || !isRunning()) return;
                continue;
            }
            // Fillers and rows not yet built have nothing to open.
            if (!row.m_pHead) continue;
            if (row.m_Play_Index == g_Info.m_Play_Index)
                Open_My_Info(r);
            else
                Open_Player_Info(r);
            return;
        }
    } else if (m_pRank_Layer[TAB_SCHOOL]->isVisible() && m_bSchool_Rows_Usable) {
        const int r = m_School_Rows.Row_At(p);
        // Row_At gives a negative number when no row was hit, and the null test below ends the
        // tap.
        Game_Info_Rank* row = m_School_Rows.At(r);
        if (!row || !row->m_pHead) return;
        // The own info is opened by its row in the friend list, so the player is looked up there
        // instead of passing r, which counts rows of this tab.
        if (row->m_Play_Index == g_Info.m_Play_Index)
            Open_My_Info(m_Friend_Rows.Find(g_Info.m_Play_Index));
        else
            Open_Player_Info(r);
    }
}

// The code comes from the banner record. The named codes are handled first, and what remains is
// taken as a scene number.
void Scene_Rank::Banner_Action(int code) {
    switch (code) {
        case BANNER_DAILY_HELP: Open_Popup(m_pPopup[POP_DAILY_HELP]); return;
        case BANNER_NOTICE: openURLJNI(g_Info.m_Config_Text[Server_Config::TEXT_NOTICE]); return;
        case BANNER_SHOP_JEWEL:
        case BANNER_SHOP_MONEY:
        case BANNER_SHOP_CHOCO:
            Self_Clean();
            g_Scene_Back_ID = 1;
            // The tab has to be known before the move to scene 6, as with the charge buttons.
            g_Scene_Shop_Tab = code == BANNER_SHOP_JEWEL ? 1 : code == BANNER_SHOP_MONEY ? 0 : 2;
            Play(kClick);
            Info::Move_Scene(kScene_Lobby, 6);
            return;
        case BANNER_SECOND_TAB: Set_Tab(TAB_SCHOOL); return;
        case BANNER_SCHOOL:
            // Set before Make_Screen builds screen 16 for this school.
            g_wScene_Student_Rank_School_ID = g_Info.m_wSchool;
            Self_Clean();
            Play(kClick);
            Screen_Util::Show_Scene(Info::Make_Screen(16));
            return;
        case BANNER_NONE: return;
        default: break;
    }
    // The number comes from data, so it is checked before it reaches the navigation. 12 opens the
    // same screen as the setting button, while 17 and 25 are logged and ignored.
    if (!Is_Scene_Id(code)) {
        QV_LOGW(kTag, "Scene_Rank: banner action %d is no scene, ignored", code);
        return;
    }
    Leave_To(code);
}
