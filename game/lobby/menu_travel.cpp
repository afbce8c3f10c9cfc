/*
 * Shows the travel map and turns taps on it into a level card, a ticket offer or a locked notice.
 * TravelMap decides what state a level is in, what a tap means, whether a page is blocked and
 * whether a ticket is sold; the classes here display its answers. MenuTravel's Start builds the
 * buttons first and then paints them through UpdateLvl, which later repaints a single button after
 * a ticket sale or when a page opens its first level. The per-level arrays share one zero-based
 * index, and currentPage selects both the page screen and the lock check. Paging hides the old
 * page, changes currentPage and then shows the new one, in that order.
 */
#include "game/lobby/menu_travel.h"

#include "content/levels/map_table.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/price_labels.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_animation.h"
#include "game/i18n/localization.h"
#include "game/level/game_info.h"
#include "game/lobby/menu_travel_level.h"
#include "game/lobby/travel_art.h"
#include "game/lobby/travel_map.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game::lobby {

using engine::core::GameObject;
using engine::core::Transform;
using flow::UIManager;
namespace ui = engine::ui;

namespace {

engine::core::OnReset g_reset([] {
    MenuTravel::Instance = nullptr;
    MenuTravelLocked::Instance = nullptr;
    MenuTravelTicket::Instance = nullptr;
});

constexpr const char* kPageViewKey = "pageView";

// Pads with a zero, so 7 gives "07" while 123 stays "123". Button names such as lvl_07 are both
// looked up and created with it, so changing the format would break the match with buttons already
// in a page.
std::string TwoDigits(int n) {
    char text[12];  // room for any int, so the build with warnings as errors passes
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Relies on the page screens being consecutive enum values starting at menuTravel_0, in page
// order. The argument is not checked here, so callers pass 0 to kPages - 1.
UIManager::id PageScreen(int page) {
    return static_cast<UIManager::id>(UIManager::menuTravel_0 + page);
}

template <class T>
T* Make(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 pos = {}) {
    auto* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<ui::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return o->AddComponent<T>();
}

ui::Text* MakeText(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 pos,
                   float fontSize) {
    auto* t = Make<ui::Text>(name, parent, size, pos);
    t->font = "bold";
    t->fontSize = fontSize;
    t->hAlign = ui::HAlign::Center;
    t->vAlign = ui::VAlign::Middle;
    t->wrap = false;
    t->spriteSet = ui::Sprites::FindSet("icons");
    return t;
}

// One level button: its face, number, stars, gift price and padlock.
GameObject* BuildButton(int index, Transform* parent) {
    // The child names set here are a contract: BuildButtons looks up number, priceText and stars,
    // and UpdateLvl looks up lock and price. A renamed child is simply not found and then no
    // longer updated, without an error.
    auto* face = Make<ui::Image>("lvl_" + TwoDigits(index), parent, {104, 104});
    GameObject& b = face->gameObject();
    face->sprite = LevelButtonPicture(LevelFace::locked);
    b.AddComponent<ui::Button>();
    MakeText("number", &b.transform(), {104, 60}, {0, 4}, 44);
    auto* stars = GameObject::Create("stars", &b.transform());
    auto* srt = stars->AddComponent<ui::RectTransform>();
    srt->sizeDelta = {120, 40};
    srt->anchoredPosition = {0, -56};
    // The stars sit 38 units apart around the middle, at x = -38, 0 and 38, with the middle one 6
    // units lower.
    for (int s = 0; s < 3; ++s)
        Make<ui::Image>("star_" + std::to_string(s), &stars->transform(), {38, 38},
                        {(s - 1) * 38.0f, s == 1 ? -6.0f : 0.0f})
            ->raycastTarget = false;
    // Added after the three star images exist, because its Awake collects the child images once
    // and nothing refreshes that list later.
    stars->AddComponent<LvlStarsTotal>();
    auto* tag = Make<ui::Image>("price", &b.transform(), {112, 40}, {0, -60});
    tag->sprite = ui::Sprites::Rounded();
    tag->color = {0.09f, 0.19f, 0.35f, 0.9f};
    // The tag, the padlock and the stars lie over the button's face, so they must not take the
    // taps meant for it.
    tag->raycastTarget = false;
    auto* price = MakeText("priceText", &tag->transform(), {112, 40}, {0, 0}, 28);
    price->gameObject().AddComponent<economy::PriceGifts>();
    auto* lock = Make<ui::Image>("lock", &b.transform(), {54, 54}, {0, 2});
    lock->sprite = PadlockPicture();
    lock->raycastTarget = false;
    return &b;
}

// Where the i-th of n buttons sits on a page, as a share of the page: a winding road across a
// wide page, down a tall one.
glm::vec2 RoadPoint(float t, bool tall) {
    // The wave swings between 0.2 and 0.8 of the page, so the road keeps away from the edges, and
    // makes 1.1 turns as t goes from 0 to 1. At t = 0.5 the sine is about -0.31 and the wave about
    // 0.41, giving (0.5, 0.41) on a wide page and (0.41, 0.5) on a tall one.
    const float wave = 0.5f + 0.3f * std::sin(t * glm::pi<float>() * 2.2f);
    return tall ? glm::vec2(wave, 1.0f - t) : glm::vec2(t, wave);
}

void SetShown(GameObject* o, bool on) {
    // Accepts null, so callers can pass the result of a child lookup directly, and skips SetActive
    // when the state would not change.
    if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

// --- LvlStarsTotal, LvlSprite

void LvlStarsTotal::Awake() {
    images.clear();
    for (ui::Image* i : gameObject().GetComponentsInChildren<ui::Image>(true))
        images.emplace_back(i);
}

void LvlStarsTotal::UpdateStarsTotal(int stars) {
    // The position in the list is the star's rank: with 2 stars the first two images get sprite 0
    // and the third gets sprite 1. A count of 0 or less gives every image sprite 1, and an image
    // that no longer exists is skipped.
    for (size_t i = 0; i < images.size(); ++i)
        if (auto* img = images[i].get())
            img->sprite = level::GameInfo::GetSprStar(static_cast<int>(i) < stars ? 0 : 1);
}

void LvlSprite::Awake() {
    img_lvl = GetComponent<ui::Image>();
}

void LvlSprite::SetImage(int lvlID) {
    // Looks the image up again if Awake has not found it yet, since Of can hand out a component it
    // has only just added.
    if (!img_lvl) img_lvl = GetComponent<ui::Image>();
    if (auto* img = img_lvl.get()) img->sprite = level::GameInfo::GetSprLvlScreen(lvlID);
}

LvlSprite* LvlSprite::Of(UIManager::id screen, const std::string& element) {
    GameObject* panel = ScreenPanel(screen);
    GameObject* o = panel ? flow::Child(*panel, element) : nullptr;
    // Null means that the screen or the element is missing, so callers must check the result. A
    // missing component is not a failure: it is added on the spot.
    if (!o) return nullptr;
    auto* sprite = o->GetComponent<LvlSprite>();
    return sprite ? sprite : o->AddComponent<LvlSprite>();
}

// --- MenuTravel

void MenuTravel::Awake() {
    Instance = this;
    Menu::Register(Kind::travel, this);
    const int64_t stored = engine::platform::KeyValueStore::Main().GetInt(kPageViewKey, 0);
    // The value is clamped as 64 bits before the cast, so a huge stored number cannot wrap into a
    // page that looks valid. A stored -3 becomes page 0 and is logged, because it differs from the
    // clamped result.
    currentPage = static_cast<int>(std::clamp<int64_t>(stored, 0, TravelMap::kPages - 1));
    if (stored != currentPage) engine::core::log::Error("Stored pageView {} is no page", stored);
}

void MenuTravel::Start() {
    FitToTallScreens();
    // Must run before UpdateLvls: without a face in the arrays UpdateLvl stops early and the
    // button would keep its locked look.
    BuildButtons();
    bindings_.Bind(UIManager::menuTravel, "but_next", [] {
        if (Instance) Instance->NextPage();
    });
    bindings_.Bind(UIManager::menuTravel, "but_previous", [] {
        if (Instance) Instance->PreviousPage();
    });
    UpdateLvls();
}

void MenuTravel::OnDestroy() {
    bindings_.Clear();
    Menu::Unregister(this);
    if (Instance == this) Instance = nullptr;
}

void MenuTravel::BuildButtons() {
    const auto map =
        content::levels::LoadMapTable(engine::platform::Paths::Content("levels/map.json").string());
    if (!map.error.empty()) engine::core::log::Error("Travel map: {}", map.error);
    // Entries outside the arrays are skipped. A level that gets no code here keeps an empty one,
    // and the tap handler below ignores its button.
    for (const content::levels::MapEntry& e : map.entries)
        if (e.index >= 0 && e.index < kLevels) codes[e.index] = e.Code();
    for (int page = 0; page < TravelMap::kPages; ++page) {
        GameObject* panel = ScreenPanel(PageScreen(page));
        GameObject* levels = panel ? flow::Child(*panel, "levels") : nullptr;
        // Levels of a page without this container keep empty references; PlaceButtons and
        // UpdateLvl both test for that.
        if (!levels) continue;
        const int first = TravelMap::PageLevels[page];
        // A page owns the half-open range from its own first level to the next page's first level,
        // and the last page runs to kLevels. If two neighbouring pages started at 0 and 20, page 0
        // would hold levels 0 to 19.
        const int end = page + 1 < TravelMap::kPages ? TravelMap::PageLevels[page + 1] : kLevels;
        for (int x = first; x < end; ++x) {
            // A button already present in the page is used as it is; only missing ones are built.
            GameObject* b = levels->FindChild("lvl_" + TwoDigits(x));
            if (!b) b = BuildButton(x, &levels->transform());
            buttons[x] = b->GetComponent<ui::Button>();
            faces[x] = b->GetComponent<ui::Image>();
            text_lvl[x] = flow::ChildComponent<ui::Text>(*b, "number");
            prices[x] = flow::ChildComponent<economy::PriceGifts>(*b, "priceText");
            stars_total[x] = flow::ChildComponent<LvlStarsTotal>(*b, "stars");
            // The index is captured by value because the handler outlives the loop, and the code
            // is read at the time of the tap.
            bindings_.Bind(PageScreen(page), b->name(), [x] {
                if (Instance && !Instance->codes[x].empty())
                    Instance->SelectLevel(Instance->codes[x]);
            });
        }
        PlaceButtons(page);
    }
}

// The buttons along the page's road, with dots between them; laid out again for the screen's
// shape (a tall phone winds the road downwards).
void MenuTravel::PlaceButtons(int page) {
    GameObject* panel = ScreenPanel(PageScreen(page));
    GameObject* path = panel ? flow::Child(*panel, "path") : nullptr;
    const bool tall = engine::platform::Screen::height > engine::platform::Screen::width;
    const int first = TravelMap::PageLevels[page];
    const int end = page + 1 < TravelMap::kPages ? TravelMap::PageLevels[page + 1] : kLevels;
    const int n = end - first;
    // The half step puts each button in the middle of its share of the road, so none lands on the
    // very end. With 10 buttons the first is at t = 0.05 and the last at 0.95. An index with a
    // fraction gives a point between two buttons, which the dots use.
    auto at = [&](float i) { return RoadPoint((i + 0.5f) / n, tall); };
    for (int x = first; x < end; ++x) {
        if (!faces[x]) continue;
        auto* rt = faces[x]->GetComponent<ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = at(static_cast<float>(x - first));
    }
    // Dots are added only to an empty path, so laying out the page again does not pile up a second
    // set.
    if (!path || path->transform().childCount() > 0) return;
    // Each gap between neighbours gets three dots at a quarter, a half and three quarters of the
    // way: between buttons 0 and 1 they sit at 0.25, 0.5 and 0.75. Ten buttons have nine gaps and
    // so 27 dots.
    for (int i = 0; i + 1 < n; ++i)
        for (int d = 1; d <= 3; ++d) {
            auto* dot = Make<ui::Image>("dot", &path->transform(), {16, 16});
            dot->sprite = ui::Sprites::Circle();
            dot->color = {0.45f, 0.7f, 0.92f, 0.9f};
            dot->raycastTarget = false;
            auto* rt = dot->GetComponent<ui::RectTransform>();
            rt->anchorMin = rt->anchorMax = at(i + d / 4.0f);
        }
}

// On a phone held upright the map's screens take the phone's canvas: the board narrows to its
// width, the page arrows stand under it and the bubbles under the counters; the level card,
// wider than a phone, gets a wider canvas.
void MenuTravel::FitToTallScreens() {
    using engine::platform::Screen;
    // Wide and square screens keep the layout they came with. PlaceButtons uses the same height
    // and width test, so the road's direction agrees with the board's shape.
    if (Screen::height <= Screen::width) return;
    for (auto screen : {UIManager::menuTravel, UIManager::menuTravelLocked,
                        UIManager::menuTravelTicket, UIManager::menuTravelLevelInfo})
        FitToTallScreen(screen);
    FitToTallScreen(UIManager::menuTravelLevel, 900);
    auto rect = [](UIManager::id screen, const char* name) -> ui::RectTransform* {
        GameObject* panel = ScreenPanel(screen);
        return panel ? flow::ChildComponent<ui::RectTransform>(*panel, name) : nullptr;
    };
    auto narrow = [](ui::RectTransform* board) {
        if (!board) return;
        board->sizeDelta.x = 680;
        board->anchorMin.y = 0.3f;
        board->anchorMax.y = 0.86f;
    };
    for (int page = 0; page < TravelMap::kPages; ++page) {
        FitToTallScreen(PageScreen(page));
        narrow(rect(PageScreen(page), "board"));
    }
    narrow(rect(UIManager::menuTravelLocked, "block"));
    for (auto [name, side] : {std::pair{"but_previous", 0.0f}, std::pair{"but_next", 1.0f}})
        if (auto* arrow = rect(UIManager::menuTravel, name)) {
            // Each arrow is anchored to its own edge and moved 70 units inwards: +70 from the left
            // edge for but_previous, -70 from the right edge for but_next.
            arrow->anchorMin = arrow->anchorMax = {side, 0.3f};
            arrow->anchoredPosition = {side == 0 ? 70.0f : -70.0f, -56};
        }
    for (const char* name : {"lockInfo", "winDesc"})
        if (auto* bubble = rect(UIManager::menuTravel, name)) {
            bubble->anchoredPosition.y = -110;
            bubble->sizeDelta.x = 560;
        }
}

void MenuTravel::UpdateLvls() {
    economy::CoinsManager::updateGifts();
    for (int x = 0; x < kLevels; ++x) UpdateLvl(x, false);
}

// Every read is fresh, so a ticket purchase needs no separate reload.
void MenuTravel::UpdateLvl(int x, bool) {
    if (x < 0 || x >= kLevels) return;
    // The level's state is recorded before the face is checked, so lvlsUnlock and isLvlLocked are
    // right even for a level whose button was not found.
    lvlsUnlock[x] = TravelMap::Digit(x);
    const TravelMap::LevelState state = TravelMap::State(x);
    isLvlLocked[x] = state == TravelMap::LevelState::locked;
    ui::Image* face = faces[x].get();
    if (!face) return;
    GameObject& b = face->gameObject();
    const bool open = state == TravelMap::LevelState::open;
    // Four looks come from two values. An open level shows the won face when its digit is above 1
    // and the open face otherwise; a level that is not open shows either the locked or the
    // for-sale face.
    face->sprite = LevelButtonPicture(open ? (lvlsUnlock[x] > 1 ? LevelFace::won : LevelFace::open)
                                      : isLvlLocked[x] ? LevelFace::locked
                                                       : LevelFace::forSale);
    SetShown(flow::Child(b, "lock"), isLvlLocked[x]);
    if (auto* t = text_lvl[x].get()) {
        SetShown(&t->gameObject(), !isLvlLocked[x]);
        // Indexes start at 0 but players see numbers from 1, so index 0 is labelled "1".
        t->SetText(std::to_string(x + 1));
    }
    // Stars show on open levels and the price on levels for sale. They take the same place under
    // the button, so the two conditions must stay mutually exclusive.
    if (auto* s = stars_total[x].get()) {
        SetShown(&s->gameObject(), open);
        s->UpdateStarsTotal(TravelMap::Stars(x));
    }
    if (auto* p = prices[x].get()) {
        SetShown(flow::Child(b, "price"), state == TravelMap::LevelState::forSale);
        p->UpdatePrice(TravelMap::TicketPrice(x));
    }
}

bool MenuTravel::IsUnlocked(int lvl) {
    return TravelMap::IsUnlocked(lvl);
}

void MenuTravel::SelectLevel(const std::string& lvlData) {
    const TravelMap::Chosen chosen = TravelMap::ChooseLevel(lvlData);
    switch (chosen.choice) {
        case TravelMap::Choice::invalid:
            return;
        case TravelMap::Choice::locked:
            PlayUISound(audio::UISound::kBack);
            ShowBubble("lockInfo", "lockLvlInfo");
            return;
        case TravelMap::Choice::card:
            PlayUISound(audio::UISound::kSelect);
            if (auto* card = MenuTravelLevel::Instance) card->Show(false);
            return;
        // The scene number and the level index are different values: the ticket screen uses the
        // first to choose the picture and the second for the name and the purchase.
        case TravelMap::Choice::ticket:
            PlayUISound(audio::UISound::kSelect);
            if (auto* ticket = MenuTravelTicket::Instance)
                ticket->Show(chosen.scene, chosen.index, TravelMap::TicketPrice(chosen.index));
            return;
    }
}

void MenuTravel::ShowBubble(const std::string& element, const std::string& key) {
    GameObject* frame = ScreenPanel(UIManager::menuTravel);
    GameObject* bubble = frame ? flow::Child(*frame, element) : nullptr;
    auto* group = bubble ? bubble->GetComponent<ui::CanvasGroup>() : nullptr;
    // Without a CanvasGroup the bubble cannot be shown or faded, so nothing happens, not even the
    // text change.
    if (!group) return;
    if (auto* t = flow::ChildComponent<ui::Text>(*bubble, "text"))
        t->SetText(i18n::Localization::GetString(key));
    group->alpha = 1;
    // The timer holds a Ref and not a raw pointer, because the bubble may be gone by the time it
    // fires.
    engine::core::Ref<ui::CanvasGroup> shown(group);
    // The element is part of the timer's name, so each bubble has a timer of its own.
    Invoke("bubble_" + element, kBubbleTime, [shown] {
        if (auto* g = shown.get()) g->alpha = 0;
    });
}

// The frame's page arrows belong to the pages: they stand only while a page is up, so the cups
// screen, shown in the same frame, has no dead arrows beside it.
void MenuTravel::SetPageArrows(bool shown) {
    GameObject* frame = ScreenPanel(UIManager::menuTravel);
    if (!frame) return;
    for (const char* name : {"but_next", "but_previous"})
        if (auto* b = flow::ChildComponent<ui::Button>(*frame, name)) {
            // Both arrows start out disabled on each call, shown or hidden. SetPageButtons then
            // enables the ones that lead somewhere, so it has to run after this.
            b->SetInteractable(false);
            SetShown(&b->gameObject(), shown);
        }
}

void MenuTravel::Show() {
    UIManager::ShowUI(UIManager::menuTravel);
    // The frame comes up without arrows; ShowLevels brings them in with the page.
    SetPageArrows(false);
}

void MenuTravel::Hide() {
    UIManager::HideUI(UIManager::menuTravel);
    // The only place here that stores the current page, which Awake reads back. Turning pages
    // changes just the member until the map is hidden.
    engine::platform::KeyValueStore::Main().SetInt(kPageViewKey, currentPage);
}

void MenuTravel::ShowLevels() {
    PageView(true, true);
}

void MenuTravel::HideLevels() {
    PageView(false, true);
}

void MenuTravel::SetPageButtons() {
    GameObject* frame = ScreenPanel(UIManager::menuTravel);
    if (!frame) return;
    // On the first page only next works, on the last only previous. With three pages, currentPage
    // 0 disables previous, enables next and writes "1 / 3".
    if (auto* b = flow::ChildComponent<ui::Button>(*frame, "but_previous"))
        b->SetInteractable(currentPage > 0);
    if (auto* b = flow::ChildComponent<ui::Button>(*frame, "but_next"))
        b->SetInteractable(currentPage < TravelMap::kPages - 1);
    if (GameObject* page = ScreenPanel(PageScreen(currentPage)))
        if (auto* t = flow::ChildComponent<ui::Text>(*page, "pageText"))
            t->SetText(std::to_string(currentPage + 1) + " / " + std::to_string(TravelMap::kPages));
}

// With isGeneric the level pages open or close as a whole, together with the arrows and the lock
// block. Without it one page slides out or in while paging, in the direction given by isLeft, and
// the arrows stay up.
void MenuTravel::PageView(bool isShow, bool isGeneric) {
    const int page = std::clamp(currentPage, 0, TravelMap::kPages - 1);
    flow::UIAnimation* panel = UIManager::Screen(PageScreen(page));
    if (isShow) {
        // The lock is checked before the page appears, so a first level opened by that check is
        // already repainted and a blocked page comes up with its block.
        if (auto* locked = MenuTravelLocked::Instance) locked->VerifyAvailability(page);
        if (isGeneric) SetPageArrows(true);
        SetPageButtons();
        if (isGeneric)
            UIManager::ShowUI(PageScreen(page));
        else if (panel)
            isLeft ? panel->ShowUI_left() : panel->ShowUI_right();
        return;
    }
    // Closing the pages also takes down the block and the arrows. Sliding a page out leaves both
    // alone, because the show call that follows checks the lock of the new page and updates the
    // arrows.
    if (isGeneric) {
        UIManager::HideUI(PageScreen(page));
        if (auto* locked = MenuTravelLocked::Instance) locked->HideBlock();
        SetPageArrows(false);
    } else if (panel) {
        isLeft ? panel->HideUI_left() : panel->HideUI_right();
    }
}

void MenuTravel::NextPage() {
    if (currentPage >= TravelMap::kPages - 1) return;
    PlayUISound(audio::UISound::kSelect);
    // Set before both PageView calls, so the leaving and the arriving page use the same direction.
    isLeft = false;
    PageView(false, false);
    // Changed between the two calls because PageView works on currentPage: going from page 1 to 2,
    // the first call hides 1 and the second shows 2. Moving this line would hide or show the wrong
    // page.
    ++currentPage;
    PageView(true, false);
}

void MenuTravel::PreviousPage() {
    if (currentPage <= 0) return;
    PlayUISound(audio::UISound::kSelect);
    isLeft = true;
    PageView(false, false);
    --currentPage;
    PageView(true, false);
}

// --- MenuTravelLocked

void MenuTravelLocked::Awake() {
    Instance = this;
}

void MenuTravelLocked::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MenuTravelLocked::VerifyAvailability(int pageID) {
    // Stored before ShowBlock, which takes the page for its text from this member.
    PageID = pageID;
    // More than a query: the call can open the page's first level, which it reports in
    // openedFirst. That button was painted earlier, so it is repainted below.
    const TravelMap::PageLock lock = TravelMap::OpenPage(pageID);
    if (lock.blocked) {
        ShowBlock();
        return;
    }
    if (lock.openedFirst && MenuTravel::Instance)
        MenuTravel::Instance->UpdateLvl(TravelMap::PageLevels[pageID], true);
    HideBlock();
}

void MenuTravelLocked::ShowBlock() {
    isBlock = true;
    if (GameObject* panel = ScreenPanel(UIManager::menuTravelLocked)) {
        if (auto* t = flow::ChildComponent<ui::Text>(*panel, "text")) {
            t->spriteSet = ui::Sprites::FindSet("stars");
            t->SetText(TravelMap::LockedText(PageID, i18n::Localization::GetString("Locked")));
        }
        if (auto* lock = flow::ChildComponent<ui::Image>(*panel, "lock"))
            lock->sprite = PadlockPicture();
    }
    UIManager::ShowUI(UIManager::menuTravelLocked);
}

void MenuTravelLocked::HideBlock() {
    // This runs for every page that is not blocked, so it acts only if ShowBlock has put the block
    // up.
    if (!isBlock) return;
    isBlock = false;
    UIManager::HideUI(UIManager::menuTravelLocked);
}

// --- MenuTravelTicket

void MenuTravelTicket::Awake() {
    Instance = this;
}

void MenuTravelTicket::Start() {
    bindings_.Bind(UIManager::menuTravelTicket, "but_buy", [] {
        if (Instance) Instance->BuyTicket();
    });
    bindings_.Bind(UIManager::menuTravelTicket, "but_close", [] {
        if (Instance) Instance->Hide();
    });
    // Makes sure the price element has its component, because Show only looks it up and would
    // otherwise leave the price unset.
    if (GameObject* panel = ScreenPanel(UIManager::menuTravelTicket))
        if (GameObject* price = flow::Child(*panel, "price"))
            if (!price->GetComponent<economy::PriceGifts>())
                price->AddComponent<economy::PriceGifts>();
}

void MenuTravelTicket::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

void MenuTravelTicket::Show(int lvlNo, int lvlID, int lvlPrice) {
    // Remembered for BuyTicket, which gets no argument from the button. The value is the
    // zero-based index, so level 4 is named "05" on the screen.
    levelID = lvlID;
    GameObject* panel = ScreenPanel(UIManager::menuTravelTicket);
    if (panel) {
        if (auto* t = flow::ChildComponent<ui::Text>(*panel, "levelName"))
            t->SetText(i18n::Localization::GetString("Level") + " " + TwoDigits(lvlID + 1));
        if (auto* picture = LvlSprite::Of(UIManager::menuTravelTicket, "levelImage"))
            picture->SetImage(lvlNo);
        if (auto* t = flow::ChildComponent<ui::Text>(*panel, "ticketText"))
            t->SetText(i18n::Localization::GetString("ticketInfo"));
        // Removes the message of an earlier failed purchase, which would otherwise still stand
        // under a different level.
        if (auto* t = flow::ChildComponent<ui::Text>(*panel, "shortfall")) t->SetText("");
        economy::CoinsManager::updateGifts();
        if (auto* p = flow::ChildComponent<economy::PriceGifts>(*panel, "price"))
            p->UpdatePrice(lvlPrice);
    }
    UIManager::ShowUI(UIManager::menuTravelTicket);
}

void MenuTravelTicket::BuyTicket() {
    // Played on each press, before it is known whether the purchase succeeds.
    if (audio::AudioManager* sounds = audio::AudioManager::Instance)
        sounds->PlayBuySound(audio::BuySound::kAttention);
    const TravelMap::Ticket ticket = TravelMap::BuyTicket(levelID);
    // A refused purchase leaves the screen open. The message appears only for a shortfall other
    // than 0: one of 30 adds "30<sprite=0>" after the text, while a refusal for another reason
    // shows nothing.
    if (!ticket.bought) {
        if (GameObject* panel = ScreenPanel(UIManager::menuTravelTicket))
            if (auto* t = flow::ChildComponent<ui::Text>(*panel, "shortfall");
                t && ticket.shortfall)
                t->SetText(i18n::Localization::GetString("notEnoughGifts") + " " +
                           std::to_string(ticket.shortfall) + "<sprite=0>");
        return;
    }
    // Repaints after the sale, since UpdateLvl reads the level's state afresh from TravelMap;
    // called earlier it would still draw the price tag. The save comes after the sale for the same
    // reason, and only a successful purchase gets this far.
    if (auto* map = MenuTravel::Instance) map->UpdateLvl(levelID, true);
    core::Saving::saveData(false);
    Hide();
}

void MenuTravelTicket::Hide() {
    // Heard after a successful purchase too, because BuyTicket closes the screen through this
    // method.
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::menuTravelTicket);
}

}  // namespace game::lobby
