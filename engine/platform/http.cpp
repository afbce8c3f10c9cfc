#include "engine/platform/http.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <type_traits>

namespace engine::platform {

namespace {

struct Finished {
    Http::Completion done;
    HttpResponse response;
};

struct Worker {
    std::thread thread;
    std::atomic<bool> finished{false};
};

// Workers are joined when they are done (at the next Send) and at exit; a request still running
// at exit is aborted through the progress callback rather than waited for.
struct Pool {
    std::mutex mutex;
    std::deque<Finished> queue;
    std::list<Worker> workers;
    std::atomic<uint64_t> generation{0};
    std::atomic<bool> stopping{false};
    std::atomic<int> inFlight{0};

    ~Pool() {
        stopping = true;
        for (auto& w : workers) w.thread.join();
    }
    void JoinFinished() {
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->finished) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// libcurl is loaded by the first request's worker, not with the program: the network stack
// and the dozens of libraries under it (TLS, Kerberos, LDAP, SSH) cost a start-up that sends
// nothing, or sends from a worker, about as much as all the rest of the loading.
struct Curl {
    std::string error;  // why libcurl is unusable; empty when it loaded
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

constexpr const char* kCurlLibrary = "libcurl.so.4";

// OpenSSL, under libcurl, tears itself down from an exit handler that it registers while it
// starts. It starts here, on a worker: a process that exits meanwhile ran that handler beside
// the start still going and crashed in it. The workers are stopped at exit anyway and the
// system takes the rest back, so OpenSSL is asked to register no handler (a build of libcurl
// on another TLS library has no such entry point and needs nothing).
void KeepTlsThroughExit(void* curl) {
    using InitCrypto = int (*)(uint64_t options, const void* settings);
    constexpr uint64_t kNoExitHandler = 0x00080000;  // OPENSSL_INIT_NO_ATEXIT
    if (auto init = reinterpret_cast<InitCrypto>(dlsym(curl, "OPENSSL_init_crypto")))
        init(kNoExitHandler, nullptr);
}

Curl LoadCurl() {
    Curl c;
    void* so = dlopen(kCurlLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (!so) {
        const char* why = dlerror();
        c.error = std::string(kCurlLibrary) + " cannot be loaded: " + (why ? why : "not found");
        return c;
    }
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(so, name));
        if (!fn && c.error.empty()) c.error = std::string(kCurlLibrary) + " lacks " + name;
    };
    find(c.easy_init, "curl_easy_init");
    find(c.easy_setopt, "curl_easy_setopt");
    find(c.easy_perform, "curl_easy_perform");
    find(c.easy_getinfo, "curl_easy_getinfo");
    find(c.easy_strerror, "curl_easy_strerror");
    find(c.easy_cleanup, "curl_easy_cleanup");
    find(c.slist_append, "curl_slist_append");
    find(c.slist_free_all, "curl_slist_free_all");
    decltype(&curl_global_init) global_init = nullptr;
    find(global_init, "curl_global_init");
    KeepTlsThroughExit(so);
    if (c.error.empty() && global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        c.error = std::string(kCurlLibrary) + " did not start";
    if (!c.error.empty()) engine::core::log::Error("HTTP: {}; no request can be sent", c.error);
    return c;  // the library stays loaded for the rest of the process
}

// Loaded once, by whichever worker asks first; the others wait for it.
const Curl& TheCurl() {
    static const Curl curl = LoadCurl();
    return curl;
}

Pool& ThePool() {
    static Pool pool;
    static const bool registered = [] {
        engine::core::Engine::OnReset([] {
            std::lock_guard lock(pool.mutex);
            pool.generation++;
            pool.inFlight -= int(pool.queue.size());
            pool.queue.clear();
        });
        return true;
    }();
    (void)registered;
    return pool;
}

struct Transfer {
    HttpResponse* response;
    size_t maxBody;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const size_t room = t->maxBody - std::min(t->maxBody, t->response->body.size());
    t->response->body.append(data, std::min(n, room));
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<HttpResponse*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        response->headers.clear();  // a new answer (after a 100 Continue, say) starts over
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == line.npos) return n;
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        return std::string(s);
    };
    response->headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return n;
}

int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return ThePool().stopping ? 1 : 0;
}

HttpResponse Perform(const HttpRequest& request) {
    HttpResponse response;
    const Curl& lib = TheCurl();
    if (!lib.error.empty()) {
        response.error = lib.error;
        return response;
    }
    CURL* curl = lib.easy_init();
    if (!curl) {
        response.error = "curl_easy_init failed";
        return response;
    }
    Transfer transfer{&response, request.maxBodyBytes};
    char error[CURL_ERROR_SIZE] = {};
    lib.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required on worker threads
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    lib.easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers)
        headers = lib.slist_append(headers, line.c_str());
    lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!request.body.empty()) {
        lib.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    const CURLcode code = lib.easy_perform(curl);
    lib.slist_free_all(headers);
    if (code == CURLE_OK) {
        response.ok = true;
        lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.error = error[0] ? error : lib.easy_strerror(code);
    }
    lib.easy_cleanup(curl);
    return response;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

int MonthIndex(std::string_view name) {
    static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (name == kMonths[i]) return i + 1;
    return 0;
}

std::optional<int64_t> ToUnix(int year, int month, int day, int h, int m, int s) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || day < 1 || day > kDays[month - 1] || (month == 2 && day == 29 && !leap))
        return std::nullopt;
    if (h > 23 || m > 59 || s > 60 || h < 0 || m < 0 || s < 0) return std::nullopt;
    return DaysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + h * 3600 + m * 60 + s;
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

void Http::Send(HttpRequest request, Completion done) {
    Pool& pool = ThePool();
    pool.JoinFinished();
    pool.inFlight++;
    Worker& worker = pool.workers.emplace_back();
    const uint64_t generation = pool.generation;
    worker.thread = std::thread([&pool, &worker, generation, request = std::move(request),
                                 done = std::move(done)]() mutable {
        HttpResponse response = Perform(request);
        {
            std::lock_guard lock(pool.mutex);
            if (generation == pool.generation)
                pool.queue.push_back({std::move(done), std::move(response)});
            else
                pool.inFlight--;
        }
        worker.finished = true;
    });
}

int Http::Poll() {
    Pool& pool = ThePool();
    std::deque<Finished> ready;
    {
        std::lock_guard lock(pool.mutex);
        ready.swap(pool.queue);
    }
    int ran = 0;
    for (auto& f : ready) {
        pool.inFlight--;
        f.done(f.response);
        ++ran;
    }
    return ran;
}

int Http::InFlight() {
    return ThePool().inFlight;
}

std::optional<int64_t> Http::ParseDate(std::string_view text) {
    const std::string s(text);
    char weekday[16] = {}, month[4] = {}, zone[4] = {};
    int day = 0, year = 0, h = 0, m = 0, sec = 0, used = 0;
    // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
    if (std::sscanf(s.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d %3[A-Z]%n", weekday,
                    &day, month, &year, &h, &m, &sec, zone, &used) == 8 &&
        size_t(used) == s.size() && std::string_view(zone) == "GMT")
        return ToUnix(year, MonthIndex(month), day, h, m, sec);
    // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"; two-digit years before 70 are this century's.
    if (std::sscanf(s.c_str(), "%15[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d %3[A-Z]%n", weekday,
                    &day, month, &year, &h, &m, &sec, zone, &used) == 8 &&
        size_t(used) == s.size() && std::string_view(zone) == "GMT")
        return ToUnix(year + (year < 70 ? 2000 : 1900), MonthIndex(month), day, h, m, sec);
    // asctime: "Sun Nov  6 08:49:37 1994"
    if (std::sscanf(s.c_str(), "%3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", weekday, month, &day,
                    &h, &m, &sec, &year, &used) == 7 &&
        size_t(used) == s.size())
        return ToUnix(year, MonthIndex(month), day, h, m, sec);
    return std::nullopt;
}

}  // namespace engine::platform
