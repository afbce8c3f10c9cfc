#pragma once
// LangText: a screen text that carries a string-table key instead of a text. Its key is the
// text the element was authored with; it shows the key's text once it is created (a text that is
// no key stays as authored) and Localization relabels it whenever the language changes.
// Setting TextLang shows the key's text; setting Text shows a plain text, and an empty one
// clears the key too, so a later language change leaves the element empty.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/i18n/localization.h"

#include <string>

namespace game::i18n {

class LangText : public engine::core::Behaviour, public LocalizedText {
  public:
    engine::core::Ref<engine::ui::Text> text;

    const std::string& Text() const;  // the shown text
    void SetText(const std::string& value);
    const std::string& TextLang() const override;
    void SetTextLang(const std::string& key);
    void ShowText(const std::string& value) override;

    void Awake() override;

  protected:
    // Finds the text element and takes its authored text as the key, once. Localization may
    // collect this element before its own Awake ran, so every entry point binds first.
    void Bind() const;
    mutable std::string text_lang;
    mutable bool bound_ = false;
};

}  // namespace game::i18n
