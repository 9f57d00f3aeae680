/*
 * Checks how a window title is derived from the path of the executable, with the separators passed
 * in so that the Windows and Linux rules both run on either system.
 */
#include "DefaultTitle.h"

#include "CaseName.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* name;
    const char* path;
    const char* separators;
    const char* title;
};

class DefaultTitleRule : public testing::TestWithParam<TitleCase> {};

TEST_P(DefaultTitleRule, FollowsTheExecutablesName)
{
    EXPECT_EQ(DefaultTitle(GetParam().path, GetParam().separators), GetParam().title);
}

// "/opt/MY.TOOL.v2" loses its folder, then everything from the first dot, and "MY" becomes "My" as
// letters after the first turn lower case. The folder has to go first, or the dot in
// "/opt/v1.2/EDITOR" would cut the path short.
INSTANTIATE_TEST_SUITE_P(
    DefaultTitle, DefaultTitleRule,
    testing::Values(
        TitleCase{"ThisProgram", "/usr/bin/Quorvel_IDE_1_0", "/", "Quorvel_ide_1_0"},
        TitleCase{"WindowsName", "C:\\Program Files\\QUORVEL_IDE_1_0.EXE", "\\", "Quorvel_ide_1_0"},
        TitleCase{"CutAtTheFirstDot", "/opt/MY.TOOL.v2", "/", "My"},
        TitleCase{"DotsInFoldersDoNotCount", "/opt/v1.2/EDITOR", "/", "Editor"},
        TitleCase{"FirstCharacterKeptAsItIs", "/bin/quorvel", "/", "quorvel"},
        TitleCase{"BackslashIsAnOrdinaryCharacterOnLinux", "/opt/A\\B", "/", "A\\b"},
        // Only ASCII letters change, so the bytes of a UTF-8 character stay whole.
        TitleCase{"NonAsciiLeftWhole", "/opt/\xc3\x89" "DITEUR_\xc3\x80", "/", "\xc3\x89" "diteur_\xc3\x80"},
        TitleCase{"NoFolder", "TOOL", "/", "Tool"},
        TitleCase{"Empty", "", "/", ""}),
    CaseName());

}  // namespace
