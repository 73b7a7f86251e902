// The update check: the answer's tokens, the HTTP exchange against a server of our own on
// 127.0.0.1, servers that cannot be reached or never answer, and the frame applying it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "Recorders.h"
#include "TestSupport.h"
#include "app/Game.h"
#include "core/Helpers.h"
#include "core/platform/UpdateCheck.h"
#include "gui/Widget.h"
#include "ui/GUI.h"

namespace {

using game::FocusCheck;
using game::UpdateCheckResult;

// A server for one connection on 127.0.0.1. It reads the request, then either sends its
// response and closes, or (`hold`) keeps the connection open until the client hangs up.
// Every wait is bounded, so a broken client fails the test instead of hanging it.
class LocalServer {
public:
    static constexpr int kBoundMs = 20000;

    explicit LocalServer(std::string response, bool hold = false) : response(std::move(response)), hold(hold) {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(listener, 4), 0);
        socklen_t length = sizeof(address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        boundPort = ntohs(address.sin_port);
        worker = std::thread([this] { serve(); });
    }

    ~LocalServer() {
        if (worker.joinable()) worker.join();
        ::close(listener);
    }

    unsigned short port() const { return boundPort; }

    // Waits (bounded) until the request has arrived.
    bool waitForRequest() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(kBoundMs), [this] { return requestSeen; });
    }

    // Waits for the server to end; true when it ended because the client hung up.
    bool clientHungUp() {
        if (worker.joinable()) worker.join();
        return hungUp;
    }

    std::string request() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

private:
    static bool readable(int fd) {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, kBoundMs) > 0;
    }

    void serve() {
        if (!readable(listener)) return;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        std::string text;
        char buffer[1024];
        while (text.find("\r\n\r\n") == std::string::npos && readable(client)) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            received = text;
            requestSeen = true;
        }
        changed.notify_all();
        if (!response.empty()) ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
        if (hold) hungUp = readable(client) && ::recv(client, buffer, sizeof(buffer), 0) <= 0;
        ::close(client);
    }

    std::string response;
    bool hold;
    int listener = -1;
    unsigned short boundPort = 0;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable changed;
    std::string received;
    bool requestSeen = false;
    bool hungUp = false;
};

std::string okResponse(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

game::UpdateServer localServer(unsigned short port, int timeoutMs = 10000) {
    game::UpdateServer server;
    server.host = "127.0.0.1";
    server.port = port;
    server.timeoutMs = timeoutMs;
    return server;
}

// A port on 127.0.0.1 that nothing listens on.
unsigned short closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Runs frames' worth of `applyUpdateCheckResult` until the check has been collected.
bool collectUpdateCheck(game::Game& game) {
    for (int frame = 0; frame < 4000 && game.updateThread; ++frame) {
        game.applyUpdateCheckResult();
        if (game.updateThread) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return game.updateThread == nullptr;
}

struct TokenCase {
    const char* body;
    bool newBuild;
    FocusCheck focus;
};

TEST(UpdateAnswer, TokensServedFromALocalServer) {
    const TokenCase cases[] = {
        {"NEW_BUILD_AVAILABLE,focuscheck=yes", true, FocusCheck::Yes},
        {"focuscheck=no", false, FocusCheck::No},
        {"focuscheck=yes,focuscheck=no", false, FocusCheck::No},
        {"focuscheck=no,NEW_BUILD_AVAILABLE,focuscheck=yes", true, FocusCheck::Yes},
        {",,NEW_BUILD_AVAILABLE,", true, FocusCheck::None},
        {"focuscheck=no\n", false, FocusCheck::None},        // a trailing line break is part of the token
        {"NEW_BUILD_AVAILABLE\r\n", false, FocusCheck::None},
        {"NEW_BUILD_AVAILABLE, focuscheck=no", true, FocusCheck::None}, // blanks are not removed
        {"new_build_available,FOCUSCHECK=NO", false, FocusCheck::None},
        {"NEW_BUILD_AVAILABLEfocuscheck=no", false, FocusCheck::None},
        {"focuscheck=maybe,focuscheck=", false, FocusCheck::None},
        {"", false, FocusCheck::None},
    };
    for (const TokenCase& c : cases) {
        LocalServer server(okResponse(c.body));
        const std::string body = game::fetchUpdateAnswer(localServer(server.port()), nullptr);
        EXPECT_EQ(body, c.body);
        const UpdateCheckResult result = game::parseUpdateAnswer(body);
        EXPECT_EQ(result.newBuildAvailable, c.newBuild) << c.body;
        EXPECT_EQ(result.focusCheck, c.focus) << c.body;
    }
}

TEST(UpdateAnswer, RequestIsOneHttp10GetOfTheCheckPath) {
    LocalServer server(okResponse("focuscheck=no"));
    game::fetchUpdateAnswer(localServer(server.port()), nullptr);
    const std::string request = server.request();
    EXPECT_EQ(request.substr(0, request.find("\r\n") + 2),
              "GET /derorariv/versioncheck.php?build=7&conf=1&os=win HTTP/1.0\r\n");
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1\r\n"), std::string::npos) << request;
    EXPECT_EQ(request.size(), request.find("\r\n\r\n") + 4) << "a GET carries no body";
}

TEST(UpdateAnswer, BodyOfAResponse) {
    struct Case {
        const char* response;
        const char* body;
    };
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\nfocuscheck=no", "focuscheck=no"},
        {"HTTP/1.1 404 Not Found\r\nServer: x\r\n\r\nfocuscheck=no", "focuscheck=no"}, // status not looked at
        {"HTTP/1.0 200 OK\r\nContent-Length: 13\r\n\r\nfocuscheck=noGARBAGE", "focuscheck=no"},
        {"HTTP/1.0 200 OK\r\ncontent-length:  3\r\n\r\nabcdef", "abc"},
        {"HTTP/1.0 200 OK\nContent-Type: text/plain\n\nNEW_BUILD_AVAILABLE", "NEW_BUILD_AVAILABLE"},
        {"HTTP/1.0 200 OK\r\n\r\n", ""},
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n", ""}, // the header never ended
        {"NEW_BUILD_AVAILABLE", ""},                               // not an HTTP answer at all
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(game::httpResponseBody(c.response), c.body) << c.response;
}

TEST(UpdateAnswer, ContentLengthEndsAnAnswerWhoseConnectionStaysOpen) {
    LocalServer server("HTTP/1.0 200 OK\r\nContent-Length: 13\r\n\r\nfocuscheck=no", /*hold=*/true);
    // Far longer than the test may take: only the announced length can end the exchange.
    EXPECT_EQ(game::fetchUpdateAnswer(localServer(server.port(), 3600 * 1000), nullptr), "focuscheck=no");
    EXPECT_TRUE(server.clientHungUp());
}

THREAD_SUITE(UpdateCheck);

TEST(UpdateCheck, UnreachableServersGiveNoAnswer) {
    game::UpdateServer refused = localServer(closedPort());
    EXPECT_EQ(game::fetchUpdateAnswer(refused, nullptr), "");

    game::UpdateServer unroutable; // a documentation-only address: nothing ever answers there
    unroutable.host = "192.0.2.1";
    unroutable.timeoutMs = 200;
    EXPECT_EQ(game::fetchUpdateAnswer(unroutable, nullptr), "");

    game::UpdateServer unknown;
    unknown.host = "update.derorariv.invalid";
    unknown.timeoutMs = 200;
    EXPECT_EQ(game::fetchUpdateAnswer(unknown, nullptr), "");
}

TEST(UpdateCheck, ServerThatNeverAnswersTimesOut) {
    LocalServer server("", /*hold=*/true);
    EXPECT_EQ(game::fetchUpdateAnswer(localServer(server.port(), 300), nullptr), "");
    EXPECT_TRUE(server.clientHungUp()) << "the client waited for the server instead of its own time limit";
}

TEST(UpdateCheck, HalfAnAnswerCountsAsNone) {
    // The server stops talking after the header; the check's time limit ends the exchange.
    LocalServer server("HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\nfocuscheck=no", /*hold=*/true);
    EXPECT_EQ(game::fetchUpdateAnswer(localServer(server.port(), 300), nullptr), "");
    EXPECT_TRUE(server.clientHungUp());
}

struct FrameCase {
    const char* body;
    bool pausedBefore;
    bool focusPausingBefore;
    bool pausedAfter;
    bool focusPausingAfter;
    bool message;
};

TEST(UpdateCheck, FrameAppliesTheAnswer) {
    const FrameCase cases[] = {
        // Paused without focus: the answer resumes the game and stops pausing on focus loss.
        {"focuscheck=no", true, true, false, false, false},
        {"NEW_BUILD_AVAILABLE,focuscheck=yes", false, true, false, true, true},
        {"focuscheck=yes", true, false, true, true, false},
        {"something else entirely", true, true, true, true, false},
    };
    for (const FrameCase& c : cases) {
        LocalServer server(okResponse(c.body));
        game::Game game;
        game.gui = new game::GUI(game.interfaceHost());
        game.gui->screenSizeWithoutWindow = sf::Vector2u(1280, 720);
        game.updateCheck.server = localServer(server.port());
        game.paused = c.pausedBefore;
        game.focusPausing = c.focusPausingBefore;
        bool collected = false;
        const std::string printed = testsupport::captureStdout([&] {
            game.startUpdateCheck();
            collected = collectUpdateCheck(game);
        });
        ASSERT_TRUE(collected) << c.body;
        EXPECT_EQ(game.paused, c.pausedAfter) << c.body;
        EXPECT_EQ(game.focusPausing, c.focusPausingAfter) << c.body;
        // The new build is offered as a yes/no question in the global layer; its "yes" is
        // recognised by the window's id.
        gui::Widget* box = game.gui->getRootWidget(game::GUI_ROOT_GLOBAL)->getWidgetWithID(game::hash("vUpdateWnd"), false);
        ASSERT_EQ(box != nullptr, c.message) << c.body;
        if (box) {
            EXPECT_EQ(box->userInts[3], game::WINDOW_MODE_MESSAGE_BOX);
            EXPECT_EQ(box->userInts[2], 1);
            EXPECT_NE(box->getWidgetWithID(game::GUI_ID_YES, false), nullptr);
            EXPECT_NE(box->getWidgetWithID(game::GUI_ID_NO, false), nullptr);
        }
        EXPECT_EQ(printed, "") << c.body;
    }
}

TEST(UpdateCheck, UnreachableServerLeavesTheGameAsItWas) {
    game::Game game;
    game.updateCheck.server = localServer(closedPort());
    game.paused = true;
    bool collected = false;
    EXPECT_EQ(testsupport::captureStdout([&] {
                  game.startUpdateCheck();
                  collected = collectUpdateCheck(game);
              }),
              "");
    ASSERT_TRUE(collected);
    EXPECT_TRUE(game.paused);
    EXPECT_TRUE(game.focusPausing);

    // One check per run: a second start asks nothing.
    game.startUpdateCheck();
    EXPECT_EQ(game.updateThread, nullptr);
}

TEST(UpdateCheck, EndOfLoadingStartsItAndTheFrameAppliesTheAnswer) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / "data");
    testsupport::WorkingDirectory cwd(dir.path());
    LocalServer server(okResponse("focuscheck=no"));
    testsupport::HeadlessGame headless;
    game::Game& g = headless.game;
    g.updateCheck.server = localServer(server.port());
    g.frameInput.restartClock = [] { return 16; };
    g.frameInput.pollEvent = [](sf::Event&) { return false; };
    g.frameInput.sleepMilliseconds = [](int) {};
    testsupport::captureStdout([&] { g.setState(game::STATE_LOADING); });
    g.paused = true; // the window has no focus

    g.loadingDone = true;
    testsupport::captureStdout([&] { g.runFrame(); });
    ASSERT_EQ(g.state, game::STATE_MAIN_MENU);
    ASSERT_NE(g.updateThread, nullptr);
    ASSERT_TRUE(server.waitForRequest());
    for (int frame = 0; frame < 4000 && g.updateThread; ++frame) {
        g.runFrame();
        if (g.updateThread) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(g.updateThread, nullptr);
    EXPECT_FALSE(g.paused);
    EXPECT_FALSE(g.focusPausing);
}

TEST(UpdateCheck, FramesGoOnWhileTheServerIsSilentAndExitDoesNotWaitForIt) {
    LocalServer server("", /*hold=*/true);
    {
        auto game = std::make_unique<game::Game>();
        // A limit no test run reaches: only the end of the program may stop this exchange.
        game->updateCheck.server = localServer(server.port(), 3600 * 1000);
        game->paused = true;
        game->startUpdateCheck();
        ASSERT_TRUE(server.waitForRequest());
        for (int frame = 0; frame < 3; ++frame) game->applyUpdateCheckResult();
        EXPECT_NE(game->updateThread, nullptr);
        EXPECT_TRUE(game->paused);
        EXPECT_TRUE(game->focusPausing);
        // The program ends: the check is told to give up and joined.
        game.reset();
    }
    EXPECT_TRUE(server.clientHungUp()) << "the exit waited for the server";
}

} // namespace
