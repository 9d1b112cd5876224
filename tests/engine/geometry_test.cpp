// Transforms, hit spaces, picture sizes from names and label sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"

using namespace engine;

namespace {

TEST(PictureNames, SizeComesFromTheCellSizeInBrackets) {
    struct Case {
        const char* name;
        bool ok;
        float w, h;
    };
    const Case cases[] = {
        {"Pop_common(460x333).png", true, 460, 333},
        {"MG_Eff_Star(64x64).png", true, 64, 64},
        {"Gauge(30.5x29.5).png", true, 30.5f, 29.5f},
        {"Capital(12X34).png", true, 12, 34},
        {"Missing_open128x96).png", true, 128, 96},
        {"NoExtension(8x9)", true, 8, 9},
        {"Login_bg.png", false, 0, 0},
        {"Number_2.png", false, 0, 0},
        {"Empty(x64).png", false, 0, 0},
        {"Zero(0x64).png", false, 0, 0},
        {"Bad(1.2.3x4).png", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a size no name can give, so a name without a usable size must set it to 0 x 0
        // and not leave it alone.
        Size s(-1, -1);
        EXPECT_EQ(TextureCache::sizeFromName(c.name, &s), c.ok);
        EXPECT_EQ(s, Size(c.w, c.h));
    }
}

TEST(PictureNames, CacheKeepsOneTexturePerNameAndTestsMaySetTrueSizes) {
    TestKit kit;
    TextureCache& cache = TextureCache::instance();
    Texture* a = cache.addImage("Btn(113x51).png");
    // The second request must return the same pointer and not an equal copy.
    EXPECT_EQ(cache.addImage("Btn(113x51).png"), a);
    EXPECT_EQ(a->getContentSize(), Size(113, 51));
    // The name carries no size, so without this the sprite's content size would have nothing to go
    // by.
    cache.setTrueSize("Login_bg.png", Size(480, 800));
    Sprite* s = Sprite::create("Login_bg.png");  // a missing file never fails
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(480, 800));

    const unsigned char px[2 * 2 * 4] = {};
    Texture* t = Texture::createWithRGBA(px, 2, 2);
    ASSERT_NE(t, nullptr);
    cache.addTexture("downloaded", t);
    // 2 x 2 pixels of four bytes each make the 16 bytes kept.
    EXPECT_EQ(cache.textureForKey("downloaded")->getPixels().size(), 16u);
    EXPECT_EQ(Texture::createWithRGBA(px, 0, 2), nullptr);
    EXPECT_EQ(Texture::createWithRGBA(nullptr, 2, 2), nullptr);
    // 2^20 x 2^20 pixels of four bytes are 2^42 bytes, too many for 32-bit arithmetic. The size
    // has to be refused before any pixel is read, since px holds only 16 bytes.
    EXPECT_EQ(Texture::createWithRGBA(px, 1 << 20, 1 << 20), nullptr);
}

TEST(Transforms, NodeAndWorldConversionsRoundTrip) {
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    Node* parent = Node::create();
    parent->setPosition(Point(100, 200));
    parent->setScale(2.f);
    parent->setRotation(90.f);  // clockwise
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(Point(10, 0));
    scene->addChild(parent);
    parent->addChild(child);

    // The child's anchor sits at parent (10, 0): turned clockwise and doubled, (0, -20) away.
    EXPECT_TRUE(child->convertToWorldSpaceAR(Point()).fuzzyEquals(Point(100, 180), 1e-3f));
    const Point w(123, 45);
    // Goes through scale, rotation and anchor in both directions, so an error in either one moves
    // the point.
    EXPECT_TRUE(child->convertToWorldSpace(child->convertToNodeSpace(w)).fuzzyEquals(w, 1e-3f));
    // Bounding box in the parent's space: unrotated, anchor centred.
    EXPECT_EQ(child->boundingBox(), Rect(5, -10, 10, 20));
}

TEST(Transforms, NegativeScaleMirrorsAndZeroScaleIsSafe) {
    Node n;
    n.setContentSize(Size(10, 10));
    n.setScaleX(-1.f);
    EXPECT_TRUE(n.convertToWorldSpace(Point(10, 0)).fuzzyEquals(Point(-10, 0), 1e-4f));
    n.setScale(0.f);
    // At scale 0 all points of the node fall together, so there is no true answer; the conversion
    // must still return a number instead of dividing by zero.
    const Point p = n.convertToNodeSpace(Point(5, 5));  // singular: no NaN
    EXPECT_FALSE(std::isnan(p.x));
}

TEST(Transforms, ASingularTransformHasNoInverseAndItsNodeNoInside) {
    Transform flat;
    flat.d = 0.f;
    EXPECT_FALSE(flat.inverse());
    const Transform collapsed{0.f, 0.f, 0.f, 0.f, 5.f, 5.f};
    EXPECT_FALSE(collapsed.inverse());
    Transform turned;
    turned.a = 0.f;
    turned.b = 2.f;
    // a and d are both 0, yet ad - bc is 0 - 2 x (-0.5) = 1, so an inverse exists. A test of a and
    // d alone would wrongly turn this transform away.
    turned.c = -0.5f;
    turned.d = 0.f;
    turned.tx = 3.f;
    const std::optional<Transform> back = turned.inverse();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->apply(turned.apply(Point(7, -4))).fuzzyEquals(Point(7, -4), 1e-5f));

    Node n;
    n.setContentSize(Size(10, 10));
    n.setScaleX(0.f);
    // A flat x axis is enough to leave the node without an inverse, and the try form reports that
    // as an empty result.
    EXPECT_FALSE(n.tryConvertToNodeSpace(Point(0, 0)));
    EXPECT_FALSE(n.worldToNodeTransform());
    // The plain form answers a point no rectangle of the node holds.
    for (const Point& p : {Point(0, 0), Point(5, 5), Point(-3, 9)})
        EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint(n.convertToNodeSpace(p)));
    // Restoring the scale must bring the conversion back, so no result from the flat state may be
    // kept.
    n.setScaleX(1.f);
    ASSERT_TRUE(n.tryConvertToNodeSpace(Point(5, 5)));
    EXPECT_EQ(*n.tryConvertToNodeSpace(Point(5, 5)), Point(5, 5));
}

TEST(Transforms, LayerIgnoresItsAnchorForPositionButScalesAboutIt) {
    TestKit kit;
    Layer* l = Layer::create();
    EXPECT_EQ(l->getContentSize(), Size(480, 800));
    // The anchor is the centre, (240, 400), and half of that is the (120, 200) checked next.
    l->setScale(0.5f);
    // Scaling about the centre: the lower left corner moves in by a quarter.
    EXPECT_TRUE(l->convertToWorldSpace(Point()).fuzzyEquals(Point(120, 200), 1e-3f));
    // With the anchor in the corner the same scale leaves the origin in place and brings the far
    // corner to (240, 400).
    l->setAnchorPoint(Point(0, 0));
    EXPECT_TRUE(l->convertToWorldSpace(Point()).fuzzyEquals(Point(0, 0), 1e-3f));
    EXPECT_TRUE(l->convertToWorldSpace(Point(480, 800)).fuzzyEquals(Point(240, 400), 1e-3f));
}

TEST(Labels, WidthIsDeterministic) {
    TestKit kit;
    struct Case {
        const char* text;
        float w, h;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abcd", 40, 20},               // 0.5 × 20 per ASCII byte
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 40, 20},  // two code points of three bytes
        {"ab\nabcdef", 60, 40},         // widest line, one font size per line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = Label::create(c.text, "Arial", 20);
        // A code point of three bytes counts as a full font size, so two of them are as wide as
        // four ASCII letters: 2 x 20 = 4 x 10 = 40.
        EXPECT_EQ(l->getContentSize(), Size(c.w, c.h));
    }
    // The width of 300 is taken as given, while a height of 0 leaves it to the text: one line of
    // 20.
    Label* fixed = Label::create("x", "Arial", 20, Size(300, 0), TextAlignment::Center);
    EXPECT_EQ(fixed->getContentSize(), Size(300, 20));
}

TEST(Labels, DigitLabelCallsTheVirtualSetStringFromItsInit) {
    TestKit kit;
    class Shouting : public DigitLabel {
    public:
        // The mark added here shows that the init called this override. With it the text has three
        // cells of 20, hence the width of 60.
        void setString(const char* text) override { DigitLabel::setString((std::string(text) + "!").c_str()); }
    };
    auto* l = createWith<Shouting>([](Shouting* s) { return s->initWithString("12", "Digits(20x30).png", 20, 30, '0'); });
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->getString(), "12!");
    EXPECT_EQ(l->getContentSize(), Size(60, 30));
}

TEST(Labels, DigitCellsComeFromTheCharacterMap) {
    TestKit kit;
    TextureCache::instance().setTrueSize("Num.png", Size(100, 60));  // five cells a row, two rows
    // The map starts at '/', the character just before '0' in ASCII, so a code is the character
    // less '/'.
    DigitLabel* l = DigitLabel::create("06/", "Num.png", 20, 30, '/');
    EXPECT_EQ(l->cellRectAt(0), Rect(20, 0, 20, 30));  // '0' is code 1
    // Code 7 with five cells a row is row 1, column 2: x = 2 x 20 and y = 1 x 30.
    EXPECT_EQ(l->cellRectAt(1), Rect(40, 30, 20, 30));  // '6' is code 7: second row
    EXPECT_EQ(l->cellRectAt(2), Rect(0, 0, 20, 30));
    // Two rows of five give the codes 0 to 9, so code 10 gets an empty rectangle and not one
    // outside the picture.
    l->setString("9");  // code 10: beyond the map
    EXPECT_EQ(l->cellRectAt(0), Rect());
    // The text has one character, so index 5 is past its end and must give an empty rectangle too.
    EXPECT_EQ(l->cellRectAt(5), Rect());
}

TEST(Sprites, ReinitResetsLookButKeepsPlaceAndEmptySpritesStillHitTest) {
    TestKit kit;
    Sprite* s = Sprite::create("A(64x64).png", Rect(0, 0, 32, 32));
    s->setPosition(Point(5, 6));
    s->setScale(3.f);
    s->setFlipX(true);
    s->setOpacity(10);
    s->setColor(Color3B(1, 2, 3));
    s->setAnchorPoint(Point(0, 0));
    s->setBlendFunc(BlendFunc::additive());
    // Runs the init a second time on a sprite in use. Position and scale must survive, while flip,
    // opacity, colour, anchor and blending return to their defaults.
    s->initWithTexture(TextureCache::instance().addImage("B(16x16).png"), Rect(0, 0, 16, 16));
    EXPECT_EQ(s->getPosition(), Point(5, 6));
    EXPECT_EQ(s->getScale(), 3.f);
    EXPECT_FALSE(s->isFlipX());
    EXPECT_EQ(s->getOpacity(), 255);
    EXPECT_EQ(s->getColor(), Color3B::white());
    EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::normal());
    EXPECT_EQ(s->getPictureName(), "B(16x16).png");

    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getTexture(), nullptr);
    empty->setTexture(TextureCache::instance().addImage("C(8x4).png"));
    // A sprite that had no texture takes the whole picture as its rectangle; otherwise it would
    // keep an empty one.
    EXPECT_EQ(empty->getTextureRect(), Rect(0, 0, 8, 4));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

}  // namespace
