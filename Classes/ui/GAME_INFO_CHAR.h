#pragma once
// The on-screen character card: a picture side (picture, level badge,
// strengthening mark, shine of top-grade cards) and an ability side (card back,
// up to four ability plates with numbers, level gauge). Held by value by its
// owner and never added to the scene graph itself: its sprites go onto the
// layer given to Init_GAME_INFO_CHAR. The parts it makes are retained, so a
// view outliving its layer stays safe; its destructor leaves the sprites on
// the layer (Set_Reset takes them off).
#include "engine/Engine_Fwd.h"
#include "engine/Layer.h"

class Util_Ani_Gage;
class Util_Ani_Number;

class GAME_INFO_CHAR : public engine::Layer {
public:
    enum { ABILITY_COUNT = 6, PLATE_COUNT = 4, LEVEL_MAX = 10 };
    enum { TYPE_FLIP = 0, TYPE_PICTURE = 1, TYPE_BOTH = 2 };

    GAME_INFO_CHAR();
    ~GAME_INFO_CHAR() override;

    // Builds (or rebuilds) the card of definition wChar_ID at a level on layer.
    // The third int is unused. An id above the table is the last definition.
    void Init_GAME_INFO_CHAR(engine::Node* layer, int z, int unused, int wChar_ID, unsigned short level, float scale,
                             int s_Type);
    // Places every part around the card centre; dx moves the ability side of type 2.
    void Set_Position(float x, float y, float dx);
    // Turns a type 0 card over, either way.
    void Set_Evert();
    // Back to the picture side when the ability side shows.
    void Set_Evert2();
    // Restarts the count-up of the numbers and the fill of the gauge (level above 0).
    void Set_Run();
    // Empties the view; Init_GAME_INFO_CHAR must follow before anything else.
    void Set_Reset();
    // Fills the plates from the card's own values and level.
    void Set_Abillity();

    // A view holds a card while its picture exists.
    bool Has_Card() const { return m_pChar_Sprite != nullptr; }
    // Plates filled by the last Set_Abillity / Make_Abillty (at most four).
    int Get_Plate_Count() const;

    engine::Node* m_pLayer;
    float m_fScale_X;
    float m_fScale_Y;
    bool m_bEvert;
    engine::Sprite* m_pChar_Sprite;
    engine::Sprite* m_pBack_Sprite;
    float m_fAbility[ABILITY_COUNT];
    engine::Sprite* m_pAbility_Plate[PLATE_COUNT];
    int m_Ability_Kind[PLATE_COUNT];
    Util_Ani_Number* m_pAbility_Number[PLATE_COUNT];
    Util_Ani_Gage* m_pLevel_Gage;
    engine::Sprite* m_pLevel_Sprite;
    int m_Level;
    engine::Sprite* m_pInten_Mark;
    int m_Show_Type;
    float m_fScale;
    engine::Sprite* m_pRare_Effect;
    engine::Sprite* m_pOverlay;

private:
    friend void Make_Abillty(GAME_INFO_CHAR* card, const float values[6], int level);
    // Plates from m_fAbility at a level; records the kinds when asked.
    void Fill_Plates(int level, bool recordKinds);
    // Shows the filled plates and their numbers, hides the rest.
    void Show_Plates(bool show);
    void Set_Number_Color(const engine::Color3B& color);

    int m_Plate_Count;
};

// Fills the plates of an initialised card from six values of the caller at a
// level (the pre-game bonus sum and the dog's bonus card pass level 0).
void Make_Abillty(GAME_INFO_CHAR* card, const float values[6], int level);
