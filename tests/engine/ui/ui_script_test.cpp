// The screen driver: scripts that do not say what they mean fail with their line; taps reach
// buttons only the way a player's finger would; what it reports as visible is what is drawn.
#include "engine/ui/ui_script.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

#include <nlohmann/json.hpp>

using namespace engine;
using ui::UIScript;
using ui_test::UiTest;

namespace {

class UiScriptTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::Screen::width = 1280;
        platform::Screen::height = 720;
    }

    // A screen "menu" with the button "play" (labelled "Play") in the middle, a faded-out
    // screen "shop" with "buy", and "loose", a button under no screen, in the top-left corner.
    void BuildScreens() {
        auto* root = CanvasRoot("canvas");
        auto* menu = Element("menu", &root->transform(), {0, 0}, {1280, 720});
        menu->AddComponent<ui::ScreenRoot>();
        play = Button("play", &menu->transform(), {0, 0});
        auto* label = Element("label", &play->transform(), {0, 0}, {200, 100});
        label->AddComponent<ui::Text>()->SetText("Play");
        auto* shop = Element("shop", &root->transform(), {0, 0}, {1280, 720});
        shop->AddComponent<ui::ScreenRoot>();
        shop->AddComponent<ui::CanvasGroup>()->alpha = 0;
        Button("buy", &shop->transform(), {0, 0});
        Button("loose", &root->transform(), {-540, 310});
    }

    ui::Button* Button(const std::string& name, core::Transform* parent, glm::vec2 pos) {
        auto* o = Element(name, parent, pos, {200, 100});
        o->AddComponent<ui::Image>();
        auto* b = o->AddComponent<ui::Button>();
        b->onClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }

    static UIScript Script(const std::string& text) {
        std::string error;
        auto script = UIScript::Parse(text, "test", error);
        if (!script) ADD_FAILURE() << error;
        return script.value_or(UIScript{});
    }

    // Frames as the app runs them: a frame, then the script's step.
    static UIScript::Status Run(UIScript& script, int maxFrames = 600) {
        UIScript::Status status = UIScript::Status::Running;
        for (int i = 0; i < maxFrames && status == UIScript::Status::Running; ++i) {
            RunFrames(1);
            status = script.Step();
        }
        return status;
    }

    ui::Button* play = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiScriptTest, ABadLineFailsWithItsNumberAndAGoodScriptParses) {
    struct Case {
        const char* text;
        const char* error;  // empty: parses
    };
    const Case cases[] = {
        {"# only a comment\n\n   \ntap play  # trailing comment\ntap 10 20\nkey Escape\n"
         "wait 0.5\nshot a.png\nexpect menu\ndump\n",
         ""},
        {"dump\njump 3\n", "test:2: not a command"},
        {"tap\n", "test:1: not a command"},
        {"tap 1 2 3\n", "test:1: not a command"},
        {"tap 10 down\n", "test:1: tap X Y"},
        {"tap -5 20\n", "test:1: tap X Y"},
        {"\n\nkey Hyper\n", "test:3: no key is named 'Hyper'"},
        {"wait soon\n", "test:1: wait takes"},
        {"wait -1\n", "test:1: wait takes"},
        {"dump all\n", "test:1: not a command"},
        {"expect\n", "test:1: not a command"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto script = UIScript::Parse(c.text, "test", error);
        EXPECT_EQ(script.has_value(), *c.error == 0) << c.text;
        if (*c.error) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " said: " << error;
        }
    }
}

TEST_F(UiScriptTest, TapByNameClicksThroughTheEventRoutingAndWaitsForTheRelease) {
    BuildScreens();
    auto script = Script("tap play\ntap loose\ntap 640 360\n");
    EXPECT_EQ(Run(script), UIScript::Status::Done);
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "loose", "play"}));

    // A panel drawn over the button swallows the tap, as it would a finger.
    clicks.clear();
    auto* cover = Element("cover", play->transform().parent(), {0, 0}, {400, 400});
    cover->AddComponent<ui::Image>();
    script = Script("tap play\n");
    EXPECT_EQ(Run(script), UIScript::Status::Done);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiScriptTest, OnlyWhatIsDrawnCountsAsVisible) {
    BuildScreens();
    struct Case {
        const char* line;
        UIScript::Status status;
    };
    const Case cases[] = {
        {"expect menu", UIScript::Status::Done},
        {"expect play", UIScript::Status::Done},
        {"expect loose", UIScript::Status::Done},
        {"expect shop", UIScript::Status::Failed},   // faded out
        {"expect buy", UIScript::Status::Failed},    // on a faded-out screen
        {"expect label", UIScript::Status::Failed},  // neither a screen nor a button
        {"tap buy", UIScript::Status::Failed},
    };
    for (const Case& c : cases) {
        auto script = Script(std::string("wait 0\n") + c.line + "\n");
        EXPECT_EQ(Run(script), c.status) << c.line;
        if (c.status == UIScript::Status::Failed) {
            EXPECT_EQ(script.line(), 2) << c.line;
        }
    }
    EXPECT_TRUE(clicks.empty());

    // Switched off, or moved off the screen, a button is gone too.
    play->gameObject().SetActive(false);
    auto script = Script("expect play\n");
    EXPECT_EQ(Run(script), UIScript::Status::Failed);
    play->gameObject().SetActive(true);
    play->GetComponent<ui::RectTransform>()->anchoredPosition = {2000, 0};
    script = Script("expect play\n");
    EXPECT_EQ(Run(script), UIScript::Status::Failed);
}

TEST_F(UiScriptTest, TheDumpListsScreensButtonsTextsAndWhatCanBePressed) {
    BuildScreens();
    play->SetInteractable(false);
    RunFrames(1);
    const auto doc = nlohmann::json::parse(ui::ShownUI::Take().Json());
    EXPECT_EQ(doc["screen"], nlohmann::json({1280.0, 720.0}));
    ASSERT_EQ(doc["screens"].size(), 1u) << doc;  // the shop is faded out
    const auto& menu = doc["screens"][0];
    EXPECT_EQ(menu["name"], "menu");
    ASSERT_EQ(menu["buttons"].size(), 1u) << doc;
    EXPECT_EQ(menu["buttons"][0]["name"], "play");
    EXPECT_EQ(menu["buttons"][0]["text"], "Play");
    EXPECT_EQ(menu["buttons"][0]["interactable"], false);
    EXPECT_EQ(menu["buttons"][0]["pressable"], false);
    EXPECT_EQ(menu["buttons"][0]["rect"], nlohmann::json({540.0, 310.0, 200.0, 100.0}));
    ASSERT_EQ(doc["buttons"].size(), 1u) << doc;
    EXPECT_EQ(doc["buttons"][0]["name"], "loose");
    EXPECT_EQ(doc["buttons"][0]["pressable"], true);
    // Counted from the top left, as a screenshot and tap X Y count.
    EXPECT_EQ(doc["buttons"][0]["rect"], nlohmann::json({0.0, 0.0, 200.0, 100.0}));
}

TEST_F(UiScriptTest, AKeyIsHeldForOneFrameAndWaitCountsRealTimeInAPause) {
    auto script = Script("key Escape\nwait 1\n");
    EXPECT_EQ(script.Step(), UIScript::Status::Running);
    RunFrames(1);
    EXPECT_TRUE(input::Input::GetKeyDown(input::Key::Escape));
    EXPECT_EQ(script.Step(), UIScript::Status::Running);  // lets go
    RunFrames(1);
    EXPECT_FALSE(input::Input::GetKey(input::Key::Escape));

    core::Time::timeScale = 0;  // a paused game still lets a script wait
    int frames = 0;
    while (script.Step() == UIScript::Status::Running && frames < 600) {
        RunFrames(1);
        ++frames;
    }
    core::Time::timeScale = 1;
    EXPECT_TRUE(script.finished());
    EXPECT_NEAR(frames, 60, 1);
}

}  // namespace
