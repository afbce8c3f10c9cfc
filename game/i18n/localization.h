#pragma once
// Localization: the string table of the current language, loaded from
// content/strings/<Language>.xml, and the text elements that show a key's text. The language
// comes from the device at first start (info.intro "0"), later from settings.lang. A failed load
// keeps the previous table; missing keys are logged and answer the empty text.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/platform/device.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::i18n {

using Language = engine::platform::SystemLanguage;

// A text element that carries a key instead of a text (LangText on screens, LangTextWorld in
// the scene). Localization relabels the registered ones when the language changes; an element
// leaves the registry when it is destroyed.
class LocalizedText {
  public:
    virtual ~LocalizedText();
    virtual bool IsWorldText() const { return false; }
    virtual const std::string& TextLang() const = 0;
    virtual void ShowText(const std::string& text) = 0;
};

class Localization : public engine::core::Behaviour {
  public:
    static Language CurrentLanguage();
    static bool StringsLoaded();

    // The text of id; the empty text (and a log line) when it is missing or nothing is loaded.
    static std::string GetString(std::string_view id);
    static bool HasString(std::string_view id);
    static void ChangeLanguage(Language language);
    static std::optional<Language> StringToLanguage(std::string_view name);  // ignoring case
    static void LoadStrings();
    static void UpdateTexts();
    static void SetSystemLanguage();
    // The game's language for a device language: the seven offered ones, Russian for
    // Belarusian and Ukrainian, English otherwise.
    static Language MapSystemLanguage(Language device);
    static std::filesystem::path StringsFile(Language language);

    // Start-up: chooses the language and loads its table (steps the component runs on Awake
    // before collecting its text elements).
    static void Initialize();
    static void RegisterText(LocalizedText* text);
    static void Forget(LocalizedText* text);

    // Raised after a change of language has relabelled the registered texts, for the screens
    // that compose texts of their own (a number and a word) to fill them again.
    static inline engine::core::Event<> languageChanged;

    static inline std::vector<LocalizedText*> textObjectsInScene;
    static inline std::vector<LocalizedText*> textWorldObjectsInScene;

    void Awake() override;
};

}  // namespace game::i18n
