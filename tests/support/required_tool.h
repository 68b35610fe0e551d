// The programs some tests read their output back with (poppler's pdftocairo
// and pdftotext, rsvg-convert, qpdf, xmllint). The test command installs
// them: a test that finds one missing is skipped, and fails under CI.
#pragma once

#include "support/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testsupport {

inline bool HaveTool(const std::string& tool)
{
    return Shell("command -v " + tool + " >/dev/null 2>&1") == 0;
}

} // namespace testsupport

// In a test's body or its SetUp: skips it, or fails it under CI, when the
// tool is not installed.
#define REQUIRE_TOOL(tool) \
    do { \
        if (!testsupport::HaveTool(tool)) { \
            if (std::getenv("CI")) \
                FAIL() << (tool) << " is missing (scripts/debian-packages.txt names its package)"; \
            GTEST_SKIP() << (tool) << " is not installed"; \
        } \
    } while (0)
