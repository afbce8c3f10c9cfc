/*
 * Ties a text element to a string-table key. Each entry point binds first, because the key is the
 * authored text and must be read before ShowText overwrites it.
 */
#include "game/i18n/lang_text.h"

#include "engine/core/game_object.h"

namespace game::i18n {

void LangText::Bind() const {
    if (bound_) return;
    bound_ = true;
    auto& self = const_cast<LangText&>(*this);
    if (!self.text) self.text = GetComponent<engine::ui::Text>();
    if (auto* t = self.text.get()) text_lang = t->text();
}

void LangText::Awake() {
    Bind();
    Localization::RegisterText(this);
    // GetString would log an error for a text that is no key, and its empty answer would blank the
    // authored text.
    if (Localization::HasString(text_lang)) ShowText(Localization::GetString(text_lang));
}

const std::string& LangText::Text() const {
    Bind();
    static const std::string kEmpty;
    return text ? text->text() : kEmpty;
}

void LangText::SetText(const std::string& value) {
    Bind();
    if (value.empty()) text_lang.clear();
    ShowText(value);
}

const std::string& LangText::TextLang() const {
    Bind();
    return text_lang;
}

void LangText::SetTextLang(const std::string& key) {
    Bind();
    text_lang = key;
    ShowText(Localization::GetString(key));
}

void LangText::ShowText(const std::string& value) {
    Bind();
    if (auto* t = text.get()) t->SetText(value);
}

}  // namespace game::i18n
