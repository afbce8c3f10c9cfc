// The seven string tables against the keys the game uses: a key named in the code or in a
// screen file that a table lacks shows an empty label in that language, and a text that a
// translator never touched shows English to a player who chose another language.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kLanguages[] = {"English", "Russian", "French",    "German",
                                  "Italian", "Spanish", "Portuguese"};

// Words a native speaker writes exactly as in English.
const std::map<std::string, std::set<std::string>> kSameWords = {
    {"French",
     {"Normal", "Gadgets", "Animal", "Pause", "Distance", "Menu", "Total", "Garage", "Mission",
      "OK", "Bonus"}},
    {"German",
     {"offline", "Level", "Normal", "Lv", "Magnet", "Training", "Pause", "Status", "Garage",
      "Mission", "OK", "Shop", "Bonus"}},
    {"Italian",
     {"offline", "Checkpoint!", "Menu", "Garage", "OK", "No", "Privacy", "Social network",
      "Bonus"}},
    {"Spanish", {"Normal", "Animal", "Control:", "Total", "OK", "No"}},
    {"Portuguese", {"Normal", "Animal", "Menu", "Total", "OK"}},
    {"Russian", {}},
};

using Table = std::map<std::string, std::string>;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The language's table as the game reads it; a repeated id or a file that does not parse
// fails the test that reads it.
Table LoadTable(const std::string& language) {
    Table table;
    pugi::xml_document doc;
    const auto path = fs::path("content/strings") / (language + ".xml");
    const auto parsed = doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    EXPECT_TRUE(parsed) << path << ": " << parsed.description();
    const pugi::xml_node strings = doc.child("strings").child(language.c_str());
    EXPECT_TRUE(strings) << path << " has no <strings><" << language << ">";
    for (const pugi::xml_node& e : strings.children("string")) {
        const std::string id = e.attribute("id").value();
        EXPECT_FALSE(table.contains(id)) << language << " repeats the id " << id;
        table.emplace(id, e.text().get());
    }
    return table;
}

// Skips the string or character literal that starts at i; answers the index of its closing
// quote.
size_t SkipLiteral(std::string_view code, size_t i) {
    const char quote = code[i];
    for (++i; i < code.size() && code[i] != quote; ++i)
        if (code[i] == '\\') ++i;
    return i;
}

// The string literals of a call's argument text; a literal followed by `+` is a key prefix
// (a key built from it and a number), reported with a trailing '*'.
std::vector<std::string> Literals(std::string_view args) {
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == '\'') {
            i = SkipLiteral(args, i);
            continue;
        }
        if (args[i] != '"') continue;
        const size_t end = SkipLiteral(args, i);
        std::string literal(args.substr(i + 1, end - i - 1));
        i = end;
        const size_t next = args.find_first_not_of(" \n\t", i + 1);
        if (next != args.npos && args[next] == '+') literal += '*';
        out.push_back(literal);
    }
    return out;
}

// The text between the parenthesis at `open` and its partner.
std::string_view Arguments(std::string_view code, size_t open) {
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"' || c == '\'')
            i = SkipLiteral(code, i);
        else if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return code.substr(open + 1, i - open - 1);
    }
    return {};
}

// The last top-level argument of an argument text.
std::string_view LastArgument(std::string_view args) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (c == '"' || c == '\'')
            i = SkipLiteral(args, i);
        else if (c == '(' || c == '{' || c == '[')
            ++depth;
        else if (c == ')' || c == '}' || c == ']')
            --depth;
        else if (c == ',' && depth == 0)
            start = i + 1;
    }
    return args.substr(start);
}

std::string WithoutCommentLines(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t");
        if (first != line.npos && line.compare(first, 2, "//") == 0) continue;
        out += line + '\n';
    }
    return out;
}

struct Use {
    std::string key;  // ending in '*' for a prefix
    std::string where;
};

// The keys that the game's code hands to the string table: the text of a key
// (Localization::GetString), a label's key (SetTextLang), and the key argument of the screens'
// label helpers (Localize, SetLabel), which comes last.
std::vector<Use> KeysInCode() {
    struct Call {
        std::string_view name;
        bool lastArgumentOnly;
    };
    const Call calls[] = {{"Localization::GetString(", false},
                          {"SetTextLang(", false},
                          {"Localize(", true},
                          {"SetLabel(", true}};
    std::vector<Use> uses;
    for (const char* folder : {"game", "app", "content"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string code = WithoutCommentLines(ReadFile(entry.path()));
            for (const Call& call : calls) {
                for (size_t at = code.find(call.name); at != code.npos;
                     at = code.find(call.name, at + 1)) {
                    const std::string_view args = Arguments(code, at + call.name.size() - 1);
                    for (const std::string& key :
                         Literals(call.lastArgumentOnly ? LastArgument(args) : args))
                        uses.push_back({key, entry.path().string()});
                }
            }
        }
    }
    return uses;
}

// A screen element marked "lang" shows the table's text of its authored text.
void KeysInElement(const nlohmann::json& element, const std::string& file, std::vector<Use>& uses) {
    if (element.contains("lang") && element.contains("text"))
        uses.push_back({element["text"].value("text", ""), file + " " + element.value("name", "")});
    if (element.contains("children"))
        for (const auto& child : element["children"]) KeysInElement(child, file, uses);
}

std::vector<Use> KeysInScreens() {
    std::vector<Use> uses;
    for (const auto& entry : fs::directory_iterator("content/ui/screens")) {
        if (entry.path().extension() != ".json") continue;
        const auto doc = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        EXPECT_FALSE(doc.is_discarded()) << entry.path() << " is not valid JSON";
        if (!doc.is_discarded()) KeysInElement(doc, entry.path().filename().string(), uses);
    }
    return uses;
}

bool HasKey(const Table& table, const std::string& key) {
    if (!key.ends_with('*')) return table.contains(key);
    const std::string prefix = key.substr(0, key.size() - 1);
    return std::ranges::any_of(table, [&](const auto& entry) {
        const std::string& id = entry.first;
        return id.size() > prefix.size() && id.starts_with(prefix) &&
               std::all_of(id.begin() + prefix.size(), id.end(),
                           [](unsigned char c) { return std::isdigit(c); });
    });
}

}  // namespace

// Guards against a label left empty in some language: a key in the code or a screen that a
// table lacks, and a key that one table has and another does not.
TEST(StringTables, EveryKeyTheGameUsesIsInEveryTable) {
    std::vector<Use> uses = KeysInCode();
    ASSERT_FALSE(uses.empty()) << "the scan found no key: it no longer reads the code";
    const std::vector<Use> screens = KeysInScreens();
    uses.insert(uses.end(), screens.begin(), screens.end());
    const Table english = LoadTable("English");
    for (const char* language : kLanguages) {
        const Table table = LoadTable(language);
        for (const Use& use : uses)
            EXPECT_TRUE(HasKey(table, use.key))
                << language << " lacks \"" << use.key << "\" used in " << use.where;
        for (const auto& entry : english)
            EXPECT_TRUE(table.contains(entry.first))
                << language << " lacks \"" << entry.first << "\" of English";
        for (const auto& entry : table)
            EXPECT_TRUE(english.contains(entry.first))
                << "English lacks \"" << entry.first << "\" of " << language;
    }
}

// Guards against a text copied from English and never translated; the words that a language
// writes as English does are listed above.
TEST(StringTables, EveryTextIsTranslated) {
    const Table english = LoadTable("English");
    for (const char* language : kLanguages) {
        if (std::string(language) == "English") continue;
        const auto& same = kSameWords.at(language);
        for (const auto& [id, text] : LoadTable(language)) {
            auto it = english.find(id);
            if (it == english.end() || it->second != text) continue;
            // Numbers, markup and symbols alone read the same everywhere.
            const bool wordless = std::none_of(text.begin(), text.end(),
                                               [](unsigned char c) { return std::isalpha(c); });
            EXPECT_TRUE(wordless || same.contains(text))
                << language << " \"" << id << "\" is still the English \"" << text << "\"";
        }
    }
}

// The scan itself: a key inside a call, one built from a prefix, and the label helpers' last
// argument; character literals and literals outside the key do not count.
TEST(StringTables, TheCodeScanFindsTheKeyArguments) {
    const struct {
        std::string_view code;
        bool lastOnly;
        std::vector<std::string> keys;
    } cases[] = {
        {R"k(("a"))k", false, {"a"}},
        {R"k((on ? "yes" : "no"))k", false, {"yes", "no"}},
        {R"k(("infoType" + std::to_string(t)))k", false, {"infoType*"}},
        {R"k((c == '"' ? "q" : "r"))k", false, {"q", "r"}},
        {R"k((f(")") + "s"))k", false, {")", "s"}},
        {R"k((UIManager::menu, "garageLabel", "garage"))k", true, {"garage"}},
        {R"k((id, Name("x", 2), f("k", 1)))k", true, {"k"}},
    };
    for (const auto& c : cases) {
        const std::string_view args = Arguments(c.code, 0);
        EXPECT_EQ(Literals(c.lastOnly ? LastArgument(args) : args), c.keys) << c.code;
    }
}
