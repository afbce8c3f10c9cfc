/*
 * Loads the menu card from its JSON layout, finds the widgets by name and wires two of them to
 * text labels: the play button rewrites the story, the slider its percentage.
 */
#include "content/demos/ui_demo.h"

#include "content/ui/ui_content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/paths.h"
#include "engine/ui/button.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

namespace content::demos {

using engine::core::GameObject;
namespace eu = engine::ui;

namespace {

void BuildUiDemo() {
    ui::Setup();
    GameObject* root =
        eu::ScreenLayout::Load(engine::platform::Paths::Content("ui/ui_demo.json")).root;
    if (!root) return;  // the log names what is wrong with the file
    // The layout must hold these names with these component types, because the lookups are used
    // unchecked.
    auto* story = root->FindChild("story")->GetComponent<eu::Text>();
    auto* play = root->FindChild("play")->GetComponent<eu::Button>();
    // The count lives in the handler: it starts at 12, so the first press shows 13, and 21 wraps
    // to 1.
    play->onClick.Add([story, gifts = 12]() mutable {
        gifts = gifts % 21 + 1;
        story->SetText(fmt::format(
            "Ride down the <color=#2A8FD8>Frosty Ridge</color> and collect gifts on the way!\n"
            "<color=#E8402A>{}</color>/21 <sprite=0>   <color=#2A8FD8>5</color> <sprite=1>   "
            "<color=#E8A300>3</color> <sprite=2>",
            gifts));
    });
    auto* value = root->FindChild("musicValue")->GetComponent<eu::Text>();
    // The value is printed unscaled with its fraction cut off: 49.9 shows as 49%.
    root->FindChild("music")->GetComponent<eu::Slider>()->onValueChanged.Add(
        [value](float v) { value->SetText(fmt::format("{}%", static_cast<int>(v))); });
}

}  // namespace

void RegisterUiDemo() {
    engine::core::SceneManager::Register(
        "ui-demo", {.build = [](engine::core::Scene&, std::any&) { BuildUiDemo(); }});
}

}  // namespace content::demos
