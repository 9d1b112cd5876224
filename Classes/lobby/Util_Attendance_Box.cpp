/*
 * Shows attendance stamps, four to a row, on a box that starts hidden. init draws the background
 * and the close button and sets the stamp kinds; On lays out the stamps for a count and animates
 * the newest one. Closing hides the box but leaves its stamps in place, and the next On removes
 * them before it adds new ones.
 */
#include "Util_Attendance_Box.h"

#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "Popup_Kit.h"
#include "Screen_Place.h"
#include "engine/CallFunc.h"
#include "engine/Log.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

const char* const kTag = "Util_Attendance_Box";
const char* const kStamp_Sheet = "UI_Rank_Event_02_Mark(86x86).png";
// Kind of each stamp, in stamp order: 1 takes the sheet's second cell, 0 its first.
const int kStamp_Kinds[Util_Attendance_Box::STAMP_MAX] = {1, 0, 1, 1, 0, 1, 0, 1, 0, 1,
                                                          0, 1, 1, 0, 1, 0, 0, 1, 0, 1};

}  // namespace

Util_Attendance_Box* Util_Attendance_Box::create() { return engine::createObject<Util_Attendance_Box>(); }

Util_Attendance_Box::~Util_Attendance_Box() = default;

bool Util_Attendance_Box::init() {
    if (!engine::Layer::init()) return false;
    m_fScale_X = Screen_Place::Scale_X();
    m_fScale_Y = Screen_Place::Scale_Y();
    Screen_Place::Put(this, engine::Sprite::create("UI_Rank_Event_02_Bg(472x704).png", engine::Rect(0, 0, 472, 704)),
                      0.5f, 0.5f, 0);

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pClose_Menu =
        build.Menu(this, 1,
                   {build.Button("Btn_x_02(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.9f, 0.82f), this,
                                 &Util_Attendance_Box::Callback_Close)});

    for (int i = 0; i < STAMP_MAX; ++i) {
        m_Stamp_Kind[i] = kStamp_Kinds[i];
        m_pStamp[i] = nullptr;
    }
    setVisible(false);
    return true;
}

void Util_Attendance_Box::On(int count) {
    QV_LOGD(kTag, "Util_Attendance_Box::On: Attendance_Count = %d", count);
    if (count < 1) return;
    Popup_Kit::Menus_On(this, true);
    setVisible(true);
    const int shown = count < STAMP_MAX ? count : STAMP_MAX;
    for (int i = 0; i < STAMP_MAX; ++i) {
        if (m_pStamp[i]) m_pStamp[i]->removeFromParent();  // a second opening lays them out anew
        m_pStamp[i] = nullptr;
    }
    for (int i = 0; i < shown; ++i) {
        const float cellX = m_Stamp_Kind[i] == 1 ? 86.f : 0.f;
        // Stamps fill a row from the left, then go one row down: i = 5 gives k = 1 and j = 1, so
        // 0.40 across and 0.543 up the screen.
        const int k = i % COLUMNS, j = i / COLUMNS;
        m_pStamp[i] = engine::Sprite::create(kStamp_Sheet, engine::Rect(cellX, 0, 86, 86));
        Screen_Place::Put(this, m_pStamp[i], 0.19f + 0.21f * static_cast<float>(k),
                          0.67f - 0.127f * static_cast<float>(j), 0);
    }
    // Above 20, count - 1 would index past the array. Exactly 20 still animates the last stamp.
    if (count > STAMP_MAX) return;  // a full board: nothing is pressed on
    engine::Sprite* newest = m_pStamp[count - 1];
    newest->stopAllActions();
    // Starts at 3 times the picture's size, drops to 0.95 of the screen scale in half a second,
    // sounds, swells to 1.05 and settles at the scale the other stamps have.
    newest->setScale(3.f);
    newest->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.5f, 0.95f * m_fScale_X, 0.95f * m_fScale_Y),
         engine::CallFunc::create(this, &Util_Attendance_Box::Callback_Stamp_Sound),
         engine::ScaleTo::create(0.1f, 1.05f * m_fScale_X, 1.05f * m_fScale_Y),
         engine::ScaleTo::create(0.1f, m_fScale_X, m_fScale_Y)}));
}

void Util_Attendance_Box::Self_Run(bool on) {
    setTouchEnabled(on);
    setKeypadEnabled(on);
    if (m_pClose_Menu) m_pClose_Menu->setTouchEnabled(on);
}

void Util_Attendance_Box::Callback_Close(engine::Ref*) {
    // On switches the menus back on, so each closing must be followed by On, not by a bare
    // setVisible, for the close button to work again.
    Popup_Kit::Menus_On(this, false);
    Popup_Kit::Hide(nullptr, this);
}

void Util_Attendance_Box::Callback_Stamp_Sound() { engine::SoundEngine::instance().playEffect("SOUND_stamp.wav"); }
