/*
 * Runs the screen before a level, where the player can add lives, start or go back to the menu.
 * Bind attaches the buttons and the heart row to screens that outlast the level. Show brings lives
 * and balances up to date and calls UpdateLifeButtons, which AddLive and AddLiveAdDone run again
 * to choose the buttons and layout. Begin and ToMenu both leave through Hide, which also closes
 * the life hint and counts it.
 */
#include "game/lobby/game_lobby.h"

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/rewarded_video.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_manager.h"
#include "game/economy/lives_ui.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_animation.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_scene.h"
#include "game/lobby/counters.h"
#include "game/lobby/menu_help.h"
#include "game/lobby/menu_keys.h"
#include "game/lobby/menu_shop.h"
#include "game/player/camera_manager.h"

namespace game::lobby {

using economy::CoinsManager;
using economy::LivesManager;
using flow::UIManager;
using KeyValueStore = engine::platform::KeyValueStore;

namespace {

engine::core::OnReset g_reset([] { GameLobby::Instance = nullptr; });

void PlayItemSound(int id) {
    if (audio::AudioManager::Instance) audio::AudioManager::Instance->PlayItemSound(id);
}

// Whether the screen's latest animation was its show.
bool IsShown(UIManager::id screen) {
    engine::core::GameObject* panel = ScreenPanel(screen);
    auto* ui = panel ? panel->GetComponent<flow::UIAnimation>() : nullptr;
    auto* anim = ui ? ui->anim.get() : nullptr;
    return anim && anim->GetCurrentState(0).IsName("show");
}

void RefreshHearts() {
    if (auto* hearts = economy::LivesUI_lobby::Instance) hearts->UpdateLives();
}

// The heart row of the screen file: slots "heart0" ... with a "full" and an "empty" picture,
// the slots from 3 on with a "lock".
void BindHearts(engine::core::GameObject& screen) {
    auto* row = flow::Child(screen, "lives");
    if (!row) return;
    auto* hearts = row->GetComponent<economy::LivesUI_lobby>();
    if (!hearts) hearts = row->AddComponent<economy::LivesUI_lobby>();
    // The component stays on the screen from level to level, so without clearing, each Bind would
    // append the same slots again.
    hearts->fullHearts.clear();
    hearts->emptyHearts.clear();
    hearts->locks.clear();
    // The number of hearts comes from the screen file: the first missing name ends the row. With
    // heart0 to heart4 there are five pairs and two locks, and locks[0] belongs to slot 3.
    for (int i = 0;; ++i) {
        auto* slot = row->FindChild("heart" + std::to_string(i));
        if (!slot) break;
        hearts->fullHearts.push_back(slot->FindChild("full"));
        hearts->emptyHearts.push_back(slot->FindChild("empty"));
        if (i >= 3) hearts->locks.push_back(slot->FindChild("lock"));
    }
}

}  // namespace

int GameLobby::LifePrice() {
    const std::string price = core::Saving::getData(core::Saving::Static::itemsCost, "live");
    // An absent price counts as 10 gifts.
    return price.empty() ? 10 : core::intParse::ParseFast(price);
}

void GameLobby::Awake() {
    Instance = this;
    PreRunScreen::Instance = this;
}

void GameLobby::Start() {
    Bind();
}

void GameLobby::OnDestroy() {
    buttons_.Clear();
    // The two pointers are checked separately, and each is cleared if it still names this object,
    // so a newer screen keeps its own.
    if (PreRunScreen::Instance == this) PreRunScreen::Instance = nullptr;
    if (Instance == this) Instance = nullptr;
}

void GameLobby::Bind() {
    buttons_.Clear();
    // Wraps a member function as a handler that looks up Instance at the press, so a button does
    // not hold on to a GameLobby that has been destroyed; with no Instance the press does nothing.
    auto on = [](void (GameLobby::*op)()) {
        return [op] {
            if (Instance) (Instance->*op)();
        };
    };
    but_live = buttons_.Bind(UIManager::inGameLobby, "but_live", on(&GameLobby::AddLive));
    but_live_ad = buttons_.Bind(UIManager::inGameLobby, "but_live_ad", [] {
        if (auto* offer = economy::LivesLobbyAds::Instance) offer->Show();
    });
    buttons_.Bind(UIManager::inGameLobby, "but_begin", on(&GameLobby::Begin));
    buttons_.Bind(UIManager::inGameLobby, "but_back", on(&GameLobby::ToMenu));
    buttons_.Bind(UIManager::inGameLobbyAds, "but_watch", on(&GameLobby::AddLiveAd));
    buttons_.Bind(UIManager::inGameLobbyAds, "but_close", [] {
        if (auto* offer = economy::LivesLobbyAds::Instance) offer->Close();
    });
    FitToTallScreen(UIManager::inGameLobby);
    FitToTallScreen(UIManager::inGameLobbyAds);
    if (auto* screen = ScreenPanel(UIManager::inGameLobby)) {
        BindHearts(*screen);
        ScreenCounter<GiftsUI>(screen, "giftsCounter");
        Localize(UIManager::inGameLobby, "startLabel", "lobbyStart");
        Localize(UIManager::inGameLobby, "backLabel", "lobbyBack");
        Localize(UIManager::inGameLobby, "livesTitle", "lobbyLives");
        Localize(UIManager::inGameLobby, "adLabel", "lifeForVideo");
        if (auto* lives = flow::Child(*screen, "lives"))
            anim_lives = lives->GetComponent<engine::anim::Animator>();
    }
    if (auto* offer = ScreenPanel(UIManager::inGameLobbyAds)) {
        // The screen outlives this object, so the component may be there from an earlier level.
        if (!offer->GetComponent<economy::LivesLobbyAds>())
            offer->AddComponent<economy::LivesLobbyAds>();
        Localize(UIManager::inGameLobbyAds, "title", "lifeForVideo");
        Localize(UIManager::inGameLobbyAds, "offerText", "lifeVideoOffer");
        Localize(UIManager::inGameLobbyAds, "watchLabel", "lifeWatch");
    }
}

void GameLobby::Show() {
    shown_ = true;
    UIManager::ShowUI(UIManager::inGameLobby);
    LivesManager::UpdateLives();
    LivesManager::UpdateLivesBUY();
    if (LivesManager::lives <= 0) LivesManager::SetLive();
    CoinsManager::UpdateAllData();
    if (auto* camera = player::CameraManager::Instance) camera->activateCutScene("Lobby");
    UpdateLifeButtons();
    // This must follow UpdateLifeButtons, which closes an open hint. Each closed hint adds 1 to
    // helpLife, so counting from 0 the hint appears at 0 and at 1, then stops; it also needs a
    // missing life and enough gifts to buy it.
    if (KeyValueStore::Main().GetInt("helpLife") <= 1 && CoinsManager::gifts >= LifePrice() &&
        LivesManager::lives < LivesManager::livesBUY)
        if (MenuHelp::Instance) MenuHelp::Instance->ShowHealth();
}

// The life hint counts as closed once the player acted on the screen.
void GameLobby::CloseLifeHint() {
    // Counted when HideHealth reports true, so other calls leave helpLife as it is.
    if (MenuHelp::Instance && MenuHelp::Instance->HideHealth()) {
        auto& store = KeyValueStore::Main();
        store.SetInt("helpLife", store.GetInt("helpLife") + 1);
    }
}

void GameLobby::Hide() {
    CloseLifeHint();
    shown_ = false;
    UIManager::HideUI(UIManager::inGameLobby);
}

// The video offer over the screen closes first.
void GameLobby::Update() {
    using engine::input::Input;
    if (!shown_ || !(Input::GetKeyDown(engine::input::Key::Escape) ||
                     Input::GetButtonDown(engine::input::PadButton::B)))
        return;
    // The offer component exists from Bind on, open or not, so the animation state is what tells
    // whether it is on screen.
    if (auto* offer = economy::LivesLobbyAds::Instance; offer && IsShown(UIManager::inGameLobbyAds))
        offer->Close();
    else
        ToMenu();
}

void GameLobby::SetLayout(const std::string& layout) {
    buttonsLayout = layout;
    // "ad": the video offer alone, in the middle; "normal": the two side by side; "full": none.
    if (auto* ad = but_live_ad.get())
        if (auto* rt = ad->GetComponent<engine::ui::RectTransform>())
            rt->anchoredPosition.x = layout == "ad" ? 0.0f : 150.0f;
    PlaceHearts(layout != "full");
}

// The heart row stands in the middle of the card's free band: between the title ribbon and the
// life buttons, or the start button when no life is for sale, so a full row leaves no hole.
// Worked out from the screen file each time, as the screen outlives the level that moved it.
void GameLobby::PlaceHearts(bool withButtons) {
    using engine::ui::RectTransform;
    auto rect = [](const char* name) {
        return ScreenElement<RectTransform>(UIManager::inGameLobby, name);
    };
    RectTransform *card = rect("card"), *ribbon = rect("ribbon"), *row = rect("lives");
    RectTransform* below = rect(withButtons ? "but_live" : "but_begin");
    if (!card || !ribbon || !row || !below) return;
    // The ribbon is centred on the card's top edge; the buttons stand on its bottom edge.
    const float top = ribbon->sizeDelta.y / 2 - ribbon->anchoredPosition.y;
    const float bottom = below->anchoredPosition.y + below->sizeDelta.y;
    const float band = card->sizeDelta.y - top - bottom;
    // Say the ribbon is 100 high at y 0, the button 80 high at y 40, the card 600 and the row 130:
    // top is 50, bottom 120, the band 430, and the row lands at -(50 + 150) = -200, with 150 free
    // above and below it.
    row->anchoredPosition.y = -(top + (band - row->sizeDelta.y) / 2);
}

void GameLobby::UpdateLifeButtons() {
    CloseLifeHint();
    if (auto* a = anim_lives.get()) a->Play("stay", -1, 0);
    auto show = [](engine::core::Ref<engine::ui::Button>& b, bool on) {
        if (auto* button = b.get()) button->gameObject().SetActive(on);
    };
    // livesBUY is the limit compared below, so it is brought up to date first.
    LivesManager::UpdateLivesBUY();
    if (LivesManager::lives >= LivesManager::livesBUY) {
        show(but_live, false);
        show(but_live_ad, false);
        SetLayout("full");
        LivesManager::RestoreLives();
        RefreshHearts();
        return;
    }
    RefreshHearts();
    const bool affordable = CoinsManager::gifts >= LifePrice();
    show(but_live, affordable);
    SetLayout(affordable ? "normal" : "ad");
    // The video's readiness is asked separately from the price, so with too few gifts and no video
    // ready both buttons are hidden.
    show(but_live_ad, engine::platform::RewardedVideo::Current().IsReady(kLivesRefillAd));
}

void GameLobby::AddLive() {
    PlayItemSound(audio::ItemSound::kHeart);
    // DeductGifts both tests and takes the price; a false result gives no life. The buttons are
    // refreshed either way, since a purchase may have filled the row or used up the gifts.
    if (CoinsManager::DeductGifts(LifePrice())) {
        LivesManager::IncreaseLive();
        RefreshHearts();
        core::Saving::saveData(false);  // a purchase is kept at once
    }
    UpdateLifeButtons();
}

// The lives come only with a video watched to the end.
void GameLobby::AddLiveAd() {
    PlayUISound(audio::UISound::kSelect);
    UIManager::HideUI(UIManager::inGameLobbyAds);
    engine::platform::RewardedVideo::Current().Show(
        kLivesRefillAd, [](engine::platform::VideoOutcome outcome) {
            // The callback captures no this: the level may be left while the video runs, so the
            // screen is looked up when the outcome arrives.
            if (outcome == engine::platform::VideoOutcome::finished && Instance)
                Instance->AddLiveAdDone();
        });
}

void GameLobby::AddLiveAdDone() {
    PlayItemSound(audio::ItemSound::kHeart);
    LivesManager::RestoreLives();
    RefreshHearts();
    UpdateLifeButtons();
}

void GameLobby::Begin() {
    PlayUISound(audio::UISound::kSelect);
    Hide();
    if (auto* flow = level::IngameFlow::Instance) flow->Begin();
    KeyValueStore& store = KeyValueStore::Main();
    // Starting with a single life takes one closed hint back: after two hints helpLife goes from 2
    // to 1, and the <= 1 test in Show passes again. helpLifeCheck limits this to one time.
    if (store.GetInt("helpLifeCheck") != 1 && LivesManager::lives == 1) {
        store.SetInt("helpLife", store.GetInt("helpLife") - 1);
        store.SetInt("helpLifeCheck", 1);
    }
}

void GameLobby::ToMenu() {
    PlayUISound(audio::UISound::kSelect);
    Hide();
    level::IngameFlow::ToMenu();
}

void InstallPreRunScreen() {
    static bool installed = false;
    // A second registration would give each level two PreRunScreen objects, both setting Instance.
    if (installed) return;
    installed = true;
    level::AddLevelAssembler([](engine::core::Scene&) {
        auto* screen = engine::core::GameObject::Create("PreRunScreen");
        screen->AddComponent<GameLobby>();
        screen->AddComponent<MenuKeys>();
        AddShopOffers(*screen);
    });
}

}  // namespace game::lobby
