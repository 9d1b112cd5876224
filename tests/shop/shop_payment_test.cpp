// Jewels in the shop: the platform payment with its balance query and the
// charge request (117), the token error, answers that come out of order or
// after the shop has gone, and the store receipt requests (27, 101).
#include "shop_fixture.h"

#include <chrono>
#include <future>

#include "GAME_INFO_TEXT.h"
#include "Scene_Logo.h"
#include "Scene_Rank.h"
#include "Scene_Shop.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "peers/Sample_Player.h"

namespace shop_test {
namespace {

// The two parts matter separately: ret 0 makes the shop charge, where ret 7 in the refusal test
// opens the token error, and 60 is the number that must travel on as the last field of request
// 117.
const char* const kBalance60 = "{\"ret\":0,\"balance\":60}";

// Payment tests act as the Java side: they call the Shop_Entry functions, run frames so the open
// shop picks the answers up, then look at the flags, the record and what the loopback server got.
// The shop opens on its jewel tab, and the login record is filled because request 117 carries it.
class ShopPaymentTest : public Shop_Fixture {
protected:
    // The base runs first because it resets g_Info, which would wipe the login texts. Each slot
    // holds a different text, so a wrong slot in the request would show: the expected frame uses
    // tok, nick, pic and sig, never key or the slot text extra.
    void SetUp() override {
        Shop_Fixture::SetUp();
        std::snprintf(g_Info.m_Open_ID, sizeof g_Info.m_Open_ID, "dockHive_10000001");
        const char* slots[6] = {"tok", "key", "nick", "pic", "sig", "extra"};
        for (int i = 0; i < 6; ++i) std::snprintf(g_Info.m_Login_Info[i], sizeof g_Info.m_Login_Info[i], "%s", slots[i]);
    }
    // The tab and the gift friend are globals set before the move, as the shop takes them when it
    // is built. The first argument of Move_Scene becomes the scene the shop goes back to. The
    // pointer kept here is not retained, so it must not be used once the shop has been left.
    Scene_Shop* Open(int present = -1) {
        g_Scene_Shop_Tab = Scene_Shop::TAB_JEWEL;
        g_Scene_Shop_Present = present;
        Info::Move_Scene(2, 6);
        m_Kit.frame();
        m_pShop = Running<Scene_Shop>();
        return m_pShop;
    }
    // The player model answers 117 with its own jewel count. Starting it at 45, the same as the
    // record, makes a charge of 60 come back as 105.
    void Serve_Charge() {
        Serve();
        m_Player.m_Star = 45;
        m_Peer.On(117, [this](const Peer_Request& r) { return Peer_Reply::Answer(m_Player.Charge_Reply(r)); });
    }
    bool Popup_Open(int p) const { return m_pShop->Get_Popup(p).m_pNode->isVisible(); }
    // Whether a shop still runs is asked first, so the stored pointer is not followed after the
    // shop has gone. The extra frames let the outcome reach the screen. A wait that runs out is
    // not reported here; the checks that follow would show it.
    void Settle() {
        Until([this] { return !Running<Scene_Shop>() || !m_pShop->Request_Running(); });
        m_Kit.frames(3);
    }
    // The expected request 117 for the login record of SetUp.
    static std::string Charge_Frame(const char* number, const char* extra, int balance) {
        // Prefix() does not fit here, because 117 has a 16-bit 2 between the version and the
        // player byte.
        std::string p = Le16(2184) + Le16(2) + std::string(1, '\x5A') + Le32(0x01020304);
        // Each text goes out with its closing zero, and the frame's length counts it. For "1234",
        // "ext" and 60 the payload is 9 bytes of head, 44 of texts and 4 of balance: 57, or 61
        // with the frame's own type and length.
        for (const char* t : {"dockHive_10000001", "tok", "nick", "pic", "sig", number, extra}) p += std::string(t) + '\0';
        return Frame(117, p + Le32(balance));
    }

    // Holds the server's side of the jewel count, apart from g_Info, so a test can tell a granted
    // charge from a local guess.
    peers::Sample_Player m_Player;
    Scene_Shop* m_pShop = nullptr;
};

// Walks the whole payment in order: the tap starts the Java payment, its result 0 starts the
// balance query, and only the balance answer sends 117. Each stage is checked before the next is
// fed in, so a step taken too early fails here.
TEST_F(ShopPaymentTest, PlatformPaymentAsksTheBalanceAndTheServerCreditsIt) {
    Serve_Charge();
    Open();
    m_pShop->Callback_List_Payment(nullptr);
    EXPECT_EQ(m_pShop->Get_Pending_Payment(), 1);
    EXPECT_EQ(g_Info.m_bItem_Process.load(), 1);
    EXPECT_TRUE(m_pShop->Is_Active());
    EXPECT_TRUE(Logged("jni: Orbelco_Payment"));
    // Frames alone must not move the payment on; the query may start only after the Java side
    // reports a result.
    m_Kit.frames(3);
    EXPECT_FALSE(Logged("jni: OrbelcoGetBalace"));

    // The entry call only leaves the result behind; the frame after it is where the shop reads it,
    // clears the pending payment and marks 117 as the request awaiting a balance.
    Shop_Entry_CHNPayment(0);
    m_Kit.frame();
    EXPECT_EQ(m_pShop->Get_Pending_Payment(), 0);
    EXPECT_EQ(g_CHK_SIG_ID.load(), 117);
    EXPECT_TRUE(Logged("jni: OrbelcoGetBalace"));
    EXPECT_TRUE(Logged("JX : m_CHK_Billing - 1!!"));
    // The Java side's word alone grants nothing.
    EXPECT_EQ(g_Info.Get_Star(), 45);

    Shop_Entry_OrbelcoGetBalanceReturn(kBalance60, 1234, "ext");
    // Waiting for the request to arrive comes before Settle, which would return at once if the
    // charge had not started yet.
    ASSERT_TRUE(Until([this] { return Requests_Of(117) == 1; }));
    Settle();
    EXPECT_EQ(Last_Frame(117), Charge_Frame("1234", "ext", 60));
    EXPECT_EQ(g_Info.Get_Star(), 105);
    EXPECT_TRUE(Popup_Open(Scene_Shop::POP_JEWEL_DONE));
    // The done text names the balance that was sent, not the jewel total.
    EXPECT_STREQ(m_pShop->Get_Popup(Scene_Shop::POP_JEWEL_DONE).m_pLabel->getString(), "购买成功！！购买了60个宝石");
    // Both flags back at 0 mean no balance is awaited, which is why the stray answer further down
    // is dropped.
    EXPECT_EQ(g_CHK_SIG.load(), 0);
    EXPECT_EQ(g_CHK_SIG_ID.load(), 0);
    EXPECT_TRUE(Logged("PT_CS_SHOP_JEWEL_CHN : 보낸 메세지 --> 117 ("));
    EXPECT_TRUE(Logged("PT_CS_SHOP_JEWEL_CHN 받은 메세지 -----> (Jewel -> 105)"));
    // The popup needs time to grow before its button can be tapped, and time to close before the
    // shop takes input again.
    m_Kit.seconds(0.25f);
    Tap(m_pShop->Get_Popup(Scene_Shop::POP_JEWEL_DONE).m_pButton[0]);
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(m_pShop->Is_Active());

    // A later balance answer the shop did not ask for sends nothing.
    Shop_Entry_OrbelcoGetBalanceReturn(kBalance60, 1, "");
    m_Kit.frames(3);
    EXPECT_EQ(g_CHK_SIG.load(), 0);
    EXPECT_EQ(Requests_Of(117), 1u);
}

// The shop runs one request at a time. A balance that arrives during request 23 has to be kept and
// charged later, neither lost nor sent alongside.
TEST_F(ShopPaymentTest, ABalanceAnswerWhileACoinExchangeRunsIsChargedAfterIt) {
    Serve_Charge();
    // The exchange's reply waits until the test lets it go.
    std::promise<void> go;
    // A shared future can be copied, so the handler holds its own copy while the test keeps the
    // promise.
    std::shared_future<void> released = go.get_future().share();
    m_Peer.On(23, [released](const Peer_Request&) {
        // The wait is bounded, so the handler ends even if the test never releases it.
        released.wait_for(std::chrono::seconds(10));
        return Peer_Reply::Answer(Peer_Frame(23).u8(0).i32(30000).i32(40).Bytes());
    });
    // Open() would select the jewel tab, so the coin tab is opened by hand. Row 0 costs 10 jewels
    // and the record has 45, so the confirm popup opens.
    g_Scene_Shop_Tab = Scene_Shop::TAB_MONEY;
    Info::Move_Scene(2, 6);
    m_Kit.frame();
    m_pShop = Running<Scene_Shop>();
    ASSERT_NE(m_pShop, nullptr);
    Tap(m_pShop->Get_Product(Scene_Shop::TAB_MONEY, 0));
    m_Kit.seconds(0.25f);
    Tap(m_pShop->Get_Popup(Scene_Shop::POP_MONEY_CONFIRM).m_pButton[0]);
    m_Kit.seconds(0.3f);
    // The exchange must be held at the server before the balance is fed in, or the two would not
    // overlap.
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    ASSERT_TRUE(m_pShop->Request_Running());

    // The balance of an earlier payment arrives meanwhile: it waits for the exchange.
    g_CHK_SIG_ID = 117;
    Shop_Entry_OrbelcoGetBalanceReturn(kBalance60, 77, "ext");
    m_Kit.frames(10);
    EXPECT_EQ(Requests_Of(117), 0u);
    // A value of 1 is the balance answer still waiting to be used; it returns to 0 once the charge
    // has taken it.
    EXPECT_EQ(g_CHK_SIG.load(), 1);
    go.set_value();
    ASSERT_TRUE(Until([this] { return Requests_Of(117) == 1; }));
    Settle();
    EXPECT_EQ(Last_Frame(117), Charge_Frame("77", "ext", 60));
    // The exchange's jewels, then the charge's on the server's count.
    EXPECT_EQ(g_Info.Get_Money(), 30000);
    // The exchange answered 40 jewels, yet the result is not 40 + 60 = 100: the charge's reply
    // carries the player model's count, 45 + 60 = 105, and replaces what was there.
    EXPECT_EQ(g_Info.Get_Star(), 105);
    EXPECT_EQ(g_CHK_SIG.load(), 0);
    // More frames, to catch a second charge for the same balance.
    m_Kit.frames(10);
    EXPECT_EQ(Requests_Of(117), 1u);
}

// Feeds each way a payment can end to a fresh shop. Every one clears the pending payment, but only
// "paid" goes on to the balance query.
TEST_F(ShopPaymentTest, PaymentEndsByItsResult) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool balanceAsked;
        bool active;  // the shop's input came back
    };
    const Case cases[] = {
        {"failed", [] { Shop_Entry_CHNPayment(5); }, false, true},
        {"ended without an item", [] { Shop_Entry_Set_Pending_False(); }, false, true},
        // Item 2 is row 1: it must not read as "paid".
        {"a store receipt", [] { Shop_Entry_Process_Item(2, "r", "s"); }, false, false},
        {"paid", [] { Shop_Entry_CHNPayment(0); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags outlive a shop, so what one case left would be read by the next.
        Clear_Flags();
        Open();
        // Starting a payment leaves the shop active, so it is switched off first; only then does
        // an active shop at the end prove that the answer gave it back.
        m_pShop->Self_Run(false);
        m_pShop->Callback_List_Payment(nullptr);
        c.answer();
        m_Kit.frame();
        EXPECT_EQ(m_pShop->Get_Pending_Payment(), 0);
        EXPECT_EQ(g_CHK_SIG_ID.load(), c.balanceAsked ? 117 : 0);
        EXPECT_EQ(m_pShop->Is_Active(), c.active);
    }
    EXPECT_EQ(m_Peer.Accepted(), 0);
}

// With g_CHK_SIG at 10 the call must return without asking Java. The ID is set to 0 beforehand, so
// a query that did start would show as 117.
TEST_F(ShopPaymentTest, ASecondBalanceQueryWaitsForTheFirstAnswer) {
    Open();
    g_CHK_SIG = 10;
    g_CHK_SIG_ID = 0;
    m_pShop->Send_Packet_SHOP_JEWEL_CHN();
    EXPECT_EQ(g_CHK_SIG_ID.load(), 0);
    EXPECT_FALSE(Logged("jni: OrbelcoGetBalace"));
}

TEST_F(ShopPaymentTest, RefusedBalanceOpensTheTokenErrorWhoseOkRestartsAtTheLogo) {
    Open();
    g_CHK_SIG_ID = 117;
    Shop_Entry_OrbelcoGetBalanceReturn("{\"ret\":7,\"msg\":\"expired\"}", 0, "");
    m_Kit.frame();
    // The flags are cleared as soon as the refusal is read, before the player presses OK.
    EXPECT_EQ(g_CHK_SIG.load(), 0);
    EXPECT_EQ(g_CHK_SIG_ID.load(), 0);
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(Popup_Open(Scene_Shop::POP_TOKEN_ERROR));
    EXPECT_STREQ(m_pShop->Get_Popup(Scene_Shop::POP_TOKEN_ERROR).m_pLabel->getString(), "登陆超时,请再试一次");
    EXPECT_FALSE(m_pShop->Is_Active());
    Tap(m_pShop->Get_Popup(Scene_Shop::POP_TOKEN_ERROR).m_pButton[0]);
    m_Kit.seconds(0.3f);
    // The move to the logo takes place on a frame, and by then the player record has been reset
    // too.
    m_Kit.frame();
    EXPECT_TRUE(Logged("jni: mirelLOGOUT"));
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    EXPECT_EQ(g_Info.m_Play_Index, 0);
}

// First the answers come with no shop to read them, then a new shop picks up the stored balance,
// and last that shop is left in mid-charge. Money already paid must survive all three.
TEST_F(ShopPaymentTest, AnswersAfterTheShopHasGoneReachTheRecordOnly) {
    Serve_Charge();
    Open();
    // The shop goes back to scene 17, which builds no screen: no load chain of another screen shows the spinner.
    g_Back_Scene_ID_Shop = 17;
    m_pShop->Callback_List_Payment(nullptr);
    m_Kit.backKey();
    m_Kit.frame();
    ASSERT_EQ(Running<Scene_Shop>(), nullptr);
    ASSERT_EQ(Scene_Shop::Running(), nullptr);
    Shop_Entry_CHNPayment(0);
    Shop_Entry_OrbelcoGetBalanceReturn(kBalance60, 9, "x");
    Shop_Entry_PayCallBack(2);
    m_Kit.frames(3);
    // The entry stores the balance and its number as text without a shop, but adds no jewels:
    // those come only with the server's reply.
    EXPECT_EQ(g_Info.m_Balance, 60);
    EXPECT_STREQ(g_Info.m_Balance_Value, "9");
    EXPECT_EQ(g_Info.Get_Star(), 45);
    EXPECT_EQ(Requests_Of(117), 0u);

    // The next shop sends the charge for the balance it never asked itself.
    g_CHK_SIG_ID = 117;
    Open();
    ASSERT_TRUE(Until([this] { return Requests_Of(117) == 1; }));
    // Left while the charge runs: the jewels still arrive.
    Scene_Shop* gone = m_pShop;
    // Leaving the shop drops the scene's hold on it, so it is kept alive here to be asked when its
    // request ends.
    gone->retain();
    // Open() went through Move_Scene, which put scene 2 back as the way out, so 17 has to be set
    // again.
    g_Back_Scene_ID_Shop = 17;
    m_Kit.backKey();
    m_Kit.frame();
    // An expectation rather than an assertion, so the release below runs even when the wait fails.
    EXPECT_TRUE(Until([gone] { return !gone->Request_Running(); }));
    gone->release();
    m_Kit.frames(3);
    EXPECT_EQ(g_Info.Get_Star(), 105);
    EXPECT_FALSE(Spinner_Shown());
}

TEST_F(ShopPaymentTest, ChargeFailuresGoToTheAlarmAndItsReconnect) {
    struct Case {
        const char* name;
        std::string reply;
        int alarm;     // -1 none
        int star;
    };
    // "no star" says success but ends before the jewel count; it must give alarm 3 like an
    // information error, not grant anything. A plain refusal raises no alarm.
    const Case cases[] = {
        {"refused", Peer_Frame(117).u8(4).Bytes(), -1, 45},
        {"information error", Peer_Frame(117).u8(250).Bytes(), 3, 45},
        {"expired", Peer_Frame(117).u8(240).Bytes(), 2, 45},
        {"no star", Peer_Frame(117).u8(0).Bytes(), 3, 45},
    };
    game_test_fixture::Use_Port(m_Peer.Listen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(117, c.reply);
        Open();
        g_CHK_SIG_ID = 117;
        Shop_Entry_OrbelcoGetBalanceReturn(kBalance60, 0, "");
        // The server keeps the requests of earlier cases, so the wait is for the count to rise,
        // not for a fixed number.
        const size_t before = Requests_Of(117);
        ASSERT_TRUE(Until([&] { return Requests_Of(117) > before; }));
        Settle();
        EXPECT_EQ(g_Info.Get_Star(), c.star);
        EXPECT_FALSE(Popup_Open(Scene_Shop::POP_JEWEL_DONE));
        if (c.alarm < 0) {
            EXPECT_TRUE(m_pShop->Is_Active());
            EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
            continue;
        }
        ASSERT_TRUE(Alarm_Open(c.alarm, 117));
        // Reconnect sends the same charge again.
        Answer(117, Peer_Frame(117).u8(0).i32(70).i32(60).Bytes());
        const size_t sent = Requests_Of(117);
        gp_Util_Alarm_Box->setVisible(false);
        // The retry is handed to the shop directly, without a tap on the alarm's button, and no
        // new balance answer is given: the shop must still have what it needs.
        m_pShop->Result_Alarm_Box(117, Util_Alarm_Box::ACTION_RETRY);
        ASSERT_TRUE(m_Peer.Wait_For_Requests(sent + 1, 5.0));
        Settle();
        // The reply's jewel count is taken as it stands: 70, not 45 + 60.
        EXPECT_EQ(g_Info.Get_Star(), 70);
        EXPECT_TRUE(Popup_Open(Scene_Shop::POP_JEWEL_DONE));
        // The record lasts from case to case, so the starting count is restored.
        g_Info.Set_Star(45);
    }
}

// ---- store receipts -----------------------------------------------------------------

TEST_F(ShopPaymentTest, ReceiptRequestCarriesTheReceiptAndThePlayersBalanceIsTheServers) {
    struct Case {
        const char* name;
        int present;          // gift friend play index, -1 none
        std::string reply;
        int star;             // after
        bool done;            // the done popup
    };
    // The reply names whom the jewels were for. With -1, the player, a balance follows; with a
    // friend's index it ends there, and the player's 45 must stay.
    const Case cases[] = {
        {"bought", -1, Peer_Frame(27).i32(1).i32(2).u8(0).i32(-1).i32(75).Bytes(), 75, true},
        {"a gift: the friend gets them", 2002, Peer_Frame(27).i32(1).i32(2).u8(0).i32(2002).Bytes(), 45, true},
        // A refusal for the player still carries the server's balance, which the player then has.
        {"refused", -1, Peer_Frame(27).i32(1).i32(2).u8(3).i32(-1).i32(999).Bytes(), 999, false},
        {"refused for the friend", 2002, Peer_Frame(27).i32(1).i32(2).u8(3).i32(2002).Bytes(), 45, false},
    };
    game_test_fixture::Use_Port(m_Peer.Listen());
    g_Info.m_Friend_List.Add(Friend_Row(0x01020304, 1, "me-open-id", "Tori"));
    g_Info.m_Friend_List.Add(Friend_Row(2002, 9, "f-2", "Mina"));
    // Points at the player's own row, from which the request takes the open ID and nickname; the
    // gift's index and group come from the friend's row.
    g_Info.m_My_Friend_Index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.Set_Star(45);
        Answer(27, c.reply);
        Open(c.present);
        Shop_Entry_Process_Item(4, "RECEIPT-4", "SIGNATURE-4");
        ASSERT_TRUE(m_pShop->Start_Request(Scene_Shop::PT_CS_SHOP_JEWEL));
        Settle();
        // Without a friend both the index and the group are -1. All texts end in a zero, which
        // makes 60 bytes of payload either way.
        const std::string payload = Le16(2184) + Le16(2) + std::string(1, '\x5A') + Le32(0x01020304) +
                                    Le32(c.present >= 0 ? 2002 : -1) + Le32(c.present >= 0 ? 9 : -1) + "me-open-id" + '\0' +
                                    '\x02' + Le32(0) + "RECEIPT-4" + '\0' + "SIGNATURE-4" + '\0' + "Tori" + '\0';
        EXPECT_EQ(Last_Frame(27), Frame(27, payload));
        EXPECT_EQ(g_Info.Get_Star(), c.star);
        EXPECT_EQ(Popup_Open(Scene_Shop::POP_JEWEL_DONE), c.done);
        EXPECT_EQ(m_pShop->Is_Active(), !c.done);
    }
    // The receipt goes to the server in full, so the log lines are searched to see that none
    // repeats it.
    for (const std::string& l : Log()) EXPECT_EQ(l.find("RECEIPT-4"), std::string::npos) << l;
}

TEST_F(ShopPaymentTest, ReceiptCheckStoresItsTextAndGivesTheShopBack) {
    struct Case {
        const char* name;
        std::string reply;
        const char* text;
        int alarm;
    };
    const std::string longText(200, 'c');
    // The text is stored whatever the result byte says, refused included. Success without a text
    // is a broken reply and raises alarm 3.
    const Case cases[] = {
        {"checked", Peer_Frame(101).u8(0).text("2 pending").Bytes(), "2 pending", -1},
        {"refused", Peer_Frame(101).u8(6).text("none").Bytes(), "none", -1},
        {"cut to its field", Peer_Frame(101).u8(0).text(longText).Bytes(), "", -1},
        {"old version", Peer_Frame(101).u8(255).Bytes(), "", 1},
        {"no text", Peer_Frame(101).u8(0).Bytes(), "", 3},
    };
    game_test_fixture::Use_Port(m_Peer.Listen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(101, c.reply);
        Open();
        ASSERT_TRUE(m_pShop->Start_Request(Scene_Shop::PT_CS_SHOP_JEWEL_CHK));
        Settle();
        EXPECT_EQ(Last_Frame(101), Frame(101, Le16(2184) + Le16(2) + std::string(1, '\x5A') + Le32(0x01020304)));
        // 200 letters are cut to 63, leaving room for the closing zero in a field of 64. This case
        // is picked by its name, so the two strings must stay the same.
        if (std::string(c.name) == "cut to its field")
            EXPECT_EQ(std::string(m_pShop->Get_Check_Text()), std::string(63, 'c'));
        else
            EXPECT_STREQ(m_pShop->Get_Check_Text(), c.text);
        EXPECT_EQ(m_pShop->Is_Active(), c.alarm < 0);
        if (c.alarm >= 0) {
            EXPECT_TRUE(Alarm_Open(c.alarm, 101));
            gp_Util_Alarm_Box->setVisible(false);
        }
    }
}

}  // namespace
}  // namespace shop_test
