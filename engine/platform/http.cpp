#include "engine/platform/http.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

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

Pool& ThePool() {
    static Pool pool;
    static const bool registered = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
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
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "curl_easy_init failed";
        return response;
    }
    Transfer transfer{&response, request.maxBodyBytes};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required on worker threads
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers)
        headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!request.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code == CURLE_OK) {
        response.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.error = error[0] ? error : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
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
