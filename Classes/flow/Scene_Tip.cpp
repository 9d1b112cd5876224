/*
 * Shows one randomly drawn tip picture for two seconds, then hands over to the next screen. init
 * places the picture and starts the delay; when it ends, Callback_Notice_End has Next_Layer build
 * the screen and shows it. g_Tip_Type and the last game id in g_Info are read only at that moment,
 * so they must hold their final values by then.
 */
#include "Scene_Tip.h"

#include <cstdio>

#include "Info.h"
#include "Random_Draw.h"
#include "Mini_Game_Factory.h"
#include "Scene_Result.h"
#include "Scene_Select.h"
#include "Screen_Util.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

int g_Tip_Type = 0;

namespace {
const char* const kTag = "Scene_Tip";
}

Scene_Tip* Scene_Tip::create() { return engine::createObject<Scene_Tip>(); }

bool Scene_Tip::init() {
    QV_LOGD(kTag, "Scene_Tip::init");
    if (!Scene_Base::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    // The layout is based on 480x800; a 720x1200 window gives 1.5 on both axes. Other proportions
    // stretch the square picture.
    m_fScale_X = win.width / 480.f;
    m_fScale_Y = win.height / 800.f;

    char picture[32];
    // A remainder of 3 loads Tip_03(480x480).png, so pictures must be numbered without gaps from
    // 00 to TIP_PICTURES - 1.
    std::snprintf(picture, sizeof picture, "Tip_%02d(480x480).png", static_cast<int>(QV_lrand48() % TIP_PICTURES));
    engine::Sprite* tip = engine::Sprite::create(picture, engine::Rect(0.f, 0.f, 480.f, 480.f));
    tip->setPosition(engine::Point(0.5f * win.width, 0.5f * win.height));
    tip->setScaleX(m_fScale_X);
    tip->setScaleY(m_fScale_Y);
    addChild(tip, 2);
    tip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(2.0f), engine::CallFunc::create(this, &Scene_Tip::Callback_Notice_End)}));
    return true;
}

// ===========================================================================
// Callbacks
// ===========================================================================

engine::Layer* Scene_Tip::Next_Layer(int tipType, int gameId) {
    if (tipType == TIP_RESULT) return Scene_Result::create();
    if (tipType == TIP_GAME) {
        // An unknown id is logged and falls through to the selection screen.
        if (Mini_Game_Exists(gameId)) return Create_Mini_Game(gameId);
        QV_LOGE(kTag, "Scene_Tip: no mini-game with id %d; back to the game selection", gameId);
    } else {
        QV_LOGE(kTag, "Scene_Tip: tip type %d names no scene; back to the game selection", tipType);
    }
    return Scene_Select::create();
}

void Scene_Tip::Callback_Notice_End() {
    engine::Layer* next = Next_Layer(g_Tip_Type, g_Info.Get_Last_Game_ID());
    if (!next) {
        // A screen that failed to build: staying here beats an empty scene.
        QV_LOGE(kTag, "Scene_Tip: next screen not built; staying");
        return;
    }
    Screen_Util::Show_Scene(next);
}
