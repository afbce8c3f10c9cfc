/*
 * Turns the environment's locale settings into a SystemLanguage, and languages into their names
 * and back. Device::Language hands LANG and LANGUAGE to PreferredLocale, which picks one entry and
 * has LanguageAndCountry cut it down to a form such as "de_AT"; LanguageFromLocale then looks that
 * up. Two constant tables carry the mapping, one indexed by the enumerator and one searched by
 * code, and the language functions keep no state between calls. The screen saver switch is
 * separate and goes straight to SDL.
 */
#include "engine/platform/device.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace engine::platform {

namespace {

// Indexed by the enumerator's value, so the order must match SystemLanguage exactly: Afrikaans is
// 0 and Unknown, the last, is 42. A language added to the enumeration needs its name at the same
// place here, or the names after it shift.
constexpr std::array<std::string_view, 43> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Unknown"};

struct Code {
    // Lower case, because the lookup compares it exactly with a lowered code. Several rows may
    // share a language, as "nb", "nn" and "no" do.
    std::string_view iso;
    SystemLanguage language;
};

// ISO 639-1 codes (and the old ones some systems still report).
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127 are
    // where char is signed.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string_view LanguageName(SystemLanguage language) {
    // There is no range check, so the value must be a declared enumerator.
    return kNames[size_t(language)];
}

// Case counts in the comparison. "Unknown" is itself a name in the table and gives
// SystemLanguage::Unknown, so an empty result means only that no such name exists.
std::optional<SystemLanguage> LanguageFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return SystemLanguage(i);
    return std::nullopt;
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Encoding and modifier go first, then the language is split off: "pt_BR.UTF-8" becomes
    // "pt_br", and its code "pt".
    const std::string lower = Lower(locale.substr(0, locale.find_first_of(".@")));
    const std::string iso = lower.substr(0, lower.find_first_of("_-"));
    // For Chinese the script or region decides, so the whole lowered name is searched: "zh_TW" and
    // "zh-Hant" are traditional, "zh_CN" and a bare "zh" simplified. The general Chinese value is
    // not returned from here.
    if (iso == "zh") {
        const bool traditional =
            lower.find("hant") != std::string::npos || lower.find("tw") != std::string::npos ||
            lower.find("hk") != std::string::npos || lower.find("mo") != std::string::npos;
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    for (const Code& code : kCodes)
        if (code.iso == iso) return code.language;
    return SystemLanguage::Unknown;
}

namespace {

// An entry's language and country as SDL reported them to earlier versions of the game, so that
// a player's language stays what it was: leading spaces skipped, the language up to the first
// '_' or space, the country after the last '_' up to a space.
std::string LanguageAndCountry(std::string_view entry) {
    const size_t start = entry.find_first_not_of(' ');
    if (start == std::string_view::npos) return "";
    // Without a comma the count is npos less start, still more than what remains, and substr stops
    // at the end.
    entry = entry.substr(start, entry.find(',', start) - start);
    // Searching from index 1 keeps at least one character in the language, even if the entry
    // starts with an underscore.
    const size_t languageEnd = entry.find_first_of("_ ", 1);
    std::string locale(entry.substr(0, languageEnd));
    // Taking the last underscore drops a script in the middle: "zh_Hant_TW" gives "zh" and "TW",
    // joined to "zh_TW".
    const size_t lastUnderscore = entry.rfind('_');
    if (lastUnderscore != std::string_view::npos && lastUnderscore >= 1) {
        const std::string_view country = entry.substr(lastUnderscore + 1);
        locale += "_" + std::string(country.substr(0, country.find(' ')));
    }
    return locale;
}

}  // namespace

// Either pointer may be null, as std::getenv returns for an unset variable. With LANG "C.UTF-8"
// and LANGUAGE "de_AT:en" the joined list is "C.UTF-8:de_AT:en"; the first entry shrinks to "C"
// and is skipped, and "de_AT" is returned.
std::string PreferredLocale(const char* lang, const char* language) {
    // LANG first, then the LANGUAGE list; each entry without its encoding or modifier, "C"
    // passed over (it names no language).
    std::string entries = lang ? lang : "";
    if (language) entries += (entries.empty() ? "" : ":") + std::string(language);
    size_t start = 0;
    // Start may equal the size, where substr still gives an empty entry; the step past the end
    // then makes it size + 1 and ends the loop.
    while (start <= entries.size()) {
        const size_t end = std::min(entries.find(':', start), entries.size());
        std::string entry = entries.substr(start, end - start);
        entry = entry.substr(0, entry.find('.'));
        // Needed for entries with a modifier but no encoding, such as "de_AT@euro"; in
        // "de_AT.UTF-8@euro" the cut at the dot has already removed both.
        entry = entry.substr(0, entry.find('@'));
        if (!entry.empty() && entry != "C") return LanguageAndCountry(entry);
        start = end + 1;
    }
    return "";
}

SystemLanguage Device::Language() {
    // The system's first preference, as the LANG and LANGUAGE variables give it.
    const std::string locale = PreferredLocale(std::getenv("LANG"), std::getenv("LANGUAGE"));
    return locale.empty() ? SystemLanguage::Unknown : LanguageFromLocale(locale);
}

void Device::KeepScreenOn(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace engine::platform
