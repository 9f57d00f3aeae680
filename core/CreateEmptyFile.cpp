/*
 * Makes an empty file with Rewrite, checking for errors before and after CloseFile.
 */
#include "CreateEmptyFile.h"

#include "InOutCheck.h"
#include "TextFile.h"

void CreateEmptyFile(const std::string& path)
{
    TextFile file;
    AssignFile(file, path);
    Rewrite(file);
    InOutCheck();
    CloseFile(file);
    InOutCheck();
}
