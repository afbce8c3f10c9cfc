// sledge-services: the game-services server (sign-in, cloud saved games, achievements and
// leaderboards) for a family or a club: one process over a SQLite file, or several over one
// PostgreSQL database for a larger community; stops cleanly on SIGINT or SIGTERM. Exit 0 after a
// clean stop, 1 when it could not start.
#include "app/sledge-services/server.h"
#include "app/sledge-services/store.h"
#include "engine/core/log.h"

#include "build_info.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <thread>

namespace elog = engine::core::log;

int main(int argc, char** argv) {
    CLI::App app{"sledge-services: the game-services server for sledge"};
    app.set_version_flag("--version", std::string("sledge-services ") + sledge_build::kVersionText);
    std::string dbPath;
    int port = 0;
    std::string host = "0.0.0.0";
    services::ServerOptions options;
    app.add_option("--db", dbPath,
                   "the SQLite database file (created when missing), or a PostgreSQL connection "
                   "URI (postgresql://USER:PASSWORD@HOST:PORT/DATABASE)")
        ->required();
    app.add_option("--port", port, "the TCP port to listen on (0: any free one, logged)")
        ->required()
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", host, "the address to listen on")->capture_default_str();
    app.add_option("--rate", options.requestsPerSecond, "requests per second per player")
        ->capture_default_str();
    app.add_option("--burst", options.requestBurst, "requests a player may send at once")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // The signals go to one waiting thread, so stopping happens outside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const auto store = services::OpenStore(dbPath);
        services::Server server(*store, options);
        // Port 0: any free port, the one taken named in the log below.
        const bool bound =
            port == 0 ? (port = server.BindToAnyPort(host)) > 0 : server.Bind(host, port);
        if (!bound) {
            elog::Error("sledge-services: cannot listen on {}:{}", host, port);
            return 1;
        }
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            elog::Info("sledge-services: stopping");
            server.Stop();
        });
        elog::Info("sledge-services: serving {} on {}:{}", services::DescribeDb(dbPath), host,
                   port);
        server.Run();
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    } catch (const services::StoreError& e) {
        elog::Error("sledge-services: {}", e.what());
        return 1;
    }
    return 0;
}
