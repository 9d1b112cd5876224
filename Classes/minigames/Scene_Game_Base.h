#pragma once
// Base layer of every mini-game (Scene_Game_00 .. Scene_Game_14). A game draws
// its own play field and decides hits and misses; the in-game frame
// Scene_Game_UI, which the game creates as its own child, does the rest and
// calls the game back through the virtuals below.
#include "engine/Layer.h"

struct MG_PARAM;

class Scene_Game_Base : public engine::Layer {
public:
    Scene_Game_Base() = default;
    ~Scene_Game_Base() override = default;

    // Sets m_bGame_Start. Neither the frame nor any game calls it.
    virtual void Game_Start();
    // Called by the frame when the FINISH banner is over (2.6 s after the
    // frame entered state 3). A game calls Info::Set_Last_Game_ID with its
    // own id and then the frame's GAME_END(). Empty in the base.
    virtual void Game_Over();
    // True for a game whose objects can still score after time is over: the
    // frame then takes its final score at Game_Over rather than at FINISH.
    virtual bool Scores_After_Finish() const;
    // Called by the frame on every fever-stage change with the new stage
    // (0-3, 3 bonus time) and false; a game stores the flag in m_bFever_Flag.
    virtual void Fever_Stage_Change(int stage, bool flag);
    // Alarm-box answer (packet type, action). Empty in the base.
    virtual void Result_Alarm_Box(int packetType, int action);

    // The game's row of the parameter table, or null when the table is not
    // loaded or lacks it (the pack may be short); the caller says so in its log.
    static const MG_PARAM* Param_Row(int gameId);
    // The same, with a warning naming screen (its init) when the row is missing.
    static const MG_PARAM* Param_Row(int gameId, const char* screen);

    bool m_bGame_Start = false;
    bool m_bFever_Flag = false;

protected:
    // The opening of a play field's init: not started and no fever, touches
    // on, the design scale (window / 480 x 800) into scaleX and scaleY, and
    // the node the play is drawn on, added at z 0.
    engine::Node* Open_Play_Field(float& scaleX, float& scaleY);
};
