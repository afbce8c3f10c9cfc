/*
 * Lets the player browse sledge or animal models and their colours, keeping the 3D model, the
 * pictures, the colour buttons and the start button in step. skinData holds what is on show, which
 * can differ from Garage's saved selection while something not yet owned is looked at. Presses
 * arrive through the static Instance, change skinData and redraw from it with DrawColours and
 * DrawModel. A purchase is handed to MenuPlayerUpdate, which reads Model() and Colour() from here
 * and calls BuyColorSuccess once it is paid. Hide goes back to the saved selection.
 */
#include "game/lobby/menu_player_skin.h"

#include "content/models/pictures.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/audio/sound_ids.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/price_labels.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/menu_player.h"
#include "game/lobby/menu_player_update.h"
#include "game/lobby/travel_art.h"
#include "game/player/camera_manager.h"
#include "game/player/player_skin.h"

#include <string>

namespace game::lobby {

using engine::core::GameObject;
using flow::UIManager;
using i18n::Localization;
namespace ui = engine::ui;

namespace {

// The static pointer is not tied to the object's life, so a reset clears it as well as OnDestroy.
engine::core::OnReset g_reset([] { MenuPlayerSkin::Instance = nullptr; });

constexpr glm::vec4 kRing{1, 1, 1, 1}, kRingSelected{0.95f, 0.47f, 0.23f, 1};

GameObject* Element(const std::string& name) {
    GameObject* panel = ScreenPanel(UIManager::menuPlayerSkin);
    return panel ? flow::Child(*panel, name) : nullptr;
}

template <class T>
T* Part(GameObject* o, const char* name) {
    return o ? flow::ChildComponent<T>(*o, name) : nullptr;
}

void Interactable(GameObject* o, bool on) {
    if (auto* b = o ? o->GetComponent<ui::Button>() : nullptr) b->SetInteractable(on);
}

content::models::PictureKind PictureOf(Garage::Kind kind) {
    return kind == Garage::Kind::sledge ? content::models::PictureKind::sledge
                                        : content::models::PictureKind::animal;
}

void StartButton(bool on) {
    if (auto* garage = MenuPlayer::Instance)
        on ? garage->EnableStartButton() : garage->DisableStartButton();
}

}  // namespace

void MenuPlayerSkin::Awake() {
    Instance = this;
}

void MenuPlayerSkin::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

// The handlers look Instance up at press time and hold no pointer of their own, so a press after
// OnDestroy finds null and does nothing.
void MenuPlayerSkin::Start() {
    const auto screen = UIManager::menuPlayerSkin;
    bindings_.Bind(screen, "but_left", [] {
        if (Instance) Instance->ChangeType(false);
    });
    bindings_.Bind(screen, "but_right", [] {
        if (Instance) Instance->ChangeType(true);
    });
    bindings_.Bind(screen, "but_buy", [] {
        if (Instance) Instance->BuyColor();
    });
    // The index is captured by value, so that color_3 still calls ChangeColor(3) after the loop
    // has moved on.
    for (int i = 0; i < kColourButtons; ++i)
        bindings_.Bind(screen, "color_" + std::to_string(i), [i] {
            if (Instance) Instance->ChangeColor(i);
        });
    // ChangeColor writes the price through this component. The check keeps a second Start from
    // adding another one to the same label.
    if (GameObject* buy = Element("but_buy"))
        if (GameObject* price = flow::Child(*buy, "price"))
            if (!price->GetComponent<economy::PriceGifts>())
                price->AddComponent<economy::PriceGifts>();
    if (GameObject* locks = Element("locks"); locks && !locks->GetComponent<LockSprites>())
        locks->AddComponent<LockSprites>();
    for (int id = 0; id < 2; ++id)
        if (id < static_cast<int>(LockSprites::spr.size()) && LockSprites::spr[id])
            LockSprites::spr[id]->sprite = PadlockPicture();
}

void MenuPlayerSkin::Show() {
    shown_ = true;
    FitTabToTallScreen(UIManager::menuPlayerSkin);
    UIManager::ShowUI(UIManager::menuPlayerSkin);
    SetBuy(false);
    StartButton(true);
    // Show3D acts on the kind held in isSledge, so a model hidden earlier has to come back before
    // ShowKind can switch to the other kind.
    if (skinHidden) {
        Show3D(true);
        LockSprites::Set(0, false);
        LockSprites::Set(1, false);
        SetArrows(true, true);
    }
    if (auto* t = Part<ui::Text>(Element("but_buy"), "label"))
        t->SetText(Localization::GetString("buy"));
    // A saved "skin" of "1" opens the animals; any other value, an empty one included, opens the
    // sledges.
    ShowKind(core::Saving::getData("skin") != "1");
}

void MenuPlayerSkin::ShowKind(bool sledge) {
    isSledge = sledge;
    GarageView(sledge ? "MenuSledges" : "MenuAnimal");
    LockSprites::Set(0, false);
    LockSprites::Set(1, false);
    SetArrows(true, true);
    // Both draws read skinData, which still holds the other kind's numbers after a switch until
    // RestoreSelection refills it.
    RestoreSelection();
    DrawColours();
    DrawModel();
}

// The record's choice of the shown kind, on the 3D model too.
void MenuPlayerSkin::RestoreSelection() {
    skinData[0] = Garage::SelectedModel(kind());
    // The colour is looked up for the model read just before, so these two lines cannot be
    // swapped.
    skinData[1] = Garage::SelectedColour(kind(), skinData[0]);
    if (auto* skin = player::PlayerSkinUpdate::Instance)
        isSledge ? skin->UpdateSledge(skinData[0], skinData[1])
                 : skin->UpdateAnimal(skinData[0], skinData[1]);
}

void MenuPlayerSkin::DrawColours() {
    const int colours = Garage::Colours(kind(), Model());
    const bool lockedModel = Garage::IsLockedModel(kind(), Model());
    for (int i = 0; i < kColourButtons; ++i) {
        GameObject* b = Element("color_" + std::to_string(i));
        if (!b) continue;
        // Buttons beyond the model's colour count are switched off: with 5 colours, color_5 and
        // color_6 disappear.
        if (b->activeSelf() != (i < colours)) b->SetActive(i < colours);
        if (i >= colours) continue;
        const Garage::Colour state = Garage::ColourOf(kind(), Model(), i);
        Interactable(b, state != Garage::Colour::locked);
        // A locked model gets no lit ring, because its colour 0 was put there by ChangeType and
        // not chosen by the player.
        if (auto* ring = b->GetComponent<ui::Image>())
            ring->color = !lockedModel && i == Colour() ? kRingSelected : kRing;
        if (auto* swatch = Part<ui::Image>(b, "swatch")) {
            auto picture = ModelPicture(PictureOf(kind()), Model(), i);
            swatch->sprite = picture ? picture : ui::Sprites::Circle();
            swatch->color = state == Garage::Colour::locked ? glm::vec4(0.45f, 0.5f, 0.6f, 0.45f)
                                                            : glm::vec4(1);
        }
        // The icon marks a colour that can be bought now. Owned and locked ones get an empty text,
        // which also wipes the icon left by the model shown before.
        if (auto* t = Part<ui::Text>(b, "lock"))
            t->SetText(state == Garage::Colour::buyable ? "<sprite=0>" : "");
    }
}

void MenuPlayerSkin::DrawModel() {
    const bool lockedModel = Garage::IsLockedModel(kind(), Model());
    if (auto* img = Part<ui::Image>(Element("stage"), "modelImage")) {
        img->sprite = lockedModel ? nullptr : ModelPicture(PictureOf(kind()), Model(), Colour());
        // Without a sprite the image is made fully transparent, so a locked model or a missing
        // picture leaves the stage empty.
        img->color = img->sprite ? glm::vec4(1) : glm::vec4(0);
    }
    // Models count from 0 and the text from 1, so model 2 of 6 reads "3 / 6".
    if (GameObject* name = Element("modelName"))
        if (auto* t = name->GetComponent<ui::Text>())
            t->SetText(Localization::GetString(isSledge ? "sledge" : "animal") + " " +
                       std::to_string(Model() + 1) + " / " +
                       std::to_string(Garage::Models(kind())));
    if (GameObject* info = Element("notAvailable"))
        if (auto* t = info->GetComponent<ui::Text>())
            t->SetText(lockedModel ? Localization::GetString(isSledge ? "sledgeNotAvailable"
                                                                      : "animalNotAvailable")
                                   : "");
}

// The next model falls into one of three cases: locked, with an owned colour, or unlocked with
// nothing owned. Just the second is written to the record; the other two are only looked at, with
// the start button off.
void MenuPlayerSkin::ChangeType(bool direction) {
    PlayUISound(audio::UISound::kSelect);
    SetBuy(false);
    StartButton(true);
    skinData[0] = Garage::NextModel(kind(), Model(), direction);
    const int lockId = isSledge ? 0 : 1;
    if (Garage::IsLockedModel(kind(), Model())) {
        skinData[1] = 0;
        Show3D(false);
        StartButton(false);
        LockSprites::Set(lockId, true);
        // Browsing stops at a locked model. Arriving by the right arrow (direction true) gives
        // SetArrows(true, false), so the way back stays open and the way on is closed.
        SetArrows(direction, !direction);
    } else if (Garage::HasOwnedColour(kind(), Model())) {
        skinData[1] = Garage::SelectedColour(kind(), Model());
        Garage::Select(kind(), Model(), Colour());
        core::Saving::saveData(false);
        LockSprites::Set(lockId, false);
        SetArrows(true, true);
        // This reads back the selection made above and puts it on the 3D model, so it has to
        // follow Select.
        RestoreSelection();
        Show3D(true);
    } else {
        skinData[1] = 0;
        // The search starts at colour 0 and ends at the first buyable one: with 0 and 1 locked and
        // 2 buyable, colour 2 is shown. It relies on an unlocked model without an owned colour
        // having a buyable one.
        while (Garage::ColourOf(kind(), Model(), Colour()) != Garage::Colour::buyable)
            ++skinData[1];
        LockSprites::Set(lockId, false);
        SetArrows(true, true);
        Show3D(false);
        StartButton(false);
    }
    DrawColours();
    DrawModel();
}

void MenuPlayerSkin::ChangeColor(int id) {
    const Garage::Colour state = Garage::ColourOf(kind(), Model(), id);
    if (state == Garage::Colour::locked) return;
    PlayUISound(audio::UISound::kConfirm);
    SetBuy(false);
    StartButton(true);
    skinData[1] = id;
    if (state == Garage::Colour::owned) {
        Garage::Select(kind(), Model(), id);
        core::Saving::saveData(false);
    } else {
        economy::CoinsManager::updateGifts();
        if (auto* p = Part<economy::PriceGifts>(Element("but_buy"), "price"))
            p->UpdatePrice(Garage::ColourPrice(kind()));
        // The colour is tried on below without being selected in Garage, so the start button stays
        // off until it is bought or an owned one is picked.
        SetBuy(true);
        StartButton(false);
    }
    if (auto* skin = player::PlayerSkinUpdate::Instance)
        isSledge ? skin->UpdateSledge(Model(), id) : skin->UpdateAnimal(Model(), id);
    DrawColours();
    DrawModel();
    // ChangeType may have left the 3D model hidden, and picking a colour is what brings it into
    // view.
    Show3D(true);
}

void MenuPlayerSkin::BuyColor() {
    PlayUISound(audio::UISound::kSelect);
    if (auto* update = MenuPlayerUpdate::Instance)
        update->Show(isSledge ? MenuPlayerUpdate::kSledgeColour : MenuPlayerUpdate::kAnimalColour);
}

void MenuPlayerSkin::BuyColorSuccess() {
    // After the purchase the model and colour are taken from Garage's selection and not from
    // skinData, so the tab shows what the record holds.
    RestoreSelection();
    DrawColours();
    DrawModel();
    Show3D(true);
    SetBuy(false);
    StartButton(true);
}

void MenuPlayerSkin::Hide() {
    shown_ = false;
    UIManager::HideUI(UIManager::menuPlayerSkin);
    // Drops a colour that was only tried on. It runs before Show3D so that the model coming into
    // view is already the saved one.
    RestoreSelection();
    Show3D(true);
    LockSprites::Set(0, false);
    LockSprites::Set(1, false);
    SetBuy(false);
    StartButton(true);
}

void MenuPlayerSkin::SetBuy(bool on) {
    GameObject* buy = Element("but_buy");
    if (buy && buy->activeSelf() != on) buy->SetActive(on);
}

void MenuPlayerSkin::SetArrows(bool left, bool right) {
    Interactable(Element("but_left"), left);
    Interactable(Element("but_right"), right);
}

void MenuPlayerSkin::Show3D(bool shown) {
    // The flag is set before the null test, so the wish to hide is remembered even while there is
    // no PlayerSkinUpdate.
    skinHidden = !shown;
    auto* skin = player::PlayerSkinUpdate::Instance;
    if (!skin) return;
    if (isSledge)
        shown ? skin->UnhideSledgeMenu() : skin->HideSledgeMenu();
    else
        shown ? skin->UnhideAnimal() : skin->HideAnimal();
}

}  // namespace game::lobby
