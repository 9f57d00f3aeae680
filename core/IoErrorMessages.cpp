#include "IoErrorMessages.h"

#include "ResourceString.h"

namespace {
struct Row {
    std::int32_t tableCode;
    ResourceString message;
};

// In this order; the first matching row wins. A translated resource module gives its own text
// for a message under the message's name.
constexpr Row kMessages[] = {
    {2, {"SFileNotFound", "File not found"}},
    {3, {"SInvalidFilename", "Invalid filename"}},
    {4, {"STooManyOpenFiles", "Too many open files"}},
    {5, {"SAccessDenied", "File access denied"}},
    {100, {"SEndOfFile", "Read beyond end of file"}},
    {101, {"SDiskFull", "Disk full"}},
    {106, {"SInvalidInput", "Invalid numeric input"}},
};

constexpr ResourceString kOtherError{"SInOutError", "I/O error %d"};
}  // namespace

std::string IoErrorMessage(const IoError& error)
{
    for (const Row& row : kMessages) {
        if (row.tableCode == error.TableCode) return LoadResString(row.message);
    }
    return FormatResString(kOtherError, error.Code);
}
