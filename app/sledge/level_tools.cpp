/*
 * Runs two of the designer's commands and turns their outcomes into exit codes. The level check
 * reads its targets from the balance table, hands them to the checker with the levels folder, and
 * prints the problems as text or JSON. The picture command loads one level, lays it out, draws it
 * and writes a PNG, ending with 1 when loading or writing fails.
 */
#include "app/sledge/level_tools.h"

#include "content/levels/level_check.h"
#include "content/levels/level_definition.h"
#include "content/levels/level_layout.h"
#include "content/levels/map_picture.h"
#include "engine/core/log.h"
#include "engine/platform/image_file.h"
#include "engine/platform/paths.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>

namespace sledge_app {
namespace {

content::levels::ModeTargets TargetsFromBalanceTable() {
    using game::core::Saving;
    // The static data is prepared before the lookups below read from it.
    Saving::prepareStaticData();
    auto value = [](const std::string& key) {
        return game::core::intParse::ParseFast(Saving::getData(Saving::Static::typeValues, key));
    };
    content::levels::ModeTargets t;
    t.timeStart = value("timeType");
    for (int d = 0; d < 3; ++d) {
        // The table's keys count difficulties from 1, the arrays from 0: d = 2 reads crysWin3 and
        // timeAdd3 into slot 2.
        t.crystalPercent[size_t(d)] = value("crysWin" + std::to_string(d + 1));
        t.timeAdd[size_t(d)] = value("timeAdd" + std::to_string(d + 1));
    }
    return t;
}

}  // namespace

int CheckLevelsCommand(bool json) {
    const std::string folder = engine::platform::Paths::Content("levels").string();
    const auto problems = content::levels::CheckLevels(folder, TargetsFromBalanceTable());
    if (json) {
        // The problems array is there even when it stays empty, so a reader of the JSON finds the
        // same two keys either way.
        nlohmann::ordered_json out = {{"ok", problems.empty()},
                                      {"problems", nlohmann::ordered_json::array()}};
        for (const auto& p : problems)
            out["problems"].push_back({{"file", p.file},
                                       {"line", p.line},
                                       {"object", p.object},
                                       {"kind", p.kind},
                                       {"message", p.message}});
        std::cout << out.dump(1) << "\n";
    } else {
        for (const auto& p : problems) std::cout << p.Text() << "\n";
        std::cout << (problems.empty() ? std::string("Every level and the map are in order\n")
                                       : std::to_string(problems.size()) + " problems\n");
    }
    return problems.empty() ? 0 : 1;
}

int MapPictureCommand(const std::string& level, const std::string& png, int mode, int difficulty) {
    // The level is a bare name without folder or extension: lvl_01 becomes levels/lvl_01.json.
    const std::string path = engine::platform::Paths::Content("levels/" + level + ".json").string();
    const auto loaded = content::levels::LoadLevelDefinition(path);
    if (!loaded.level) {
        engine::core::log::Error("{}", loaded.error);
        return 1;
    }
    // Mode and difficulty matter only to the drawing; the layout is worked out from the level
    // alone.
    const auto picture =
        content::levels::MapPicture(content::levels::LayOut(*loaded.level), mode, difficulty);
    if (!engine::platform::WritePng(png, picture)) {
        engine::core::log::Error("Cannot write the picture to {}", png);
        return 1;
    }
    engine::core::log::Info("{}: {}x{} px, mode {}, difficulty {}", png, picture.width,
                            picture.height, mode, difficulty);
    return 0;
}

}  // namespace sledge_app
