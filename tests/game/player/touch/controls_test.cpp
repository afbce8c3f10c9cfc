// The game's binding table: each default key and button touches the zones of its action, a
// settings file that rebinds steering drives the same zones from other keys, and a name the
// input does not know is reported while the action keeps its default.
#include "game/player/controls.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/touch_zone.h"
#include "engine/platform/screen.h"
#include "engine/platform/settings.h"
#include "tests/support/engine_test.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace engine::core;
using engine::input::Input;
using engine::input::Key;
using engine::input::PadButton;
using engine::input::TouchZone;
using engine::platform::Settings;
using game::player::Controls;

// Presses keys, pad buttons and the stick through Input and checks which tagged zones the
// resulting touches land on. Controls::Load() takes the bindings, either the defaults or those of
// a settings file that LoadSettings() writes first. Touched() then holds one source down for a
// frame, names the zones under its touches and lets go. The last test switches to the tilt scheme,
// where steering moves the acceleration instead.
class ControlsTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::platform::Screen::width = 1000;
        engine::platform::Screen::height = 500;
        Input::Install();
        Zone("left", {0, 0}, {0.5f, 1});
        Zone("right", {0.5f, 0}, {1, 1});
        // This zone lies wholly inside the right one, so a pause press reports "pause" only while
        // this zone is the topmost there.
        Zone("pause", {0.9f, 0.8f}, {1, 1});
    }
    void TearDown() override {
        // Settings are shared by the whole process, so a rebinding left in place would reach the
        // next test. Tests that wrote no file are fine here, as remove() then merely returns
        // false.
        Settings::Reset();
        std::filesystem::remove(file);
        EngineTest::TearDown();
    }
    static void Zone(const char* tag, glm::vec2 lo, glm::vec2 hi) {
        GameObject* o = GameObject::Create(tag);
        o->SetTag(tag);
        o->AddComponent<TouchZone>()->SetRect(lo, hi);
    }
    void LoadSettings(const std::string& json) {
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before Load() opens it.
        std::ofstream(file) << json;
        ASSERT_TRUE(Settings::Load(file.string()));
        Controls::Load();
    }
    // The zone tags a press touches while held (the topmost zone under each touch).
    std::vector<std::string> Touched(const std::function<void(bool)>& press) {
        press(true);
        RunFrames(1);
        std::vector<std::string> tags;
        for (int i = 0; i < Input::touchCount(); ++i)
            tags.push_back(TouchZone::Hit(Input::GetTouch(i).position)->tag());
        press(false);
        // The release needs frames of its own, or this press's touches could still be counted for
        // the next one.
        RunFrames(2);
        return tags;
    }
    static std::function<void(bool)> KeyPress(Key k) {
        return [k](bool d) { Input::InjectKey(k, d); };
    }
    static std::function<void(bool)> PadPress(PadButton b) {
        return [b](bool d) { Input::InjectButton(b, d); };
    }

    // The process id keeps test processes that run side by side from writing each other's file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("controls_test_" + std::to_string(getpid()) + ".json");
    using Tags = std::vector<std::string>;
};

TEST_F(ControlsTest, EveryDefaultSourceTouchesItsActionsZones) {
    Controls::Load();
    struct Case {
        const char* name;
        std::function<void(bool)> press;
        Tags zones;
    };
    // Space and pad A press both steering zones at once, in the order left, right. Enter is the
    // row for a key that touches no zone at all.
    const Case cases[] = {
        {"Left", KeyPress(Key::Left), {"left"}},
        {"A", KeyPress(Key::A), {"left"}},
        {"Right", KeyPress(Key::Right), {"right"}},
        {"D", KeyPress(Key::D), {"right"}},
        {"Space", KeyPress(Key::Space), {"left", "right"}},
        {"Escape", KeyPress(Key::Escape), {"pause"}},
        {"P", KeyPress(Key::P), {"pause"}},
        {"Enter", KeyPress(Key::Enter), {}},
        {"pad left", PadPress(PadButton::DpadLeft), {"left"}},
        {"pad right", PadPress(PadButton::DpadRight), {"right"}},
        {"stick left", [](bool d) { Input::InjectStickX(d ? -0.9f : 0.0f); }, {"left"}},
        {"pad A", PadPress(PadButton::A), {"left", "right"}},
        {"pad Start", PadPress(PadButton::Start), {"pause"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Touched(c.press), c.zones) << c.name;
}

TEST_F(ControlsTest, ASettingsFileThatRebindsSteeringDrivesTheSameZones) {
    // A binding may be one name or a list of names. Space's action is not in the file, so it must
    // come through with its default.
    LoadSettings(R"({"keys.left": ["J", "Left"], "keys.right": "L", "pad.left": ["X"]})");
    EXPECT_EQ(Touched(KeyPress(Key::J)), Tags{"left"});
    EXPECT_EQ(Touched(KeyPress(Key::Left)), Tags{"left"});
    EXPECT_EQ(Touched(KeyPress(Key::L)), Tags{"right"});
    EXPECT_EQ(Touched(KeyPress(Key::A)), Tags{}) << "the list replaces the defaults";
    EXPECT_EQ(Touched(KeyPress(Key::D)), Tags{});
    EXPECT_EQ(Touched(PadPress(PadButton::X)), Tags{"left"});
    EXPECT_EQ(Touched(PadPress(PadButton::DpadLeft)), Tags{});
    EXPECT_EQ(Touched(KeyPress(Key::Space)), (Tags{"left", "right"})) << "left out: default";
}

TEST_F(ControlsTest, AnUnknownNameIsReportedAndTheDefaultKept) {
    LogCapture log;
    // "J" is a valid key, but "Lft" beside it spoils the list, so Left keeps working and J does
    // nothing.
    LoadSettings(R"({"keys.left": ["J", "Lft"], "pad.pause": "Strat"})");
    EXPECT_TRUE(log.Contains("keys.left names an unknown key 'Lft'"));
    EXPECT_TRUE(log.Contains("pad.pause names an unknown button 'Strat'"));
    EXPECT_EQ(Touched(KeyPress(Key::Left)), Tags{"left"});
    EXPECT_EQ(Touched(KeyPress(Key::J)), Tags{}) << "nothing of a broken list is taken";
    EXPECT_EQ(Touched(PadPress(PadButton::Start)), Tags{"pause"});
}

TEST_F(ControlsTest, InTheTiltSchemeSteeringTiltsAndTouchesNothing) {
    LoadSettings(R"({"keys.right": ["L"]})");
    // Has to follow the load: L must already mean right when steering is switched from touches to
    // tilt.
    Controls::Apply(true);
    EXPECT_EQ(Touched(KeyPress(Key::L)), Tags{});
    Input::InjectKey(Key::L, true);
    // L is held for twenty frames before the reading, which must by then stand at the full 1.0 to
    // the right.
    RunFrames(20);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1.0f);
    // L is still down here, so a single "pause" also shows that the held steering key adds no
    // touch.
    EXPECT_EQ(Touched(KeyPress(Key::Escape)), Tags{"pause"}) << "pausing still touches";
}

}  // namespace
