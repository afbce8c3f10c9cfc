// sledge-record: inspect and repair player records with the game's own record code. Plain
// records (sections joined by '|') travel through standard input and output; --store DIR works
// on a game data folder's store instead. Exit 0 on success, 2 with one line on bad input, 1
// with one line when the work could not be done (the store could not be written).
#include "app/sledge-record/chest_commands.h"
#include "app/sledge-record/equip_commands.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/settings.h"
#include "game/core/balance_table.h"
#include "game/core/d64x.h"
#include "game/core/gems_time.h"
#include "game/core/int_parse.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"

#include "build_info.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

using game::core::D64X;
using game::core::NumberFormat;
using game::core::Saving;

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct NotDone : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string store;
    std::string config;
    std::string key;
    std::string section, name, value;
    std::string numberKind, number;
    std::string detail, level, init;
    std::string slot;
    int64_t now = 0;  // trusted-clock seconds; 0: the host's clock
    uint64_t seed = 0;
};

engine::platform::KeyValueStore g_store;

std::string ReadInput() {
    std::ostringstream text;
    text << std::cin.rdbuf();
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

void OpenStore(const Options& o) {
    if (!std::filesystem::is_directory(o.store)) throw BadInput("no such data folder: " + o.store);
    if (!g_store.Open((std::filesystem::path(o.store) / "store.db").string()))
        throw BadInput("cannot open the store in " + o.store);
    Saving::UseStore(&g_store);
}

// The record to work on: the store's (as the game would load it) or standard input's.
void LoadRecord(const Options& o) {
    if (!o.store.empty()) {
        OpenStore(o);
        Saving::preparePlayerData();
    } else if (!Saving::LoadPlayerRecord(ReadInput())) {
        throw BadInput("damaged record: it does not split into 15 sections");
    }
}

// Writes the record back when working on a store; prints it either way.
void Finish(const Options& o) {
    if (!o.store.empty() && (!Saving::saveData(false) || !Saving::Flush()))
        throw NotDone("the record was not saved in " + o.store);
    std::cout << Saving::PlayerRecordText() << '\n';
}

std::string Key(const Options& o) {
    if (o.key.empty()) return Saving::SaveKey();
    return o.key;
}

Saving::Player Section(const std::string& name) {
    auto section = Saving::ParsePlayer(name);
    if (!section) throw BadInput("unknown section: " + name);
    return *section;
}

int Integer(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw BadInput("bad number: " + text);
    return value;
}

float Decimal(const std::string& text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw BadInput("bad number: " + text);
    return value;
}

void Number(const Options& o) {
    const std::string& v = o.number;
    if (o.numberKind == "parse") {
        if (v.find_first_not_of("0123456789") != v.npos) throw BadInput("bad number: " + v);
        std::cout << game::core::intParse::ParseFast(v) << '\n';
    } else if (o.numberKind == "group") {
        std::cout << NumberFormat::UpdateNumber(Integer(v)) << '\n';
    } else if (o.numberKind == "double") {
        std::cout << NumberFormat::GetDouble(Integer(v)) << '\n';
    } else if (o.numberKind == "upgrade") {
        std::cout << NumberFormat::GetUpgradeValue(Decimal(v)) << '\n';
    } else {
        Saving::prepareStaticData();
        game::core::GemsTime::UpdateGemTime();
        std::cout << game::core::GemsTime::GetGemsPrice(Integer(v)) << '\n';
    }
}

void Details(const Options& o) {
    const int id = Integer(o.detail);
    const int level = Integer(o.level);
    if (id < 0 || id > 9) throw BadInput("details are 0 to 9: " + o.detail);
    if (level < 0 || level > 20) throw BadInput("levels are 0 to 20: " + o.level);
    const size_t comma = o.init.find(',');
    if ((id <= 4) != (comma != std::string::npos))
        throw BadInput("details 0 to 4 take two values \"a,b\", details 5 to 9 one: " + o.init);
    Decimal(o.init.substr(0, comma));
    if (comma != std::string::npos) Decimal(o.init.substr(comma + 1));
    Saving::LoadPlayerRecord(Saving::DefaultPlayerRecord());
    Saving::prepareStaticData();
    const std::string key = "eq" + std::to_string(id);
    Saving::setData(Saving::Player::equipLvls, key, std::to_string(level));
    Saving::UpdateDetails(id, o.init);
    std::cout << Saving::getData(Saving::Player::equipValues, key) << '\n';
}

void Decode(const Options& o) {
    std::string persisted;
    if (!o.store.empty()) {
        OpenStore(o);
        if (!g_store.HasKey(Saving::kStoreKey)) throw BadInput("the store holds no player record");
        persisted = g_store.GetString(Saving::kStoreKey);
    } else {
        persisted = ReadInput();
    }
    auto text = D64X::Decrypt(persisted, Key(o));
    if (!text) throw BadInput("damaged record: not Base64");
    if (!Saving::LoadPlayerRecord(*text))
        throw BadInput("damaged record: it does not split into 15 sections (wrong key?)");
    std::cout << *text << '\n';
}

void Encode(const Options& o) {
    const std::string text = ReadInput();
    if (!Saving::LoadPlayerRecord(text))
        throw BadInput("damaged record: it does not split into 15 sections");
    if (o.store.empty()) {
        std::cout << D64X::Encrypt(text, Key(o)) << '\n';
        return;
    }
    OpenStore(o);
    if (!o.key.empty()) engine::platform::Settings::Set(Saving::kSaveKeySetting, o.key);
    if (!Saving::saveData(false) || !Saving::Flush())
        throw NotDone("the record was not saved in " + o.store);
}

void Get(const Options& o) {
    const Saving::Player section = Section(o.section);
    LoadRecord(o);
    if (!Saving::hasData(section, o.name)) throw BadInput("no key " + o.name + " in " + o.section);
    std::cout << Saving::getData(section, o.name) << '\n';
}

void Set(const Options& o) {
    const Saving::Player section = Section(o.section);
    if (o.value.find_first_of(";=|") != std::string::npos)
        throw BadInput("values hold no ';', '=' or '|': " + o.value);
    LoadRecord(o);
    if (!Saving::hasData(section, o.name)) throw BadInput("no key " + o.name + " in " + o.section);
    Saving::setData(section, o.name, o.value);
    if (Saving::getData(section, o.name) != o.value)
        throw BadInput("keys are letters, digits and '_': " + o.name);
    Finish(o);
}

void Migrate(const Options& o) {
    LoadRecord(o);
    Saving::prepareStaticData();
    Saving::RunMigrations();
    Finish(o);
}

// The garage's rules on the record: refused, nothing is written.
void EquipmentChange(const Options& o, const std::function<std::string()>& change) {
    LoadRecord(o);
    Saving::prepareStaticData();
    if (const std::string refused = change(); !refused.empty()) throw BadInput(refused);
    Finish(o);
}

void Equip(const Options& o) {
    EquipmentChange(o, [&o] { return sledge_record::EquipCommand(o.slot, o.detail); });
}

void Upgrade(const Options& o) {
    EquipmentChange(o, [&o] { return sledge_record::UpgradeCommand(o.detail); });
}

int64_t Now(const Options& o) {
    return o.now > 0 ? o.now : sledge_record::HostNow();
}

void Chests(const Options& o) {
    LoadRecord(o);
    Saving::prepareStaticData();
    std::cout << sledge_record::ChestsListing(Now(o));
}

// What the chest paid goes to standard output with --store (the record is saved there), to
// standard error otherwise (standard output carries the changed record).
void OpenChest(const Options& o) {
    LoadRecord(o);
    Saving::prepareStaticData();
    engine::core::Random::InitState(o.seed != 0 ? o.seed : static_cast<uint64_t>(Now(o)));
    std::string paid;
    if (const std::string refused = sledge_record::OpenChestCommand(o.slot, Now(o), paid);
        !refused.empty())
        throw BadInput(refused);
    if (!o.store.empty()) {
        if (!Saving::saveData(false) || !Saving::Flush())
            throw NotDone("the record was not saved in " + o.store);
        std::cout << paid << '\n';
        return;
    }
    std::cerr << paid << '\n';
    Finish(o);
}

}  // namespace

int main(int argc, char** argv) {
    engine::core::SetConsoleLogLevel(engine::core::LogLevel::Warning);
    Options o;
    CLI::App app{"Inspect and repair sledge player records", "sledge-record"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("sledge-record ") + sledge_build::kVersionText);
    app.add_option("--store", o.store, "work on the store of this game data folder");
    app.add_option("--config", o.config, "build settings file (the save key)");
    bool quiet = false;
    app.add_flag("-q,--quiet", quiet, "log errors only");
    std::function<void()> run;
    auto command = [&](const char* name, const char* help, void (*fn)(const Options&)) {
        CLI::App* sub = app.add_subcommand(name, help);
        sub->callback([&run, fn, &o] { run = [fn, &o] { fn(o); }; });
        return sub;
    };
    command("default", "print the default player record",
            [](const Options&) { std::cout << Saving::DefaultPlayerRecord() << '\n'; });
    command("balance", "print the balance table",
            [](const Options&) { std::cout << game::core::BalanceTable::Text() << '\n'; });
    const CLI::Validator nonEmpty(
        [](std::string& key) {
            return key.empty() ? std::string("the key must not be empty") : "";
        },
        "KEY");
    command("encode", "plain record -> persisted form", Encode)
        ->add_option("--key", o.key, "save key (default: the setting)")
        ->check(nonEmpty);
    command("decode", "persisted form -> plain record", Decode)
        ->add_option("--key", o.key, "save key (default: the setting)")
        ->check(nonEmpty);
    command("migrate", "run the data-version migrations", Migrate);
    auto get = command("get", "print a key of a section", Get);
    get->add_option("SECTION", o.section)->required();
    get->add_option("KEY", o.name)->required();
    auto set = command("set", "change a key of a section", Set);
    set->add_option("SECTION", o.section)->required();
    set->add_option("KEY", o.name)->required();
    set->add_option("VALUE", o.value)->required();
    auto details =
        command("details", "the equipment value of detail ID at LEVEL from INIT", Details);
    details->add_option("ID", o.detail)->required();
    details->add_option("LEVEL", o.level)->required();
    details->add_option("INIT", o.init)->required();
    auto equip = command("equip", "put DETAIL (or n for none) into equipment SLOT", Equip);
    equip->add_option("SLOT", o.slot)->required();
    equip->add_option("DETAIL", o.detail)->required();
    command("upgrade", "upgrade DETAIL with its pieces and gifts", Upgrade)
        ->add_option("DETAIL", o.detail)
        ->required();
    auto chests = command("chests", "list the chest slots with their kind and time left", Chests);
    chests->add_option("--now", o.now, "trusted-clock seconds (default: the host's clock)");
    auto openChest =
        command("open-chest", "open the finished chest in SLOT and print what it paid", OpenChest);
    openChest->add_option("SLOT", o.slot)->required();
    openChest->add_option("--now", o.now, "trusted-clock seconds (default: the host's clock)");
    openChest->add_option("--seed", o.seed, "seed of the reward draw (default: from the clock)");
    auto number = command("number", "the number helpers", Number);
    number->add_option("KIND", o.numberKind)
        ->required()
        ->check(CLI::IsMember({"parse", "group", "double", "upgrade", "gems"}));
    number->add_option("VALUE", o.number)->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help, --version
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "sledge-record: " << e.what() << '\n';
        return 2;
    }
    if (quiet) engine::core::SetConsoleLogLevel(engine::core::LogLevel::Error);
    try {
        if (!o.config.empty() && !engine::platform::Settings::Load(o.config))
            throw BadInput("cannot read the settings file " + o.config);
        run();
    } catch (const BadInput& e) {
        std::cerr << "sledge-record: " << e.what() << '\n';
        return 2;
    } catch (const NotDone& e) {
        std::cerr << "sledge-record: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
