/*
 * Shows sixteen pictures in a grid and turns a touch on one into a head number held as text. init
 * builds the grid and setHead loads the current head, so setHead must come after init. OK closes
 * at once when the text equals m_Head_Org, otherwise it sends the profile request;
 * onHttpRequestCompleted then closes the popup on success or gives input back.
 */
#include "Util_Head.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Info.h"
#include "Menu_Builder.h"
#include "Menu_Ex.h"
#include "RankInfo.h"
#include "Rank_Setinfo.h"
#include "Text_Copy.h"
#include "Util_Alarm_Box.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

Util_Head* Util_Head::create() { return engine::createObject<Util_Head>(); }

Util_Head::Util_Head() : m_pDelegate(nullptr), m_Head_Org{}, m_Head{}, m_pMenu(nullptr), m_pMarker(nullptr) {}

bool Util_Head::init() {
    if (!Util_Popup::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    auto scaled = [this](engine::Node* n) {
        n->setScaleX(m_fScale_X);
        n->setScaleY(m_fScale_Y);
        return n;
    };

    engine::Sprite* bg = engine::Sprite::create("tx_bg.png");
    scaled(bg)->setPosition(win.width * 0.5f, win.height * 0.5f);
    m_pPanel->addChild(bg, 0);

    const Menu_Builder build(m_fScale_X, m_fScale_Y);
    engine::MenuItem* cancel = build.Button("Btn_Etc(113x51).png", engine::Rect(0, 102, 113, 51),
                                            engine::Point(0.33f, 0.17f), this, &Util_Head::CallbackCancel);
    engine::MenuItem* ok = build.Button("Btn_Etc(113x51).png", engine::Rect(226, 51, 113, 51),
                                        engine::Point(0.67f, 0.17f), this, &Util_Head::CallbackOK);
    m_pMenu = build.Menu(m_pPanel, 1, {cancel, ok});
    if (m_pMenu == nullptr) return false;

    for (int i = 1; i <= HEAD_COUNT; ++i) {
        char name[32];
        snprintf(name, sizeof name, "tx_t%d.png", i);
        engine::Sprite* head = engine::Sprite::create(name);
        head->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // Four heads a row, filled left to right and then down: for i = 6 the column is 5 % 4 = 1
        // and the row is 5 / 4 = 1, which gives x = 0.391 and y = 0.58 of the window.
        scaled(head)->setPosition(win.width * (0.185f + 0.206f * ((i - 1) % 4)),
                                  win.height * (0.71f - 0.13f * ((i - 1) / 4)));
        // The tags run from 100 to 115, clear of TAG_MARKER; Select and the touch test find a head
        // by its tag alone.
        m_pPanel->addChild(head, 100, TAG_HEAD + i);
    }
    m_pMarker = engine::Sprite::create("tx_xuanze.png");
    scaled(m_pMarker);
    m_pPanel->addChild(m_pMarker, 100, TAG_MARKER);
    // Needs the heads and the marker in place, as it moves the marker onto a head found on the
    // panel.
    Select(1);
    setTouchEnabled(true);
    return true;
}

void Util_Head::Select(int number) {
    snprintf(m_Head, sizeof m_Head, "%d", number);
    if (engine::Node* head = m_pPanel->getChildByTag(TAG_HEAD + number)) m_pMarker->setPosition(head->getPosition());
}

void Util_Head::setHead(bool keep, const char* head) {
    const char* text = head != nullptr ? head : "";
    if (keep) Copy_Text(m_Head_Org, text);
    // A head the server holds that is no preset head puts the marker on head 1.
    const int number = RankInfo::Head_Number(text);
    Select(number == 0 ? 1 : number);
    // Select has just written a preset number into m_Head, so the given text is put back. With
    // keep and a text that is no preset, m_Head still equals m_Head_Org, and OK without a touch
    // closes without a request instead of saving head 1.
    Copy_Text(m_Head, text);
}

void Util_Head::ccTouchesBegan(const engine::TouchSet& touches) {
    for (engine::Touch* touch : touches) {
        const engine::Point p = m_pPanel->convertTouchToNodeSpace(touch);
        for (int i = 1; i <= HEAD_COUNT; ++i) {
            engine::Node* head = m_pPanel->getChildByTag(TAG_HEAD + i);
            if (head != nullptr && head->boundingBox().containsPoint(p)) {
                Select(i);
                return;
            }
        }
    }
}

void Util_Head::CallbackOK(engine::Ref* sender) {
    (void)sender;
    if (strcmp(m_Head, m_Head_Org) == 0) {
        Close(false);
        return;
    }
    // The request carries name and head together, so the current nickname goes along unchanged.
    Rank_Setinfo_Send(this, this, g_Info.m_Nickname, m_Head);
}

void Util_Head::CallbackCancel(engine::Ref* sender) {
    (void)sender;
    Close(false);
}

void Util_Head::Close(bool changed) {
    // Removal may free the popup: keep what the delegate is told.
    Util_Head_Delegate* delegate = m_pDelegate;
    char head[HEAD_TEXT_SIZE];
    Copy_Text(head, m_Head);
    removeFromParent();
    if (delegate != nullptr) delegate->delegateHead(changed, head);
}

void Util_Head::onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response) {
    (void)sender;
    Rank_Setinfo_Result result = RANK_SETINFO_FAILED;
    std::string msg;
    if (!Rank_Setinfo_Reply(response, nullptr, m_Head, &result, &msg)) return;
    // The screen that opened the popup is gone: the record is updated, nothing more.
    if (getParent() == nullptr) return;
    if (result == RANK_SETINFO_OK) {
        Close(true);
        return;
    }
    // The popup stays open with m_Head as it was, so the player can try again or cancel.
    Self_Run(true);
    if (gp_Util_Alarm_Box == nullptr) return;
    // A refused head is not stored, as a refused name is not: the record and
    // the own rows would show a head the server does not keep.
    if (result == RANK_SETINFO_REFUSED) {
        gp_Util_Alarm_Box->Set_Alarm_Tip(msg.c_str());
    } else {
        gp_Util_Alarm_Box->Set_Alarm(3, 0);
    }
}
