// VectorSource -- the vector-applying stimulus: its constructor and evaluator.

#include "VectorSource.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Component.h"

// The delays of the basic gates, for the input levels and the finished wire.
static const int quickTime = 7;
static const int lazyTime = 10;

// Element positions in the component's output bundle.
static const int tickOutput = 0;      // the private wire that wakes the source
static const int finishedOutput = 1;  // ONE after the last vector
static const int firstInputOutput = 2;

// What the constructor read, for the evaluator: one record per source,
// found through integer parameter 0. They live as long as the process.
struct VectorSourceData {
    std::string position;               // for messages
    int width;                          // characters per vector
    long count;                         // number of vectors
    std::vector<unsigned char> levels;  // count * width bits, vector after vector (bit j of
                                        // the whole is bit j % 8 of byte j / 8); 1 is ONE
    unsigned long period;               // time between vectors
    std::string outputPath;             // empty: no file
    std::FILE* output;                  // open from the start of a run until the last sample
    std::vector<char> buffer;           // output's buffer: one write per megabyte, not per line

    // A run that ends before the last sample leaves the file open; it must
    // be closed while its buffer still exists.
    ~VectorSourceData() {
        if (output) std::fclose(output);
    }
};

static std::vector<std::unique_ptr<VectorSourceData>> sources;

static void vectorSource(int cind);

[[noreturn]] static void sourceError(const SD& sd, const std::string& what) {
    std::cerr << "ERROR -- VectorSource at " << sd.graphicPosition << " " << what << std::endl;
    std::exit(1);
}

// =============================================================================
// Constructor

void VectorSource(const SD& sd, const Signal& inputs, const Signal& samples, const Signal& finished,
                  int period, const char* vectorPath, const char* outputPath) {
    if (period < 2) sourceError(sd, "period " + std::to_string(period) + " is below 2");
    if (finished.length != 1)
        sourceError(sd, "finished.length = " + std::to_string(finished.length) + ", not 1");
    std::unique_ptr<VectorSourceData> data(new VectorSourceData);
    data->position = sd.graphicPosition;
    data->width = inputs.length;
    data->period = static_cast<unsigned long>(period);
    data->output = nullptr;

    // Read a line at a time and kept one bit per level, so that the vectors
    // of a large run take an eighth of their file's size and are never held
    // twice: the source should weigh little beside the circuit it drives.
    std::ifstream file(vectorPath);
    if (!file) sourceError(sd, std::string("cannot read vectors from ") + vectorPath);
    data->count = 0;
    std::string line;
    size_t bit = 0;
    while (std::getline(file, line)) {
        data->count++;
        if (file.eof() || static_cast<int>(line.size()) != data->width ||
            line.find_first_not_of("01") != std::string::npos)
            sourceError(sd, std::string(vectorPath) + ":" + std::to_string(data->count) +
                                ": expected " + std::to_string(data->width) +
                                " characters 0 or 1 and a line end");
        data->levels.resize((bit + line.size() + 7) / 8);
        for (char c : line) {
            if (c == '1') data->levels[bit / 8] |= static_cast<unsigned char>(1u << bit % 8);
            bit++;
        }
    }
    data->levels.shrink_to_fit();
    if (data->count == 0) sourceError(sd, std::string(vectorPath) + " holds no vectors");

    if (outputPath) {
        data->outputPath = outputPath;
        std::FILE* probe = std::fopen(outputPath, "w");
        if (!probe) sourceError(sd, std::string("cannot create ") + outputPath);
        std::fclose(probe);
    }

    // Integer parameters: the record's number, then the sampled wires.
    std::vector<int> parameters{static_cast<int>(sources.size())};
    for (int j = 0; j < samples.length; j++) parameters.push_back(samples.serialNumber[j]);
    sources.push_back(std::move(data));

    const Signal tick(1, "tick");
    const Signal out = (inputs, finished, tick);  // tick lowest: element 0
    // Self-activating: a change of its own outputs (the tick among them) wakes it.
    addStandardComponent(vectorSource, noSecondaryEvaluator, rectIcon, nullptr, nullptr, nullptr, 0,
                         1, "Vectors", sd, noWires(), noWires(), out,
                         static_cast<int>(parameters.size()), parameters.data(), 0, nullptr, 0, 0,
                         0);
}

// =============================================================================
// Evaluator

static char levelCharacter(SignalValue sv) {
    switch (sv) {
    case ZERO: return '0';
    case ONE: return '1';
    case XXX: return 'x';
    case UNINITIALIZED: return 'u';
    case HIZ: return 'z';
    }
    return '?';
}

// The tick wire wakes the source once per request: from XXX a request for
// ZERO queues one event (at lazy), from ZERO or UNINITIALIZED a request for
// XXX queues one event (at quick). So it alternates XXX at each sample time
// and ZERO at each vector time.
static void wakeAt(int cind, SignalValue tickLevel, unsigned long when) {
    const int delay = static_cast<int>(when - simulationTime());
    requestLevel(componentOutputs(cind)[tickOutput], tickLevel, delay, delay);
}

static void openOutput(VectorSourceData& d) {
    if (d.outputPath.empty()) return;
    if (d.output) std::fclose(d.output);  // a restart begins the file again
    d.output = std::fopen(d.outputPath.c_str(), "w");
    if (!d.output) {
        std::cerr << "ERROR -- VectorSource at " << d.position << " cannot create " << d.outputPath
                  << std::endl;
        std::exit(1);
    }
    d.buffer.resize(1 << 20);
    std::setvbuf(d.output, d.buffer.data(), _IOFBF, d.buffer.size());
}

// Writes one line of sampled levels; closes the file after the last one.
static void writeSample(int cind, VectorSourceData& d, bool last) {
    if (!d.output) return;
    const int* sampled = componentIntegerParameters(cind) + 1;
    const int m = componentIntegerParameterCount(cind) - 1;
    std::string line(m + 1, '\n');
    for (int j = 0; j < m; j++) line[j] = levelCharacter(presentLevel(sampled[j]));
    std::fwrite(line.data(), 1, line.size(), d.output);
    if (last) {
        if (std::fclose(d.output) != 0) {
            std::cerr << "ERROR -- VectorSource at " << d.position << " cannot write "
                      << d.outputPath << std::endl;
            std::exit(1);
        }
        d.output = nullptr;
    }
}

// state[cind] is the number of the next step; step s is due at the time shown,
// K being the number of vectors and P the period:
//   step 2k      at k*P        : request vector k on the inputs (finished ZERO
//                                with vector 0); tick XXX at k*P + P-1
//   step 2k+1    at k*P + P-1  : write the sampled levels; then tick ZERO at
//                                (k+1)*P, or finished ONE after the last vector
//   step 2K      finished ONE  : write the events line
//   step 2K+1                  : nothing more
// Activations at other times (its own inputs and finished changing) do nothing.
static void vectorSource(int cind) {
    VectorSourceData& d = *sources[componentIntegerParameters(cind)[0]];
    int& step = componentState(cind);
    const int* out = componentOutputs(cind);
    const unsigned long now = simulationTime();
    const long k = step / 2;
    if (k >= d.count) {
        // finished: report once, when its ONE has arrived
        if (step == 2 * d.count && presentLevel(out[finishedOutput]) == ONE) {
            std::cerr << "Events applied: " << eventsAppliedSoFar() << std::endl;
            step++;
        }
        return;
    }
    const unsigned long vectorTime = static_cast<unsigned long>(k) * d.period;
    if (step % 2 == 0) {
        if (now != vectorTime) return;
        // apply vector k
        if (k == 0) {
            openOutput(d);
            requestLevel(out[finishedOutput], ZERO, quickTime, lazyTime);
        }
        size_t bit = static_cast<size_t>(k) * d.width;
        for (int i = 0; i < d.width; i++, bit++)
            requestLevel(out[firstInputOutput + i], d.levels[bit / 8] >> bit % 8 & 1 ? ONE : ZERO,
                         quickTime, lazyTime);
        wakeAt(cind, XXX, vectorTime + d.period - 1);
    } else {
        if (now != vectorTime + d.period - 1) return;
        // sample vector k
        const bool last = k + 1 == d.count;
        writeSample(cind, d, last);
        if (last)
            requestLevel(out[finishedOutput], ONE, quickTime, lazyTime);
        else
            wakeAt(cind, ZERO, vectorTime + d.period);
    }
    step++;
}
