/*
 * Keeps one panel per screen id and builds it the first time Screen is asked for it. CreateRoot
 * must come first: it registers the layout components, sizes the two lists and makes the root the
 * panels hang under. uiAnim and uiScale run in parallel, indexed by id, with empty entries for
 * panels not built yet. Without that root, a manager registers the panels it finds below itself
 * and none are built.
 */
#include "game/flow/ui_manager.h"

#include "content/ui/ui_content.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/text.h"
#include "game/flow/safe_area.h"
#include "game/flow/tall_screen.h"
#include "game/flow/ui_animation.h"
#include "game/i18n/lang_text.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>

namespace game::flow {

using engine::core::GameObject;
namespace ui = engine::ui;

namespace {

#define SLEDGE_UI_ID_NAME(name) #name,
// Indexed by id, and also the screen's file name and the placeholder's text key. The assertion
// checks only the count, so the order has to follow the ids.
constexpr std::string_view kNames[] = {SLEDGE_UI_IDS(SLEDGE_UI_ID_NAME)};
#undef SLEDGE_UI_ID_NAME
static_assert(std::size(kNames) == UIManager::kScreenCount);

// The root CreateRoot made, which builds its panels as they are asked for; the layout SetScreen
// chose last (tablet or not), for the panels built after it.
GameObject* g_root = nullptr;
std::optional<bool> g_tab;

const bool kResetHooked = [] {
    engine::core::Engine::OnReset([] {
        UIManager::Instance = nullptr;
        UIManager::uiAnim.clear();
        UIManager::uiScale.clear();
        g_root = nullptr;
        g_tab.reset();
    });
    return true;
}();

// The range is that of the current list, so until a root or a manager has filled it every id is
// refused with an error.
bool Known(UIManager::id uiID) {
    if (uiID >= 0 && uiID < static_cast<int>(UIManager::uiAnim.size())) return true;
    engine::core::log::Error("UIManager: no screen with id {}", static_cast<int>(uiID));
    return false;
}

// A match value of 0 follows the width (tablets), 1 the height; canvases marked by TallFit keep
// their own fit.
void Fit(engine::ui::CanvasScaler* scaler) {
    if (scaler && g_tab && !scaler->GetComponent<TallFit>())
        scaler->matchWidthOrHeight = *g_tab ? 0.0f : 1.0f;
}

// A card in the middle of the screen with the screen's title, for screens not laid out yet.
GameObject* PlaceholderPanel(std::string_view name, engine::core::Transform* parent) {
    auto* panel = GameObject::Create(std::string(name), parent);
    panel->AddComponent<ui::RectTransform>()->Stretch();
    auto* card = GameObject::Create("card", &panel->transform());
    auto* rt = card->AddComponent<ui::RectTransform>();
    rt->sizeDelta = {640, 360};
    auto* image = card->AddComponent<ui::Image>();
    image->sprite = ui::Sprites::Rounded();
    image->color = content::ui::kPanelColor;
    auto* title = GameObject::Create("title", &card->transform());
    auto* trt = title->AddComponent<ui::RectTransform>();
    trt->Stretch();
    trt->SetOffsets({24, 24}, {-24, -24});
    auto* text = title->AddComponent<ui::Text>();
    text->SetText(std::string(name));  // the key; its localized text replaces it
    text->fontSize = 40;
    text->hAlign = ui::HAlign::Center;
    text->vAlign = ui::VAlign::Middle;
    text->color = content::ui::kTextColor;
    title->AddComponent<i18n::LangText>();
    return panel;
}

GameObject* BuildPanel(std::string_view name, engine::core::Transform* root) {
    const auto file = engine::platform::Paths::Content("ui/screens/" + std::string(name) + ".json");
    GameObject* panel = nullptr;
    // A missing file and a load that gives no root both end in the placeholder, so a panel comes
    // back either way.
    if (std::filesystem::exists(file)) panel = ui::ScreenLayout::Load(file, root).root;
    if (!panel) {
        panel = PlaceholderPanel(name, root);
        panel->AddComponent<ui::ScreenRoot>();
    }
    // Every panel can be animated and scaled, and starts hidden.
    if (!panel->GetComponent<ui::CanvasScaler>()) {
        auto* scaler = panel->AddComponent<ui::CanvasScaler>();
        scaler->referenceResolution = content::ui::kReferenceResolution;
        scaler->matchWidthOrHeight = 1;
    }
    // Alpha 0 goes only on a group added here; one from the screen file keeps its own.
    // UIAnimation::Hide relies on the alpha to leave a panel that was never shown alone.
    if (!panel->GetComponent<ui::CanvasGroup>()) panel->AddComponent<ui::CanvasGroup>()->alpha = 0;
    if (!panel->GetComponent<engine::anim::Animator>()) {
        auto* animator = panel->AddComponent<engine::anim::Animator>();
        // Panels must still move while the game is paused with a time scale of 0.
        animator->updateMode = engine::anim::AnimatorUpdateMode::UnscaledTime;
        animator->SetController(content::ui::PanelController());
    }
    // Added last because its Awake collects the animator and the children's parts, which have to
    // exist by then.
    if (!panel->GetComponent<UIAnimation>()) panel->AddComponent<UIAnimation>();
    return panel;
}

}  // namespace

std::string_view UIManager::Name(id uiID) {
    return uiID >= 0 && uiID < kScreenCount ? kNames[uiID] : std::string_view();
}

void UIManager::Awake() {
    Instance = this;
    // Clearing here would throw away the lists CreateRoot has just sized.
    if (&gameObject() == g_root) return;  // its panels register as they are built
    uiAnim.clear();
    uiScale.clear();
    // Here a panel's id is its position among the components found, so their order has to match
    // the ids.
    for (UIAnimation* a : gameObject().GetComponentsInChildren<UIAnimation>()) {
        uiAnim.emplace_back(a);
        uiScale.emplace_back(a->GetComponent<ui::CanvasScaler>());
    }
}

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // Screen would otherwise go on building under a destroyed object.
    if (&gameObject() == g_root) g_root = nullptr;
}

UIAnimation* UIManager::Built(id uiID) {
    return Known(uiID) ? uiAnim[uiID].get() : nullptr;
}

UIAnimation* UIManager::Screen(id uiID) {
    if (!Known(uiID)) return nullptr;
    // A built panel comes back as it is; without a root there is nothing to build under, so the
    // result may be null.
    if (uiAnim[uiID] || !g_root) return uiAnim[uiID].get();
    engine::core::ConstructionScope scope;
    GameObject* panel = BuildPanel(kNames[uiID], &g_root->transform());
    // Below the root, after the built panels of lower ids and before those of higher ones.
    int place = 0;
    // With ids 0, 3 and 7 built, a request for 5 counts two lower ones and puts the panel at place
    // 2, between 3 and 7.
    for (int i = 0; i < uiID; ++i) place += uiAnim[i] ? 1 : 0;
    panel->transform().SetSiblingIndex(place);
    auto* scaler = panel->GetComponent<ui::CanvasScaler>();
    Fit(scaler);
    uiAnim[uiID] = panel->GetComponent<UIAnimation>();
    uiScale[uiID] = scaler;
    return uiAnim[uiID].get();
}

void UIManager::BuildAllScreens() {
    for (int i = 0; i < kScreenCount; ++i) Screen(static_cast<id>(i));
}

void UIManager::ShowUI(id uiID) {
    if (UIAnimation* a = Screen(uiID)) a->ShowUI();
}

void UIManager::HideUI(id uiID) {
    // Uses Built rather than Screen: hiding a panel that was never asked for must not create it.
    if (UIAnimation* a = Built(uiID)) a->HideUI();
}

void UIManager::SetScreen(bool isTab) {
    g_tab = isTab;
    for (const auto& s : uiScale) Fit(s.get());
}

GameObject* UIManager::CreateRoot() {
    content::ui::Setup();
    // "safeArea": {} keeps that element inside the device's safe area.
    ui::ScreenLayout::RegisterComponent("safeArea", [](GameObject& o, const nlohmann::json&) {
        if (!o.GetComponent<SafeArea>()) o.AddComponent<SafeArea>();
        return std::string();
    });
    // "tall": {...} is the element's place on a phone held upright (see tall_screen.h).
    ui::ScreenLayout::RegisterComponent("tall", [](GameObject& o, const nlohmann::json& v) {
        auto* tall =
            o.GetComponent<TallRect>() ? o.GetComponent<TallRect>() : o.AddComponent<TallRect>();
        return tall->Read(v);
    });
    // "lang": true makes the element's text a string-table key, shown in the player's language.
    ui::ScreenLayout::RegisterComponent("lang", [](GameObject& o, const nlohmann::json& v) {
        if (!v.is_boolean()) return std::string("expected true or false");
        // The text must be on the element before this key is handled, or the key is refused.
        if (!o.GetComponent<ui::Text>()) return std::string("only a text can carry a key");
        if (v.get<bool>() && !o.GetComponent<i18n::LangText>()) o.AddComponent<i18n::LangText>();
        return std::string();
    });
    engine::anim::Animator::Install();  // panels animate even where nothing else does
    engine::core::ConstructionScope scope;
    auto* root = GameObject::Create("UI");
    root->AddComponent<ui::Canvas>()->sortingOrder = 100;
    // Set before the UIManager is added, since its Awake compares its own object with g_root.
    g_root = root;
    uiAnim.assign(kScreenCount, {});
    uiScale.assign(kScreenCount, {});
    root->AddComponent<UIManager>();
    // The panels are children of the root and survive scene changes with it.
    GameObject::DontDestroyOnLoad(root);
    return root;
}

}  // namespace game::flow
