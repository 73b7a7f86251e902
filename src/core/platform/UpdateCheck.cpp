#include "core/platform/UpdateCheck.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "core/Helpers.h"

namespace game {

namespace {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_THREAD__)
#define DERORARIV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DERORARIV_THREAD_SANITIZER 1
#endif
#endif
#ifndef DERORARIV_THREAD_SANITIZER
#define DERORARIV_THREAD_SANITIZER 0
#endif

// Waits are cut into slices this long so that a cancelled check ends promptly.
constexpr int kWaitSliceMs = 50;
// No answer of the update server comes near this; a longer one is not an answer.
constexpr size_t kLongestResponse = 64 * 1024;

bool isCancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

// Waits until the socket is ready for `events`. False when the deadline passes or the check
// is cancelled first.
bool waitForSocket(int fd, short events, Clock::time_point deadline, const std::atomic<bool>* cancel) {
    for (;;) {
        if (isCancelled(cancel)) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, kWaitSliceMs)));
        if (ready > 0) return true; // readiness or an error; the next call on the socket tells which
        if (ready < 0 && errno != EINTR) return false;
    }
}

#if !DERORARIV_THREAD_SANITIZER
// One name lookup run by the system's resolver on its own helper thread.
struct Lookup {
    std::string host;
    std::string port;
    addrinfo hints{};
    gaicb request{};
};

// Lookups that could not be called off when a check gave up: the resolver still writes into
// them, so they are kept (reachable) until it has finished and freed by a later lookup.
std::mutex g_abandonedMutex;
std::vector<Lookup*>* g_abandoned = new std::vector<Lookup*>();

void freeLookup(Lookup* lookup) {
    if (gai_error(&lookup->request) == 0 && lookup->request.ar_result) ::freeaddrinfo(lookup->request.ar_result);
    delete lookup;
}

void freeFinishedLookups() {
    std::lock_guard<std::mutex> lock(g_abandonedMutex);
    std::vector<Lookup*>& list = *g_abandoned;
    for (size_t i = 0; i < list.size();) {
        if (gai_error(&list[i]->request) == EAI_INPROGRESS) {
            ++i;
            continue;
        }
        freeLookup(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
#endif

// The addresses of a host (free them with freeaddrinfo), or nullptr when it has none or the
// deadline or a cancel comes first. A plain getaddrinfo could keep the check, and so the
// program's exit, waiting on an unanswered name server for as long as the resolver likes.
addrinfo* lookUpWithin(const std::string& host, unsigned short port, Clock::time_point deadline,
                       const std::atomic<bool>* cancel) {
#if DERORARIV_THREAD_SANITIZER
    // ThreadSanitizer cannot follow the helper thread the C library starts for a lookup and
    // crashes in it; its builds wait for the resolver instead.
    (void)deadline;
    (void)cancel;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    return ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0 ? found : nullptr;
#else
    freeFinishedLookups();
    auto* lookup = new Lookup();
    lookup->host = host;
    lookup->port = std::to_string(port);
    lookup->hints.ai_family = AF_UNSPEC;
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->port.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb* list[1] = {&lookup->request};
    if (::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) {
        delete lookup;
        return nullptr;
    }
    for (;;) {
        const int status = gai_error(&lookup->request);
        if (status != EAI_INPROGRESS) {
            addrinfo* found = status == 0 ? lookup->request.ar_result : nullptr;
            delete lookup;
            return found;
        }
        if (isCancelled(cancel) || Clock::now() >= deadline) {
            const int cancelled = gai_cancel(&lookup->request);
            if (cancelled == EAI_ALLDONE) continue; // finished meanwhile: collect it above
            if (cancelled == EAI_CANCELED) {
                delete lookup;
            } else {
                std::lock_guard<std::mutex> lock(g_abandonedMutex);
                g_abandoned->push_back(lookup);
            }
            return nullptr;
        }
        const timespec slice{0, kWaitSliceMs * 1000000L};
        gai_suspend(list, 1, &slice);
    }
#endif
}

// A connected non-blocking socket, or -1.
int connectWithin(const addrinfo& address, Clock::time_point deadline, const std::atomic<bool>* cancel) {
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return -1;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS && waitForSocket(fd, POLLOUT, deadline, cancel)) {
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return fd;
    }
    ::close(fd);
    return -1;
}

bool sendAll(int fd, const std::string& data, Clock::time_point deadline, const std::atomic<bool>* cancel) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) &&
            waitForSocket(fd, POLLOUT, deadline, cancel))
            continue;
        return false;
    }
    return true;
}

bool startsWithNoCase(const std::string& text, size_t at, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (at + i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Where the header of a response ends and its body begins; npos while it has not ended.
size_t bodyStart(const std::string& response) {
    const size_t crlf = response.find("\r\n\r\n");
    const size_t lf = response.find("\n\n");
    if (crlf != std::string::npos && (lf == std::string::npos || crlf < lf)) return crlf + 4;
    if (lf != std::string::npos) return lf + 2;
    return std::string::npos;
}

// The Content-Length the header gives, or -1.
long long contentLength(const std::string& response, size_t headerEnd) {
    size_t line = response.find('\n');
    while (line != std::string::npos && line + 1 < headerEnd) {
        const size_t start = line + 1;
        if (startsWithNoCase(response, start, "content-length:")) {
            size_t at = start + 15;
            while (at < headerEnd && (response[at] == ' ' || response[at] == '\t')) ++at;
            long long value = 0;
            bool digits = false;
            const long long longest = static_cast<long long>(kLongestResponse);
            while (at < headerEnd && std::isdigit(static_cast<unsigned char>(response[at])) && value < longest) {
                value = value * 10 + (response[at] - '0');
                digits = true;
                ++at;
            }
            return digits ? value : -1;
        }
        line = response.find('\n', start);
    }
    return -1;
}

// True once the response holds as many body bytes as its header announced.
bool responseComplete(const std::string& response) {
    const size_t start = bodyStart(response);
    if (start == std::string::npos) return false;
    const long long length = contentLength(response, start);
    return length >= 0 && response.size() - start >= static_cast<size_t>(length);
}

} // namespace

std::string buildUpdateRequest(const std::string& host) {
    return std::string("GET ") + kUpdateCheckPath + " HTTP/1.0\r\n" + "Host: " + host + "\r\n" +
           "User-Agent: Derorariv\r\n" + "\r\n";
}

UpdateCheckResult parseUpdateAnswer(const std::string& body) {
    UpdateCheckResult result;
    size_t start = 0;
    for (;;) {
        const size_t comma = body.find(',', start);
        const std::string token = body.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (token == kNewBuildToken)
            result.newBuildAvailable = true;
        else if (token == kFocusCheckOnToken)
            result.focusCheck = FocusCheck::Yes;
        else if (token == kFocusCheckOffToken)
            result.focusCheck = FocusCheck::No;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return result;
}

std::string httpResponseBody(const std::string& response) {
    if (!startsWithNoCase(response, 0, "HTTP/")) return std::string();
    const size_t start = bodyStart(response);
    if (start == std::string::npos) return std::string();
    std::string body = response.substr(start);
    const long long length = contentLength(response, start);
    if (length >= 0 && body.size() > static_cast<size_t>(length)) body.resize(static_cast<size_t>(length));
    return body;
}

std::string fetchUpdateAnswer(const UpdateServer& server, const std::atomic<bool>* cancel) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(server.timeoutMs);

    addrinfo* found = lookUpWithin(server.host, server.port, deadline, cancel);
    if (!found) return std::string();
    int fd = -1;
    for (const addrinfo* address = found; address && fd < 0 && !isCancelled(cancel); address = address->ai_next)
        fd = connectWithin(*address, deadline, cancel);
    ::freeaddrinfo(found);
    if (fd < 0) return std::string();

    std::string response;
    bool complete = false;
    if (sendAll(fd, buildUpdateRequest(server.host), deadline, cancel)) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n > 0) {
                response.append(buffer, static_cast<size_t>(n));
                if (response.size() > kLongestResponse) break;
                if (responseComplete(response)) {
                    complete = true;
                    break;
                }
                continue;
            }
            if (n == 0) { // an HTTP/1.0 server ends its answer by closing
                complete = true;
                break;
            }
            if ((errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) &&
                waitForSocket(fd, POLLIN, deadline, cancel))
                continue;
            break;
        }
    }
    ::close(fd);
    return complete ? httpResponseBody(response) : std::string();
}

} // namespace game
