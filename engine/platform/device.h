#pragma once
// Device queries. SystemLanguage is the platform's language enumeration (the names are the
// persisted form, see LanguageName); Device::Language asks the operating system for the
// user's preferred language, Unknown when it names none we know.
#include <optional>
#include <string_view>

namespace engine::platform {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

std::string_view LanguageName(SystemLanguage language);
// The language of that exact name (see LanguageName), if any.
std::optional<SystemLanguage> LanguageFromName(std::string_view name);
// A language from a locale name such as "pt_BR.UTF-8", "zh-Hant" or "ru".
SystemLanguage LanguageFromLocale(std::string_view locale);
// The first locale the variables LANG and LANGUAGE (a list split by ':') name, without its
// encoding or modifier ("de_AT" of "de_AT.UTF-8@euro"); "" when they name none.
std::string PreferredLocale(const char* lang, const char* language);

struct Device {
    static SystemLanguage Language();
    // Keeps the display from dimming or sleeping while on (a run has no keys pressed for
    // minutes when it is steered by tilting).
    static void KeepScreenOn(bool on);
};

}  // namespace engine::platform
