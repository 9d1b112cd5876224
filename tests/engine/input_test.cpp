// Keys, tilt and the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// One log for layers and keyboard watchers alike, so a single comparison checks the order of calls
// across objects. The fixture clears it before and after each test.
std::vector<std::string> g_log;

// Writes each key or tilt it receives to the log under its own name.
class KeyLayer : public Layer {
public:
    static KeyLayer* make(const std::string& name) {
        auto* l = createObject<KeyLayer>();
        l->m_name = name;
        // Switched on before the layer is in a scene. Its place in the key order comes from when
        // it is added, as the order test shows.
        l->setKeypadEnabled(true);
        return l;
    }
    void keyBackClicked() override {
        // Logged before onBack, because that handler may take this very layer out of the scene.
        g_log.push_back(m_name + ":back");
        if (onBack) onBack();
    }
    void keyMenuClicked() override { g_log.push_back(m_name + ":menu"); }
    void didAccelerate(const Acceleration& a) override {
        // Tenths, cut to an integer: an x of 0.5 is logged as tilt5.
        g_log.push_back(m_name + ":tilt" + std::to_string(static_cast<int>(a.x * 10)));
    }
    std::function<void()> onBack;

private:
    std::string m_name;
};

class Input : public ::testing::Test {
protected:
    TestKit kit;
    Scene* scene = nullptr;
    void SetUp() override {
        g_log.clear();
        scene = kit.run(Scene::create());
    }
    void TearDown() override { g_log.clear(); }
};

TEST_F(Input, KeysGoToEveryKeypadLayerInRegistrationOrder) {
    KeyLayer* a = KeyLayer::make("a");
    KeyLayer* b = KeyLayer::make("b");
    KeyLayer* off = KeyLayer::make("off");
    off->setKeypadEnabled(false);
    scene->addChild(b, 5);
    scene->addChild(a, 0);  // registered after b, drawn below it
    scene->addChild(off);
    kit.backKey();
    kit.menuKey();
    // b comes first because it was added first, although a was made earlier and the two differ in
    // z-order. Each key reaches both layers before the next one is sent.
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:back", "a:back", "b:menu", "a:menu"}));
}

TEST_F(Input, AHandlerThatReEnablesAnotherLayerDoesNotGiveItTheSameKey) {
    KeyLayer* screen = KeyLayer::make("screen");
    KeyLayer* popup = KeyLayer::make("popup");
    scene->addChild(screen);
    scene->addChild(popup);
    screen->setKeypadEnabled(false);  // a popup covers the screen
    // The popup removes itself and wakes the screen while the key is still being handed out. The
    // screen must not get that same press, or one back key would close two things; the next press
    // is its own.
    popup->onBack = [&] {
        popup->removeFromParent();
        screen->setKeypadEnabled(true);
    };
    kit.backKey();
    EXPECT_EQ(g_log, (std::vector<std::string>{"popup:back"}));
    kit.backKey();
    EXPECT_EQ(g_log, (std::vector<std::string>{"popup:back", "screen:back"}));
}

TEST_F(Input, TiltGoesToTheLastEnabledLayerAndGoesOnWhilePaused) {
    KeyLayer* a = KeyLayer::make("a");
    KeyLayer* b = KeyLayer::make("b");
    scene->addChild(a);
    scene->addChild(b);
    a->setAccelerometerEnabled(true);
    b->setAccelerometerEnabled(true);
    Director::instance().pause();
    kit.tilt(0.5, -0.2);
    // Enabling b took the tilt away from a, and disabling b does not hand it back.
    b->setAccelerometerEnabled(false);
    kit.tilt(0.3, 0);  // nobody: a was replaced, not restored
    b->setAccelerometerEnabled(true);
    // Removed while still enabled: leaving the scene must end its tilt, so the third sample is not
    // logged.
    b->removeFromParent();
    kit.tilt(0.1, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:tilt5"}));
}

// Returning true takes the event away from the field: it then skips the attach, the insert, the
// delete or, for a newline, the closing. With the flags at false the field acts as usual.
class Recorder : public TextFieldDelegate {
public:
    bool vetoInsert = false, takeNewline = false, vetoDelete = false, vetoAttach = false;
    bool onTextFieldAttachWithIME(TextField*) override { return vetoAttach; }
    bool onTextFieldInsertText(TextField*, const char* text, int len) override {
        const std::string t(text, static_cast<std::size_t>(len));
        return t == "\n" ? takeNewline : vetoInsert;
    }
    bool onTextFieldDeleteBackward(TextField*, const char*, int) override { return vetoDelete; }
};

// The test below registers it nowhere, so constructing one is enough to receive the keyboard's
// notices.
class Watcher : public TextInputDelegate {
public:
    void keyboardWillShow(KeyboardNotification&) override { g_log.push_back("willShow"); }
    void keyboardDidShow(KeyboardNotification&) override { g_log.push_back("didShow"); }
    void keyboardWillHide(KeyboardNotification&) override { g_log.push_back("willHide"); }
    void keyboardDidHide(KeyboardNotification&) override { g_log.push_back("didHide"); }
};

TEST_F(Input, TextFieldTakesTypedTextDeletesWholeCharactersAndCloses) {
    Watcher watcher;
    TextField* f = TextField::textFieldWithPlaceHolder("name?", Size(480, 50), TextAlignment::Center, "arial", 30);
    scene->addChild(f);
    Recorder rec;
    f->setDelegate(&rec);
    EXPECT_EQ(f->getDisplayedString(), "name?");

    ASSERT_TRUE(f->attachWithIME());
    EXPECT_TRUE(Keyboard::instance().isOpen());
    kit.type("ab");
    kit.type("\xE4\xBD\xA0");  // one three-byte character
    EXPECT_STREQ(f->getString(), "ab\xE4\xBD\xA0");
    // Counts characters, not bytes: the string is 5 bytes long but holds 3 characters. The
    // backspace that follows must remove three bytes at once, or broken UTF-8 would remain.
    EXPECT_EQ(f->getCharCount(), 3);
    kit.backspace();
    EXPECT_STREQ(f->getString(), "ab");

    // Each veto is tried in turn and the text must stay "ab" through both.
    rec.vetoInsert = true;
    kit.type("zz");
    rec.vetoDelete = true;
    kit.backspace();
    EXPECT_STREQ(f->getString(), "ab");
    rec.vetoInsert = rec.vetoDelete = false;

    kit.type("c\nd");  // cut at the newline, then the newline closes
    EXPECT_STREQ(f->getString(), "abc");
    EXPECT_FALSE(f->isAttached());
    EXPECT_FALSE(Keyboard::instance().isOpen());
    kit.type("e");  // nobody attached
    EXPECT_STREQ(f->getString(), "abc");
    // One opening and one closing, in pairs of will and did. The typing in between and after adds
    // nothing.
    EXPECT_EQ(g_log, (std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}));

    f->setString("");
    EXPECT_EQ(f->getDisplayedString(), "name?");
    rec.vetoAttach = true;
    EXPECT_FALSE(f->attachWithIME());
}

TEST_F(Input, DelegateMayTakeTheNewlineAndKeepTheKeyboard) {
    TextField* f = TextField::textFieldWithPlaceHolder("", "arial", 20);
    scene->addChild(f);
    Recorder rec;
    // Claiming the newline means it neither closes the keyboard nor ends up in the text.
    rec.takeNewline = true;
    f->setDelegate(&rec);
    f->attachWithIME();
    kit.type("\n");
    EXPECT_TRUE(f->isAttached());
    EXPECT_STREQ(f->getString(), "");
    // The scene keeps the field longer than this function keeps rec, so the pointer is cleared
    // first.
    f->setDelegate(nullptr);
}

TEST_F(Input, KeyboardInputFromTheOutsideIsBounded) {
    TextField* f = TextField::textFieldWithPlaceHolder("", "arial", 20);
    scene->addChild(f);
    f->attachWithIME();
    // No terminator at the end, but a zero at index 2: of the 4 bytes passed, "ab" is taken and
    // 'c' is not.
    const char buf[] = {'a', 'b', '\0', 'c'};
    Keyboard::instance().dispatchInsertText(buf, 4);  // stops at the terminator
    // A negative length adds nothing, and neither does a null pointer with a positive length.
    Keyboard::instance().dispatchInsertText(buf, -1);
    Keyboard::instance().dispatchInsertText(nullptr, 3);
    EXPECT_STREQ(f->getString(), "ab");
}

}  // namespace
