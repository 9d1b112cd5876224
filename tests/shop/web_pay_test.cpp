// The web pay client: platform ids and addresses, the three replies with
// their faults (status, JSON, keys, types, long lists), the price page, the
// order handed to the Java side, and the payment check that leaves the shop,
// also when the shop has gone.
#include "shop_fixture.h"

#include "Menu_Ex.h"
#include "Pay_Reply.h"
#include "Scene_Select.h"
#include "Scene_Shop.h"
#include "Shoplist.h"
#include "Web_Request.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace shop_test {
namespace {

// It has no closing slash, because Shoplist::Url puts one in front of the action name.
const char* const kBase = "http://127.0.0.1:8080/Rank/rank";

// Replies reach the shop in two ways here. Reply hands a finished response straight to the
// handler, which suits broken bodies and odd statuses, while Serve_Web lets the shop send real
// requests that m_Web records. The tests that check addresses or waiting use the second way.
class WebPayTest : public Shop_Fixture {
protected:
    void SetUp() override {
        Shop_Fixture::SetUp();
        Settings::instance().Override(Settings::WEB_SERVICE_URL, kBase);
        m_bWeb_Set = true;
    }
    // The completion as the engine's client would run it for a reply to tag.
    void Reply(const char* tag, long status, const std::string& body) {
        // The request is built but not sent, so its address does not matter. Its tag does: the
        // handler goes by the tag to tell a product list, an order and a payment check apart.
        engine::HttpRequest* request = Web_Request("x.action").Build(tag, nullptr, nullptr);
        auto* response = new engine::HttpResponse(request);
        response->setResponseCode(status);
        // The success flag follows the status, so a 404 or 500 case arrives as a failed request
        // even when its body is well formed.
        response->setSucceed(status == 200);
        response->setResponseData(std::vector<char>(body.begin(), body.end()));
        // The handler runs inside this call, so a test can look at the record or the shop right
        // after Reply without running a frame.
        Shoplist::shareSingle()->onHttpRequestCompleted(nullptr, response);
        response->release();
    }
    Scene_Shop* Open() {
        // The tab is a global, set before the move so that the scene opens with the jewel tab
        // chosen.
        g_Scene_Shop_Tab = Scene_Shop::TAB_JEWEL;
        Info::Move_Scene(3, 6);
        m_Kit.frame();
        // The pointer is null if another scene is running, and it must not be used once the shop
        // has been left.
        m_pShop = Running<Scene_Shop>();
        return m_pShop;
    }
    // The flag is written in quotes because the client accepts the text "1" and refuses the number
    // 1. The elements are pasted in unchecked, so a test can pass broken rows: Plist("", "0")
    // gives {"flag":"0","retMap":{"plist":[]}}.
    static std::string Plist(const std::string& elements, const char* flag = "1") {
        return std::string("{\"flag\":\"") + flag + "\",\"retMap\":{\"plist\":[" + elements + "]}}";
    }
    // The price is a whole number of hundredths, so 499 is read as 4.99. Without palis the key is
    // left out altogether, which is a fault for a second list row but not for a first list row.
    static std::string Row(int platid, int gold, int id, int price, const char* palis = nullptr) {
        std::string e = "{\"platid\":" + std::to_string(platid) + ",\"gold\":" + std::to_string(gold) +
                        ",\"productid\":" + std::to_string(id) + ",\"price\":" + std::to_string(price);
        if (palis) e += std::string(",\"palis\":\"") + palis + "\"";
        return e + "}";
    }
    Scene_Shop* m_pShop = nullptr;
};

TEST_F(WebPayTest, PlatformIdsAndAddresses) {
    // Names are compared whole and with their case: "Mobile" and "qx " with a trailing blank both
    // fall to 0, as the empty name does. Two names, "vaski" and "wv", share the id 7.
    const std::pair<const char*, int> ids[] = {{"pelmo", 5}, {"t815", 1}, {"qx", 2}, {"ostrel", 3}, {"dockHive", 4},
                                               {"fastra", 6}, {"vaski", 7}, {"wv", 7}, {"mobile", 8}, {"", 0},
                                               {"Mobile", 0}, {"qx ", 0}};
    for (const auto& c : ids) EXPECT_EQ(Shoplist::Platform_ID(c.first), c.second) << c.first;
    // The list depends on the platform alone; the player 1207 and product 5 passed here must not
    // show up in the address.
    EXPECT_EQ(Shoplist::Url(kBase, "getPlist", 7, 1207, 5), std::string(kBase) + "/pay_getPlist.action?platid=7");
    // The order and the check carry no platform id.
    for (int plat : {0, 8}) {
        EXPECT_EQ(Shoplist::Url(kBase, "getOrder", plat, 1207, 303), std::string(kBase) + "/pay_getOrder.action?playerindex=1207&productid=303");
        // The checkPay tag leads to an action of another name, pay_gold, and a negative player
        // index keeps its sign.
        EXPECT_EQ(Shoplist::Url(kBase, "checkPay", plat, -4, 0), std::string(kBase) + "/pay_gold.action?playerindex=-4");
    }
    // An unknown tag gives an empty address instead of a half-built one.
    EXPECT_EQ(Shoplist::Url(kBase, "other", 1, 1, 1), "");
}

TEST_F(WebPayTest, ProductListFillsItsRowsOnlyWhenWhole) {
    struct Case {
        const char* name;
        const char* payPlat;
        long status;
        std::string body;
        bool taken;
    };
    // The prices cover the ends of the conversion from hundredths: 1 becomes 0.01, 0 stays 0 and
    // 12345 becomes 123.45.
    const std::string six = Row(1, 11, 401, 499) + "," + Row(1, 22, 402, 999) + "," + Row(1, 33, 403, 1) + "," +
                            Row(1, 44, 404, 100) + "," + Row(1, 55, 405, 0) + "," + Row(1, 66, 406, 12345);
    // A reply is taken whole or not at all. One row with a missing key or a price given as text
    // spoils the list, wherever it stands. Too many rows are no fault: the first six are kept. The
    // last case fails because a platform 2 row under "qx" needs its palis.
    const Case cases[] = {
        {"six rows", "", 200, Plist(six), true},
        {"a seventh is dropped", "", 200, Plist(six + "," + Row(1, 77, 407, 5)), true},
        {"not found", "", 404, Plist(six), false},
        {"server error", "", 500, Plist(six), false},
        {"not JSON", "", 200, "<html>busy</html>", false},
        {"flag not 1", "", 200, Plist(six, "0"), false},
        {"flag as a number", "", 200, "{\"flag\":1,\"retMap\":{\"plist\":[" + six + "]}}", false},
        {"no retMap", "", 200, "{\"flag\":\"1\"}", false},
        {"plist not a list", "", 200, "{\"flag\":\"1\",\"retMap\":{\"plist\":{}}}", false},
        {"a key missing", "", 200, Plist("{\"platid\":1,\"gold\":5,\"price\":1}," + six), false},
        {"a bad row among good ones", "", 200, Plist(Row(1, 1, 1, 1) + ",{\"platid\":1,\"gold\":5,\"price\":1}"), false},
        {"a price as text", "", 200, Plist("{\"platid\":1,\"gold\":5,\"productid\":1,\"price\":\"499\"}"), false},
        {"second list without its code", "qx", 200, Plist(Row(2, 5, 1, 100)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.Reset();
        // The ids are set to 0 by hand so that the branch for refused replies has a known value to
        // find again.
        for (int& id : g_Info.m_Shop_Jewel_Product_ID) id = 0;
        info_PayPlat = c.payPlat;
        Reply("getPlist", c.status, c.body);
        if (c.taken) {
            const int gold[6] = {11, 22, 33, 44, 55, 66};
            const float price[6] = {4.99f, 9.99f, 0.01f, 1.f, 0.f, 123.45f};
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(g_Info.m_Shop_Jewel[i], gold[i]);
                EXPECT_EQ(g_Info.m_Shop_Jewel_Product_ID[i], 401 + i);
                EXPECT_FLOAT_EQ(g_Info.m_fShop_Jewel_Price[i], price[i]);
            }
        } else {
            // These are the values the record had before the reply. In the case with a good row
            // before a bad one, storing rows as they are read would leave 1 here instead of 10.
            EXPECT_EQ(g_Info.m_Shop_Jewel[0], 10);
            EXPECT_EQ(g_Info.m_Shop_Jewel_Product_ID[5], 0);
            EXPECT_FLOAT_EQ(g_Info.m_fShop_Jewel_Price[0], 0.99f);
        }
    }
}

// The limit of six counts rows of the reply, not rows per list. With six rows for one list, a
// seventh meant for the other is still dropped, although that list has received nothing.
TEST_F(WebPayTest, ASeventhProductIsDroppedFromEitherList) {
    // Both jewel lists as the record holds them: amount, product id, price, code per row.
    struct Lists {
        std::vector<std::string> first, second;
    };
    // Each row becomes one text, so a change in any of its fields shows in a single comparison.
    // The first row sent to the second list reads "11/401/1.000000/pk.row".
    auto lists = [] {
        Lists l;
        for (int i = 0; i < 6; ++i) {
            l.first.push_back(std::to_string(g_Info.m_Shop_Jewel[i]) + "/" + std::to_string(g_Info.m_Shop_Jewel_Product_ID[i]) +
                              "/" + std::to_string(g_Info.m_fShop_Jewel_Price[i]));
            l.second.push_back(std::to_string(g_Info.m_Shop_Jewel_2[i]) + "/" + std::to_string(g_Info.m_Shop_Jewel_Product_ID_2[i]) +
                               "/" + std::to_string(g_Info.m_fShop_Jewel_Price_2[i]) + "/" + g_Info.m_Shop_Jewel_Palis[i]);
        }
        return l;
    };
    // The seventh row has its own values (77, 407, 5, "pk.seventh"), so it is easy to spot
    // wherever it lands. The comma before it assumes that n is at least 1.
    auto rows = [this](int platid, int n, int seventhPlatid) {
        std::string e;
        for (int i = 0; i < n; ++i) e += (i ? "," : "") + Row(platid, 11 * (i + 1), 401 + i, 100 * (i + 1), "pk.row");
        return e + "," + Row(seventhPlatid, 77, 407, 5, "pk.seventh");
    };
    const struct {
        const char* name;
        const char* payPlat;
        int platid, seventh;
        bool second;  // the six fill the second list
    } cases[] = {
        {"first list", "", 1, 1, false},
        {"second list", "qx", 2, 2, true},
        {"six of the first, the seventh of the second", "qx", 1, 2, false},
        {"six of the second, the seventh of the first", "qx", 2, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.Reset();
        info_PayPlat = c.payPlat;
        // The expectation starts as a copy of the reset record and then gets the six new rows in
        // one list. The other list must therefore keep its reset values exactly.
        Lists expect = lists();
        for (int i = 0; i < 6; ++i) {
            // Row i was sent with the price 100 * (i + 1), which comes back as i + 1 after the
            // division by 100.
            const std::string amount = std::to_string(11 * (i + 1)) + "/" + std::to_string(401 + i) + "/" +
                                       std::to_string(static_cast<float>(i + 1));
            (c.second ? expect.second[static_cast<size_t>(i)] : expect.first[static_cast<size_t>(i)]) =
                c.second ? amount + "/pk.row" : amount;
        }
        Reply("getPlist", 200, Plist(rows(c.platid, 6, c.seventh)));
        const Lists got = lists();
        EXPECT_EQ(got.first, expect.first);
        EXPECT_EQ(got.second, expect.second);
    }
}

// A row goes to the slot of its place in the reply, whichever list it belongs to. Here rows 0 and
// 2 fill slots 0 and 2 of the second list and row 1 fills slot 1 of the first, so the slots
// between keep their old values.
TEST_F(WebPayTest, SecondListRowsNeedPlatformTwoAndTheQxPayPlatform) {
    info_PayPlat = "qx";
    Reply("getPlist", 200, Plist(Row(2, 8, 901, 1000, "pk.eight") + "," + Row(1, 9, 902, 200) + "," + Row(2, 7, 903, 50, "pk.seven")));
    EXPECT_EQ(g_Info.m_Shop_Jewel_2[0], 8);
    EXPECT_EQ(g_Info.m_Shop_Jewel_Product_ID_2[0], 901);
    EXPECT_FLOAT_EQ(g_Info.m_fShop_Jewel_Price_2[0], 10.f);
    EXPECT_EQ(g_Info.m_Shop_Jewel_Palis[0], "pk.eight");
    EXPECT_EQ(g_Info.m_Shop_Jewel[1], 9);
    EXPECT_EQ(g_Info.m_Shop_Jewel_Palis[2], "pk.seven");
    // Row 1 of the second list and row 0 of the first stay as they were.
    EXPECT_EQ(g_Info.m_Shop_Jewel_2[1], 2);
    EXPECT_EQ(g_Info.m_Shop_Jewel[0], 10);
    // Another pay platform reads platform 2 rows into the first list.
    g_Info.Reset();
    info_PayPlat = "";
    // This row has no palis and is still taken, since the code is needed for second list rows
    // alone.
    Reply("getPlist", 200, Plist(Row(2, 8, 901, 1000)));
    EXPECT_EQ(g_Info.m_Shop_Jewel[0], 8);
}

TEST_F(WebPayTest, PricePageOrdersAndTheOrderGoesToTheJavaSide) {
    struct Case {
        const char* name;
        const char* payPlat;
        int orderPlat;
        bool second;
    };
    // The second list is used when the pay platform is "qx" and the order came back with platform
    // 2. The last case has the first half without the second and falls back to the first list.
    const Case cases[] = {{"first list", "", 1, false}, {"qx order", "qx", 2, true}, {"qx platform, other order", "qx", 5, false}};
    Serve_Web();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        info_PayPlat = c.payPlat;
        g_Info.m_Shop_Jewel_Palis[2] = "pk.two";
        // An id found nowhere else in the test, so the request check at the end can tell which
        // list the product id was read from.
        g_Info.m_Shop_Jewel_Product_ID_2[2] = 552;
        m_Sample.Change([&](peers::Sample_Shop& s) { s.m_Order_Plat = c.orderPlat; });
        Open();
        m_pShop->Callback_changePay1(nullptr);
        engine::Layer* page = m_pShop->Get_Price_Page();
        ASSERT_NE(page, nullptr);
        // Six rows, and the seventh button only with a pay platform.
        const auto buttons = engine::TestKit::findAllByPicture(page, "Btn_Shop_03(127x169).png");
        EXPECT_EQ(buttons.size(), 18u);  // three images a button
        EXPECT_EQ(engine::TestKit::findByPicture(page, "Btn_shopOther.png") != nullptr, std::string(c.payPlat) == "qx");

        // The texts are checked on an order made by hand before the button is tapped, for slot 2,
        // the same row that the tap chooses.
        Pay_Order order;
        order.m_Plat_ID = c.orderPlat;
        order.m_Order_ID = 880001;
        const Shoplist::Order_Texts t = Shoplist::Texts_Of(order, 2);
        EXPECT_EQ(t.second, c.second);
        EXPECT_EQ(t.order_id, "880001");
        // The price and amount are the first list's, whichever list ordered.
        EXPECT_EQ(t.price, "5");
        EXPECT_EQ(t.amount, "50");
        EXPECT_EQ(t.last, c.second ? "pk.two" : "3");

        // The assignment inside the condition leaves menu null when no child is a Menu_Ex, which
        // the assertion then catches.
        Menu_Ex* menu = nullptr;
        for (engine::Node* n : page->getChildren())
            if ((menu = dynamic_cast<Menu_Ex*>(n))) break;
        ASSERT_NE(menu, nullptr);
        // Child 2 is the third row's button, matching slot 2 above.
        Tap(static_cast<engine::MenuItem*>(menu->getChildren()[2]));
        // The shop is locked from the tap on, so no second order can be started while this one is
        // under way.
        EXPECT_FALSE(m_pShop->Is_Active());
        EXPECT_STREQ(m_pShop->Get_Popup(Scene_Shop::POP_JEWEL_CONFIRM).m_pLabel->getString(), "购买 5个宝石吗？");
        // The wait accepts either Java call and the next line decides which was right. A wrong
        // choice then fails at once instead of running into the time limit.
        ASSERT_TRUE(Until([this] { return Logged("jni: toPay -->") || Logged("jni: toPay2 -->"); }));
        EXPECT_EQ(Logged("jni: toPay2 -->"), c.second);
        // The order id is only logged by length.
        for (const std::string& l : Log()) EXPECT_EQ(l.find("880001"), std::string::npos) << l;
        EXPECT_FALSE(m_pShop->Is_Active());
        m_pShop->Callback_changePay2(nullptr);
        EXPECT_EQ(m_pShop->Get_Price_Page(), nullptr);
        {
            // The log is shared with other threads, hence the lock. It is emptied because the next
            // case would otherwise find this case's toPay line and stop waiting too early.
            std::lock_guard<std::mutex> lock(m_Log_Mutex);
            m_Log.clear();
        }
    }
    const auto requests = m_Web.Requests();
    // One request per case; the details are checked on the first.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/Rank/rank/pay_getOrder.action");
    // The second list's product id is sent, even in this first case, where the texts come from the
    // first list.
    EXPECT_EQ(requests[0].params.at("productid"), "552");
    // The player index goes out in decimal: 0x01020304 is 16909060.
    EXPECT_EQ(requests[0].params.at("playerindex"), std::to_string(0x01020304));
    // The parameters travel in the address, so the POST has an empty body.
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(WebPayTest, AFailedOrderGivesTheShopBackAndAnOrderForAGoneShopIsDropped) {
    Open();
    m_pShop->Self_Run(false);
    for (const char* body : {"{\"flag\":\"0\"}", "{\"flag\":\"1\",\"retMap\":{\"order\":{\"platid\":1}}}", "[]"}) {
        // The shop is locked again before each reply, as if an order were pending, so being active
        // afterwards can only come from the reply.
        m_pShop->Self_Run(false);
        Reply("getOrder", 200, body);
        EXPECT_TRUE(m_pShop->Is_Active()) << body;
    }
    m_pShop->Self_Run(false);
    // The body is a good order, so the status alone must cause the refusal.
    Reply("getOrder", 503, "{\"flag\":\"1\",\"retMap\":{\"order\":{\"platid\":1,\"orderid\":5}}}");
    EXPECT_TRUE(m_pShop->Is_Active());
    EXPECT_FALSE(Logged("jni: toPay"));
    // Leaving through the back button and running a frame makes the shop go before its order
    // arrives. The reply that follows is valid, yet must not start a payment that no screen is
    // waiting for.
    Tap(static_cast<engine::MenuItem*>(m_pShop->Get_Back_Menu()->getChildren().front()));
    m_Kit.frame();
    Reply("getOrder", 200, "{\"flag\":\"1\",\"retMap\":{\"order\":{\"platid\":1,\"orderid\":5}}}");
    EXPECT_FALSE(Logged("jni: toPay"));
}

TEST_F(WebPayTest, PaymentCheckSetsTheJewelsAndLeavesTheShop) {
    // The sample server adds 30 to its own 100 at each check and answers with the total, so the
    // record must be set to 130 rather than raised by the reply's amount.
    m_Sample.m_Star = 100;
    m_Sample.m_Web_Paid = 30;
    Serve_Web();
    Open();
    m_pShop->Self_Run(false);
    // Another code only gives the shop back.
    Shop_Entry_PayCallBack(4);
    m_Kit.frame();
    EXPECT_TRUE(m_pShop->Is_Active());
    EXPECT_EQ(m_Web.Request_Count(), 0u);

    Shop_Entry_PayCallBack(1);
    // Once the next scene is running, the jewels must already be stored, as the lines below read
    // them without waiting again.
    ASSERT_TRUE(Until([this] { return Running<Scene_Select>() != nullptr; }));
    EXPECT_EQ(g_Info.Get_Star(), 130);
    EXPECT_TRUE(Logged("checkPay gold 130"));
    const auto requests = m_Web.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/Rank/rank/pay_gold.action");
    EXPECT_EQ(requests[0].params.at("playerindex"), std::to_string(0x01020304));
    EXPECT_EQ(requests[0].params.count("platid"), 0u);

    // The shop has gone: the jewels still arrive, nothing else happens.
    Shop_Entry_PayCallBack(1);
    // The second check adds another 30 on the server, 130 to 160. Only the record changes, as
    // there is no shop to leave.
    ASSERT_TRUE(Until([] { return g_Info.Get_Star() == 160; }));
    EXPECT_NE(Running<Scene_Select>(), nullptr);
}

TEST_F(WebPayTest, AFailedPaymentCheckKeepsTheJewelsAndGivesTheShopBack) {
    // Where a reply names an amount it is 999, far from the 45 the player starts with, so a
    // wrongly accepted reply is noticed at once.
    const struct {
        const char* name;
        long status;
        const char* body;
    } cases[] = {
        {"server error", 500, "{\"flag\":\"1\",\"retMap\":{\"gold\":999}}"},
        {"flag -1", 200, "{\"flag\":\"-1\",\"retMap\":{\"gold\":999}}"},
        {"gold missing", 200, "{\"flag\":\"1\",\"retMap\":{}}"},
        {"gold as text", 200, "{\"flag\":\"1\",\"retMap\":{\"gold\":\"999\"}}"},
        {"empty", 200, ""},
    };
    Open();
    for (const auto& c : cases) {
        m_pShop->Self_Run(false);
        Reply("checkPay", c.status, c.body);
        EXPECT_EQ(g_Info.Get_Star(), 45) << c.name;
        EXPECT_TRUE(m_pShop->Is_Active()) << c.name;
        // Comparing the pointer shows that the same shop is still running, not one opened anew.
        EXPECT_EQ(Running<Scene_Shop>(), m_pShop) << c.name;
    }
    // A tag of none of the three does nothing.
    Reply("other", 200, "{\"flag\":\"1\",\"retMap\":{\"gold\":999}}");
    EXPECT_EQ(g_Info.Get_Star(), 45);
}

}  // namespace
}  // namespace shop_test
