/*
 * Refits landscape screens for a display higher than it is wide. A TallRect only holds the values
 * read from the screen file; one of the two Fit functions later applies those below a panel and
 * then sets the panel's canvas scaler. A square screen counts as wide.
 */
#include "game/flow/tall_screen.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/screen_child.h"

#include <nlohmann/json.hpp>

namespace game::flow {

// An empty string means success. Reading stops at the first bad field, and fields taken before it
// stay set.
std::string TallRect::Read(const nlohmann::json& value) {
    if (!value.is_object()) return "expected an object";
    const std::pair<const char*, std::optional<glm::vec2>*> fields[] = {
        {"anchorMin", &anchorMin}, {"anchorMax", &anchorMax},
        {"pivot", &pivot},         {"pos", &pos},
        {"size", &size},           {"offsetMin", &offsetMin},
        {"offsetMax", &offsetMax}};
    for (auto it = value.begin(); it != value.end(); ++it) {
        std::optional<glm::vec2>* field = nullptr;
        for (const auto& [name, slot] : fields)
            if (it.key() == name) field = slot;
        if (!field) return it.key() + ": unknown field";
        const nlohmann::json& v = it.value();
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return it.key() + ": expected [x, y]";
        *field = glm::vec2(v[0].get<float>(), v[1].get<float>());
    }
    return {};
}

void TallRect::Apply() {
    auto* rt = GetComponent<engine::ui::RectTransform>();
    if (!rt) return;
    if (anchorMin) rt->anchorMin = *anchorMin;
    if (anchorMax) rt->anchorMax = *anchorMax;
    if (pivot) rt->pivot = *pivot;
    if (pos) rt->anchoredPosition = *pos;
    if (size) rt->sizeDelta = *size;
    // SetOffsets takes both corners, so one that is not given keeps its present value, read after
    // the fields above have been applied.
    if (offsetMin || offsetMax)
        rt->SetOffsets(offsetMin.value_or(rt->offsetMin()), offsetMax.value_or(rt->offsetMax()));
}

bool TallScreen() {
    using engine::platform::Screen;
    return Screen::height > Screen::width;
}

namespace {

void ApplyTallRects(engine::core::GameObject& panel) {
    for (TallRect* tall : panel.GetComponentsInChildren<TallRect>(true)) tall->Apply();
}

void ScaleByWidth(engine::core::GameObject& panel, float width) {
    using engine::platform::Screen;
    // UIManager's Fit skips panels with this marker; without it SetScreen would overwrite the
    // match value set below.
    if (!panel.GetComponent<TallFit>()) panel.AddComponent<TallFit>();
    if (auto* scaler = panel.GetComponent<engine::ui::CanvasScaler>()) {
        scaler->referenceResolution = {width, width * 16 / 9};
        // Compares the screen's shape with 9:16 in whole numbers: 1200 x 1600 gives 19200 > 14400
        // and fits by height, 1080 x 1920 gives 17280 on both sides and fits by width.
        const bool squat = Screen::width * 16 > Screen::height * 9;
        scaler->matchWidthOrHeight = squat ? 1.0f : 0.0f;
    }
}

}  // namespace

void FitToTallScreen(engine::core::GameObject& panel, float width) {
    if (!TallScreen()) return;
    ApplyTallRects(panel);
    ScaleByWidth(panel, width);
}

void FitDialogToTallScreen(engine::core::GameObject& panel, float margin) {
    if (!TallScreen()) return;
    ApplyTallRects(panel);
    auto* card = ChildComponent<engine::ui::RectTransform>(panel, "card");
    // Read after the card has its upright place: 660 units and a margin of 30 each side make 720,
    // which is also the width used without a card.
    ScaleByWidth(panel, card ? card->sizeDelta.x + 2 * margin : 720);
}

}  // namespace game::flow
