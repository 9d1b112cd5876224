/*
 * Builds a still notice from three pieces: a 480x800 picture, the trend-event count read from
 * g_Info, and a close button. init lays them out once by fractions of the screen, and nothing here
 * updates them afterwards. The button's callback replaces the screen with a newly created
 * Scene_Rank.
 */
#include "Scene_Trend_Event.h"

#include <cstdio>

#include "Info.h"
#include "Menu_Builder.h"
#include "Scene_Rank.h"
#include "Screen_Place.h"
#include "Screen_Util.h"
#include "engine/DigitLabel.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

Scene_Trend_Event* Scene_Trend_Event::create() { return engine::createObject<Scene_Trend_Event>(); }

bool Scene_Trend_Event::init() {
    QV_LOGD("Scene_Trend_Event", "Scene_Trend_Event::init");
    if (!Scene_Base::init()) return false;
    m_fScale_X = Screen_Place::Scale_X();
    m_fScale_Y = Screen_Place::Scale_Y();
    Screen_Place::Put(this, engine::Sprite::create("Pop_Event(480x800).png", engine::Rect(0, 0, 480, 800)), 0.5f, 0.5f,
                      0);
    // Drawn once: the count does not change while the notice shows.
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_Info.m_Trend_Event);
    m_pCount = engine::DigitLabel::create(text, "No_Event_Big(46x56).png", 46, 56, 33);
    // The centre anchor keeps the number centred on its place whether it has one digit or several.
    m_pCount->setAnchorPoint(engine::Point(0.5f, 0.5f));
    Screen_Place::Put(this, m_pCount, 0.75f, 0.55f, 1);
    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    m_pMenu = build.Menu(this, 1,
                         {build.Button("Btn_x_02(60x60).png", engine::Rect(0, 0, 60, 60), engine::Point(0.888f, 0.927f),
                                       this, &Scene_Trend_Event::Callback_Back)});
    return true;
}

void Scene_Trend_Event::Callback_Back(engine::Ref*) { Screen_Util::Show_Scene(Scene_Rank::create()); }
