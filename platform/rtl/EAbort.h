#pragma once

#include "Exception.h"

// The silent error: it unwinds a handler like any other, and the reporter drops it unshown.
class EAbort : public Exception {
public:
    using Exception::Exception;

    const char* ClassName() const noexcept override { return "EAbort"; }
};
