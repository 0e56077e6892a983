// WebServerTest -- what the server sends each page, served over a socket
// pair as a parent process serves it (--web-fd): the test holds the
// parent's end, opens pages by frames and reads every frame the pages'
// writers send.

#include "web/WebServer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace tessarel;

namespace {

enum : unsigned char { frameOpen = 1, frameMessage = 2, frameClose = 3 };

std::string frame(std::uint32_t page, unsigned char kind, const std::string& payload) {
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size()) + 5;
    std::string f;
    for (int shift = 24; shift >= 0; shift -= 8) f += static_cast<char>(length >> shift);
    for (int shift = 24; shift >= 0; shift -= 8) f += static_cast<char>(page >> shift);
    f += static_cast<char>(kind);
    return f + payload;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads whole frames from fd into `pages` (each page's messages in the
// order they came) until `enough` holds or two seconds pass without a byte.
template <typename Enough>
void readFrames(int fd, std::map<std::uint32_t, std::vector<std::string>>& pages, Enough enough) {
    std::string data;
    while (!enough()) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) return;
        char buffer[1 << 16];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        data.append(buffer, static_cast<std::size_t>(n));
        while (data.size() >= 9) {
            auto word = [&](std::size_t at) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 24 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3]));
            };
            const std::uint32_t length = word(0);
            if (data.size() < 4 + length) break;
            if (static_cast<unsigned char>(data[8]) == frameMessage)
                pages[word(4)].push_back(data.substr(9, length - 5));
            data.erase(0, 4 + length);
        }
    }
}

// The next input the server has taken from the pages, waiting for it.
bool nextInput(WebServer& server, WebInput& in) {
    for (int tries = 0; tries < 200; tries++) {
        if (server.takeInput(in)) return true;
        pollfd p{server.wakeFd(), POLLIN, 0};
        poll(&p, 1, 10);
    }
    return false;
}

// Until the pages' writers have taken everything queued (a frame they are
// writing is no longer queued).
bool allTaken(WebServer& server) {
    for (int tries = 0; tries < 200 && server.queuedBytes() != 0; tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return server.queuedBytes() == 0;
}

std::string wholeOf(std::size_t bytes) {
    std::string text = "S 1025 825\nC\n";
    while (text.size() < bytes) text += "F 2 10 20 30 40\n";
    return text;
}

}  // namespace

// Page 7 asks, and its answer is queued while its writer is stuck in a
// whole drawing far larger than the socket holds; then every page falls
// behind (a batch past maxQueuedDrawing) and gets a whole drawing, which
// drops what drawing waited. The answers still reach page 7, in the order
// they were queued, ahead of the drawing that was waiting with them; page 9
// gets the drawings alone.
TEST(WebServer, aReplyGoesToItsPageOnlyAndSurvivesWholeDrawingsAndFallingBehind) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const int parent = ends[0];
    WebServer server;
    ASSERT_TRUE(server.startOnDescriptor(ends[1]));
    ASSERT_TRUE(writeAll(parent, frame(7, frameOpen, "") + frame(9, frameOpen, "") +
                                     frame(7, frameMessage, "? 41")));
    WebInput asked{};
    ASSERT_TRUE(nextInput(server, asked));
    ASSERT_EQ(asked.kind, pageAsked);
    ASSERT_EQ(asked.word, 41);
    ASSERT_TRUE(server.wholeDrawingWanted());

    WebDrawing big, small;
    big.text = wholeOf(4u << 20);
    small.text = "S 1025 825\nC\nF 3 1 2 3 4\n";
    server.sendWhole(big);
    ASSERT_TRUE(allTaken(server));  // both writers hold their copy; the socket is full

    EXPECT_TRUE(server.reply(asked.page, pageAnswer(asked.word)));
    WebBatch past;
    past.put(WebBatch::noItem, std::string(maxQueuedDrawing + 1, 'U'));
    server.sendChanges(past);  // every page falls behind
    EXPECT_TRUE(server.wholeDrawingWanted());
    EXPECT_TRUE(server.reply(asked.page, "! 42"));
    server.sendWhole(small);
    EXPECT_FALSE(server.wholeDrawingWanted());
    EXPECT_FALSE(server.reply(asked.page + 100, "! 43"));  // no such page

    std::map<std::uint32_t, std::vector<std::string>> got;
    readFrames(parent, got, [&] { return got[7].size() >= 4 && got[9].size() >= 2; });
    const std::vector<std::string> to7 = {big.text, "! 41", "! 42", small.text};
    const std::vector<std::string> to9 = {big.text, small.text};
    EXPECT_TRUE(got[7] == to7) << got[7].size() << " messages to page 7";
    EXPECT_TRUE(got[9] == to9) << got[9].size() << " messages to page 9";
    // Nothing more comes to either page.
    readFrames(parent, got, [&] { return got[7].size() > 4 || got[9].size() > 2; });
    EXPECT_EQ(got[7].size(), 4u);
    EXPECT_EQ(got[9].size(), 2u);
    server.stop();
    close(parent);
}

// An answer is no frame of drawing: the page does not count it back (k N),
// so it neither waits for the page's pacing nor holds back its changes.
TEST(WebServer, aReplyIsNotPacedAndPacesNothing) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const int parent = ends[0];
    WebServer server;
    ASSERT_TRUE(server.startOnDescriptor(ends[1]));
    ASSERT_TRUE(writeAll(parent, frame(3, frameOpen, "") + frame(3, frameMessage, "? 1")));
    WebInput asked{};
    ASSERT_TRUE(nextInput(server, asked));
    WebDrawing whole, change;
    whole.text = "S 10 10\nC\n";
    change.text = "F 2 0 0 1 1\n";
    server.sendWhole(whole);
    server.sendChanges(change);  // in flight: the whole drawing and this, two frames undrawn
    ASSERT_TRUE(allTaken(server));
    server.sendChanges(change);  // waits until the page has drawn one
    EXPECT_TRUE(server.reply(asked.page, pageAnswer(1)));
    std::map<std::uint32_t, std::vector<std::string>> got;
    readFrames(parent, got, [&] { return got[3].size() >= 3; });
    EXPECT_TRUE(got[3] == std::vector<std::string>({whole.text, change.text, "! 1"}));
    server.reply(asked.page, pageAnswer(2));
    ASSERT_TRUE(writeAll(parent, frame(3, frameMessage, "k 1")));
    readFrames(parent, got, [&] { return got[3].size() >= 5; });
    EXPECT_TRUE(got[3] ==
                std::vector<std::string>({whole.text, change.text, "! 1", "! 2", change.text}))
        << got[3].size() << " messages";
    server.stop();
    close(parent);
}
