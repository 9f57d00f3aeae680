/*
 * Gives a record its name and resets it to closed.
 */
#include "TextFile.h"

void AssignFile(TextFile& file, std::string path)
{
    file.Name = std::move(path);
    file.Mode = TextFile::TMode::Closed;
    file.Handle = -1;
}
