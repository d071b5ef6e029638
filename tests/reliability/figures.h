// Figures of the reliability tests: printed in one greppable form and kept in the test's XML
// record, so that a run's numbers can be written down as they came.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace qaxutils {

inline void RecordFigure(const std::string& name, unsigned long long value) {
    std::printf("[figure] %s: %llu\n", name.c_str(), value);
    testing::Test::RecordProperty(name, std::to_string(value));
}

} // namespace qaxutils
