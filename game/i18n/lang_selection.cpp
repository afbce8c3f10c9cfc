/*
 * Turns a press on a language button into a change of the game's language and keeps the screen in
 * step with it. The old button is unmarked, Localization switches, then the new button is marked.
 * Both marking calls read the current language, so the switch must sit between them.
 */
#include "game/i18n/lang_selection.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game::i18n {

namespace {

const bool kResetHooked = [] {
    engine::core::Engine::OnReset([] { LangSelection::Instance = nullptr; });
    return true;
}();

}  // namespace

void LangSelection::Awake() {
    Instance = this;
}

void LangSelection::OnDestroy() {
    // A screen that is destroyed after its successor woke leaves the successor's pointer in place.
    if (Instance == this) Instance = nullptr;
}

void LangSelection::SelectLanguage(const std::string& lang) {
    const auto language = Localization::StringToLanguage(lang);
    if (!language) {
        engine::core::log::Error("Localization Configuration: Language name is invalid!");
        return;
    }
    if (*language == Localization::CurrentLanguage()) return;
    ChangeState(false);
    Localization::ChangeLanguage(*language);
    ChangeState(true);
}

// One index serves both tables, so buttons must keep the order of langSprites: German is entry 3
// and shows langSprites[3]. A current language without a button changes only the two icons.
void LangSelection::ChangeState(bool status) {
    using L = Language;
    const Language current = Localization::CurrentLanguage();
    const std::pair<L, engine::core::Ref<engine::anim::Animator>*> buttons[] = {
        {L::English, &but_en}, {L::Russian, &but_ru}, {L::French, &but_fr},    {L::German, &but_de},
        {L::Italian, &but_it}, {L::Spanish, &but_sp}, {L::Portuguese, &but_pt}};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        if (buttons[i].first != current) continue;
        if (auto* b = buttons[i].second->get()) {
            b->SetBool("active", status);
            b->SetTrigger("Normal");
        }
        if (auto* img = spr_langSelected.get()) img->sprite = langSprites[i];
    }
    const bool russian = current == L::Russian;
    if (auto* vk = icon_vk.get()) vk->SetActive(russian);
    if (auto* fb = icon_facebook.get()) fb->SetActive(!russian);
}

}  // namespace game::i18n
