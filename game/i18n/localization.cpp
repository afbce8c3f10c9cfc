/*
 * Chooses the game's language, loads its string table from XML and pushes the translations into
 * the registered text elements. Start-up picks the language, loads, collects the texts and labels
 * them; a later change stores the choice, reloads if the table is for another language, relabels
 * and then raises languageChanged. The language and table sit in one shared state, while the two
 * text lists are static members holding plain pointers, which each text removes when it is
 * destroyed.
 */
#include "game/i18n/localization.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace game::i18n {

namespace {

using engine::core::log::Error;
using engine::platform::LanguageName;
using game::core::Saving;

// strings has no value until a load succeeds. A successful load copies currentLanguage into
// previousLanguage, so a later difference between the two means the table belongs to another
// language.
struct State {
    Language currentLanguage = Language::English;
    Language previousLanguage = Language::English;
    std::optional<std::unordered_map<std::string, std::string>> strings;
};

// The first call also hooks the engine reset, which empties the text lists and the event as well
// as the state.
State& S() {
    static State state;
    static const bool registered = [] {
        engine::core::Engine::OnReset([] {
            state = State();
            Localization::textObjectsInScene.clear();
            Localization::textWorldObjectsInScene.clear();
            Localization::languageChanged.Clear();
        });
        return true;
    }();
    (void)registered;
    return state;
}

// Drops a namespace prefix, so "a:strings" and "strings" both give "strings".
std::string_view LocalName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == name.npos ? name : name.substr(colon + 1);
}

// Joins the text of nested elements in document order: "Get ", a child element holding "5", then "
// gems" give "Get 5 gems".
void AppendText(const pugi::xml_node& node, std::string& out) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            AppendText(child, out);
    }
}

}  // namespace

// The lists hold plain pointers, so an entry left behind would dangle at the next relabelling.
LocalizedText::~LocalizedText() {
    Localization::Forget(this);
}

Language Localization::CurrentLanguage() {
    return S().currentLanguage;
}

bool Localization::StringsLoaded() {
    return S().strings.has_value() && S().currentLanguage == S().previousLanguage;
}

std::string Localization::GetString(std::string_view id) {
    if (!S().strings) {
        Error("Localization Support: Tried to get string: {} while Strings XML is not loaded!", id);
        return {};
    }
    auto it = S().strings->find(std::string(id));
    if (it == S().strings->end()) {
        Error("Localization Support: Tried to get string which does not exist: {}", id);
        return {};
    }
    return it->second;
}

bool Localization::HasString(std::string_view id) {
    return S().strings && S().strings->contains(std::string(id));
}

void Localization::ChangeLanguage(Language language) {
    S().currentLanguage = language;
    Saving::setData(Saving::Player::settings, "lang", LanguageName(language));
    // After a failed load from English to French the English table stays and StringsLoaded is
    // false, so asking for French again retries, while going back to English needs no load.
    if (!StringsLoaded()) LoadStrings();
    UpdateTexts();
    // Raised last, so listeners that call GetString read the new table.
    languageChanged();
}

std::optional<Language> Localization::StringToLanguage(std::string_view name) {
    for (int i = 0; i <= int(Language::Unknown); ++i) {
        const std::string_view candidate = LanguageName(Language(i));
        if (std::ranges::equal(candidate, name, [](char a, char b) {
                // tolower is undefined for negative values, which a plain char can hold for
                // non-ASCII bytes.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return Language(i);
    }
    Error("Localization Configuration: Language name is invalid!");
    return std::nullopt;
}

std::filesystem::path Localization::StringsFile(Language language) {
    return engine::platform::Paths::Content("strings/" + std::string(LanguageName(language)) +
                                            ".xml");
}

void Localization::LoadStrings() {
    const std::string name(LanguageName(S().currentLanguage));
    pugi::xml_document doc;
    // Whitespace-only text is dropped by default; keeping it preserves a lone space between two
    // nested elements of a string.
    if (!doc.load_file(StringsFile(S().currentLanguage).c_str(),
                       pugi::parse_default | pugi::parse_ws_pcdata)) {
        Error(
            "Localization Support: Could not load strings XML file. It is either empty or "
            "doesn't exist.");
        return;
    }
    const pugi::xml_node root = doc.find_node([](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && LocalName(n) == "strings";
    });
    if (!root) {
        Error("Localization Support: Strings XML is invalid.");
        return;
    }
    const pugi::xml_node table = root.find_child([&](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && LocalName(n) == name;
    });
    if (!table) {
        Error("Localization Support: Strings for current language ({}) are not present.", name);
        return;
    }
    std::unordered_map<std::string, std::string> strings;
    for (const pugi::xml_node& child : table.children()) {
        if (child.type() != pugi::node_element) continue;  // layout whitespace, comments
        const std::string id = child.attribute("id").value();
        // The first entry with an id wins; later ones are logged and dropped.
        if (strings.contains(id)) {
            Error("Localization Support: Duplicate string found: {}", id);
        } else if (LocalName(child) == "string") {
            std::string text;
            AppendText(child, text);
            strings.emplace(id, std::move(text));
        }
    }
    // Table and language are replaced together, after every early return, so a failed load leaves
    // both untouched.
    S().strings = std::move(strings);
    S().previousLanguage = S().currentLanguage;
}

// A text whose key is not in the table keeps what it shows, without an error. ShowText must not
// register or destroy texts, since that would change the list being walked.
void Localization::UpdateTexts() {
    if (!S().strings) return;
    auto relabel = [](const std::vector<LocalizedText*>& texts) {
        for (LocalizedText* text : texts) {
            auto it = S().strings->find(text->TextLang());
            if (it != S().strings->end()) text->ShowText(it->second);
        }
    };
    relabel(textObjectsInScene);
    relabel(textWorldObjectsInScene);
}

Language Localization::MapSystemLanguage(Language device) {
    switch (device) {
        case Language::French:
        case Language::German:
        case Language::Portuguese:
        case Language::Italian:
        case Language::Spanish:
        case Language::Russian:
            return device;
        case Language::Belarusian:
        case Language::Ukrainian:
            return Language::Russian;
        default:
            return Language::English;
    }
}

void Localization::SetSystemLanguage() {
    S().currentLanguage = MapSystemLanguage(engine::platform::Device::Language());
    Saving::setData(Saving::Player::settings, "lang", LanguageName(S().currentLanguage));
}

void Localization::Initialize() {
    if (core::PlayerRecord::IntroStage() == 0) {
        SetSystemLanguage();
    } else {
        // A stored name that matches no language falls back to English.
        S().currentLanguage = StringToLanguage(Saving::getData(Saving::Player::settings, "lang"))
                                  .value_or(Language::English);
    }
    S().previousLanguage = S().currentLanguage;
    LoadStrings();
}

void Localization::RegisterText(LocalizedText* text) {
    S();  // the registry is cleared on reset
    auto& list = text->IsWorldText() ? textWorldObjectsInScene : textObjectsInScene;
    // A text can arrive twice, from its own Awake and from Localization's collection, but is
    // listed once.
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// Searches both lists because it runs from the base destructor, where IsWorldText no longer
// reaches the derived class's override.
void Localization::Forget(LocalizedText* text) {
    std::erase(textObjectsInScene, text);
    std::erase(textWorldObjectsInScene, text);
}

void Localization::Awake() {
    Initialize();
    for (LocalizedText* text : gameObject().GetComponentsInChildren<LocalizedText>(true))
        RegisterText(text);
    // Labels the texts that woke before the table was loaded and so still show their authored
    // text.
    UpdateTexts();
}

}  // namespace game::i18n
