// TestSupport -- helpers shared by the unit-test programs.
#ifndef TESSAREL_TEST_SUPPORT_H
#define TESSAREL_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "config/CommandLine.h"

using namespace tessarel;

// A regular expression that matches exactly this text and nothing around it,
// for death tests that compare a whole message.
inline std::string exactly(const std::string& text) {
    std::string re = "^";
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) re += '\\';
        re += c;
    }
    return re + "$";
}

// Builds the program's one circuit on its first call, without a display,
// up to the clock, the queue and the window; the capture report and the
// connectivity warnings are swallowed. Later calls do nothing.
inline void buildOnce(void (*description)()) {
    static bool built = false;
    if (built) return;
    built = true;
    testing::internal::CaptureStderr();
    captureAndElaborate(description);
    config.useXDisplay = 0;
    createRunPhases();
    testing::internal::GetCapturedStderr();
}

#endif
