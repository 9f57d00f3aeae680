/*
 * Gives a test a randomly named folder under the system's temporary directory, and writes and
 * reads whole files in binary mode, so line ends stay as given. Failures throw, except while the
 * folder is being removed.
 */
#include "TempDir.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Windows has no mkdtemp: a random name, which create_directory() refuses to reuse.
TempDir::TempDir()
{
    const fs::path base = fs::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "quorvel-test-%08x%08x", random(), random());
        if (fs::create_directory(base / name)) {
            path_ = base / name;
            fs::permissions(path_, fs::perms::owner_all);
            return;
        }
    }
    throw std::runtime_error("cannot make a folder in " + base.string());
}

TempDir::~TempDir()
{
    // The overload with an error code does not report failure by throwing, which in a destructor
    // would end the process.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Flushed before the check, since a write failing later, in the stream's destructor, would go
    // unnoticed.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
