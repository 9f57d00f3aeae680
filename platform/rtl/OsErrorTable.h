#pragma once

#include <cstdint>

// Which message-table code a native error number counts as: 2, 3, 4 or 5, or 0 where it has no
// row of its own. Each backend keeps its own table.
std::int32_t TableCodeOfOsError(std::int32_t nativeCode);
