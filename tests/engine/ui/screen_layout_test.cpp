// Screen layout files: a good file builds the tree; a broken one names the file and field.
#include "engine/ui/screen_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

#include <nlohmann/json.hpp>

using namespace engine;
using ui_test::UiTest;

namespace {

class ScreenLayoutTest : public UiTest {};

// The slider's "fill" names "bar", an element that appears only in the slider's own children list,
// and "bar" carries no "rect" entry; the tree test relies on both.
const char* kGood = R"({
  "name": "menu", "canvas": {"order": 3}, "scaler": {"reference": [1280, 720], "match": 1},
  "children": [
    {"name": "panel", "rect": {"size": [600, 400]},
     "image": {"sprite": "rounded", "color": "#204060"},
     "children": [
       {"name": "title", "rect": {"stretch": true, "offsetMin": [20, 20], "offsetMax": [-20, -20]},
        "text": {"text": "<color=yellow>Hi</color>", "size": 40, "align": "center"}},
       {"name": "play", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pos": [0, 60]},
        "image": {}, "button": {}},
       {"name": "volume", "image": {}, "slider": {"max": 10, "value": 4, "fill": "bar"},
        "children": [{"name": "bar", "image": {"color": "green"}}]}
     ]}
  ]})";

TEST_F(ScreenLayoutTest, BuildsTheTreeThatGameCodeFindsByName) {
    const auto r = ui::ScreenLayout::Parse(kGood, "menu.json");
    // Stops here on failure, since the lines below dereference the root, and prints the parser's
    // own message.
    ASSERT_TRUE(r.root) << r.error;
    // "title" sits two levels down, under "panel", so this passes only if the search goes deeper
    // than the root's direct children.
    auto* title = r.root->FindChild("title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetComponent<ui::Text>()->text(), "<color=yellow>Hi</color>");
    EXPECT_EQ(title->GetComponent<ui::Text>()->hAlign, ui::HAlign::Center);
    EXPECT_EQ(title->GetComponent<ui::RectTransform>()->offsetMin(), glm::vec2(20, 20));
    EXPECT_TRUE(r.root->FindChild("play")->GetComponent<ui::Button>());
    auto* slider = r.root->FindChild("volume")->GetComponent<ui::Slider>();
    EXPECT_EQ(slider->value(), 4);
    // The name in "fill" must end up as a reference to the built child's RectTransform, which
    // "bar" has to have even though its entry gives no "rect".
    EXPECT_EQ(slider->fillRect.get(), r.root->FindChild("bar")->GetComponent<ui::RectTransform>());
    // The file names a sprite but no image type, so Sliced has to come from somewhere other than
    // the JSON.
    EXPECT_EQ(r.root->FindChild("panel")->GetComponent<ui::Image>()->type, ui::Image::Type::Sliced);
}

TEST_F(ScreenLayoutTest, BrokenFilesNameTheFieldAndBuildNothing) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Messages are compared whole, so rewording one means editing its row here. The path grows
    // with nesting and counts from zero: the colour "plaid" belongs to the second child, which
    // gives children[1].image.color. When the document is not an object or not JSON at all, there
    // is no field to name and the reason follows the file name directly.
    const Case cases[] = {
        {R"({"name": "a", "rect": {"anchorMin": [0]}})",
         "bad.json: rect.anchorMin: expected [x, y]"},
        {R"({"name": "a", "children": [{"name": "b"}, {"name": "c", "image": {"color": "plaid"}}]})",
         "bad.json: children[1].image.color: expected a colour name or #RRGGBB[AA]"},
        {R"({"name": "a", "children": [{"rect": {}}]})",
         "bad.json: children[0].name: every element needs a name"},
        {R"({"name": "a", "txet": {}})", "bad.json: txet: unknown field"},
        {R"({"name": "a", "text": {"align": "middle"}})",
         "bad.json: text.align: expected one of left, center, right"},
        {R"({"name": "a", "slider": {"fill": "missing"}})",
         "bad.json: slider.fill: no child element 'missing' with a rect"},
        {R"({"name": "a", "image": {"sprite": "nope"}})",
         "bad.json: image.sprite: no sprite named 'nope'"},
        {R"({"name": "a", "text": {"size": "big"}})", "bad.json: text.size: expected a number"},
        {R"({"name": "a", "children": {}})", "bad.json: children: expected a list of elements"},
        {R"([1, 2])", "bad.json: expected an object"},
        {R"({"name": "a", )", "bad.json: not valid JSON"},
    };
    // All cases share this parent, so an element left behind by one would also fail the count in
    // those after it. The "plaid" case is the telling one: its first child "b" is valid and comes
    // before the broken "c".
    auto* parent = core::GameObject::Create("holder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        core::LogCapture log;
        const auto r = ui::ScreenLayout::Parse(c.json, "bad.json", &parent->transform());
        EXPECT_FALSE(r.root);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(parent->transform().childCount(), 0) << "a partial tree was left behind";
    }
}

TEST_F(ScreenLayoutTest, AMissingFileIsReportedByName) {
    const auto r = ui::ScreenLayout::Load("/nonexistent/screen.json");
    EXPECT_FALSE(r.root);
    EXPECT_EQ(r.error, "/nonexistent/screen.json: the file cannot be read");
}

TEST_F(ScreenLayoutTest, GameComponentsPlugInByKey) {
    std::string seen;
    // The handler holds seen by reference, so it must not run after this test returns. Its result
    // is the verdict: an empty string accepts the value, and other text becomes the error,
    // prefixed with the file name and the key.
    ui::ScreenLayout::RegisterComponent("badge", [&](core::GameObject& o, const nlohmann::json& v) {
        seen = o.name() + ":" + v.get<std::string>();
        return v == "bad" ? std::string("badge kinds are gold or silver") : std::string();
    });
    EXPECT_TRUE(ui::ScreenLayout::Parse(R"({"name": "a", "badge": "gold"})", "x.json").root);
    // Checked before the second parse, which runs the handler again and would leave "a:bad" here.
    EXPECT_EQ(seen, "a:gold");
    EXPECT_EQ(ui::ScreenLayout::Parse(R"({"name": "a", "badge": "bad"})", "x.json").error,
              "x.json: badge: badge kinds are gold or silver");
}

}  // namespace
