/*
 * Folds the clock's seconds and nanoseconds into one 64-bit count.
 */
#include "MonotonicClock.h"

#include <ctime>

std::int64_t MonotonicClock::Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
