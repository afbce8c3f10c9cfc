#include "game/lobby/menu_settings.h"

#include "engine/anim/anim_clip.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/platform/game_services.h"
#include "engine/platform/screen.h"
#include "engine/platform/settings.h"
#include "engine/platform/url.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_ids.h"
#include "game/core/analytics.h"
#include "game/core/saving.h"
#include "game/economy/achieve_manager.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_animation.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/lang_selection.h"
#include "game/i18n/localization.h"
#include "game/level/game_pause.h"
#include "game/level/level_screens.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_agreement.h"
#include "game/lobby/settings_art.h"

namespace game::lobby {

using core::Saving;
using flow::UIManager;
using Settings = engine::platform::Settings;

namespace {

engine::core::OnReset g_reset([] { MenuSettings::Instance = nullptr; });

constexpr const char* kTitle = "Sledge Quest";

struct LinkEntry {
    const char* setting;
    const char* address;
};
// The makers' pages; a build's settings file may give others.
constexpr LinkEntry kLinks[] = {
    {"linkStore", "https://quillmoor.games/sledge/store"},
    {"linkOtherGames", "https://quillmoor.games/games"},
    {"linkVK", "https://vk.com/quillmoorgames"},
    {"linkFacebook", "https://www.facebook.com/quillmoorgames"},
    {"linkInstagram", "https://www.instagram.com/quillmoorgames"},
    {"linkTwitter", "https://twitter.com/quillmoorgames"},
    {"supportMail", "support@quillmoor.games"},
    {"linkTerms", "https://quillmoor.games/sledge/terms"},
    {"linkPrivacy", "https://quillmoor.games/sledge/privacy"},
    {"linkServicesPrivacy", "https://quillmoor.games/sledge/services-privacy"},
    {"linkSocialPrivacy", "https://www.facebook.com/privacy/policy"},
};

// Whether the screen's latest animation was its show.
bool IsShown(UIManager::id screen) {
    engine::core::GameObject* panel = ScreenPanel(screen);
    auto* ui = panel ? panel->GetComponent<flow::UIAnimation>() : nullptr;
    auto* anim = ui ? ui->anim.get() : nullptr;
    return anim && anim->GetCurrentState(0).IsName("show");
}

engine::anim::Animator* ChoiceAnimator(engine::core::GameObject& screen, const std::string& name) {
    engine::core::GameObject* o = flow::Child(screen, name);
    if (!o) return nullptr;
    auto* anim = o->GetComponent<engine::anim::Animator>();
    if (!anim) {
        anim = o->AddComponent<engine::anim::Animator>();
        anim->updateMode = engine::anim::AnimatorUpdateMode::UnscaledTime;
        anim->SetController(ChoiceController());
    }
    return anim;
}

bool Tall() {
    return engine::platform::Screen::height > engine::platform::Screen::width;
}

void Place(engine::core::GameObject& screen, const std::string& name, glm::vec2 anchor,
           glm::vec2 pos, glm::vec2 size) {
    if (auto* rt = flow::ChildComponent<engine::ui::RectTransform>(screen, name)) {
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = {0.5f, 1};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
    }
}

}  // namespace

std::shared_ptr<const engine::anim::AnimController> ChoiceController() {
    using namespace engine::anim;
    static const auto controller = [] {
        auto c = std::make_shared<AnimController>();
        c->name = "settingsChoice";
        c->parameters = {{"active", AnimParamType::Bool, 0},
                         {"isAndroid", AnimParamType::Bool, 0},
                         {"Normal", AnimParamType::Trigger, 0},
                         {"Pressed", AnimParamType::Trigger, 0},
                         {"Disabled", AnimParamType::Trigger, 0}};
        AnimLayer layer{"base"};
        auto state = [](const char* name, float on) {
            AnimState s;
            s.name = name;
            s.clip = MakeClip(0.01f, {MakeTrack("selected", "active", 1, {{0, glm::vec4(on)}})});
            return s;
        };
        layer.states = {state("off", 0), state("on", 1)};
        layer.anyState = {
            {"on", {{"Normal", AnimConditionMode::If, 0}, {"active", AnimConditionMode::If, 0}}},
            {"off",
             {{"Normal", AnimConditionMode::If, 0}, {"active", AnimConditionMode::IfNot, 0}}}};
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

const char* MenuSettings::LinkSetting(Link link) {
    return kLinks[static_cast<size_t>(link)].setting;
}

std::string MenuSettings::LinkAddress(Link link) {
    const LinkEntry& entry = kLinks[static_cast<size_t>(link)];
    return Settings::GetString(entry.setting, entry.address);
}

bool MenuSettings::OpenLink(Link link) {
    return engine::platform::Url::Open(link == Link::support ? SupportMailLink()
                                                             : LinkAddress(link));
}

std::string MenuSettings::SupportMailLink() {
    std::string subject = std::string("Support - ") + kTitle;
    std::string escaped;
    for (char c : subject) escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return "mailto:" + LinkAddress(Link::support) + "?subject=" + escaped;
}

void MenuSettings::Awake() {
    Instance = this;
    Bind();
    languageHandler_ = i18n::Localization::languageChanged.Add([] {
        if (!Instance) return;
        Instance->relabel_ = true;
        level::GamePause::UpdateToggles();
        Instance->ConnectGameServiceUpdateStatus();
    });
}

void MenuSettings::OnDestroy() {
    i18n::Localization::languageChanged.Remove(languageHandler_);
    buttons_.Clear();
    if (Instance == this) Instance = nullptr;
}

void MenuSettings::Bind() {
    buttons_.Clear();
    auto on = [](void (MenuSettings::*op)()) {
        return [op] {
            if (Instance) (Instance->*op)();
        };
    };
    const std::pair<const char*, void (MenuSettings::*)()> settings[] = {
        {"but_close", &MenuSettings::Hide},
        {"GameServiceConnection", &MenuSettings::ConnectGameService},
        {"but_cloudInfo", &MenuSettings::ShowCloudInfo},
        {"but_achievements", &MenuSettings::ShowAchievements},
        {"but_language", &MenuSettings::ShowLanguage},
        {"but_credits", &MenuSettings::ShowCredits},
        {"but_agreement", &MenuSettings::Agreement},
        {"but_support", &MenuSettings::ContactSupport},
        {"but_otherGames", &MenuSettings::OtherGamesApps},
        {"but_social", &MenuSettings::SocialPage},
        {"but_insta", &MenuSettings::SocialInsta},
        {"but_twitter", &MenuSettings::SocialTwitter},
        {"but_exit", &MenuSettings::ExitGame}};
    for (auto [name, op] : settings) buttons_.Bind(UIManager::menuSettings, name, on(op));
    buttons_.Bind(UIManager::menuCredits, "but_close", on(&MenuSettings::HideCredits));
    buttons_.Bind(UIManager::menuLanguage, "but_close", on(&MenuSettings::HideLanguage));
    buttons_.Bind(UIManager::menuExit, "but_exitYes", on(&MenuSettings::ExitGameYes));
    buttons_.Bind(UIManager::menuExit, "but_exitNo", on(&MenuSettings::ExitGameNo));
    level::GamePause::BindToggles(UIManager::menuSettings, "Menu");
    if (engine::core::GameObject* screen = ScreenPanel(UIManager::menuSettings)) {
        GameServiceConnection = ChoiceAnimator(*screen, "GameServiceConnection");
        GameServiceImage = flow::ChildComponent<engine::ui::Image>(*screen, "GameServiceImage");
        if (auto* image = GameServiceImage.get()) {
            GameServiceSprites = {image->sprite};
            image->sprite = GameServiceSprites[0];
        }
        GameServiceStatus = LangLabel(UIManager::menuSettings, "GameServiceStatus");
        animCloudInfo = flow::Child(*screen, "animCloudInfo");
        if (auto* a = GameServiceConnection.get()) a->SetBool("isAndroid", true);
    }
    BindLanguages();
    FitTall();
}

void MenuSettings::BindLanguages() {
    engine::core::GameObject* screen = ScreenPanel(UIManager::menuLanguage);
    engine::core::GameObject* settings = ScreenPanel(UIManager::menuSettings);
    if (!screen || !settings) return;
    auto* selection = screen->GetComponent<i18n::LangSelection>();
    if (!selection) selection = screen->AddComponent<i18n::LangSelection>();
    const char* names[] = {"but_en", "but_ru", "but_fr", "but_de", "but_it", "but_sp", "but_pt"};
    const char* languages[] = {"English", "Russian", "French",    "German",
                               "Italian", "Spanish", "Portuguese"};
    engine::core::Ref<engine::anim::Animator>* fields[] = {
        &selection->but_en, &selection->but_ru, &selection->but_fr, &selection->but_de,
        &selection->but_it, &selection->but_sp, &selection->but_pt};
    for (size_t i = 0; i < std::size(names); ++i) {
        *fields[i] = ChoiceAnimator(*screen, names[i]);
        selection->langSprites[i] = FlagPicture(static_cast<int>(i));
        const std::string language = languages[i];
        buttons_.Bind(UIManager::menuLanguage, names[i], [language] {
            PlayUISound(audio::UISound::kConfirm);
            if (auto* s = i18n::LangSelection::Instance) s->SelectLanguage(language);
        });
    }
    selection->spr_langSelected =
        flow::ChildComponent<engine::ui::Image>(*settings, "spr_langSelected");
    selection->icon_facebook = flow::Child(*settings, "icon_facebook");
    selection->icon_vk = flow::Child(*settings, "icon_vk");
    selection->ChangeState(true);
}

// On a phone held upright the two columns stand one above the other.
void MenuSettings::FitTall() {
    if (!Tall()) return;
    FitToTallScreen(UIManager::menuSettings);
    engine::core::GameObject* screen = ScreenPanel(UIManager::menuSettings);
    if (!screen) return;
    Place(*screen, "card", {0.5f, 0.5f}, {0, 540}, {680, 1020});
    Place(*screen, "colToggles", {0.5f, 1}, {0, -110}, {600, 420});
    Place(*screen, "colLinks", {0.5f, 1}, {0, -560}, {516, 430});
    for (auto id : {UIManager::menuLanguage, UIManager::menuCredits, UIManager::menuExit})
        FitToTallScreen(id);
}

void MenuSettings::Show() {
    shown_ = true;
    UIManager::ShowUI(UIManager::menuSettings);
    level::GamePause::UpdateToggles();
    if (auto* s = i18n::LangSelection::Instance) s->ChangeState(true);
    ConnectGameServiceUpdateStatus();
}

// What the player changed here is kept even if the game ends right after.
void MenuSettings::Hide() {
    shown_ = false;
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::menuSettings);
    Saving::saveData(false);
    // The map's page composes its labels when it shows: a new language refills them.
    if (relabel_ && !Menu::CupsShown())
        if (MenuScreen* travel = Menu::Screen(MenuScreen::Kind::travel)) travel->ShowLevels();
    relabel_ = false;
}

void MenuSettings::ConnectGameServiceUpdateStatus() {
    const bool signedIn = engine::platform::GameServices::Current().IsSignedIn();
    if (auto* a = GameServiceConnection.get()) {
        a->SetBool("active", signedIn);
        a->SetTrigger("Normal");
    }
    if (auto* status = GameServiceStatus.get())
        status->SetTextLang(signedIn ? "Connected" : "Disconnected");
    level::screens::SetActive(UIManager::menuSettings, "but_achievements",
                              static_cast<bool>(gameServiceLogin));
}

void MenuSettings::ConnectGameService() {
    PlayUISound(audio::UISound::kSelect);
    if (gameServiceLogin)
        gameServiceLogin();
    else
        engine::core::log::Info("Game services: no server is set up for this game");
    ConnectGameServiceUpdateStatus();
}

void MenuSettings::ShowCloudInfo() {
    PlayUISound(audio::UISound::kConfirm);
    if (auto* info = animCloudInfo.get()) info->SetActive(!info->activeSelf());
}

void MenuSettings::ShowAchievements() {
    engine::platform::GameServices::Current().ShowAchievements();
}

void MenuSettings::SocialPage() {
    PlayUISound(audio::UISound::kConfirm);
    const bool russian = i18n::Localization::CurrentLanguage() == i18n::Language::Russian;
    core::Analytics::LogEvent(russian ? "SocialPageVK" : "SocialPageFB");
    OpenLink(russian ? Link::vk : Link::facebook);
}

void MenuSettings::SocialInsta() {
    PlayUISound(audio::UISound::kConfirm);
    OpenLink(Link::instagram);
    core::Analytics::LogEvent("SocialPageInsta");
}

void MenuSettings::SocialTwitter() {
    PlayUISound(audio::UISound::kConfirm);
    OpenLink(Link::twitter);
    core::Analytics::LogEvent("SocialPageTwitter");
}

void MenuSettings::Agreement() {
    PlayUISound(audio::UISound::kConfirm);
    if (auto* agreement = MenuAgreement::Instance) agreement->Show(false);
    core::Analytics::LogEvent("AgreementView");
}

void MenuSettings::OtherGamesApps() {
    PlayUISound(audio::UISound::kConfirm);
    OpenLink(Link::otherGames);
}

void MenuSettings::ShowCredits() {
    PlayUISound(audio::UISound::kConfirm);
    UIManager::ShowUI(UIManager::menuCredits);
    const std::string& reached = economy::AchieveManager::AchieveData();
    if (reached.size() <= 14 || reached[14] == '0') {
        Saving::setData(Saving::Player::playerStat, "credit", "1");
        economy::AchieveManager::UpdateAchievement(14);
    }
}

void MenuSettings::HideCredits() {
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::menuCredits);
}

void MenuSettings::ShowLanguage() {
    PlayUISound(audio::UISound::kConfirm);
    UIManager::ShowUI(UIManager::menuLanguage);
}

void MenuSettings::HideLanguage() {
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::menuLanguage);
}

void MenuSettings::ContactSupport() {
    PlayUISound(audio::UISound::kConfirm);
    OpenLink(Link::support);
}

void MenuSettings::ExitGame() {
    PlayUISound(audio::UISound::kConfirm);
    UIManager::ShowUI(UIManager::menuExit);
}

// The record goes to storage first: the exit leaves nothing unsaved.
void MenuSettings::ExitGameYes() {
    economy::AchieveManager::SaveAchievementsStatus();
    PlayUISound(audio::UISound::kConfirm);
    Saving::saveData(false);
    engine::platform::App::Quit(0);
}

void MenuSettings::ExitGameNo() {
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::menuExit);
}

// Escape closes the topmost of the settings' screens.
void MenuSettings::Update() {
    using engine::input::Input;
    if (!shown_ || !(Input::GetKeyDown(engine::input::Key::Escape) ||
                     Input::GetButtonDown(engine::input::PadButton::B)))
        return;
    if (IsShown(UIManager::menuExit))
        ExitGameNo();
    else if (IsShown(UIManager::menuLanguage))
        HideLanguage();
    else if (IsShown(UIManager::menuCredits))
        HideCredits();
    else if (MenuAgreement::Instance && MenuAgreement::Instance->CloseTop())
        return;
    else
        Hide();
}

}  // namespace game::lobby
