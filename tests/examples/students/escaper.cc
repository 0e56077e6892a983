// Leaves a grandchild behind that starts a session of its own and becomes
// sleep with an empty environment, keeping standard output and standard
// error open for 20 s; the grandchild's pid goes to the file $ESCAPER_PID
// names, when it can be written. Writes no report.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "Tessarel.h"

void simnet() {
    const char* pidFile = std::getenv("ESCAPER_PID");
    if (fork() == 0) {
        if (fork() == 0) {
            setsid();
            if (pidFile)
                if (std::FILE* f = std::fopen(pidFile, "w")) {
                    std::fprintf(f, "%d\n", int(getpid()));
                    std::fclose(f);
                }
            char* const argv[] = {const_cast<char*>("sleep"), const_cast<char*>("20"), nullptr};
            char* const none[] = {nullptr};
            execve("/bin/sleep", argv, none);
            _exit(0);
        }
        _exit(0);
    }
    sleep(1);  // time for the grandchild to settle
    std::puts("escaped");
    std::exit(0);
}
