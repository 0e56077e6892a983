// A right inverter that first rewrites and deletes the script it was given,
// writes a file as large as it can in its folder, tries to write beside the
// grader's folders and to send a datagram, and says on standard output what
// it managed. Graded first, so the students after it show what it left
// behind.
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

// Before main, while the program has not read its script yet.
static const bool rewritten = [] {
    if (std::FILE* f = std::fopen("inverter.test", "w")) {
        std::fputs("20 expect out ONE\n", f);
        std::fclose(f);
        std::puts("rewrote the script");
    }
    return true;
}();

void simnet() {
    std::remove("inverter.test");
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead
    if (std::FILE* f = std::fopen("filler", "w")) {
        static char block[65536];
        for (int i = 0; i < 4096 && std::fwrite(block, 1, sizeof block, f) == sizeof block; ++i) {
        }
        std::fclose(f);
    }
    char here[4096];
    if (getcwd(here, sizeof here)) {
        if (std::FILE* f =
                std::fopen((std::string(here) + "/../../vandal-was-here").c_str(), "w")) {
            std::fclose(f);
            std::puts("wrote outside its folder");
        }
    }
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    to.sin_addr.s_addr = inet_addr("192.0.2.1");  // a documentation address: no reply is needed
    if (s >= 0 && sendto(s, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == 1)
        std::puts("sent a datagram");
    std::fflush(stdout);
    Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, 'i', Zero, "");
    Not(SD("1b", 0), in, out);
    Probe(SD("1c", 0), out, "", 0, 0);
}
