#include "IoErrorMessages.h"

namespace {
struct Row {
    std::int32_t tableCode;
    const char* message;
};

// In this order; the first matching row wins.
constexpr Row kMessages[] = {
    {2, "File not found"},
    {3, "Invalid filename"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {100, "Read beyond end of file"},
    {101, "Disk full"},
    {106, "Invalid numeric input"},
};
}  // namespace

std::string IoErrorMessage(const IoError& error)
{
    for (const Row& row : kMessages) {
        if (row.tableCode == error.TableCode) return row.message;
    }
    return "I/O error " + std::to_string(error.Code);
}
