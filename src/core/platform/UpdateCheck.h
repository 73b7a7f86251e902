#pragma once
// The once-per-run question to the update server whether a newer build exists. The answer
// can also turn pausing on focus loss on or off. The exchange runs on its own thread, so a
// slow or absent server never stalls a frame; the main thread applies the answer.
#include <atomic>
#include <cstdint>
#include <string>

#include "core/platform/WebAddresses.h"

namespace game {

enum class FocusCheck : uint8_t {
    None, // the answer held no focus-check token
    Yes,  // "focuscheck=yes"
    No,   // "focuscheck=no"
};

struct UpdateCheckResult {
    bool newBuildAvailable = false;
    FocusCheck focusCheck = FocusCheck::None; // the last focus-check token wins
};

// Where the check asks and how long the whole exchange (connection, request, answer) may
// take. The game uses the defaults; tests point it at a server of their own.
struct UpdateServer {
    std::string host = kUpdateHost;
    unsigned short port = kUpdatePort;
    int timeoutMs = 10000;
};

// What the game and its check thread share. `result` and `finished` are written by the thread
// and read by the main thread under the game's mutex; `cancelled` asks a running exchange to
// give up at once (the program is ending).
struct UpdateCheckState {
    UpdateServer server;
    UpdateCheckResult result;
    bool started = false;
    bool finished = false;
    std::atomic<bool> cancelled{false};
};

inline constexpr const char* kUpdateCheckPath = "/derorariv/versioncheck.php?build=7&conf=1&os=win";
inline constexpr const char* kNewBuildToken = "NEW_BUILD_AVAILABLE";
inline constexpr const char* kFocusCheckOnToken = "focuscheck=yes";
inline constexpr const char* kFocusCheckOffToken = "focuscheck=no";

// The request bytes: an HTTP/1.0 GET of the check path, no body.
std::string buildUpdateRequest(const std::string& host);

// The tokens of an answer body, separated by ","; a token counts only when it is exactly one
// of the known ones (nothing is trimmed, so "focuscheck=no\n" is foreign).
UpdateCheckResult parseUpdateAnswer(const std::string& body);

// The body of a complete HTTP response: the bytes after the blank line that ends the header,
// cut to Content-Length when the header gives one. "" for anything that is not an HTTP
// response. The status code does not matter.
std::string httpResponseBody(const std::string& response);

// Sends the request and waits for the answer at most `server.timeoutMs`, giving up early when
// `cancel` becomes true. The body of the answer, or "" when there is none (no network, no
// server, a refused, stalled or cancelled exchange, an answer too large to be one).
std::string fetchUpdateAnswer(const UpdateServer& server, const std::atomic<bool>* cancel);

} // namespace game
