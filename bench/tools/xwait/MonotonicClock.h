#pragma once

#include <cstdint>

// CLOCK_MONOTONIC in nanoseconds: the clock stampexec reads just before it execs the program, so
// the two can be subtracted across processes.
class MonotonicClock {
public:
    static std::int64_t Now();
};
