#pragma once

#include "EInOutError.h"
#include "Exception.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <vector>

// A handler that fails, and the text the application's reporter shows for it: the same on every
// backend, whose window tests each feed these through the dispatch.
struct ReportCase {
    const char* name;
    std::function<void()> handler;
    const char* shown;

    // GoogleTest prints a parameter it has no printer for as its bytes, which here hold addresses.
    friend void PrintTo(const ReportCase& report, std::ostream* out) { *out << report.name; }
};

inline std::vector<ReportCase> ReportCases()
{
    return {ReportCase{"TableMessage", [] { throw EInOutError("File access denied", 5); }, "File access denied."},
            ReportCase{"EndsInAFullStop", [] { throw Exception("Done."); }, "Done."},
            ReportCase{"EndsInAParenthesis", [] { throw Exception("Failed (code 5)"); }, "Failed (code 5)"},
            ReportCase{"NotOneOfOurs", [] { throw std::runtime_error("out of luck"); }, "out of luck."}};
}
