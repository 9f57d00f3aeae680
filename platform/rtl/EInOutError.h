#pragma once

#include "Exception.h"

#include <cstdint>

// A failed file operation. OsErrorCode is the operating system's own error number, or one of
// the run-time library's numbers (100 and up) where no system call failed.
class EInOutError : public Exception {
public:
    EInOutError(std::string message, std::int32_t osErrorCode)
        : Exception(std::move(message)), OsErrorCode(osErrorCode) {}

    const char* ClassName() const noexcept override { return "EInOutError"; }

    std::int32_t OsErrorCode;
};
