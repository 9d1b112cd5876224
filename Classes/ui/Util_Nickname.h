#pragma once
// Nickname entry: once after the first login (confirm only) and later from the
// player's own name (edit mode: Cancel and OK). Saves the name through the web
// profile request and tells its delegate when it closes.
#include "Util_Nickname_Delegate.h"
#include "Util_Popup.h"
#include "engine/Engine_Fwd.h"
#include "engine/HttpClient.h"

class Menu_Ex;
class TextField_Ex;

class Util_Nickname : public Util_Popup, public engine::HttpTarget {
public:
    enum { NAME_SIZE = 52, NAME_UNITS = 8 };

    static Util_Nickname* create();
    Util_Nickname();
    bool init() override;

    void setDelegate(Util_Nickname_Delegate* delegate) { m_pDelegate = delegate; }
    // The current nickname into the field.
    void setName(const char* name);
    void setEditMode();

    void CallbackOK(engine::Ref* sender);
    void CallbackCancel(engine::Ref* sender);
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response) override;

    Util_Nickname_Delegate* m_pDelegate;
    TextField_Ex* m_pText_Field;
    char m_Input_Name[NAME_SIZE];
    engine::MenuItem* m_pBtn_Login;
    engine::MenuItem* m_pBtn_Cancel;
    engine::MenuItem* m_pBtn_OK;
    bool m_bEdit_Mode;

private:
    void Attach_Field_Next_Frame(float dt);
    // Leaves the screen: off the parent, then (or first) the delegate.
    void Close(bool delegateFirst);

    Menu_Ex* m_pMenu;
};
