// Sign-in, the cloud saved game and the reports of the game's service manager against the real
// services server in a child process: what a player on two machines, with a flaky server,
// would meet.
#include "engine/core/core.h"
#include "engine/platform/game_services.h"
#include "engine/platform/http.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/platform/settings.h"
#include "game/core/saving.h"
#include "game/economy/achieve_manager.h"
#include "game/services/ids_manager.h"
#include "game/services/service_manager.h"
#include "game/services/services_account.h"
#include "tests/support/engine_test.h"
#include "tests/support/process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using engine::platform::Http;
using engine::platform::KeyValueStore;
using engine::platform::ServicesClient;
using engine::platform::Settings;
using game::core::Saving;
using game::services::ServiceManager;
using game::services::ServicesAccount;
using P = Saving::Player;

namespace {

// Runs the game's service manager against a real server process and checks what ends up on the
// device, in the cloud and in the server's log. ServerProcess starts, freezes and kills the
// server; Machine() starts the game on a data folder of its own; Pump() runs frames until an
// answer has arrived. The engine, store, settings and Saving are shared by the process, so one
// machine is live at a time and another Machine() call takes its place. Going back to an earlier
// name continues from that folder.
bool Listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return up;
}

std::string ReadFile(const fs::path& file) {
    // A file that does not exist yet gives an empty string, which the wait for the server's port
    // relies on.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// sledge-services as its own process, its log in a file: started, stopped, frozen or killed
// like a real one.
class ServerProcess {
  public:
    ServerProcess(fs::path db, fs::path log, int port)
        : db_(std::move(db)), log_(std::move(log)), port_(port) {}
    // Without this, a test that ends early would leave its server running, frozen or not.
    ~ServerProcess() { Kill(); }
    void Start() {
        pid_ = ::fork();
        if (pid_ == 0) {
            // Appending keeps the lines from before a restart, so Served() counts over all runs of
            // this server.
            const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            const std::string port = std::to_string(port_);
            ::execl(SLEDGE_SERVICES_BIN, SLEDGE_SERVICES_BIN, "--db", db_.c_str(), "--port",
                    port.c_str(), "--bind", "127.0.0.1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The first start takes any free port and names it in its log; a restart takes the same
        // one again. (A port picked here and handed over could be taken by a test beside this
        // one in the meantime.)
        for (int i = 0; i < 500 && !(port_ = port_ ? port_ : LoggedPort()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Having the port is not enough, so this waits up to five seconds (500 times 10 ms) until
        // a connection is accepted.
        for (int i = 0; i < 500 && !Listening(port_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(Listening(port_)) << ReadFile(log_);
    }
    void Kill() {
        // To kill(), a pid of 0 means the whole process group and -1 every process it may signal,
        // so neither may get past here.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Makes a second Kill() do nothing, such as the destructor's after a test has already
        // killed the server.
        pid_ = -1;
    }
    // A stopped process keeps its port, and the system can still accept connections for it, but no
    // answer comes. SIGKILL ends it even in this state.
    void Freeze() { ::kill(pid_, SIGSTOP); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // How many requests the server's log shows that begin with this method and path.
    size_t Served(const std::string& request) const {
        const std::string log = ReadFile(log_);
        size_t count = 0;
        // Each match counts, whatever follows it. "PUT /v1/save" therefore takes in every logged
        // status, while "PUT /v1/save 200" counts just the successful uploads.
        for (size_t at = log.find(request); at != log.npos; at = log.find(request, at + 1)) ++count;
        return count;
    }

  private:
    int LoggedPort() const {
        const std::string log = ReadFile(log_), mark = "on 127.0.0.1:";
        const size_t at = log.find(mark);
        // Zero means that the port is not in the log yet, and keeps Start() waiting.
        return at == log.npos ? 0 : std::atoi(log.c_str() + at + mark.size());
    }
    fs::path db_, log_;
    int port_;
    pid_t pid_ = -1;
};

class ServicesNet : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = testing_support::FreshFolder("services_net");
        previousDataDir_ = engine::platform::Paths::DataDir();
        // Port 0 lets the first start choose a free one.
        server_.emplace(root_ / "services.db", root_ / "server.log", 0);
        server_->Start();
    }
    void TearDown() override {
        // Lets open requests finish first, for up to three seconds, because their callbacks refer
        // to objects that the next steps take away.
        Pump([] { return Http::InFlight() == 0; }, 3.0);
        engine::core::Engine::Reset();
        ServiceManager::quitApplication = nullptr;
        Saving::UseStore(nullptr);
        KeyValueStore::Main().Close();
        Settings::Reset();
        engine::platform::Paths::SetDataDir(previousDataDir_);
        // The server and the store both have files under root_, so they are shut down before the
        // folder is removed.
        server_.reset();
        fs::remove_all(root_);
        EngineTest::TearDown();
    }

    // Starts the game on a data folder of its own, as a player's machine would: the store,
    // the record, the achievements and the service manager; signs in when asked to.
    ServiceManager& Machine(const std::string& name, const std::string& playerName = "",
                            bool signIn = true) {
        // Ends the previous machine's game. A manager reference from an earlier call must not be
        // used after this.
        engine::core::Engine::Reset();
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        engine::platform::Paths::SetDataDir(dir);
        EXPECT_TRUE(KeyValueStore::Main().Open((dir / "store.db").string()));
        // The address and the name have to be in place before InitializeServices() below. The port
        // is known by now because SetUp() has started the server.
        Settings::Set(ServiceManager::kServerSetting, server_->Url());
        Settings::Set(ServiceManager::kNameSetting, playerName.empty() ? name : playerName);
        Saving::PrepareData();
        game::economy::AchieveManager::Prepare();
        auto* manager =
            engine::core::GameObject::Create("Managers")->AddComponent<ServiceManager>();
        manager->InitializeServices();
        manager->client().SetTimeouts(300, 1500);
        // Turns quitting into a count that a test can wait for. The callback is static and holds
        // this fixture, so TearDown() clears it.
        ServiceManager::quitApplication = [this] { ++quits_; };
        if (signIn) {
            manager->GameServiceLogin(true);
            // The result is not checked here; tests that depend on the sign-in assert UserLogin
            // themselves.
            Pump([&] { return ServiceManager::UserLogin; });
        }
        return *manager;
    }
    // Runs the game's frames, answers included, until done or the time is up.
    static bool Pump(const std::function<bool()>& done, double seconds = 8.0) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Http::Poll();
            RunFrames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more, in case the condition came true during the last sleep. A condition that
        // is never true turns Pump() into a plain wait with the game running.
        return done();
    }
    // Both are needed: nothing waiting to go out and nothing on its way.
    static bool Drained(ServiceManager& m) { return m.queue().Empty() && !m.Sending(); }
    // Changes only the live record. Saving::saveData() must follow to store it, with true to send
    // it to the cloud as well.
    static void Play(int stars, int gifts) {
        Saving::setData(P::player, "stars", std::to_string(stars));
        Saving::setData(P::player, "gifts", std::to_string(gifts));
    }
    // The record a data folder holds, as the next start of the game would read it.
    std::string StoredValue(const std::string& machine, P section, const std::string& key) {
        Saving::Flush();  // the saves handed to the store's writer are on the disk first
        // A second store on the same file reads what is on disk, not what the running game holds
        // in memory.
        KeyValueStore store;
        EXPECT_TRUE(store.Open((root_ / machine / "store.db").string()));
        std::string why;
        const auto text = Saving::DecodeStored(store.GetString(Saving::kStoreKey), why);
        return text ? Saving::RecordValue(*text, section, key).value_or("?") : "undecodable";
    }
    void CopyAccount(const std::string& from, const std::string& to) {
        fs::create_directories(root_ / to);
        // Must run before Machine() starts on the target folder, or that machine would sign up as
        // a new player. copy_file() throws if the file is already there, so this works once per
        // folder.
        fs::copy_file(root_ / from / ServicesAccount::kFileName,
                      root_ / to / ServicesAccount::kFileName);
    }

    fs::path root_, previousDataDir_;
    std::optional<ServerProcess> server_;
    int quits_ = 0;
};

}  // namespace

TEST_F(ServicesNet, ARecordSavedOnOneMachineLoadsOnAnotherSignedInWithTheSameToken) {
    // Opened before the first sign-in, so the check at the end also covers the moment the token is
    // issued.
    engine::core::LogCapture log;
    ServiceManager& home = Machine("home", "Mira");
    ASSERT_TRUE(ServiceManager::UserLogin);
    EXPECT_EQ(Saving::getData(P::settings, "gs_log"), "1");
    const fs::path account = root_ / "home" / ServicesAccount::kFileName;
    ASSERT_TRUE(fs::exists(account));
    EXPECT_EQ(fs::status(account).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "the token can be read by other users";
    const std::string token = ServicesAccount::Load(account)->token;
    Play(12, 777);
    ASSERT_TRUE(Saving::saveData(true));
    ASSERT_TRUE(Pump([&] { return Drained(home); }));
    EXPECT_EQ(server_->Served("PUT /v1/save 200"), 1u);

    CopyAccount("home", "away");
    ServiceManager& away = Machine("away");
    ASSERT_TRUE(ServiceManager::UserLogin);
    // The folder is called "away", so this name can only have come with the copied account, not
    // from the setting.
    EXPECT_EQ(away.client().account().name, "Mira");
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "0");  // a new machine: the default record
    away.SetCloudSave(ServiceManager::kLoad);
    // A load that replaces the record ends in a quit, so the new values are then read from the
    // store, as the next start would find them.
    ASSERT_TRUE(Pump([&] { return quits_ == 1; })) << "the load neither replaced nor quit";
    EXPECT_EQ(StoredValue("away", P::player, "gifts"), "777");
    EXPECT_EQ(StoredValue("away", P::player, "stars"), "12");
    EXPECT_FALSE(log.Contains(token)) << "the token went to the log";
}

TEST_F(ServicesNet, ATokenTheServerDoesNotKnowIsRefusedAndNothingIsSent) {
    ServiceManager& home = Machine("home", "Mira");
    const auto real = ServicesAccount::Load(root_ / "home" / ServicesAccount::kFileName);
    ASSERT_TRUE(real);
    // The id and name stay genuine in all rows, so the token alone must cause the refusal.
    const struct {
        const char* what;
        ServicesClient::Account account;
    } cases[] = {
        {"a made-up token", {real->id, real->name, std::string(64, 'f')}},
        {"a token cut short", {real->id, real->name, real->token.substr(0, 40)}},
        {"a token of another shape", {real->id, real->name, "Bearer " + real->token}},
    };
    (void)home;
    for (const auto& c : cases) {
        fs::create_directories(root_ / "thief");
        ASSERT_TRUE(
            ServicesAccount::Store(root_ / "thief" / ServicesAccount::kFileName, c.account));
        // A new capture for each row, or the refusal logged for the previous row would satisfy the
        // wait below.
        engine::core::LogCapture log;
        // Started without signing in, as Machine() would otherwise wait its full eight seconds for
        // a login that must not come.
        ServiceManager& thief = Machine("thief", "", false);
        thief.GameServiceLogin(true);
        ASSERT_TRUE(Pump([&] { return log.Contains("refused the account"); })) << c.what;
        EXPECT_FALSE(ServiceManager::UserLogin) << c.what;
        EXPECT_EQ(Saving::getData(P::settings, "gs_log"), "0") << c.what;
        // Both start at the value that fails the check, so the callback has to run and say no.
        // Nothing is pumped in between: the answer must come within the call.
        bool answered = false, confirmed = true;
        engine::platform::GameServices::Current().UnlockAchievement(
            "achievement_newcomer", [&](bool ok) { answered = true, confirmed = ok; });
        EXPECT_TRUE(answered && !confirmed) << c.what;
        EXPECT_TRUE(thief.queue().Empty()) << c.what;
        EXPECT_FALSE(log.Contains(c.account.token)) << c.what << ": the token went to the log";
    }
    EXPECT_EQ(server_->Served("POST /v1/achievements"), 0u);
}

TEST_F(ServicesNet, AServerKilledMidUploadLeavesBothCopiesWholeAndTheUploadGoesOutLater) {
    ServiceManager& home = Machine("home", "Mira");
    Play(5, 100);
    ASSERT_TRUE(Saving::saveData(true));
    ASSERT_TRUE(Pump([&] { return Drained(home); }));

    server_->Freeze();  // the next upload reaches a server that never answers, then dies
    Play(9, 400);
    ASSERT_TRUE(Saving::saveData(true));
    ASSERT_TRUE(Pump([&] { return home.Sending(); }));
    // Sending() is true once the game has begun the upload; the pause gives the bytes time to
    // reach the frozen server.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server_->Kill();
    ASSERT_TRUE(Pump([&] { return !home.Sending(); }));
    EXPECT_EQ(home.queue().Size(), 1u) << "the failed upload was forgotten";
    EXPECT_EQ(StoredValue("home", P::player, "gifts"), "400") << "the device's record suffered";

    server_->Start();
    // A client of its own reads the cloud copy without touching the game's queue. The restarted
    // server has the same port and database, so the address and account still hold.
    ServicesClient reader;
    reader.SetServer(server_->Url());
    reader.SetAccount(home.client().account());
    std::optional<ServicesClient::CloudGame> cloud;
    // Asked for before any frame runs after the restart, so that it goes ahead of the queued
    // upload, which would change the answer from 5 to 9.
    reader.LoadGame([&](const auto&, const auto& game) { cloud = game; });
    ASSERT_TRUE(Pump([&] { return cloud.has_value(); }));
    EXPECT_EQ(cloud->description, "5") << "the server's copy is not the last whole one";
    std::string why;
    EXPECT_TRUE(Saving::DecodeStored(cloud->record, why)) << why;

    ASSERT_TRUE(Pump([&] { return Drained(home); }, 10.0)) << "the upload never went out";
    // The first upload and the repeated one; the one cut off by the kill never got its 200.
    EXPECT_EQ(server_->Served("PUT /v1/save 200"), 2u);
}

TEST_F(ServicesNet, RequestsMadeWhileTheServerIsDownGoOutOnceInOrderAfterARestartOfTheGame) {
    Machine("home", "Mira");  // signs up while the server is up
    server_->Kill();
    // The same folder again, so this is a restart of the game with no server to ask. The stored
    // account has to be enough to count as signed in.
    ServiceManager& offline = Machine("home", "Mira");
    ASSERT_TRUE(ServiceManager::UserLogin) << "a known account is signed out by an outage";
    auto& services = engine::platform::GameServices::Current();
    services.UnlockAchievement("achievement_newcomer", nullptr);
    services.ReportScore("leaderboard_endless_01__best_record", 640, nullptr);
    services.UnlockAchievement("achievement_newcomer", nullptr);
    Play(3, 50);
    ASSERT_TRUE(Saving::saveData(true));
    Pump([] { return false; }, 0.5);
    // Four requests were made, but the repeated achievement is held once. Half a second of failing
    // to send must not drop the rest.
    EXPECT_EQ(offline.queue().Size(), 3u);

    server_->Start();
    // A new manager starts here, so the three requests must have been kept in the data folder to
    // go out at all.
    ServiceManager& back = Machine("home", "Mira");  // the player quit and came back
    ASSERT_TRUE(Pump([&] { return Drained(back); }, 10.0));
    Pump([] { return false; }, 0.5);  // nothing more goes out
    // Counted without a status, so a second attempt would show up whatever the server answered.
    EXPECT_EQ(server_->Served("POST /v1/achievements"), 1u);
    EXPECT_EQ(server_->Served("POST /v1/cups/endless_01_best/distances"), 1u);
    EXPECT_EQ(server_->Served("PUT /v1/save"), 1u);
}

TEST_F(ServicesNet, TwoPlayersAreRankedOnACupLeaderboardByTheirBestRuns) {
    const std::pair<const char*, int64_t> players[] = {{"Ann", 700}, {"Bo", 900}, {"Cy", 300}};
    for (const auto& [name, best] : players) {
        ServiceManager& m = Machine(name);
        // Stays empty until the answer arrives, which tells "no answer yet" from "refused".
        std::optional<bool> confirmed;
        engine::platform::GameServices::Current().ReportScore(
            "leaderboard_endless_01__best_record", best, [&](bool ok) { confirmed = ok; });
        ASSERT_TRUE(Pump([&] { return confirmed.has_value(); })) << name;
        EXPECT_TRUE(*confirmed) << name;
        EXPECT_TRUE(Drained(m));
    }
    // A second cup has no leaderboard: nothing is sent for it.
    std::optional<bool> cupTwo;
    engine::platform::GameServices::Current().ReportScore("leaderboard_endless_02__best_record",
                                                          5000, [&](bool ok) { cupTwo = ok; });
    // Checked without pumping: the refusal must come at once, as no request is made.
    EXPECT_EQ(cupTwo, false);

    // Ann's folder holds her account, so this is the same player again and the board must still
    // have three rows.
    ServiceManager& ann = Machine("Ann");
    std::optional<ServicesClient::Board> board;
    ann.client().Leaderboard(game::services::IDsManager::GetBestScoreID(1), "best",
                             [&](const auto&, const auto& b) { board = b; });
    ASSERT_TRUE(Pump([&] { return board.has_value(); }));
    ASSERT_EQ(board->top.size(), 3u);
    EXPECT_EQ(board->top[0].name, "Bo");
    EXPECT_EQ(board->top[1].name, "Ann");
    EXPECT_EQ(board->top[2].name, "Cy");
    ASSERT_TRUE(board->mine);
    // Ranks count from 1: 900, 700, 300 puts Ann second.
    EXPECT_EQ(board->mine->rank, 2);
}

TEST_F(ServicesNet, ACloudCopyThatIsOlderOrUnreadableIsKeptAsideAndTheDeviceKeepsItsRecord) {
    ServiceManager& home = Machine("home", "Mira");
    Play(4, 40);
    ASSERT_TRUE(Saving::saveData(true));
    ASSERT_TRUE(Pump([&] { return Drained(home); }));
    CopyAccount("home", "away");
    ServiceManager& away = Machine("away");
    Play(30, 3000);  // this machine is further than the cloud copy
    // With false the record is stored but not uploaded, so the cloud still holds the 4 stars when
    // the load is asked for.
    ASSERT_TRUE(Saving::saveData(false));
    away.SetCloudSave(ServiceManager::kLoad);
    ASSERT_TRUE(Pump([&] { return !away.keptAside().empty(); }));
    EXPECT_EQ(quits_, 0);
    EXPECT_EQ(StoredValue("away", P::player, "gifts"), "3000");
    std::string why;
    EXPECT_TRUE(Saving::DecodeStored(ReadFile(away.keptAside()), why)) << "not the cloud copy";

    // An upload from here does happen (it is further); one from a machine behind does not.
    ASSERT_TRUE(Saving::saveData(true));
    ASSERT_TRUE(Pump([&] { return Drained(away); }));
    // This folder still has Mira's account, but the cloud now holds 30 stars from the other
    // machine.
    ServiceManager& behind = Machine("home", "Mira");
    Play(5, 50);
    ASSERT_TRUE(Saving::saveData(true));
    // An upload held back by the larger cloud copy has to leave the queue as well, or this wait
    // would run out.
    ASSERT_TRUE(Pump([&] { return Drained(behind); }));
    // The 4 stars from home and the 30 from away; the 5 stars must not add a third.
    EXPECT_EQ(server_->Served("PUT /v1/save 200"), 2u) << "a copy with more stars was overwritten";
}
