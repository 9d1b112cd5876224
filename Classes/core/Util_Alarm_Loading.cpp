/*
 * Keeps one looping spinner sprite that starts hidden, so showing or hiding it later only flips
 * its visibility. The flip goes through Run_On_GL_Thread because requests may ask for it from
 * other threads.
 */
#include "Util_Alarm_Loading.h"

#include "GL_Handover.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/RepeatForever.h"
#include "engine/Sprite.h"

Util_Alarm_Loading* gp_Util_Alarm_Loading = nullptr;

namespace {
const char* const SPINNER_PICTURE = "Img_Loading(128x128).png";
}

bool Util_Alarm_Loading::init() {
    if (!engine::Layer::init()) return false;
    GL_Thread_Here();
    const engine::Size win = engine::Director::instance().getWinSize();
    m_pSpinner = engine::Sprite::create(SPINNER_PICTURE, engine::Rect(0, 0, 128, 128));
    m_pSpinner->setPosition(win.width / 2, win.height / 2);
    m_pSpinner->setScaleX(win.width / 480.f);
    m_pSpinner->setScaleY(win.height / 800.f);
    m_pSpinner->setVisible(false);
    addChild(m_pSpinner, 0);

    engine::Animation* turn = engine::Animation::create();
    // Top-left corners of a 3 by 2 grid; six cells at 0.1 s each make a 0.6 s turn.
    const float cells[6][2] = {{0, 0}, {128, 0}, {256, 0}, {0, 128}, {128, 128}, {256, 128}};
    for (const auto& c : cells) turn->addSpriteFrameWithFileName(SPINNER_PICTURE, engine::Rect(c[0], c[1], 128, 128));
    turn->setDelayPerUnit(0.1f);
    m_pSpinner->runAction(engine::RepeatForever::create(engine::Animate::create(turn)));
    return true;
}

void Util_Alarm_Loading::Set_Active(bool on) {
    Run_On_GL_Thread([this, on] {
        // Tested when the change runs, so a call made before init has created the sprite does
        // nothing.
        if (m_pSpinner) m_pSpinner->setVisible(on);
    });
}
