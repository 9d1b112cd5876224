/*
 * Exchanges price lists, orders and payment checks with the web service. askServer posts a tagged
 * request, and onHttpRequestCompleted chooses the handling by that tag. A price list fills the
 * jewel tables in g_Info, an order goes through Hand_Order to the Java payment, and a payment
 * check stores the jewels and leaves the shop. The row of an order waits in m_Order_Row between
 * the request and its reply.
 */
#include "Shoplist.h"

#include <cstdio>
#include <mutex>

#include "Info.h"
#include "Java_Bridge.h"
#include "Pay_Reply.h"
#include "Scene_Shop.h"
#include "Settings.h"
#include "Web_Request.h"
#include "engine/Log.h"

namespace {

const char* const kTag = "Shoplist";
const char* const kHead = "Scene_Shop::onHttpRequestCompleted";

}  // namespace

Shoplist* Shoplist::shareSingle() {
    // Never released: requests in flight keep it as their target.
    static Shoplist* const s_pShare = new Shoplist();
    return s_pShare;
}

// The match is exact and case-sensitive, and an unknown channel gives 0. Two names, "vaski" and
// "wv", share id 7.
int Shoplist::Platform_ID(const std::string& channel) {
    struct Entry {
        const char* name;
        int id;
    };
    static const Entry kIds[] = {{"pelmo", 5}, {"t815", 1},     {"qx", 2}, {"ostrel", 3}, {"dockHive", 4},
                                 {"fastra", 6}, {"vaski", 7}, {"wv", 7}, {"mobile", 8}};
    for (const Entry& e : kIds)
        if (channel == e.name) return e.id;
    return 0;
}

// Each tag uses only the arguments its action needs and ignores the others. An unknown tag gives
// an empty string, which askServer takes as the sign to send nothing.
std::string Shoplist::Url(const std::string& base, const std::string& tag, int platformId, int playerIndex, int productId) {
    if (tag == "getPlist") return Web_Request(base, "pay_getPlist.action").Param("platid", std::to_string(platformId)).Url();
    if (tag == "getOrder")
        return Web_Request(base, "pay_getOrder.action")
            .Param("playerindex", std::to_string(playerIndex))
            .Param("productid", std::to_string(productId))
            .Url();
    if (tag == "checkPay") return Web_Request(base, "pay_gold.action").Param("playerindex", std::to_string(playerIndex)).Url();
    return std::string();
}

void Shoplist::askServer(const std::string& channel, const std::string& tag, int playerIndex, int productId, int row) {
    const std::string url = Url(Settings::instance().Web_Service_URL(), tag, Platform_ID(channel), playerIndex, productId);
    if (url.empty()) {
        QV_LOGE(kTag, "Shoplist: no action for tag %s", tag.c_str());
        return;
    }
    QV_LOGD(kTag, "Shoplist url = %s", url.c_str());
    // Hand_Order gets its row from here, not from the decoded reply. There is a single slot, so it
    // serves one open order at a time.
    if (tag == "getOrder") m_Order_Row = row;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setHeaders({Web_Request::CONTENT_TYPE});
    // The body is empty because the parameters travel in the URL, even though the request is a
    // POST.
    request->setRequestData("", 0);
    request->setTag(tag);
    request->setTarget(this);
    engine::HttpClient::instance().send(request);
    QV_LOGD(kTag, "Shoplist post end");
}

Shoplist::Order_Texts Shoplist::Texts_Of(const Pay_Order& order, int row) {
    Order_Texts t;
    // Guards the six-row tables read below; a bad row yields texts that were never filled in.
    if (row < 0 || row >= 6) return t;
    char text[32];
    std::snprintf(text, sizeof text, "%d", order.m_Order_ID);
    t.order_id = text;
    // "%.f" rounds to a whole number: 6.0 becomes "6" and 29.99 becomes "30".
    std::snprintf(text, sizeof text, "%.f", static_cast<double>(g_Info.m_fShop_Jewel_Price[row]));
    t.price = text;
    std::snprintf(text, sizeof text, "%d", g_Info.m_Shop_Jewel[row]);
    t.amount = text;
    // Both must hold: the order names platform 2, which is also the id Platform_ID gives "qx", and
    // the game itself runs as "qx". Otherwise the last text is the row counted from 1, so row 2
    // sends "3".
    t.second = order.m_Plat_ID == 2 && info_PayPlat == "qx";
    if (t.second) {
        t.last = g_Info.m_Shop_Jewel_Palis[row];
    } else {
        std::snprintf(text, sizeof text, "%d", row + 1);
        t.last = text;
    }
    return t;
}

bool Shoplist::Hand_Order(const Pay_Order& order, int row) {
    // Checked again before Texts_Of, whose unfilled texts would otherwise reach the payment. False
    // tells the caller that no payment began.
    if (row < 0 || row >= 6) {
        QV_LOGE(kTag, "order for row %d: no such row, not handed over", row);
        return false;
    }
    const Order_Texts t = Texts_Of(order, row);
    if (t.second)
        toPay2(t.order_id.c_str(), t.price.c_str(), t.amount.c_str(), t.last.c_str());
    else
        toPay(t.order_id.c_str(), t.price.c_str(), t.amount.c_str(), t.last.c_str());
    return true;
}

void Shoplist::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    const engine::HttpRequest* request = response->getHttpRequest();
    // A response without a request gets an empty tag, which matches no branch below, so nothing
    // changes.
    const std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) QV_LOGD(kTag, "%s complete", tag.c_str());
    // The order reply carries the order id: its body goes to the log by length.
    Json::Value root;
    const bool parsed = Web_Request::Parse_Reply(response, kHead, tag != "getOrder", root);
    if (!parsed) QV_LOGE(kTag, "Scene_Shop::onHttpRequestCompleted: json error ");
    // Looked up when the reply arrives, because the player may have left the shop since asking.
    // Null is a normal case here.
    Scene_Shop* shop = Scene_Shop::Running();

    if (tag == "getPlist") {
        Pay_Plist list;
        if (!parsed || !Pay_Decode_Plist(root, info_PayPlat, list)) {
            QV_LOGE(kTag, "pay_getPlist: reply refused, the jewel tables kept");
            return;
        }
        // Held across the whole copy, so code that takes the same mutex never sees old and new
        // rows mixed.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        for (int i = 0; i < Pay_Plist::ROWS; ++i) {
            // The two lists are marked row by row, and an unmarked row keeps its earlier values.
            // If only m_bSecond[4] is set, row 4 changes in the second tables alone.
            if (list.m_bFirst[i]) {
                g_Info.m_Shop_Jewel[i] = list.m_First[i].m_Gold;
                g_Info.m_Shop_Jewel_Product_ID[i] = list.m_First[i].m_Product_ID;
                g_Info.m_fShop_Jewel_Price[i] = list.m_First[i].m_Price;
            }
            if (list.m_bSecond[i]) {
                g_Info.m_Shop_Jewel_2[i] = list.m_Second[i].m_Gold;
                g_Info.m_Shop_Jewel_Product_ID_2[i] = list.m_Second[i].m_Product_ID;
                g_Info.m_fShop_Jewel_Price_2[i] = list.m_Second[i].m_Price;
                g_Info.m_Shop_Jewel_Palis[i] = list.m_Second[i].m_Palis;
            }
        }
    } else if (tag == "getOrder") {
        Pay_Order order;
        if (!parsed || !Pay_Decode_Order(root, order)) {
            QV_LOGE(kTag, "pay_getOrder: reply refused, no payment started");
            // No payment starts, so no end-of-payment call will follow to give the shop its input
            // back; it has to happen here.
            if (shop) shop->Self_Run(true);
            return;
        }
        // No payment is started for a shop that is gone.
        if (!shop) {
            QV_LOGW(kTag, "pay_getOrder: the shop has gone, the order is dropped");
            return;
        }
        // After a successful handover the input is left alone, since the payment's end decides
        // what the shop does next.
        if (!Hand_Order(order, m_Order_Row)) shop->Self_Run(true);
    } else if (tag == "checkPay") {
        int gold = 0;
        if (!parsed || !Pay_Decode_Gold(root, gold)) {
            QV_LOGE(kTag, "pay_gold: reply refused, the jewels kept");
            if (shop) shop->Self_Run(true);
            return;
        }
        // Stored whether or not the shop is still open, so jewels already given count even if the
        // player has left.
        g_Info.Set_Star(gold);
        if (shop) shop->Leave_After_Payment();
        QV_LOGD(kTag, "checkPay gold %d", gold);
    }
}
