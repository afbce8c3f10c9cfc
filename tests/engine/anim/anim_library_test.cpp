/*
 * Feeds small JSON texts to the clip and controller parsers, then plays the shipped "screen" and
 * "button" controllers on a real Animator. The parser tests pass the file name as a plain argument
 * and look for it in the captured log, followed by the path of the faulty field. A text with a
 * structural fault must give nullptr, while a missing clip only leaves log messages and a usable
 * controller. The shipped controller tests bind "alpha" and "color" first, then drive the animator
 * by hand and read back the bound values, the state name and the events.
 */
#include "engine/anim/anim_library.h"
#include "engine/anim/anim_bindings.h"
#include "engine/anim/animator.h"
#include "tests/support/engine_test.h"

#include <gmock/gmock.h>

using namespace engine::core;
using namespace engine::anim;
using testing_support::EngineTest;

namespace {

class AnimFiles : public EngineTest {};

// The text goes straight to ParseClip, so "c.json" is only the prefix expected in the message.
// Array positions in the field path count from zero: tracks[0].keys[1][0] is the time of the first
// track's second key.
TEST_F(AnimFiles, ABrokenClipNamesItsFileAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule and keeps the rest of the clip as short as it can be. In the value
    // size case key 0 holds one number and key 1 holds two; in the time order case the times run
    // 0.5, then 0.2. The last two cases fail before a field can be named, as unreadable JSON and
    // as an array at the top.
    const Case cases[] = {
        {R"({"loop": true})", "c.json: duration: missing"},
        {R"({"duration": "long"})", "c.json: duration: expected a number"},
        {R"({"duration": -1})", "c.json: duration: must not be negative"},
        {R"({"duration": 1, "tracks": [{"path": "", "property": "alpha"}]})",
         "c.json: tracks[0].keys: missing"},
        {R"({"duration": 1, "tracks": [{"path": "", "property": "alpha", "keys": []}]})",
         "c.json: tracks[0].keys: a track needs at least one key"},
        {R"({"duration": 1, "tracks": [{"path": "", "property": "a", "keys": [[0, 1], [1]]}]})",
         "c.json: tracks[0].keys[1]: expected [time, value]"},
        {R"({"duration": 1, "tracks": [{"path": "", "property": "a", "keys": [[0, 1], [1, [1, 2]]]}]})",
         "c.json: tracks[0].keys[1][1]: value size differs from key 0"},
        {R"({"duration": 1, "tracks": [{"path": "", "property": "a", "keys": [[0.5, 1], [0.2, 2]]}]})",
         "c.json: tracks[0].keys[1][0]: keys go back in time"},
        {R"({"duration": 1, "tracks": [{"path": "", "property": "scale", "keys": [[0, 1]]}]})",
         "c.json: tracks[0].keys: 'scale' takes 3 values"},
        {R"({"duration": 1, "tracks": [{"path": "", "property": "a", "interpolation": "cubic", "keys": [[0, 1]]}]})",
         "c.json: tracks[0].interpolation: expected \"linear\" or \"constant\""},
        {R"({"duration": 1, "events": [{"time": 2, "name": "end"}]})",
         "c.json: events[0].time: outside the clip"},
        {R"({"duration": 1,)", "c.json: not readable JSON"},
        {R"([1, 2])", "c.json: (top): expected an object"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps a message from an earlier text from satisfying this
        // one.
        LogCapture log;
        EXPECT_EQ(AnimLibrary::ParseClip(c.text, "c.json", "c"), nullptr) << c.text;
        // The check for an empty log comes first because Entries()[0] would read past the end when
        // nothing was logged. Just the first entry is printed, although Contains decides the
        // result.
        EXPECT_TRUE(log.Contains(c.message))
            << c.text << "\n  wanted: " << c.message
            << "\n  got: " << (log.Entries().empty() ? "" : log.Entries()[0].text);
    }
}

TEST_F(AnimFiles, ABrokenControllerNamesItsFileAndField) {
    // The clip "screen_idle" exists in the shipped content.
    const std::string layer = R"("layers": [{"states": [{"name": "a", "clip": "screen_idle"}], )";
    // The text is a std::string here because several cases are joined from pieces at run time; a
    // const char* into such a temporary would dangle once the array is built.
    struct Case {
        std::string text;
        const char* message;
    };
    // The shared layer piece leaves its layer object and the layers array open, so a case that
    // uses it must add its transitions and close with "}]}". It defines one state, "a", which is
    // why a transition to "b" or from "z" has no state to find.
    const Case cases[] = {
        {R"({"parameters": []})", "k.json: layers: missing"},
        {R"({"layers": []})", "k.json: layers: a controller needs at least one layer"},
        {R"({"layers": [{"states": [{"clip": "screen_idle"}]}]})",
         "k.json: layers[0].states[0].name: missing"},
        {R"({"layers": [{"states": [{"name": "a", "clip": "screen_idle"}, {"name": "a", "clip": "screen_idle"}]}]})",
         "k.json: layers[0].states[1].name: state 'a' twice"},
        {R"({"layers": [{"default": "b", "states": [{"name": "a", "clip": "screen_idle"}]}]})",
         "k.json: layers[0].default: no state 'b'"},
        {R"({"parameters": [{"name": "x", "type": "string"}], "layers": []})",
         "k.json: parameters[0].type: expected \"float\", \"int\", \"bool\" or \"trigger\""},
        {"{" + layer + R"("transitions": [{"from": "a", "to": "b", "exitTime": 1}]}]})",
         "k.json: layers[0].transitions[0].to: no state 'b'"},
        {"{" + layer + R"("transitions": [{"from": "z", "to": "a", "exitTime": 1}]}]})",
         "k.json: layers[0].transitions[0].from: no state 'z'"},
        {"{" + layer + R"("transitions": [{"from": "a", "to": "a"}]}]})",
         "k.json: layers[0].transitions[0]: needs conditions (when) or an exitTime"},
        {"{" + layer + R"("transitions": [{"from": "a", "to": "a", "when": [{"param": "q"}]}]}]})",
         "k.json: layers[0].transitions[0].when[0].param: no parameter 'q'"},
        {R"({"parameters": [{"name": "f", "type": "float"}], )" + layer +
             R"("transitions": [{"from": "any", "to": "a", "when": [{"param": "f"}]}]}]})",
         "k.json: layers[0].transitions[0].when[0]: needs greater, less, equals or notEquals"},
        {R"({"parameters": [{"name": "t", "type": "trigger"}], )" + layer +
             R"("transitions": [{"from": "any", "to": "a", "when": [{"param": "t", "greater": 1}]}]}]})",
         "k.json: layers[0].transitions[0].when[0].greater: does not apply to parameter 't'"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(AnimLibrary::ParseController(c.text, "k.json", "k"), nullptr) << c.text;
        EXPECT_TRUE(log.Contains(c.message))
            << c.text << "\n  wanted: " << c.message
            << "\n  got: " << (log.Entries().empty() ? "" : log.Entries()[0].text);
    }
}

// A missing clip is milder than the faults above: the controller is still returned, and the state
// stays in it without anything to play. Two messages are expected, one for the file that was not
// found and one for the controller field that asked for it.
TEST_F(AnimFiles, AStateWithAMissingClipLoadsAndPlaysNothing) {
    LogCapture log;
    auto c = AnimLibrary::ParseController(
        R"({"layers": [{"states": [{"name": "a", "clip": "no_such_clip"}]}]})", "k.json", "k");
    // This must stop the test on failure, since the controller is handed to an animator below.
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(log.Contains("anim/clips/no_such_clip.json: file not found"));
    EXPECT_TRUE(log.Contains("k.json: layers[0].states[0].clip: clip 'no_such_clip'"));
    auto* a = GameObject::Create("o")->AddComponent<Animator>();
    a->SetController(c);
    // Advancing a state that has no clip must work and leave the animator in that state.
    a->Advance(0.1f);
    EXPECT_EQ(a->GetCurrentState().name, "a");
}

// Both lookups give nullptr, but the second must not log again. Otherwise code that asks for the
// same controller repeatedly would fill the log.
TEST_F(AnimFiles, AMissingControllerFileIsReportedOnce) {
    LogCapture log;
    EXPECT_EQ(AnimLibrary::Controller("no_such_controller"), nullptr);
    EXPECT_EQ(AnimLibrary::Controller("no_such_controller"), nullptr);
    EXPECT_EQ(log.Count("anim/controllers/no_such_controller.json: file not found"), 1u);
}

TEST_F(AnimFiles, ConditionsAndStateOptionsAreRead) {
    // The state names in the text become positions and lists: "default": "b" turns into index 1,
    // and each transition is stored with the state it leaves, so the one from "b" is found under
    // states[1].
    auto c = AnimLibrary::ParseController(R"({
        "parameters": [{"name": "n", "type": "int", "default": 2},
                       {"name": "on", "type": "bool", "default": true}],
        "layers": [{"default": "b",
                    "states": [{"name": "a", "clip": "screen_show", "speed": 2, "loop": true},
                               {"name": "b", "clip": "screen_idle"}],
                    "transitions": [
                        {"from": "b", "to": "a", "when": [{"param": "n", "notEquals": 2},
                                                          {"param": "on", "equals": false}]},
                        {"from": "a", "to": "b", "exitTime": 0.5, "when": [{"param": "n", "less": 5}]}]}]})",
                                          "k.json", "k");
    ASSERT_NE(c, nullptr);
    const AnimLayer& l = c->layers[0];
    EXPECT_EQ(l.defaultState, 1);
    EXPECT_FLOAT_EQ(l.states[0].speed, 2);
    EXPECT_TRUE(l.states[0].loop);
    EXPECT_FALSE(l.states[1].loop);
    // The size is asserted first because the next checks index both conditions.
    ASSERT_EQ(l.states[1].transitions[0].conditions.size(), 2u);
    EXPECT_EQ(l.states[1].transitions[0].conditions[0].mode, AnimConditionMode::NotEqual);
    // A bool compared with false is stored as its own mode, IfNot, while the int's notEquals
    // becomes NotEqual.
    EXPECT_EQ(l.states[1].transitions[0].conditions[1].mode, AnimConditionMode::IfNot);
    EXPECT_EQ(*l.states[0].transitions[0].exitTime, 0.5f);
    EXPECT_EQ(l.states[0].transitions[0].conditions[0].mode, AnimConditionMode::Less);
    EXPECT_FLOAT_EQ(c->parameters[0].defaultValue, 2);
}

// The shipped controllers as the UI uses them, with "alpha" and "color" bound as the UI will.
class ShippedControllers : public EngineTest {
  protected:
    // Binds both properties before a test sets a controller, so the tracks find them when they
    // first write.
    void SetUp() override {
        EngineTest::SetUp();
        AnimBindings::RegisterFloat("alpha", [this](GameObject&, float a) { alpha = a; });
        AnimBindings::RegisterColor("color",
                                    [this](GameObject&, const glm::vec4& c) { color = c; });
        object = GameObject::Create("panel");
        animator = object->AddComponent<Animator>();
        animator->onEvent.Add([this](const std::string& e) { events.push_back(e); });
    }
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    // The bound setters write to these class-wide values, which SetUp does not reset. A test has
    // to play something that writes them before it checks them; the -1 start is outside the 0 to 1
    // range of alpha checked below.
    static inline float alpha = -1;
    static inline glm::vec4 color{-1};
    std::vector<std::string> events;
};

TEST_F(ShippedControllers, AScreenShowsAndHidesWithAnEndEventEach) {
    LogCapture log;
    animator->SetController(AnimLibrary::Controller("screen"));
    ASSERT_NE(animator->controller(), nullptr);
    // The last argument starts the state at normalized time 0. Alpha is checked with no Advance in
    // between, so Play itself has to write the first pose.
    animator->Play("show", -1, 0);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    // Twenty frames make a third of a second, within which "show" must finish, send its "end"
    // event and pass on to "idle".
    for (int i = 0; i < 20; ++i) animator->Advance(1.0f / 60);
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_EQ(object->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(animator->GetCurrentState().name, "idle");
    EXPECT_THAT(events, testing::ElementsAre("end"));
    animator->Play("hide", -1, 0);
    // A full second runs well on after the end of "hide", so a transition out of it or a second
    // "end" event would show up.
    for (int i = 0; i < 60; ++i) animator->Advance(1.0f / 60);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    EXPECT_EQ(animator->GetCurrentState().name, "hide") << "a hidden screen stays hidden";
    EXPECT_THAT(events, testing::ElementsAre("end", "end"));
    // The message after the check is evaluated only when the check fails, and then the log has an
    // entry to print.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].text;
}

TEST_F(ShippedControllers, AButtonFollowsItsTriggersAndFlags) {
    LogCapture log;
    animator->SetController(AnimLibrary::Controller("button"));
    ASSERT_NE(animator->controller(), nullptr);
    struct Step {
        std::function<void(Animator&)> act;
        const char* state;
    };
    // The steps share one animator and build on each other, so their order matters. The "Normal"
    // trigger set while "active" is false is not used up: it waits through that step and takes
    // effect when the flag turns true. A new step in the middle changes what the later ones start
    // from.
    const Step steps[] = {
        {[](Animator&) {}, "Normal"},
        {[](Animator& a) { a.SetTrigger("Pressed"); }, "Pressed"},
        {[](Animator& a) { a.SetTrigger("Normal"); }, "Normal"},
        {[](Animator& a) { a.SetTrigger("Disabled"); }, "Disabled"},
        {[](Animator& a) { a.SetTrigger("Normal"); }, "Normal"},
        {[](Animator& a) { a.SetBool("active", false); }, "Disabled"},
        {[](Animator& a) { a.SetTrigger("Normal"); }, "Disabled"},   // inactive stays disabled
        {[](Animator& a) { a.SetBool("active", true); }, "Normal"},  // the pending trigger applies
        {[](Animator& a) { a.SetBool("locked", true); }, "Disabled"},
        {[](Animator& a) { a.SetTrigger("Pressed"); }, "Disabled"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act(*animator);
        animator->Advance(0.2f);
        // The state is read after a second advance, so one that is entered and left again at once
        // would fail too.
        animator->Advance(0.2f);
        EXPECT_EQ(animator->GetCurrentState().name, steps[i].state) << "step " << i;
    }
    // The last step leaves the button in "Disabled", so this is the alpha that state writes
    // through the bound "color".
    EXPECT_FLOAT_EQ(color.a, 0.7f);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].text;
}

}  // namespace
