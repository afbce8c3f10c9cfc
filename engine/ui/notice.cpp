/*
 * Shows a message on a card that hides itself when its time runs out. The first Show builds a
 * canvas with the card and its text, and later calls reuse that one object through a static
 * pointer. Show sets the text, activates the card and restarts the countdown, which Update runs
 * down. OnDestroy clears the pointer, so the next Show builds a new notice.
 */
#include "engine/ui/notice.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine::ui {

using core::GameObject;

Notice* Notice::Create() {
    core::ConstructionScope scope;
    GameObject* root = GameObject::Create("notice");
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
    root->AddComponent<RectTransform>()->Stretch();
    // The behaviour sits on the root and not on the card, so hiding the card does not deactivate
    // the object that counts down.
    auto* notice = root->AddComponent<Notice>();

    GameObject* card = GameObject::Create("card", &root->transform());
    auto* rect = card->AddComponent<RectTransform>();
    // Anchors and pivot are both at the bottom centre, so the position puts the card's lower edge
    // 40 canvas units above the bottom of the screen.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->anchoredPosition = {0, 40};
    rect->sizeDelta = {960, 100};
    auto* box = card->AddComponent<Image>();
    box->sprite = Sprites::Rounded();
    box->type = Image::Type::Sliced;
    box->color = {0.05f, 0.08f, 0.14f, 0.8f};
    box->raycastTarget = false;  // never in the way of the game's own buttons

    GameObject* line = GameObject::Create("text", &card->transform());
    auto* lineRect = line->AddComponent<RectTransform>();
    lineRect->Stretch();
    lineRect->SetOffsets({24, 10}, {-24, -10});
    auto* text = line->AddComponent<Text>();
    text->fontSize = 26;
    text->hAlign = HAlign::Center;
    text->vAlign = VAlign::Middle;

    notice->text_ = text;
    notice->card_ = card;
    GameObject::DontDestroyOnLoad(root);
    return notice;
}

void Notice::Show(const std::string& message) {
    Notice* notice = instance_ ? instance_ : (instance_ = Create());
    notice->text_->SetText(message);
    notice->card_->SetActive(true);
    // Each call starts the full time again, even if a message is still showing.
    notice->left_ = kSeconds;
}

void Notice::Update() {
    if (!card_->activeSelf()) return;
    left_ -= core::Time::unscaledDeltaTime;
    if (left_ <= 0) card_->SetActive(false);
}

void Notice::OnDestroy() {
    // Only the current instance may clear the pointer.
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace engine::ui
