/*
 * Checks the length limit of TextField_Ex, which counts units and not bytes, and how typing,
 * deleting and line breaks change the text. Most tests type through kit, which reaches the field
 * only while it is attached to the keyboard, so the setup attaches it. The last test calls
 * insertText directly to pass lengths that do not match the text.
 */
#include "TextField_Ex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Keyboard.h"
#include "engine/TestKit.h"

namespace {

TEST(TextFieldExUnits, LettersAndDigitsOneEverythingElseTwo) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},   {"a", 1},   {"Z9", 2},      {"中", 2},   {"中文", 4},  {"é", 2},
        {"😀", 2}, {" ", 2},   {"_", 2},       {"-.", 4},   {"ab中c", 5},
    };
    for (const auto& c : cases) {
        // The length goes in as bytes, yet the result counts characters by kind: "é" has two bytes
        // and the emoji four, and both count 2. "ab中c" gives 1 + 1 + 2 + 1 = 5.
        EXPECT_EQ(TextField_Ex::Count_Units(c.first, static_cast<int>(std::string(c.first).size())), c.second)
            << c.first;
    }
}

class TextFieldExTest : public ::testing::Test {
protected:
    engine::TestKit kit;
    TextField_Ex* field = nullptr;

    void SetUp() override {
        field = TextField_Ex::textFieldWithPlaceHolder("nickname", engine::Size(200, 40), engine::TextAlignment::Left,
                                                       "Arial", 20);
        ASSERT_NE(field, nullptr);
        field->Init_Ex();
        // Has to follow Init_Ex, which sets the limit back to 20.
        field->Set_Length_Max(8);
        kit.runInScene(field);
        ASSERT_TRUE(field->attachWithIME());
    }
};

TEST_F(TextFieldExTest, InsertionsAreTakenWholeOrRefusedWhole) {
    struct Case {
        // Each string is one insertion. With the limit of 8, "abcdef" and "中" make 6 + 2 = 8 and
        // fit, and a further "x" would make 9. A space counts 2, so it is refused after seven
        // letters.
        std::vector<std::string> typed;
        const char* text;
    };
    const Case cases[] = {
        {{"abcdefgh"}, "abcdefgh"},
        {{"abcdefgh", "i"}, "abcdefgh"},
        {{"中", "文", "名", "字"}, "中文名字"},
        {{"中", "文", "名", "字", "啊"}, "中文名字"},
        {{"abcdef", "中"}, "abcdef中"},
        {{"abcdef", "中", "x"}, "abcdef中"},
        {{"abcdefg", " "}, "abcdefg"},
        {{"abcdef", "_"}, "abcdef_"},
        {{"abc", "defghijk"}, "abc"},   // pasted: would not fit whole
        {{"abcdefghij"}, ""},
        {{"中文名字啊啊"}, ""},          // more bytes than twice the limit
        {{"ab\ncd"}, "ab"},             // cut at the line break
    };
    for (const Case& c : cases) {
        field->setInputText("");
        // Attached again for each row, so a row that closed the keyboard cannot silence the next
        // one.
        ASSERT_TRUE(field->attachWithIME());
        for (const std::string& t : c.typed) kit.type(t);
        EXPECT_STREQ(field->getString(), c.text) << c.typed.back();
    }
}

TEST_F(TextFieldExTest, LimitCanBeChanged) {
    EXPECT_EQ(field->Get_Length_Max(), 8);
    field->Set_Length_Max(2);
    kit.type("abc");
    kit.type("ab");
    // "abc" needs 3 units and is refused whole; had it been cut to fit, the later "ab" would have
    // found no room.
    EXPECT_STREQ(field->getString(), "ab");
    field->Init_Ex();
    EXPECT_EQ(field->Get_Length_Max(), 20);
}

TEST_F(TextFieldExTest, LoneLineBreakClosesTheKeyboard) {
    kit.type("abc");
    kit.type("\n");
    EXPECT_STREQ(field->getString(), "abc");
    EXPECT_FALSE(field->isAttached());
    EXPECT_NE(engine::Keyboard::instance().attached(), field);
}

TEST_F(TextFieldExTest, DeleteRemovesWholeCharactersDownToThePlaceholder) {
    kit.type("a");
    kit.type("中");
    EXPECT_EQ(field->m_Text_Length_Current, 1);  // taken when the insertion began
    // One backspace takes all three bytes of "中"; removing a single byte would leave broken UTF-8.
    kit.backspace();
    EXPECT_STREQ(field->getString(), "a");
    kit.backspace();
    EXPECT_STREQ(field->getString(), "");
    EXPECT_EQ(field->getDisplayedString(), "nickname");
    EXPECT_EQ(field->getCharCount(), 0);
    kit.backspace();
    EXPECT_STREQ(field->getString(), "");
}

TEST_F(TextFieldExTest, BadKeyboardInputIsDropped) {
    field->insertText(nullptr, 3);
    field->insertText("abc", -1);
    field->insertText("ab", 40);  // claims more bytes than it has
    // The null text and the negative length add nothing; the third call stops at the end of its
    // string, after two bytes.
    EXPECT_STREQ(field->getString(), "ab");
}

}  // namespace
