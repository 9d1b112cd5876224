#pragma once
// What mini-games 07 to 14 share on top of Scene_Game_Base: the leading
// fields (points per hit, special chance, design scale, frame, play layer),
// the opening steps of init, the one way each game reports to the frame, its
// random draws and the life of its moving objects.
//
// How a game uses it:
//   class Scene_Game_NN : public Scene_Game_Common {
//       Scene_Game_NN() : Scene_Game_Common(NN) {}
//       static Scene_Game_NN* create() { return engine::createObject<Scene_Game_NN>(); }
//   bool Scene_Game_NN::init():
//       if (!Init_Common("Scene_Game_NN::init", 0, false)) return false;  // log, layer, row, scale, touch, play layer
//       ... arrays (Make_List), background, sounds, schedules ...
//       if (!Make_Frame(99999)) return false;                             // frame bound to this game
//       ... hero, buttons ...
//   Input and timers act only while Playing() (or as the game's rules say);
//   a hit is Report_Hit, a miss Report_Miss (apply the game's own penalty when
//   it returns true), a bonus object taken Report_Bonus_Taken, the special
//   item Report_Special. Stage() and Frame_State() read the frame; a game never
//   writes the frame's fields. Game_Over is done here for every game.
//   Random draws go through Draw(); a fixed table is read with Wrap_Read.
//   Object lists come from Make_List and are freed with Free_List in the
//   destructor; Has_Room bounds them, Remove_Object takes one off the list and
//   the play layer.
#include <cstddef>

#include "Scene_Game_Base.h"
#include "engine/Engine_Fwd.h"
#include "engine/Point.h"
#include "engine/Rect.h"

class Scene_Game_UI;

class Scene_Game_Common : public Scene_Game_Base {
public:
    // A list of moving objects never holds more; a spawn that finds its list
    // full is skipped (objects leave the screen within seconds, so a full list
    // means the game is stalled, not busy).
    static constexpr std::size_t OBJECT_CAP = 256;
    // Special chance of a game without its parameter row: below every draw,
    // so the special item never comes.
    static constexpr int NO_SPECIAL = -1;

    explicit Scene_Game_Common(int gameId) : m_Game_ID(gameId) {}
    ~Scene_Game_Common() override = default;

    // Takes the final score when the game scores after time is over, records
    // this game as the last one played, then leaves for the tip screen.
    void Game_Over() override;
    // Games 11 to 14: a star pulled in, a volley or the nuke in flight, falling
    // blocks and the items fired at the end, stars drifting in.
    bool Scores_After_Finish() const override;

    int Get_Game_ID() const { return m_Game_ID; }
    Scene_Game_UI* Get_UI() const { return m_pUI; }
    engine::Layer* Get_Play_Layer() const { return m_pPlay_Layer; }

    // --- leading fields ----------------------------------------------------
    int m_Point = 0;         // points of an ordinary hit (row value 0)
    int m_Special_Rate = 0;  // special-item chance in draws of 10000 (row value 4)
    float m_fScale_X = 1.f;  // window width / 480
    float m_fScale_Y = 1.f;  // window height / 800
    Scene_Game_UI* m_pUI = nullptr;
    engine::Layer* m_pPlay_Layer = nullptr;

    // Random draw in [0, bound) through the one lrand48 door; 0 when bound <= 0.
    static int Draw(long bound);
    // seq[pos] with pos advanced; a read past the end starts again at 0 (also
    // for a pos that is out of range).
    template <std::size_t N>
    static int Wrap_Read(const int (&seq)[N], int& pos) {
        if (pos < 0 || static_cast<std::size_t>(pos) >= N) pos = 0;
        const int v = seq[pos];
        pos = static_cast<std::size_t>(pos) + 1 >= N ? 0 : pos + 1;
        return v;
    }

protected:
    // Opening of init: the log line, the layer's own init, the parameter row
    // (a missing row leaves no points and no special item, with an error line),
    // the scale, touch (and tilt), and the play layer at playLayerZ.
    bool Init_Common(const char* logLine, int playLayerZ, bool accelerometer);
    // The frame bound to this game, added at z; false when it cannot be made.
    bool Make_Frame(int z);

    engine::Size Win() const;
    // Frame state (Scene_Game_UI::STATE_*) and fever stage (0-3, 3 bonus time).
    int Frame_State() const;
    bool Playing() const;
    int Stage() const;

    // One hit: points at (x, y) shown for delay seconds, with a star burst of
    // kind effectKind unless it is negative.
    void Report_Hit(int points, float x, float y, float delay, int effectKind = 0, float effectX = 0.f,
                    float effectY = 0.f);
    // One miss. True when no shield took it: the game then applies its own
    // penalty. Either way the frame spends the shield or drops the combo.
    bool Report_Miss(float x, float y);
    // A bonus object taken in bonus time: one target and one selection.
    void Report_Bonus_Taken();
    // The special item was triggered.
    void Report_Special();
    // For a game whose objects can still score after time is over, at its
    // Game_Over: its play layer, own actions and timers stop, and the frame
    // takes its final score (Scene_Game_UI::Record_Final_Score), so the result
    // and the missions count what was shown. A second call changes nothing.
    void Record_Final_Score();

    // --- objects -----------------------------------------------------------
    static engine::Array* Make_List();
    static void Free_List(engine::Array*& list);
    static bool Has_Room(const engine::Array* list);
    // Off the list (when given) and off the play layer.
    void Remove_Object(engine::Array* list, engine::Node* node);
    // A sprite of picture (cell when not empty) scaled by the design scale
    // times f, anchored and placed, added to the play layer at z with tag.
    engine::Sprite* Add_Sprite(const char* picture, const engine::Rect& cell, const engine::Point& anchor,
                               const engine::Point& pos, int z, int tag = -1, float f = 1.f);
    // Frames of a sheet: count cells of w x h from cell first, perRow to a row.
    static engine::Animation* Sheet(engine::Texture* tex, float w, float h, int perRow, int first, int count,
                                    float delay);
    // Five pieces of a broken object flying apart from at; each shows the cell
    // at x = draw(4) * cellStep of picture (w x h) and removes itself.
    void Debris(const engine::Point& at, const char* picture, float cellStep, float w, float h);

    int m_Game_ID;
};
