// FuzzDriver -- runs a fuzz target without libFuzzer: first every file of
// the corpus folders named on the command line, then inputs made by
// mutating them (bytes flipped, inserted, removed, runs repeated, and
// numbers near 2^64 and zero written in) for a bounded time, so that the
// targets run in the ordinary test suite, under the sanitizers too.
//
//     fuzz-NAME [--seconds=S] [--seed=N] FOLDER...
//
// A target that finds a fault aborts (an assertion, a sanitizer report);
// the driver writes the input it was given to fuzz-crash-NAME first, to
// replay with `fuzz-NAME FOLDER` once it is moved into a folder.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present under AddressSanitizer: called before it ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

std::string crashFile;
const std::string* current = nullptr;  // the input being run

// Writes the input being run to the crash file: from a signal handler or
// a sanitizer's death callback, so with plain system calls only.
void keepCurrent() {
    if (!current) return;
    const int fd = open(crashFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const ssize_t written = write(fd, current->data(), current->size());
    (void)written;
    close(fd);
}

void onFault(int number) {
    keepCurrent();
    signal(number, SIG_DFL);
    raise(number);
}

void run(const std::string& input) {
    current = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    current = nullptr;
}

std::vector<std::string> readCorpus(const char* folder) {
    std::vector<std::string> inputs;
    DIR* d = opendir(folder);
    if (!d) return inputs;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(std::string(folder) + "/" + e->d_name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        inputs.push_back(text.str());
    }
    closedir(d);
    return inputs;
}

std::string mutate(std::string s, std::mt19937_64& random) {
    static const char* const numbers[] = {"18446744073709551615", "18446744073709551614",
                                          "18446744073709551616", "9223372036854775808",
                                          "0",  "-1", "4294967296", "2147483647", "99999999999999999999"};
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; e++) {
        const size_t at = s.empty() ? 0 : random() % (s.size() + 1);
        switch (random() % 7) {
        case 0:
            if (at < s.size()) s[at] = static_cast<char>(random());
            break;
        case 1: s.insert(at, 1, static_cast<char>(random())); break;
        case 2:
            if (at < s.size()) s.erase(at, 1 + random() % 8);
            break;
        case 3: s.insert(at, numbers[random() % (sizeof numbers / sizeof numbers[0])]); break;
        case 4: {
            const size_t from = s.empty() ? 0 : random() % s.size();
            const std::string run = s.substr(from, 1 + random() % 16);
            s.insert(at, run);
            break;
        }
        case 5:
            for (int k = 0; k < 8 && at + k < s.size(); k++) s[at + k] = '\xff';
            break;
        default: s.insert(at, 1, "\n 0123456789[]-x:"[random() % 17]); break;
        }
    }
    if (s.size() > 4096) s.resize(4096);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 2.0;
    unsigned long seed = 1;
    std::vector<std::string> corpus;
    const char* name = std::strrchr(argv[0], '/');
    crashFile = std::string("fuzz-crash-") + (name ? name + 1 : argv[0]);
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            seconds = std::atof(argv[i] + 10);
        else if (std::strncmp(argv[i], "--seed=", 7) == 0)
            seed = std::strtoul(argv[i] + 7, nullptr, 10);
        else
            for (std::string& input : readCorpus(argv[i])) corpus.push_back(std::move(input));
    }
    for (int number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) signal(number, onFault);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(keepCurrent);
    if (corpus.empty()) corpus.push_back(std::string());
    for (const std::string& input : corpus) run(input);
    std::mt19937_64 random(seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    unsigned long runs = 0;
    while (std::chrono::steady_clock::now() < until) {
        std::string input = corpus[random() % corpus.size()];
        if (random() % 4 == 0) input = std::string(random() % 64, '\0');
        for (char& c : input)
            if (c == '\0') c = static_cast<char>(random());
        run(mutate(input, random));
        runs++;
    }
    std::printf("%zu corpus inputs and %lu mutated ones, no fault\n", corpus.size(), runs);
    return 0;
}
