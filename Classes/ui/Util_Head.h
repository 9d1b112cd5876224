#pragma once
// Chooser of one of the 16 preset head pictures. Saves a change through the
// web profile request and tells its delegate when it closes.
#include "Util_Head_Delegate.h"
#include "Util_Popup.h"
#include "engine/Engine_Fwd.h"
#include "engine/HttpClient.h"

class Menu_Ex;

class Util_Head : public Util_Popup, public engine::HttpTarget {
public:
    enum { HEAD_TEXT_SIZE = 20, HEAD_COUNT = 16, TAG_HEAD = 99, TAG_MARKER = 199 };

    static Util_Head* create();
    Util_Head();
    bool init() override;

    void setDelegate(Util_Head_Delegate* delegate) { m_pDelegate = delegate; }
    // keep: the head is also the one the popup opened with (compared on OK).
    void setHead(bool keep, const char* head);

    void CallbackOK(engine::Ref* sender);
    void CallbackCancel(engine::Ref* sender);
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response) override;

    Util_Head_Delegate* m_pDelegate;
    char m_Head_Org[HEAD_TEXT_SIZE];
    char m_Head[HEAD_TEXT_SIZE];

private:
    void Select(int number);
    // Off the parent, then the delegate.
    void Close(bool changed);

    Menu_Ex* m_pMenu;
    engine::Sprite* m_pMarker;
};
