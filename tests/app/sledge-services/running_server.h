#pragma once
// The game-services server over a database (a SQLite file or a PostgreSQL URI), listening on a
// free port of 127.0.0.1 for one test (its own thread), stopped and joined when destroyed.
#include "app/sledge-services/server.h"
#include "app/sledge-services/store.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace services_test {

class RunningServer {
  public:
    RunningServer(const std::string& db, services::ServerOptions options)
        : store_(services::OpenStore(db)), server_(*store_, options) {
        port_ = server_.BindToAnyPort("127.0.0.1");
        thread_ = std::thread([this] { server_.Run(); });
        while (!server_.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RunningServer() {
        server_.Stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    std::unique_ptr<services::Store> store_;
    services::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace services_test
