// The frame's popups by the popup rule, pressed at their places on screen: a
// popup's buttons take no touch from the first frame of its closing, and no
// button takes one under a modal (the pause layer, the tutorial); the touch
// goes to the modal instead.
#include <string>

#include "frame_fixture.h"

#include "Menu_Ex.h"
#include "Scene_Game_UI_Tutorial.h"
#include "engine/ColorLayer.h"

namespace frame_test {
namespace {

using peers::Peer_Frame;

// Brings the frame into a given state, finds its buttons and checks the outcome, so that a case in
// the tables below is just a row of small functions. The using lines make members of Frame public,
// because those functions are lambdas outside the class and get the fixture as an argument.
class Frame_Popups : public Frame {
public:
    using Frame::m_Kit;
    using Frame::m_Peer;
    using Frame::m_pUI;
    using Frame::Press;
    using Frame::Through_Opening;

    // The base comes first, since the peer and g_Info are used right after it. The answers are
    // laid down before a test starts, so a purchase finds its reply whenever the request arrives.
    void SetUp() override {
        Frame::SetUp();
        Serve();
        g_Info.m_bSwitch[2] = 1;  // the time extension is offered
        g_Info.Set_Star(5);
        g_Info.Set_Money(6000);  // enough for ticket 1
        // The 1000 in this reply is the Money that Expect_Ticket_Bought looks for after the
        // purchase.
        Answer(Scene_Game_UI::PT_CS_REVERSAL_TICKET, Peer_Frame(113).u8(0).i32(1000).Bytes());
        Answer(Scene_Game_UI::PT_CS_GAME_TIME_INCREASE, Peer_Frame(81).u8(0).i32(3).Bytes());
    }
    // Several cases end with the director paused, and so may a failed assertion. It has to run
    // again before the base takes the frame down.
    void TearDown() override {
        engine::Director::instance().resume();
        Frame::TearDown();
    }

    // --- what is open -----------------------------------------------------
    // The reversal offer of ticket 1, grown to full size.
    void Reversal_Offer() {
        // The switch, the value and the scripted random draws all have to be in place before
        // Start, which decides on the offer. The script makes that decision the same in each run.
        g_Info.m_bSwitch[16] = 1;
        g_Info.m_ETC_Value = 1;
        QV_Random_Script({0, 0});
        Start(0);
        // Lets the growing end, so that a press meets the buttons at their final places.
        m_Kit.seconds(0.25f);
    }
    // The same on a first play: the tutorial over it.
    void Reversal_Offer_First_Play() {
        // The first play is set up ahead of Reversal_Offer, because that one calls Start.
        g_Info.Set_Score(0, 0, true);
        g_Info.Set_Last_Game_ID(0);
        Reversal_Offer();
        // A failed ASSERT leaves only this helper, not the test that called it. The test goes on
        // and may report further failures.
        ASSERT_TRUE(m_pUI->m_pTutorial->isVisible());
    }
    // The notice that Money is short, after Buy on the reversal offer.
    void Notice() {
        // Replaces the 6000 from SetUp, so that Buy brings up the notice instead of a request to
        // the peer.
        g_Info.Set_Money(10);
        Reversal_Offer();
        Press(Button_Of(m_pUI->m_pReversal_Popup, 0));
        m_Kit.seconds(0.4f);
        ASSERT_TRUE(m_pUI->m_pNotice_Popup->isVisible());
    }
    // The time-extension offer when the clock runs out, grown to full size.
    void Time_Add_Offer() {
        Start(0);
        Through_Opening();
        // Less than one frame is left, so the clock runs out within the two frames below, without
        // playing through the whole game.
        m_pUI->Set_Time(0.01f);
        m_Kit.frames(2);
        ASSERT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_TIME_ADD);
        m_Kit.seconds(0.25f);
    }
    void Playing() {
        Start(0);
        Through_Opening();
    }
    // Stops with the tutorial still up and the opening not yet begun. The caller has to close the
    // tutorial before Through_Opening can get anywhere.
    void Playing_First_Play() {
        g_Info.Set_Score(0, 0, true);
        g_Info.Set_Last_Game_ID(0);
        Start(0);
        ASSERT_TRUE(m_pUI->m_pTutorial->isVisible());
    }
    // The pause popup open over whatever is up, through the pause button when
    // it takes a touch, else the back key.
    void Pause() {
        if (m_pUI->m_pPause_Menu->isEnabled()) {
            Press(Pause_Button());
        } else {
            m_Kit.backKey();
        }
        // The pause takes effect only after a short while, so the flag and the popup are checked
        // after the wait and not right after the press.
        m_Kit.seconds(0.2f);
        ASSERT_TRUE(g_Pause);
        ASSERT_TRUE(gp_Scene_Game_UI_Pause->Is_Shown());
    }
    // Goes through the pause popup, so the pause layer is still there under the tutorial when this
    // returns.
    void Help() {
        Pause();
        Press(Pause_Item(HELP));
        ASSERT_TRUE(m_pUI->m_pTutorial->isVisible());
    }

    // --- buttons ------------------------------------------------------------
    enum { CONTINUE = 0, QUIT = 1, HELP = 2 };
    engine::Node* Pause_Button() const { return m_pUI->m_pPause_Menu->getChildren().front(); }
    // Static because the pause layer is a global and not part of the fixture. The index follows
    // the enum above, and at() throws if the menu has fewer buttons.
    static engine::Node* Pause_Item(int i) { return gp_Scene_Game_UI_Pause->Get_Menu()->getChildren().at(i); }
    engine::Node* Reversal_Yes() const { return Button_Of(m_pUI->m_pReversal_Popup, 0); }
    engine::Node* Reversal_Close() const { return Button_Of(m_pUI->m_pReversal_Popup, 1); }
    // The order is the other way round from the reversal popup: here the close button is child 0
    // and the buying one is child 1.
    engine::Node* Time_Add_Close() const { return Button_Of(m_pUI->m_pTime_Add_Popup, 0); }
    engine::Node* Time_Add_Buy() const { return Button_Of(m_pUI->m_pTime_Add_Popup, 1); }
    engine::Node* Notice_Ok() const { return Button_Of(m_pUI->m_pNotice_Popup, 0); }
    // A tap where the button stands now (a shrinking popup carries it along).
    void Tap(engine::Node* button) { m_Kit.tapAtGL(button->getParent()->convertToWorldSpace(button->getPosition())); }

    // --- outcomes -----------------------------------------------------------
    int Requests(unsigned short type) const {
        int n = 0;
        // Each comparison adds 0 or 1. The count covers all requests since the peer began to
        // serve, so a case that expects one also proves that no earlier tap sent another.
        for (const auto& r : m_Peer.Requests()) n += r.m_Type == type;
        return n;
    }
    void Expect_Ready_Without_Ticket() {
        // Settling first gives a request sent by mistake the time to show up. Counting at once
        // could find zero too early.
        Settle();
        EXPECT_EQ(Requests(Scene_Game_UI::PT_CS_REVERSAL_TICKET), 0);
        EXPECT_EQ(g_Info.Get_Money(), 6000);
        EXPECT_FALSE(m_pUI->m_pReversal_Popup->isVisible());
        // The READY voice shows that closing the offer let the opening begin, and the count of one
        // that it did not begin twice.
        EXPECT_EQ(Plays("SOUND_UI_Voice_Ready.wav"), 1);
    }
    void Expect_Ticket_Bought() {
        // The request has to reach the peer before Settle can bring its answer back into the
        // frame. The wait ends with a failure after 5 s instead of hanging.
        ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
        Settle();
        EXPECT_EQ(Requests(Scene_Game_UI::PT_CS_REVERSAL_TICKET), 1);
        EXPECT_EQ(g_Info.Get_Money(), 1000);
        // The 50 s of a plain game and the ticket's 10 make 60. The clock still stands at its
        // start value, as the opening is not over.
        EXPECT_NEAR(m_pUI->Get_Time(), 60.f, 0.01f);  // the ticket's 10 s
        EXPECT_EQ(Plays("SOUND_UI_Voice_Ready.wav"), 1);
    }
    void Expect_Extension_Bought() {
        ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
        Settle();
        EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
        EXPECT_EQ(Requests(Scene_Game_UI::PT_CS_GAME_TIME_INCREASE), 1);
        // The clock had run out, so more than 9 s can only come from the purchase. It is a lower
        // bound because play goes on, and time with it, while the frame settles.
        EXPECT_GT(m_pUI->Get_Time(), 9.f);
    }
    void Expect_Finished_Without_Extension() {
        Settle();
        EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_FINISHED);
        EXPECT_EQ(Requests(Scene_Game_UI::PT_CS_GAME_TIME_INCREASE), 0);
    }
    // Looks at every way the game could be held up or left: the flag, the popup, the director, the
    // tutorial and the tip screen. A wrongly taken Quit or Help would show in one of them.
    void Expect_Playing_On() {
        EXPECT_FALSE(g_Pause);
        EXPECT_FALSE(gp_Scene_Game_UI_Pause->Is_Shown());
        EXPECT_FALSE(engine::Director::instance().isPaused());
        EXPECT_FALSE(m_pUI->m_pTutorial->isVisible());
        EXPECT_FALSE(Tip_Is_Running());
        EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    }
    void Expect_Quit() { EXPECT_TRUE(Tip_Is_Running()); }
};

// ---- A second press while the popup closes ------------------------------------

struct Closing_Case {
    const char* name;
    // Plain function pointers, so the lambdas in the table may capture nothing and get all they
    // need from the fixture.
    void (*open)(Frame_Popups&);
    engine::Node* (*first)(Frame_Popups&);
    engine::Node* (*second)(Frame_Popups&);
    void (*expect)(Frame_Popups&);  // what the first press alone does
};

class Frame_Popup_Closing : public Frame_Popups, public ::testing::WithParamInterface<Closing_Case> {};

TEST_P(Frame_Popup_Closing, TakesOnlyThePressThatClosesIt) {
    const Closing_Case& c = GetParam();
    c.open(*this);
    // Both buttons are looked up while the popup is fully open. Only their places are worked out
    // later, at each tap.
    engine::Node* first = c.first(*this);
    engine::Node* second = c.second(*this);
    Tap(first);
    // One frame is enough for the closing to begin but not to end, so the second tap lands on a
    // button that is still on screen and shrinking.
    m_Kit.frame();
    Tap(second);
    // Long enough for the closing and for whatever it sets off. Had the second press been taken,
    // its effect would show by now as well.
    m_Kit.seconds(0.5f);
    c.expect(*this);
}

// The reversal and the time offer run in both orders, since each of their buttons closes the popup
// and could be followed by the other. The expectation in a row always belongs to the first button.
INSTANTIATE_TEST_SUITE_P(
    Popups, Frame_Popup_Closing,
    ::testing::Values(
        Closing_Case{"reversalCloseThenYes", [](Frame_Popups& t) { t.Reversal_Offer(); },
                     [](Frame_Popups& t) { return t.Reversal_Close(); }, [](Frame_Popups& t) { return t.Reversal_Yes(); },
                     [](Frame_Popups& t) { t.Expect_Ready_Without_Ticket(); }},
        Closing_Case{"reversalYesThenClose", [](Frame_Popups& t) { t.Reversal_Offer(); },
                     [](Frame_Popups& t) { return t.Reversal_Yes(); }, [](Frame_Popups& t) { return t.Reversal_Close(); },
                     [](Frame_Popups& t) { t.Expect_Ticket_Bought(); }},
        Closing_Case{"timeAddBuyThenClose", [](Frame_Popups& t) { t.Time_Add_Offer(); },
                     [](Frame_Popups& t) { return t.Time_Add_Buy(); }, [](Frame_Popups& t) { return t.Time_Add_Close(); },
                     [](Frame_Popups& t) { t.Expect_Extension_Bought(); }},
        Closing_Case{"timeAddCloseThenBuy", [](Frame_Popups& t) { t.Time_Add_Offer(); },
                     [](Frame_Popups& t) { return t.Time_Add_Close(); }, [](Frame_Popups& t) { return t.Time_Add_Buy(); },
                     [](Frame_Popups& t) { t.Expect_Finished_Without_Extension(); }},
        Closing_Case{"pauseContinueThenQuit",
                     [](Frame_Popups& t) {
                         t.Playing();
                         t.Pause();
                     },
                     [](Frame_Popups&) { return Frame_Popups::Pause_Item(Frame_Popups::CONTINUE); },
                     [](Frame_Popups&) { return Frame_Popups::Pause_Item(Frame_Popups::QUIT); },
                     [](Frame_Popups& t) { t.Expect_Playing_On(); }},
        Closing_Case{"pauseContinueThenHelp",
                     [](Frame_Popups& t) {
                         t.Playing();
                         t.Pause();
                     },
                     [](Frame_Popups&) { return Frame_Popups::Pause_Item(Frame_Popups::CONTINUE); },
                     [](Frame_Popups&) { return Frame_Popups::Pause_Item(Frame_Popups::HELP); },
                     [](Frame_Popups& t) { t.Expect_Playing_On(); }},
        Closing_Case{"pauseQuitThenContinue",
                     [](Frame_Popups& t) {
                         // Here the first press leaves the game, so a Continue taken after it
                         // would bring back play in place of the tip screen.
                         t.Playing();
                         t.Pause();
                     },
                     [](Frame_Popups&) { return Frame_Popups::Pause_Item(Frame_Popups::QUIT); },
                     [](Frame_Popups&) { return Frame_Popups::Pause_Item(Frame_Popups::CONTINUE); },
                     [](Frame_Popups& t) { t.Expect_Quit(); }}),
    [](const ::testing::TestParamInfo<Closing_Case>& i) { return std::string(i.param.name); });

// ---- A button under a modal -------------------------------------------------------

struct Covered_Case {
    const char* name;
    void (*open)(Frame_Popups&);    // the popup or screen under the modal
    void (*cover)(Frame_Popups&);   // the modal over it
    engine::Node* (*button)(Frame_Popups&);  // a button under the modal, taken before it opened
    bool tutorial_closed;           // the touch went to the tutorial over it
    void (*after)(Frame_Popups&);   // once the modal is gone, the button takes its press again
};

class Frame_Popup_Covered : public Frame_Popups, public ::testing::WithParamInterface<Covered_Case> {};

TEST_P(Frame_Popup_Covered, TakesNoTouchUnderTheModal) {
    const Covered_Case& c = GetParam();
    c.open(*this);
    engine::Node* button = c.button(*this);
    // The place is fixed before the cover opens. A button's position is relative to its parent, so
    // the parent has to turn it into screen coordinates.
    const engine::Point at = button->getParent()->convertToWorldSpace(button->getPosition());
    c.cover(*this);
    const bool tutorial = m_pUI->m_pTutorial->isVisible();
    // Either flag counts as paused, so that a state held by g_gotoHelp during the help is compared
    // in the same way as a plain pause.
    const bool paused = g_Pause || g_gotoHelp;
    // Opening the help presses a pause button itself, so the value is compared with the one before
    // the tap and not with a fixed one.
    const int pressed = UI_Pause_Btn_Type;
    // Getting this far may have played clicks of its own. From here on the counts belong to the
    // single tap below.
    engine::SoundEngine::instance().reset();
    m_Kit.tapAtGL(at);
    m_Kit.frame();
    // A tutorial on top takes the tap, closes and clicks once. A pause layer on top swallows it
    // without a sound, and the tutorial stays as it was.
    if (c.tutorial_closed) {
        EXPECT_FALSE(m_pUI->m_pTutorial->isVisible());
        EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1) << "the tutorial's click only";
    } else {
        EXPECT_EQ(m_pUI->m_pTutorial->isVisible(), tutorial);
        EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 0);
    }
    EXPECT_EQ(g_Pause || g_gotoHelp, paused) << "the modal stays as it was";
    EXPECT_EQ(UI_Pause_Btn_Type, pressed) << "no pause button was taken";
    // Out from under the modal.
    if (m_pUI->m_pTutorial->isVisible()) m_Kit.tap(240, 100);
    // The tutorial has to go first, as it lies over the pause layer. The back key then continues
    // the game, and the wait below lets the popup finish closing before it is checked.
    if (g_Pause) m_Kit.backKey();
    m_Kit.seconds(0.3f);
    ASSERT_FALSE(gp_Scene_Game_UI_Pause->Is_Shown());
    c.after(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Popups, Frame_Popup_Covered,
    ::testing::Values(
        Covered_Case{"reversalOfferUnderThePauseLayer", [](Frame_Popups& t) { t.Reversal_Offer(); },
                     [](Frame_Popups& t) { t.Pause(); }, [](Frame_Popups& t) { return t.Reversal_Close(); }, false,
                     [](Frame_Popups& t) {
                         // Being paused and continued must not start the growing or shrinking
                         // again: the offer is still at full size and its button works.
                         EXPECT_FLOAT_EQ(t.m_pUI->m_pReversal_Popup->getScale(), 1.f);
                         t.Press(t.Reversal_Close());
                         t.m_Kit.seconds(0.3f);
                         t.Expect_Ready_Without_Ticket();
                     }},
        Covered_Case{"noticeUnderThePauseLayer", [](Frame_Popups& t) { t.Notice(); },
                     [](Frame_Popups& t) { t.Pause(); }, [](Frame_Popups& t) { return t.Notice_Ok(); }, false,
                     [](Frame_Popups& t) {
                         ASSERT_TRUE(t.m_pUI->m_pNotice_Popup->isVisible());
                         t.Press(t.Notice_Ok());
                         EXPECT_FALSE(t.m_pUI->m_pNotice_Popup->isVisible());
                         // While the notice is up the pause menu is off, which is why Pause falls
                         // back on the back key there. Closing the notice must turn it on again.
                         EXPECT_TRUE(t.m_pUI->m_pPause_Menu->isEnabled());
                     }},
        Covered_Case{"timeAddOfferUnderThePauseLayer", [](Frame_Popups& t) { t.Time_Add_Offer(); },
                     [](Frame_Popups& t) { t.Pause(); }, [](Frame_Popups& t) { return t.Time_Add_Buy(); }, false,
                     [](Frame_Popups& t) {
                         ASSERT_EQ(t.m_pUI->m_Game_State, Scene_Game_UI::STATE_TIME_ADD);
                         // Checked before the real press: the tap under the pause layer must not
                         // have bought anything. The one request counted afterwards then belongs
                         // to this press.
                         EXPECT_EQ(t.Requests(Scene_Game_UI::PT_CS_GAME_TIME_INCREASE), 0);
                         t.Press(t.Time_Add_Buy());
                         t.m_Kit.seconds(0.3f);
                         t.Expect_Extension_Bought();
                     }},
        Covered_Case{"pauseButtonUnderThePauseLayer", [](Frame_Popups& t) { t.Playing(); },
                     [](Frame_Popups& t) { t.Pause(); }, [](Frame_Popups& t) { return t.Pause_Button(); }, false,
                     [](Frame_Popups& t) { t.Expect_Playing_On(); }},
        Covered_Case{"pauseButtonUnderTheFirstPlayTutorial", [](Frame_Popups& t) { t.Playing_First_Play(); },
                     [](Frame_Popups&) {}, [](Frame_Popups& t) { return t.Pause_Button(); }, true,
                     [](Frame_Popups& t) {
                         // The tap of the test has closed the tutorial, so the opening can run
                         // now. There was nothing to add as a cover, because the tutorial was
                         // already up.
                         t.Through_Opening();
                         t.Expect_Playing_On();
                         EXPECT_TRUE(t.m_pUI->m_pPause_Menu->isEnabled());
                     }},
        Covered_Case{"pauseLayerUnderTheHelpTutorial",
                     [](Frame_Popups& t) {
                         // The tutorial opened by Help is itself the modal here, and the pause
                         // layer is what it covers. A Quit taken through it would end at the tip
                         // screen instead of in play.
                         t.Playing();
                         t.Help();
                     },
                     [](Frame_Popups&) {}, [](Frame_Popups&) { return Frame_Popups::Pause_Item(Frame_Popups::QUIT); },
                     true, [](Frame_Popups& t) { t.Expect_Playing_On(); }},
        Covered_Case{"reversalOfferUnderTheFirstPlayTutorialAndThePauseLayer",
                     [](Frame_Popups& t) { t.Reversal_Offer_First_Play(); }, [](Frame_Popups& t) { t.Pause(); },
                     [](Frame_Popups&) { return Frame_Popups::Pause_Item(Frame_Popups::CONTINUE); }, true,
                     [](Frame_Popups& t) {
                         // Two modals lay over the offer: the tap closed the tutorial and the back
                         // key the pause layer. The offer under both must still be open and take
                         // its own press.
                         t.m_Kit.seconds(0.3f);
                         t.Press(t.Reversal_Close());
                         t.m_Kit.seconds(0.3f);
                         t.Expect_Ready_Without_Ticket();
                     }}),
    [](const ::testing::TestParamInfo<Covered_Case>& i) { return std::string(i.param.name); });

// The alarm box a request opens over the frame waits for its own answer.
TEST_F(Frame_Popups, NeitherThePauseButtonNorTheBackKeyPausesUnderTheAlarmBox) {
    Playing();
    // The box is opened directly, with no real request behind it, so no answer from the peer can
    // close it during the test.
    gp_Util_Alarm_Box->Set_Alarm(3, Scene_Game_UI::PT_CS_REVERSAL_TICKET);
    m_Kit.frame();
    ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
    Press(Pause_Button());
    m_Kit.backKey();
    m_Kit.seconds(0.2f);
    EXPECT_FALSE(g_Pause);
    EXPECT_FALSE(gp_Scene_Game_UI_Pause->Is_Shown());

    // Hiding the box by hand takes the place of an answer. The back key then pauses as usual,
    // which shows that the box alone had held it back.
    gp_Util_Alarm_Box->setVisible(false);  // answered
    m_Kit.frame();
    m_Kit.backKey();
    m_Kit.seconds(0.2f);
    EXPECT_TRUE(g_Pause);
}

}  // namespace
}  // namespace frame_test
