// Markup parsing and text layout: runs, colours, icons, wrapping and alignment.
#include "engine/ui/text.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "tests/engine/ui/ui_fixture.h"

#include <algorithm>

using namespace engine::ui;
using Kind = TextRun::Kind;
using ui_test::UiTest;

namespace {

class TextTest : public UiTest {
  protected:
    Font& font() { return *Fonts::Find("regular"); }
};

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kWhite{1, 1, 1, 1};

TEST_F(TextTest, ColourTagsAndAnIconMakeThreeRuns) {
    const auto runs = ParseMarkup("<color=red>12<color=white>/21<sprite=0>");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].kind, Kind::Text);
    EXPECT_EQ(runs[0].text, U"12");
    EXPECT_EQ(runs[0].color, kRed);
    EXPECT_EQ(runs[1].text, U"/21");
    EXPECT_EQ(runs[1].color, kWhite);
    EXPECT_EQ(runs[2].kind, Kind::Sprite);
    EXPECT_EQ(runs[2].sprite, 0);

    // Laid out: five coloured glyphs on one line, then the icon right after the last one.
    auto icon = std::make_shared<Sprite>();
    icon->size = {64, 64};
    const SpriteSet set{icon};
    TextStyle style;
    style.pixelSize = 32;
    const TextLayout layout = LayoutText(runs, font(), style, {400, 100}, &set);
    ASSERT_EQ(layout.glyphs.size(), 5u);
    EXPECT_EQ(layout.glyphs[1].color, kRed);
    EXPECT_EQ(layout.glyphs[2].color, kWhite);
    ASSERT_EQ(layout.sprites.size(), 1u);
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_GE(layout.sprites[0].lo.x, layout.glyphs[4].hi.x - 1);
    EXPECT_FLOAT_EQ(layout.sprites[0].hi.y - layout.sprites[0].lo.y, 32);
}

// A text's colour is applied when it is drawn, not baked into its layout: a fading or flashing
// text keeps its layout, its plain letters take each new colour at once, tagged ones keep theirs.
TEST_F(TextTest, AColourChangeRecoloursThePlainLettersAndKeepsTheLayout) {
    auto* text = engine::core::GameObject::Create("t")->AddComponent<Text>();
    text->SetText("a<color=red>b</color>c");
    const Rect rect{0, 0, 300, 60};
    const TextLayout* first = &text->Layout({rect.width, rect.height}, 1);
    const std::vector<LaidGlyph> glyphs = first->glyphs;
    for (const glm::vec4 colour : {glm::vec4(0, 0, 1, 1), glm::vec4(0, 1, 0, 0.5f)}) {
        text->color = colour;
        engine::render::UiDrawList list;
        text->Populate(list, rect, 1, glm::vec4(1));
        ASSERT_EQ(list.quads().size(), 3u);
        const glm::vec4 expected[] = {colour, {1, 0, 0, colour.a}, colour};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(list.quads()[i][0].color, expected[i]) << i << " for " << colour.b;
        const TextLayout& now = text->Layout({rect.width, rect.height}, 1);
        ASSERT_EQ(now.glyphs.size(), glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(now.glyphs[i].lo, glyphs[i].lo);
    }
}

TEST_F(TextTest, TagForms) {
    struct Case {
        const char* markup;
        std::vector<std::u32string> texts;  // text runs in order
        std::vector<glm::vec4> colors;      // their colours (alpha 0: none)
    };
    const glm::vec4 none{0};
    const Case cases[] = {
        {"<color=\"red\">a</color>b", {U"a", U"b"}, {kRed, none}},
        {"<color=#00FF0080>a", {U"a"}, {{0, 1, 0, 128 / 255.0f}}},
        {"<color=red>a<color=white>b</color>c", {U"a", U"b", U"c"}, {kRed, kWhite, kRed}},
        // Malformed or unknown tags stay visible as written.
        {"<color=nope>a", {U"<color=nope>a"}, {none}},
        {"<b>x</b>", {U"<b>x</b>"}, {none}},
        {"<sprite=x>", {U"<sprite=x>"}, {none}},
        {"a < b", {U"a < b"}, {none}},
        {"Привет", {U"Привет"}, {none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        std::vector<std::u32string> texts;
        std::vector<glm::vec4> colors;
        for (const auto& r : ParseMarkup(c.markup)) {
            texts.push_back(r.text);
            colors.push_back(r.color.value_or(none));
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(colors, c.colors);
    }
}

TEST_F(TextTest, LineBreaksAndWrapping) {
    TextStyle style;
    style.pixelSize = 20;
    const float line = font().LineHeight(20);
    auto lines = [&](const char* markup, float width, bool wrap = true) {
        style.wrap = wrap;
        return LayoutText(ParseMarkup(markup), font(), style, {width, 500}, nullptr).lineCount;
    };
    EXPECT_EQ(lines("one\ntwo<br>three", 1000), 3);
    EXPECT_EQ(lines("snow snow snow snow", 1000), 1);
    EXPECT_EQ(lines("snow snow snow snow", 120), 2);
    EXPECT_EQ(lines("snow snow snow snow", 120, false), 1);
    style.wrap = true;
    // One word wider than the line breaks between letters instead of overflowing.
    const auto word =
        LayoutText(ParseMarkup("averyveryverylongword"), font(), style, {60, 500}, nullptr);
    EXPECT_GE(word.lineCount, 4);
    for (const auto& g : word.glyphs) EXPECT_LE(g.hi.x, 61);
    const auto laid =
        LayoutText(ParseMarkup("snow snow snow snow"), font(), style, {120, 500}, nullptr);
    for (const auto& g : laid.glyphs) EXPECT_LE(g.hi.x, 121) << "glyph past the right edge";
    EXPECT_NEAR(laid.size.y, 2 * line, 1e-3f);
}

TEST_F(TextTest, AlignmentPlacesTheBlock) {
    TextStyle style;
    style.pixelSize = 20;
    const auto runs = ParseMarkup("Hi");
    style.hAlign = HAlign::Left;
    const auto left = LayoutText(runs, font(), style, {300, 100}, nullptr);
    style.hAlign = HAlign::Right;
    style.vAlign = VAlign::Bottom;
    const auto right = LayoutText(runs, font(), style, {300, 100}, nullptr);
    EXPECT_LT(left.glyphs[0].lo.x, 5);
    EXPECT_GT(right.glyphs[1].hi.x, 290);
    EXPECT_GT(left.glyphs[0].lo.y, 60);   // top
    EXPECT_LT(right.glyphs[0].lo.y, 20);  // bottom
}

// Guards against a long translation running off its button: a fitted one-line label is drawn
// smaller only when its line is wider than the rectangle, and stays on one line.
TEST_F(TextTest, AFittedLabelShrinksToItsWidthOnly) {
    struct Case {
        const char* text;
        float width;
        bool fit, wrap;
        bool shrinks;
    };
    const Case cases[] = {
        {"Shop", 200, true, false, false},          // fits already: its size is kept
        {"Recommencer", 120, true, false, true},    // too wide: smaller, inside the box
        {"Recommencer", 120, false, false, false},  // not asked to fit: runs over as written
        {"Recommencer", 120, true, true, false},    // wrapping text breaks lines instead
    };
    for (const auto& c : cases) {
        Text label;
        label.fontSize = 32;
        label.fit = c.fit;
        label.wrap = c.wrap;
        label.SetText(c.text);
        const glm::vec2 box{c.width, 80};
        const float height = font().LineHeight(32);
        const TextLayout& laid = label.Layout(box, 1);
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        // Line heights follow the drawn size: a shrunk line is lower than the asked size's.
        const float lineHeight = laid.size.y / static_cast<float>(std::max(laid.lineCount, 1));
        if (c.shrinks) {
            EXPECT_LE(laid.size.x, c.width);
            EXPECT_LT(lineHeight, height - 1);
        } else {
            EXPECT_NEAR(lineHeight, height, 1e-3f);
        }
        EXPECT_EQ(laid.lineCount > 1, c.wrap);
    }
}

// The ink under a glyph's coordinates, row by row: what a text draws for that letter.
std::vector<uint8_t> InkUnder(const Font& font, const GlyphInfo& g) {
    const auto& atlas = *font.atlas();
    const glm::vec2 size(atlas.width(), atlas.height());
    const glm::ivec2 lo = glm::round(g.uvMin * size), hi = glm::round(g.uvMax * size);
    std::vector<uint8_t> ink;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x)
            ink.push_back(atlas.pixels()[static_cast<size_t>(y) * atlas.width() + x]);
    return ink;
}

// An atlas grows as letters fill it, and a letter placed before keeps its ink under its new
// coordinates, in the same texture the draw lists hold; full at its largest it starts over,
// and the letter that did not fit is drawn in the fresh one.
TEST_F(TextTest, AFillingAtlasGrowsKeepingItsLettersThenStartsOver) {
    Font& f = font();
    const auto* texture = f.atlas().get();
    const GlyphInfo first = f.Glyph(U'g', 40);
    const std::vector<uint8_t> ink = InkUnder(f, first);
    ASSERT_FALSE(ink.empty());

    const auto area = [&] { return f.atlas()->width() * f.atlas()->height(); };
    const int startArea = area();
    uint32_t generation = f.generation();
    bool grew = false, cleared = false;
    for (int px = 60; px < 400 && !cleared; px += 2) {
        for (char32_t cp = U'A'; cp <= U'Z' && !cleared; ++cp) {
            const int before = area();
            const GlyphInfo& g = f.Glyph(cp, px);
            EXPECT_EQ(f.atlas().get(), texture) << "the draw lists' texture stays";
            if (f.generation() == generation) continue;
            generation = f.generation();
            if (area() > before) {
                grew = true;
                SCOPED_TRACE("grown to " + std::to_string(f.atlas()->width()) + "x" +
                             std::to_string(f.atlas()->height()));
                EXPECT_EQ(InkUnder(f, f.Glyph(U'g', 40)), ink) << "the first letter kept";
            } else {
                cleared = true;
                EXPECT_EQ(area(), before) << "full at its largest: the same size, emptied";
                const std::vector<uint8_t> fresh = InkUnder(f, g);
                EXPECT_TRUE(std::any_of(fresh.begin(), fresh.end(), [](uint8_t a) { return a; }))
                    << "the letter that did not fit is in the fresh atlas";
            }
        }
    }
    EXPECT_TRUE(grew);
    EXPECT_TRUE(cleared);
    EXPECT_GT(area(), startArea);
}

}  // namespace
