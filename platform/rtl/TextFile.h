#pragma once

#include <cstdint>
#include <string>

// The run-time library's text-file record: the file's name, whether it is open, and its handle
// while it is. Its calls never throw; they leave a pending I/O error for the next I/O check.
struct TextFile {
    enum class TMode { Closed, Output };

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // A record dropped while open is closed without a report, so no path leaks a handle.
    ~TextFile();

    std::string Name;
    TMode Mode = TMode::Closed;
    std::intptr_t Handle = -1;
};

// Binds the record to a path; no system call is made.
void AssignFile(TextFile& file, std::string path);

// Opens the record for output: the file is created, or emptied if it exists. No byte is written.
void Rewrite(TextFile& file);

// Marks the record closed, then releases the handle.
void CloseFile(TextFile& file);

// The run-time library's own error numbers that the file calls can leave pending.
inline constexpr std::int32_t kUnknownFileType = 105;
inline constexpr std::int32_t kFileNotOpen = 103;
