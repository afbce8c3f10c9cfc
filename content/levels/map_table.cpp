/*
 * Reads the travel map's table from JSON and accepts it only as a whole. The text is parsed, then
 * the entries are checked field by field, and the first problem clears those gathered so far and
 * returns an error with its place in the file. A table therefore holds either all its entries or
 * none. The checked ranges also keep the button code at six characters.
 */
#include "content/levels/map_table.h"

#include "content/levels/json_lines.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace content::levels {

std::string MapEntry::Code() const {
    // Scene 1, index 2, type 0, part 3 gives 010203; the width holds only while scene and index
    // stay below 100 and type and part below 10.
    return fmt::format("{:02}{:02}{}{}", scene, index, type, part);
}
std::string MapEntry::SceneName() const {
    return fmt::format("lvl_{:02}", scene);
}

MapTable ParseMapTable(const std::string& text, const std::string& file) {
    MapTable table;
    nlohmann::json root;
    try {
        root = ParseJson(text);
    } catch (const nlohmann::json::exception& e) {
        table.error = file + ":1: not valid JSON (" + e.what() + ")";
        return table;
    }
    JsonLines lines(text);
    auto fail = [&](const std::string& path, const std::string& what) {
        table.entries.clear();
        table.error = fmt::format("{}:{}: {}: {}", file, lines.LineOf(path), path, what);
        return table;
    };
    if (!root.is_object() || !root.contains("levels") || !root["levels"].is_array())
        return fail("levels", "must be an array of map entries");
    const auto& levels = root["levels"];
    if (levels.size() != kMapSize) return fail("levels", "must hold 100 entries");
    struct Field {
        const char* key;
        int MapEntry::*member;
        int max;
    };
    const Field fields[] = {{"scene", &MapEntry::scene, 99},
                            {"index", &MapEntry::index, 99},
                            {"type", &MapEntry::type, 3},
                            {"part", &MapEntry::part, 9}};
    for (size_t i = 0; i < levels.size(); ++i) {
        MapEntry e;
        std::string at = "levels[" + std::to_string(i) + "]";
        for (const Field& f : fields) {
            std::string p = at + "." + f.key;
            // contains must come first: it is false for a missing key and for an entry that is no
            // object, so the lookup after it is valid.
            if (!levels[i].contains(f.key) || !levels[i][f.key].is_number_integer())
                return fail(p, "must be a whole number");
            const auto& value = levels[i][f.key];  // whole numbers of 0 and up are unsigned
            // A negative number passes the whole-number test above and is turned away here;
            // comparing in 64 bits keeps a huge value from wrapping into range.
            if (!value.is_number_unsigned() || value.get<uint64_t>() > uint64_t(f.max))
                return fail(p, fmt::format("must lie in [0, {}]", f.max));
            e.*f.member = int(value.get<uint64_t>());
        }
        if (e.index != static_cast<int>(i)) return fail(at + ".index", "must equal its position");
        if (e.scene < 1) return fail(at + ".scene", "travel scenes are numbered from 1");
        table.entries.push_back(e);
    }
    return table;
}

MapTable LoadMapTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, path + ":0: cannot open the file"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseMapTable(buffer.str(), path);
}

}  // namespace content::levels
