// The card bag's actions: the Save, Intensify and Combine buttons, their
// confirmations, and the two result displays (the intensify effect and the
// combine reveal) that follow a reply.
#include <algorithm>
#include <utility>

#include "Card_Bag_Layout.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Random_Draw.h"
#include "Scene_CHAR_Buy.h"
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/ColorLayer.h"
#include "engine/DelayTime.h"
#include "engine/FadeOut.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

using namespace card_bag;

namespace {

constexpr int kEffect_Tag = 100;
constexpr float kEffect_Time = 1.3f;
// The reveal runs 2.0 s with a new card about every 0.1 s and none in the last 0.1 s, so at most
// about 19 cards pass before the result.
constexpr float kReveal_Time = 2.0f;
constexpr float kShuffle_Step = 0.1f;
// The dimmer is partly transparent behind ordinary popups and fully opaque behind a result.
// Whoever raises it to kDim_Result must see that it is put back, or the next popup opens over a
// black screen.
constexpr uint8_t kDim_Normal = 200;
constexpr uint8_t kDim_Result = 255;

}  // namespace

// ===========================================================================
// save
// ===========================================================================

void Scene_CHAR_Buy::Callback_Content_0_Save(engine::Ref*) {
    Play(kClick);
    // Nothing is sent yet. The save request starts from the Ok button's end method, and Cancel
    // leaves without one.
    Open_Popup(m_pPopup_Save);
}

// Every confirmation here works in two steps: the button hands Close_Popup an _End method, and
// that method does the real work, so the request starts from the end of the closing and not from
// the click itself.
void Scene_CHAR_Buy::Callback_Card_Info_Save_Ok(engine::Ref*) {
    Close_Popup(m_pPopup_Save, &Scene_CHAR_Buy::Callback_Card_Info_Save_Ok_End);
}

// The popup and the dimmer stay until the reply is handled.
void Scene_CHAR_Buy::Callback_Card_Info_Save_Ok_End() { Start_Request(PT_CS_CHAR_SAVE); }

void Scene_CHAR_Buy::Callback_Card_Info_Save_Cancle(engine::Ref*) {
    Close_Popup(m_pPopup_Save, &Scene_CHAR_Buy::Callback_Card_Info_Save_Cancle_End);
}

// No request was made on this path, so no reply will come to unlock the screen; the popup is
// hidden and the input given back right here.
void Scene_CHAR_Buy::Callback_Card_Info_Save_Cancle_End() {
    Hide_Popup(m_pPopup_Save);
    Self_Run(true);
}

// ===========================================================================
// intensify
// ===========================================================================

void Scene_CHAR_Buy::Callback_Content_1_Inten(engine::Ref*) {
    Play(kClick);
    Self_Run(false);
    // A balance equal to the price is enough: with a price of 500, 500 coins open the confirmation
    // and 499 lead to the shop popup. The input is already off by then, on both ways.
    if (g_Info.Get_Money() < g_Info.m_CHAR_Inten_Price) {
        On_Box_Shop_Money();
        return;
    }
    Open_Popup(m_pPopup_Inten);
}

// Common end of both intensify confirmations; mode 0 is the normal one and 1 the luck one. The
// fields are set before Start_Request, so whatever follows the start finds this run's mode.
// Clearing m_nNet_Done keeps a value left from an earlier reply from being taken for this one by
// updateTime_Process.
void Scene_CHAR_Buy::Confirm_Inten(int mode) {
    m_pDimmer->setOpacity(kDim_Result);
    m_nInten_Mode = mode;
    m_nNet_Done = 0;
    Start_Request(PT_CS_CHAR_INTEN);
}

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Ok(engine::Ref*) {
    // The result popup must open with the waiting title. Start_Inten_Result shows that title but
    // does not hide the other one, so without these two lines the success or failure title of the
    // previous round would stand over the effect.
    m_pResult_Title->setVisible(true);
    m_pInten_Result_Title->setVisible(false);
    Close_Popup(m_pPopup_Inten, &Scene_CHAR_Buy::Callback_Card_Info_Inten_Ok_End);
    // The bag's cards go back to their picture side before the reply refills the list; this does
    // nothing if they are not turned.
    Turn_Cards_Back();
}

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Ok_End() { Confirm_Inten(0); }

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Cancle(engine::Ref*) {
    Close_Popup(m_pPopup_Inten, &Scene_CHAR_Buy::Callback_Card_Info_Inten_Cancle_End);
}

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Cancle_End() {
    Hide_Popup(m_pPopup_Inten);
    Self_Run(true);
}

// Too few jewels come back as the request's result 3: nothing is tested here.
void Scene_CHAR_Buy::Callback_Content_1_Inten_Luck(engine::Ref*) {
    Play(kClick);
    Open_Popup(m_pPopup_Inten_Luck);
}

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Luck_Ok(engine::Ref*) {
    m_pResult_Title->setVisible(true);
    m_pInten_Result_Title->setVisible(false);
    Close_Popup(m_pPopup_Inten_Luck, &Scene_CHAR_Buy::Callback_Card_Info_Inten_Luck_Ok_End);
    Turn_Cards_Back();
}

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Luck_Ok_End() { Confirm_Inten(1); }

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Luck_Cancle(engine::Ref*) {
    Close_Popup(m_pPopup_Inten_Luck, &Scene_CHAR_Buy::Callback_Card_Info_Inten_Luck_Cancle_End);
}

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Luck_Cancle_End() {
    Hide_Popup(m_pPopup_Inten_Luck);
    Self_Run(true);
}

// ===========================================================================
// combine
// ===========================================================================

// The normal combine costs nothing the client knows of: no balance test.
void Scene_CHAR_Buy::Callback_Content_2_Combi_Normal(engine::Ref*) {
    Play(kClick);
    Open_Popup(m_pPopup_Combi);
}

// The old result id is wiped before the request, so that Start_Combi_Reveal cannot find the card
// of an earlier combine and show it as the new one. The opaque dimmer set here is undone by the
// result's Ok or by Give_Input_Back.
void Scene_CHAR_Buy::Confirm_Combi(int mode) {
    m_pDimmer->setOpacity(kDim_Result);
    m_nCombi_Mode = mode;
    m_nCombi_Result_UID = 0;
    Start_Request(PT_CS_CHAR_COMBI);
}

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Normal_Ok(engine::Ref*) {
    Close_Popup(m_pPopup_Combi, &Scene_CHAR_Buy::Callback_Card_Info_Combi_Normal_Ok_End);
    Turn_Cards_Back();
}

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Normal_Ok_End() { Confirm_Combi(0); }

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Normal_Cancle(engine::Ref*) {
    Close_Popup(m_pPopup_Combi, &Scene_CHAR_Buy::Callback_Card_Info_Combi_Normal_Cancle_End);
}

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Normal_Cancle_End() {
    Hide_Popup(m_pPopup_Combi);
    Self_Run(true);
}

void Scene_CHAR_Buy::Callback_Content_2_Combi_Luck(engine::Ref*) {
    Play(kClick);
    Self_Run(false);
    // Unlike the luck intensify, this one tests the jewels before it asks. A balance equal to the
    // price passes.
    if (g_Info.Get_Star() < g_Info.m_CHAR_Combi_Luck_Price) {
        On_Box_Shop_Jewel();
        return;
    }
    Open_Popup(m_pPopup_Combi_Luck);
}

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Luck_Ok(engine::Ref*) {
    Close_Popup(m_pPopup_Combi_Luck, &Scene_CHAR_Buy::Callback_Card_Info_Combi_Luck_Ok_End);
    Turn_Cards_Back();
}

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Luck_Ok_End() { Confirm_Combi(1); }

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Luck_Cancle(engine::Ref*) {
    Close_Popup(m_pPopup_Combi_Luck, &Scene_CHAR_Buy::Callback_Card_Info_Combi_Luck_Cancle_End);
}

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Luck_Cancle_End() {
    Hide_Popup(m_pPopup_Combi_Luck);
    Self_Run(true);
}

// ===========================================================================
// intensify result
// ===========================================================================

void Scene_CHAR_Buy::Start_Inten_Result() {
    // The target slot still holds the card's id here, because the slots are emptied only when the
    // effect ends. The lookup goes by id, since the reply's list may hold the card at another
    // position.
    const int position = Own_Cards::Find_In_Bag(m_Inten_Target.m_nUID);
    if (position < 0) {
        // The reply's list no longer holds the target: nothing to show, and
        // the consumed cards leave their slots.
        QV_LOGW(kTag, "intensified card %d is not in the owned list", m_Inten_Target.m_nUID);
        Empty_Inten_Slots();
        return;
    }
    Self_Run(false);
    // Only the position is kept. Callback_Card_Info_Inten_Effect_End reads the card from a new
    // snapshot 1.3 s later, so the owned list must keep its order while the effect runs.
    m_nInten_Target_Index = position;
    m_pDimmer->setVisible(true);
    // An earlier closing may have left a running action or a shrunken scale on the popup; both are
    // cleared before it is shown again.
    m_pPopup_Result->stopAllActions();
    m_pPopup_Result->setVisible(true);
    m_pPopup_Result->setScale(1.f);
    m_pResult_Title->setVisible(true);
    m_pCard_Ani->setVisible(true);
    m_pInten_Fail_Sprite->setVisible(false);
    m_pMenu_Inten_Result->setVisible(false);
    // The card of the previous result is taken away, or it would be seen behind the effect before
    // this outcome is known.
    if (m_Inten_Result_Card.Has_Card()) m_Inten_Result_Card.Set_Reset();
    engine::Action* effect = engine::Sequence::create(
        {engine::DelayTime::create(kEffect_Time), engine::CallFunc::create(this, &Scene_CHAR_Buy::Callback_Card_Info_Inten_Effect_End)});
    effect->setTag(kEffect_Tag);
    m_pPopup_Result->runAction(effect);
    Play("SOUND_inten_start.wav");
}

// Ends the waiting part: the animation gives way to the title, the buttons and, on success, the
// intensified card. The outcome was fixed by the reply in m_nInten_Success; any value but 1 is
// shown as a failure.
void Scene_CHAR_Buy::Callback_Card_Info_Inten_Effect_End() {
    m_pCard_Ani->setVisible(false);
    // Its buttons come with the result (a closing switched them off).
    m_pMenu_Inten_Result->setVisible(true);
    m_pMenu_Inten_Result->setEnabled(true);
    m_pResult_Title->setVisible(false);
    m_pInten_Result_Title->setVisible(true);
    // The child with tag 1 is the button that turns the result card. It is hidden on failure, when
    // there is no card to turn, and must be shown again on success because the menu is reused.
    engine::Node* info = m_pMenu_Inten_Result->getChildByTag(1);
    if (m_nInten_Success == 1) {
        if (info) info->setVisible(true);
        // Both titles share one picture, one above the other: success is the 56 high strip from y
        // 0 and failure the strip from y 56.
        m_pInten_Result_Title->setTextureRect(engine::Rect(0, 0, 204, 56));
        const std::vector<OWN_CHAR_INFO> owned = Own_Cards::Snapshot();
        // The position was found before the effect, so it is tested against the size of the new
        // snapshot before it is used as an index.
        if (m_nInten_Target_Index >= 0 && m_nInten_Target_Index < static_cast<int>(owned.size())) {
            const OWN_CHAR_INFO& card = owned[static_cast<size_t>(m_nInten_Target_Index)];
            m_Inten_Result_Card.Init_GAME_INFO_CHAR(m_pPopup_Result, 8, 0, card.m_CHAR_Index, card.m_Lv, kSlot_Scale,
                                                    GAME_INFO_CHAR::TYPE_FLIP);
            m_Inten_Result_Card.Set_Position(0.5f * Win().width, 0.58f * Win().height, 0.f);
        }
        Play("SOUND_card_result.wav");
        Play("SOUND_inten_success.wav");
    } else {
        m_pInten_Fail_Sprite->setVisible(true);
        if (info) info->setVisible(false);
        m_pInten_Result_Title->setTextureRect(engine::Rect(0, 56, 204, 56));
        Play("SOUND_inten_fail.wav");
    }
    Flash(m_pInten_Flash);
    m_pInten_Result_Title->stopAllActions();
    m_pInten_Result_Title->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.3f * m_fScale_X, 1.3f * m_fScale_Y),
                                  engine::ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
    // The slots are emptied after success and failure alike, and not sooner, because
    // Start_Inten_Result needs the target's id.
    Empty_Inten_Slots();
}

void Scene_CHAR_Buy::Flash(engine::Sprite* flash) {
    flash->stopAllActions();
    flash->setVisible(true);
    flash->setOpacity(255);
    flash->setScaleX(m_fScale_X);
    flash->setScaleY(m_fScale_Y);
    flash->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(0.3f, 1.2f * m_fScale_X, 1.2f * m_fScale_Y), engine::FadeOut::create(0.3f)}));
}

void Scene_CHAR_Buy::Empty_Inten_Slots() {
    Empty_Slot(m_Inten_Target, SLOT_TARGET);
    Empty_Slot(m_Inten_Material, SLOT_MATERIAL);
}

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Result_Info(engine::Ref*) {
    Play(kFlip);
    m_Inten_Result_Card.Set_Evert();
}

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Result_Ok(engine::Ref*) {
    Close_Popup(m_pPopup_Result, &Scene_CHAR_Buy::Callback_Card_Info_Inten_Result_Ok_End);
}

void Scene_CHAR_Buy::Callback_Card_Info_Inten_Result_Ok_End() {
    Hide_Popup(m_pPopup_Result);
    Self_Run(true);
    // Confirm_Inten made the dimmer opaque; ordinary popups need it partly transparent again.
    m_pDimmer->setOpacity(kDim_Normal);
}

// ===========================================================================
// combine reveal
// ===========================================================================

void Scene_CHAR_Buy::Start_Combi_Reveal() {
    // The display starts only if the new card is in the owned list. From here Combi_Reveal_Step
    // drives it: a positive m_fCombi_Reveal_Time is what switches that method on, from the next
    // frame.
    if (Own_Cards::Find_In_Bag(m_nCombi_Result_UID) >= 0) {
        m_fCombi_Reveal_Time = kReveal_Time;
        m_fCombi_Shuffle_Time = 0.f;
        m_nCombi_Shuffle_Index = 0;
        const int n = m_nCombi_Shuffle_Count;
        // An empty card table has nothing to shuffle (and no modulo by 0).
        for (int j = 0; j < n; ++j) {
            const long r = QV_lrand48();
            // Entries are only swapped, so each kind stays in the list exactly as often as before.
            // With n = 4 and r = 10, entry j changes places with entry 2.
            std::swap(m_pCombi_Shuffle_List[j], m_pCombi_Shuffle_List[r % n]);
        }
        Self_Run(false);
        m_pDimmer->setVisible(true);
        m_pPopup_Combi_Result->stopAllActions();
        m_pPopup_Combi_Result->setVisible(true);
        m_pMenu_Combi_Result->setVisible(false);
        // The buttons stay off until the reveal is over, so the popup cannot be closed in the
        // middle of the shuffle.
        m_pMenu_Combi_Result->setEnabled(false);
        m_pPopup_Combi_Result->setScale(0.f);
        m_pPopup_Combi_Result->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.05f, 1.f),
             engine::CallFuncN::create(this, &Scene_CHAR_Buy::Callback_Card_Combi_Reselt_Show_End)}));
    } else {
        QV_LOGW(kTag, "combined card %d is not in the owned list", m_nCombi_Result_UID);
    }
    // The combine slots are emptied whether or not the card was found, so used cards do not stay
    // in them.
    Empty_Combi_Slots();
}

// Runs every frame from updateTime_Process and returns at once when no reveal is on. While the
// time lasts it shows cards from the shuffled list; in the frame where it runs out, it shows the
// real card and the buttons.
void Scene_CHAR_Buy::Combi_Reveal_Step(float dt) {
    if (!(m_fCombi_Reveal_Time > 0.f)) return;
    const float w = Win().width, h = Win().height;
    m_fCombi_Reveal_Time -= dt;
    if (m_fCombi_Reveal_Time <= 0.f) {
        m_fCombi_Reveal_Time = 0.f;
        m_fCombi_Shuffle_Time = 0.f;
        Flash(m_pCombi_Flash);
        OWN_CHAR_INFO card{};
        // The card is looked up again by id, as the list may have changed since the start. The
        // buttons below come even if it is gone, so the popup can still be closed.
        if (Own_Cards::Find_In_Bag(m_nCombi_Result_UID, &card) >= 0) {
            m_Combi_Result_Card.Init_GAME_INFO_CHAR(m_pPopup_Combi_Result, 10, 0, card.m_CHAR_Index, card.m_Lv,
                                                    kSlot_Scale, GAME_INFO_CHAR::TYPE_FLIP);
            m_Combi_Result_Card.Set_Position(0.5f * w, 0.58f * h, 0.f);
        }
        m_pMenu_Combi_Result->setVisible(true);
        m_pMenu_Combi_Result->setEnabled(true);
        Play("SOUND_card_result.wav");
        return;
    }
    m_fCombi_Shuffle_Time += dt;
    // At most one card changes per frame, and the rest of the time is carried over: after a frame
    // of 0.35 s one card is shown and 0.25 s stay for the next frames. The second test keeps a new
    // card from flashing up just before the result.
    if (m_fCombi_Shuffle_Time >= kShuffle_Step && m_fCombi_Reveal_Time >= kShuffle_Step) {
        m_fCombi_Shuffle_Time -= kShuffle_Step;
        const int n = m_nCombi_Shuffle_Count;
        if (n > 0) {
            // The clamp needs n - 1 to be at least 0, which the test above ensures.
            const int index = std::clamp(m_nCombi_Shuffle_Index, 0, n - 1);
            m_Combi_Result_Card.Init_GAME_INFO_CHAR(m_pPopup_Combi_Result, 10, 0, m_pCombi_Shuffle_List[index], 0,
                                                    kSlot_Scale, GAME_INFO_CHAR::TYPE_FLIP);
            m_Combi_Result_Card.Set_Position(0.5f * w, 0.58f * h, 0.f);
            // The table's last entry is never shown.
            if (++m_nCombi_Shuffle_Index >= n - 1) m_nCombi_Shuffle_Index = 0;
        }
    }
    Play("SOUND_card_shuffle.wav");
}

void Scene_CHAR_Buy::Callback_Card_Combi_Reselt_Show_End(engine::Node*) {
    // The three combine places are ids 5, 6 and 7 of m_nSlot_UID, after the three equip places,
    // the target and the material.
    for (int k = 0; k < 3; ++k) m_nSlot_UID[SLOT_COMBI + k] = -1;
}

void Scene_CHAR_Buy::Empty_Combi_Slots() {
    for (int k = 0; k < 3; ++k) Empty_Slot(m_Combi_Slot[k], SLOT_COMBI + k);
}

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Result_Info(engine::Ref*) {
    Play(kFlip);
    m_Combi_Result_Card.Set_Evert();
}

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Result_Ok(engine::Ref*) {
    Close_Popup(m_pPopup_Combi_Result, &Scene_CHAR_Buy::Callback_Card_Info_Combi_Result_Ok_End);
}

void Scene_CHAR_Buy::Callback_Card_Info_Combi_Result_Ok_End() {
    m_pDimmer->setOpacity(kDim_Normal);
    Hide_Popup(m_pPopup_Combi_Result);
    Self_Run(true);
}

// ===========================================================================
// input back after a refusal
// ===========================================================================

void Scene_CHAR_Buy::Give_Input_Back() {
    // Undoes what a confirmation set up: the opaque dimmer and the locked input. It hides no
    // popup; that is left to the caller.
    m_pDimmer->setOpacity(kDim_Normal);
    m_pDimmer->setVisible(false);
    Self_Run(true);
}
