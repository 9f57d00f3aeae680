#pragma once

#include "IoError.h"

#include <cstdint>

// The calling thread's pending I/O error, as the file calls leave it for the next I/O check.

// Reads the pending error and resets it to none.
IoError IOResult();

// Records a failed system call under its native error number.
void SetOsIoError(std::int32_t nativeCode);

// Records one of the run-time library's own error numbers (100 and up), which are table codes
// in their own right and never collide with native numbers.
void SetRuntimeIoError(std::int32_t runtimeCode);
