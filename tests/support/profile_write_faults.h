// A fault hook on the platform's profile writes that counts them and fails chosen ones.
#pragma once

#include "platform/control/control.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace qaxutils {

// Counts the platform's profile writes (each begins by opening its temporary file) and fails
// the given step of the writes whose ordinal, counted from 1, is in failingWrites.
class CWriteFaultHook {
public:
    explicit CWriteFaultHook(
        std::vector<int> failingWrites = {},
        control::ProfileFileStep failingStep = control::ProfileFileStep::Rename) {
        control::SetProfileFaultHook([this, failingWrites,
                                      failingStep](control::ProfileFileStep step) {
            m_writes += step == control::ProfileFileStep::Open ? 1 : 0;
            control::CProfileStepFault fault;
            const bool failing = std::find(failingWrites.begin(), failingWrites.end(), m_writes) !=
                                 failingWrites.end();
            fault.m_error = failing && step == failingStep ? EIO : 0;
            return fault;
        });
    }
    CWriteFaultHook(const CWriteFaultHook&) = delete;
    ~CWriteFaultHook() { control::SetProfileFaultHook({}); }

    int Writes() const { return m_writes; }

private:
    int m_writes = 0;
};

} // namespace qaxutils
