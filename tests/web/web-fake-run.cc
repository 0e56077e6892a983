// web-fake-run -- the web server with a fixed drawing in place of a run, for
// the protocol and browser tests. Writes the address line on standard error,
// then every input of every page on standard output ("input KIND WORD X Y
// PAGE"), and sends a whole drawing to each page that wants one. Reads lines
// on standard input:
//   flood N     sends N batches of changes of 64 KiB each at once
//   status      prints "status PAGES QUEUED-BYTES"
//   last N      sends N batches of changes of 64 KiB each, the text "batch I"
//               at the end of batch I, and ends at once, as a run that
//               reaches its end does
//   items N     sends N batches that each draw item 5 anew, with the text
//               "item I", as a pane of a running circuit changes
//   quit        ends (as does F10 from a page, or the end of the input)
// Usage: web-fake-run [HOST [PORT [NAMES]]]
//        web-fake-run --print    writes the whole drawing on standard output

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "display/Window.h"
#include "web/WebServer.h"

using namespace tessarel;

// The drawing every page gets whole: a few commands of every kind, where the
// browser test looks for them.
static void wholeDrawing(WebDrawing& d) {
    static const char* const colours[numberOfWebPaints] = {
        "#000000", "#ffffff", "#ff0000", "#00ff00", "#0000ff", "#ffa500", "#808080", "#ff00ff"};
    d.size(400, 240);
    d.palette(colours, 0xff0000 ^ 0xffffff);
    d.title("fake run -- web test");
    d.clear();
    d.fill(webONE, 10, 10, 40, 20);      // red: x 10-49, y 10-29
    d.rectangle(60, 10, 40, 20);           // outline: x 60-100, y 10-30
    d.line(0, 50, 100, 50);                // y 50, x 0-100
    d.boldLine(0, 60, 100, 60);            // y 59-60, x 0-99
    d.pie(webZERO, 120, 10, 40, 40, 0, 360 * 64);  // a green disc centred at 140, 30
    d.arc(170, 10, 40, 40, 0, 360 * 64);
    d.textAt(10, 90, "HELLO");             // box x 10-39, y 79-91
    d.subWindow(220, 100, 80, 60);         // dashed, red on white
    const int area[] = {0, 120, 100, 40};
    d.clip(area, 1);
    d.fill(webHIZ, 0, 100, 200, 100);    // grey only inside y 120-159, x 0-99
    d.unclip();
    // Beside them, what only a comparison with X's own pixels can judge:
    // slopes, odd sizes, parts of ellipses, the whole font, clips, and a
    // sub-window outline drawn twice, which is gone.
    d.clearArea(20, 20, 10, 5);
    d.line(230, 5, 300, 40);
    d.line(310, 5, 320, 90);
    d.line(390, 5, 330, 60);
    d.boldLine(230, 60, 300, 90);
    d.boldLine(350, 60, 340, 95);
    d.arc(110, 100, 31, 21, 45 * 64, 200 * 64);
    d.arc(150, 100, 20, 20, 90 * 64, -90 * 64);
    d.pie(webXXX, 110, 130, 31, 25, 30 * 64, 120 * 64);
    d.pie(webONE, 150, 130, 24, 24, 270 * 64, 90 * 64);
    d.textAt(2, 180, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    d.textAt(2, 195, "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~ T=123 Q=4 S=0");
    const int two[] = {0, 200, 50, 10, 60, 200, 50, 10};
    d.clip(two, 2);
    d.line(0, 205, 120, 205);
    d.textAt(0, 212, "clipped text");
    d.unclip();
    d.subWindow(300, 170, 40, 30);
    d.subWindow(300, 170, 40, 30);
    d.subWindow(250, 170, 45, 33);
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--print") {
        WebDrawing d;
        wholeDrawing(d);
        std::cout << d.text;
        return 0;
    }
    const char* host = argc > 1 ? argv[1] : "127.0.0.1";
    const int port = argc > 2 ? std::atoi(argv[2]) : 0;
    WebServer server;
    if (!server.start(host, port, argc > 3 ? argv[3] : nullptr)) return 2;
    std::cerr << "Open " << server.url() << " in a web browser" << std::endl;
    WebDrawing whole, flood;
    wholeDrawing(whole);
    std::string line;
    for (;;) {
        pollfd sources[2] = {{server.wakeFd(), POLLIN, 0}, {0, POLLIN, 0}};
        poll(sources, 2, 1000);
        WebInput in;
        while (server.takeInput(in)) {
            std::cout << "input " << in.kind << ' ' << in.word << ' ' << in.x << ' ' << in.y << ' '
                      << in.page << std::endl;
            if (in.kind == functionKeyPressed && in.word == 10) return 0;
        }
        if (server.wholeDrawingWanted()) server.sendWhole(whole);
        if (!(sources[1].revents & (POLLIN | POLLHUP))) continue;
        if (!std::getline(std::cin, line) || line == "quit") return 0;
        if (line == "status") {
            std::cout << "status " << server.pageCount() << ' ' << server.queuedBytes()
                      << std::endl;
        } else if (line.compare(0, 6, "flood ") == 0) {
            flood.clearAll();
            while (flood.text.size() < 65536) flood.fill(webXXX, 1, 1, 1, 1);
            for (int i = std::atoi(line.c_str() + 6); i > 0; i--) {
                server.sendChanges(flood);
                if (server.wholeDrawingWanted()) server.sendWhole(whole);
            }
            std::cout << "flooded" << std::endl;
        } else if (line.compare(0, 6, "items ") == 0) {
            for (int i = 1, n = std::atoi(line.c_str() + 6); i <= n; i++) {
                WebDrawing pane;
                pane.fill(webONE, 10, 10, 40, 20);
                pane.textAt(10, 45, ("item " + std::to_string(i)).c_str());
                WebBatch batch;
                batch.put(5, pane.text);
                server.sendChanges(batch);
            }
            std::cout << "items sent" << std::endl;
        } else if (line.compare(0, 5, "last ") == 0) {
            const int n = std::atoi(line.c_str() + 5);
            for (int i = 1; i <= n; i++) {
                WebDrawing batch;
                while (batch.text.size() < 65536) batch.fill(webXXX, 1, 1, 1, 1);
                batch.textAt(0, 10, ("batch " + std::to_string(i)).c_str());
                server.sendChanges(batch);
            }
            return 0;
        }
    }
}
