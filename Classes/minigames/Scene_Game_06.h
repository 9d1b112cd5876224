#pragma once
// Mini-game 6: a mental-arithmetic quiz answered on a pad of nine digit
// buttons (two-digit answers tens first). Fever stages change the kind of
// question; bonus time asks easy sums with the right button lit; a chance
// marker lets the game answer the next questions by itself.
#include "Scene_Game_Base.h"
#include "engine/Engine_Fwd.h"

class Scene_Game_UI;
class TZ_Question;

class Scene_Game_06 : public Scene_Game_Base {
public:
    static constexpr int GAME_ID = 6;
    // Tags in the play layer.
    enum {
        TAG_CHARACTER = 0,  // pad buttons are tagged 1-9 by their digit
        TAG_RIGHT_MARK = 10,
        TAG_WRONG_MARK = 11,
        TAG_HINT = 12,
        TAG_TAPPED_FIRST = 100,
        TAG_TAPPED_SECOND = 101,
        TAG_CURRENT = 200,  // + m_Tag_Base + 0..3
        TAG_NEXT = 300,     // + m_Tag_Base + 0..3
        TAG_CHANCE_MARKER = 777,
    };

    static Scene_Game_06* create();
    Scene_Game_06();
    ~Scene_Game_06() override;

    bool init() override;
    void update(float dt) override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void Game_Over() override;
    void Fever_Stage_Change(int stage, bool flag) override;

    void Round_Ready();
    // Appends one question of the current stage to the list.
    void createQuestion();
    // The four sprites of entry 0 (current places) / entry 1 (next places).
    void addQuestion01ToScene();
    void addQuestion02ToScene();
    void NextQuestionSettingAndChangeFocusingQuestion();
    void UpdateAddChanceToQuestion();
    void CorrectAnswer();
    void MG06_CharacterChange(engine::Node* character);
    void ChangeChaNormal();
    void RemoveObject(engine::Node* node);

    Scene_Game_UI* Get_UI() const { return m_pUI; }
    engine::Node* Get_Play_Layer() const { return m_pPlay_Layer; }
    engine::Array* Get_Question_List() const { return m_pQuestion_List; }
    TZ_Question* Get_Question(int index) const;

    int m_Point = 0;
    int m_Chance_Rate = 0;
    float m_fScale_X = 1.f;
    float m_fScale_Y = 1.f;
    Scene_Game_UI* m_pUI = nullptr;
    engine::Node* m_pPlay_Layer = nullptr;
    engine::Array* m_pQuestion_List = nullptr;
    engine::Texture* m_pTex_No = nullptr;
    engine::Texture* m_pTex_No_Count = nullptr;
    engine::Texture* m_pTex_Btn = nullptr;
    engine::Texture* m_pTex_Cha = nullptr;
    engine::Texture* m_pTex_OX = nullptr;
    engine::Texture* m_pTex_Item = nullptr;
    bool m_bChance = false;
    int m_Chance_Count = 0;
    int m_Recent_Answer[4] = {};
    int m_Question_Slot = 0;
    int m_Recent_First[4] = {};
    int m_Recent_Second[4] = {};
    int m_Tens_Done = 0;
    int m_bChance_Ready = 0;
    int m_Cha_State = 2;
    int m_Tag_Base = 0;
    // Answer steps queued and not yet run: taps wait for them, so a question
    // is never answered twice while the game passes it.
    int m_Pending_Steps = 0;
    // Tag base the next question's sprites were given.
    int m_Next_Tag_Base = TAG_NEXT;

private:
    void Load_Textures();
    void Build_Pad();
    void Build_Table();
    void Build_Character();
    void Build_Marks();
    bool Is_Recent(int answer) const;
    int Take_Slot();
    void Make_Sum(TZ_Question* q);
    void Make_Difference(TZ_Question* q);
    void Make_Two_Digit_Sum(TZ_Question* q);
    void Make_Product(TZ_Question* q);
    void Add_Question_Sprites(const TZ_Question* q, int tagBase, const float* xs, float y, float scale);
    engine::Sprite* Glyph(int cell) const;
    engine::Sprite* Tapped_Digit(int digit, float x, float y, int tag);
    void Remove_Tagged(int tag);
    void Fade_Out_Tagged(int tag, float time);
    void Touch_On(bool on);
    void Queue_Steps(float wait, bool answerAgain);
    void Step_Done_Answer();
    void Step_Done_Next();
    int Button_At(const engine::Point& glPoint) const;
    void Pop_Button(int digit);
    void Tap_Quiz(int digit);
    void Tap_Bonus(int digit);
    void Right_Answer_Feedback(float y, int points);
    void Wrong_Tap();
    void Show_Mark(int tag);
    void Show_Pose(int offset, float hold);
    void Start_Sway(engine::Node* character);
    void Update_Character();
    void Update_Hint();
};
