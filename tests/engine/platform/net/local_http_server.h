#pragma once
// A cpp-httplib server on 127.0.0.1 for network tests (nothing leaves the machine), and the
// helpers that wait for answers the way the game does: by polling Http on this thread.
#include "engine/platform/http.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

namespace net_test {

class LocalHttpServer {
  public:
    explicit LocalHttpServer(httplib::Server::Handler handler) {
        server_.Get(".*", [this, handler](const httplib::Request& q, httplib::Response& r) {
            ++requests;
            handler(q, r);
        });
        // Without the library's default port sharing (SO_REUSEPORT), the system can hand two
        // tests running side by side the same port, and one would answer the other's requests.
        server_.set_socket_options([](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::atomic<int> requests{0};

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// An address where nothing listens: a port the system just handed out and took back.
inline std::string RefusingUrl() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

inline std::string HttpDate(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

// Polls until done() holds or the deadline passes; false on the deadline.
inline bool PollUntil(const std::function<bool()>& done, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::platform::Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace net_test
