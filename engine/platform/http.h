#pragma once
// HTTP requests on worker threads, answered on the main thread. Send starts a request on its
// own worker and returns at once; when the request ends (answered, failed or timed out) its
// completion is queued, and Poll, called once per frame by the main loop, runs the queued
// completions on the caller's thread. Engine::Reset drops every completion not yet run, so
// answers of an earlier test never reach a later one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::platform {

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::string> headers;  // "Name: value" lines
    std::string body;                  // sent when not empty
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    size_t maxBodyBytes = 1 << 20;  // the rest of a longer body is dropped
};

struct HttpResponse {
    bool ok = false;  // an HTTP answer arrived (of any status)
    long status = 0;
    std::string error;                                         // why not, when !ok
    std::vector<std::pair<std::string, std::string>> headers;  // in order, names as sent
    std::string body;

    // The first header of that name, ignoring case.
    std::optional<std::string> Header(std::string_view name) const;
};

class Http {
  public:
    using Completion = std::function<void(const HttpResponse&)>;
    static void Send(HttpRequest request, Completion done);
    // Runs the completions of finished requests; returns how many ran. Main thread only.
    static int Poll();
    static int InFlight();  // requests whose completion has not run yet

    // An HTTP date (IMF-fixdate, RFC 850 or asctime form) as seconds since 1970-01-01 UTC.
    static std::optional<int64_t> ParseDate(std::string_view text);
};

}  // namespace engine::platform
