// The file step against real files in a temporary folder.

#include "CreateEmptyFile.h"

#include "Attempt.h"
#include "CaseName.h"
#include "EInOutError.h"
#include "FileHolder.h"
#include "TempDir.h"
#include "WideText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <vector>
#include <functional>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const std::string kContent = "precious content\r\n\x1a";

std::set<std::string> EntryNames(const TempDir& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The error an exclusive open of the file meets: 0 when no handle to it is open anywhere.
DWORD ExclusiveOpenError(const std::string& path)
{
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(handle);
    return 0;
}

// Which file the path names, whatever it is called: the same index means the same file.
std::uint64_t FileIndex(const std::string& path)
{
    const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL known = GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    if (!known) throw std::runtime_error("no file information for " + path);
    return (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
}

std::string WithAttributes(const std::string& path, DWORD attributes)
{
    if (!SetFileAttributesA(path.c_str(), attributes)) throw std::runtime_error("cannot set the attributes of " + path);
    return path;
}

TEST(CreateEmptyFile, CreatesAMissingFileEmptyWithNormalAttributes)
{
    TempDir dir;
    const std::string path = dir / "new.txt";

    CreateEmptyFile(path);

    EXPECT_EQ(ReadFile(path), "");
    const DWORD attributes = GetFileAttributesA(path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY),
              0u);
    EXPECT_EQ(ExclusiveOpenError(path), 0u) << "a handle to the file is left open";
}

// Names are compared without regard to case, so the existing file is the one emptied, and it
// keeps the name it had.
TEST(CreateEmptyFile, EmptiesAnExistingFileInPlaceUnderItsOwnNameAndAgainOnTheNextCall)
{
    TempDir dir;
    const std::string path = dir / "Notes.TXT";
    WriteFile(path, kContent);
    const std::uint64_t before = FileIndex(path);

    CreateEmptyFile(dir / "notes.txt");
    EXPECT_EQ(ReadFile(path), "");  // strictly empty: no BOM, no line break, no end-of-file mark
    EXPECT_EQ(EntryNames(dir), std::set<std::string>{"Notes.TXT"});
    EXPECT_EQ(FileIndex(path), before) << "the file is emptied, not replaced";

    WriteFile(path, kContent);
    CreateEmptyFile(path);
    CreateEmptyFile(path);
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_EQ(ExclusiveOpenError(path), 0u) << "a handle to the file is left open";
}

// Under Wine every name that starts with a dot reads as hidden; none of them was made so.
TEST(CreateEmptyFile, EmptiesAFileWhoseNameStartsWithADot)
{
    TempDir dir;
    const std::string path = dir / ".env";
    WriteFile(path, kContent);

    CreateEmptyFile(path);

    EXPECT_EQ(ReadFile(path), "");
}

// Beyond MAX_PATH, in folders whose names are not ASCII: the whole path, not a shorter one.
TEST(CreateEmptyFile, EmptiesAFileAtAPathLongerThanMaxPath)
{
    TempDir dir;
    fs::path folder = dir.Path();
    while (folder.native().size() < 300) folder /= std::wstring(50, L'\u00e9');
    fs::create_directories(folder);
    const fs::path file = folder / L"\u65e5\u672c.txt";
    std::ofstream(file, std::ios::binary) << kContent;
    ASSERT_EQ(fs::file_size(file), kContent.size());

    CreateEmptyFile(Utf8(file.native()));

    EXPECT_EQ(fs::file_size(file), 0u);
    std::vector<std::wstring> entries;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        if (std::wstring_view(found.cFileName) != L"." && std::wstring_view(found.cFileName) != L"..") {
            entries.push_back(found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    EXPECT_EQ(entries, std::vector<std::wstring>{file.filename().native()});
}

TEST(CreateEmptyFile, OpensAndClosesTheNulDeviceWithoutHarm)
{
    EXPECT_EQ(Attempt("NUL").code, 0);
}

// Every refusal keeps what was there: the kept file's content, and no new file.
struct RefusalCase {
    const char* name;
    std::function<std::string(const TempDir&)> arrange;  // returns the path to save to
    std::int32_t code;
    const char* message;
    DWORD attributes = 0;  // of the kept file, which the file system under the test must keep
};

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, RaisesTheSystemsErrorAndChangesNothing)
{
    TempDir dir;
    const std::string kept = dir / "kept";
    WriteFile(kept, kContent);
    const std::string path = GetParam().arrange(dir);
    if ((GetFileAttributesA(kept.c_str()) & GetParam().attributes) != GetParam().attributes) {
        GTEST_SKIP() << "the file system under the test keeps no such attributes (Wine keeps them in extended attributes)";
    }
    const std::set<std::string> entriesBefore = EntryNames(dir);

    const Failure failure = Attempt(path);

    EXPECT_EQ(failure.code, GetParam().code);
    EXPECT_EQ(failure.message, GetParam().message);
    EXPECT_EQ(EntryNames(dir), entriesBefore);
    WithAttributes(kept, FILE_ATTRIBUTE_NORMAL);  // so that it can be removed with the folder
    EXPECT_EQ(ReadFile(kept), kContent);
    EXPECT_EQ(ExclusiveOpenError(kept), 0u) << "a handle to the file is left open";
}

INSTANTIATE_TEST_SUITE_P(
    CreateEmptyFile, Refusal,
    testing::Values(
        RefusalCase{"MissingFolder", [](const TempDir& d) { return d / "missing\\file.txt"; }, ERROR_PATH_NOT_FOUND,
                    "Invalid filename"},
        RefusalCase{"ReadOnlyFile", [](const TempDir& d) { return WithAttributes(d / "kept", FILE_ATTRIBUTE_READONLY); },
                    ERROR_ACCESS_DENIED, "File access denied"},
        RefusalCase{"FolderInPlaceOfTheFile",
                    [](const TempDir& d) {
                        fs::create_directory(d.Path() / "folder");
                        return d / "folder";
                    },
                    ERROR_ACCESS_DENIED, "File access denied"},
        RefusalCase{"WildcardInTheName", [](const TempDir& d) { return d / "kept?"; }, ERROR_INVALID_NAME,
                    "I/O error 123"},
        RefusalCase{"BarInTheName", [](const TempDir& d) { return d / "kept|old"; }, ERROR_INVALID_NAME,
                    "I/O error 123"},
        // Passed on, the name would end at the NUL and the step would empty "kept" instead.
        RefusalCase{"NulInsideTheName", [](const TempDir& d) { return d / std::string("kept\0.bak", 9); },
                    ERROR_INVALID_NAME, "I/O error 123"},
        // Not UTF-8: the one reading the system would give it is another name.
        RefusalCase{"NotText", [](const TempDir& d) { return d / "kept" + "\xe9"; }, ERROR_INVALID_NAME, "I/O error 123"},
        RefusalCase{"HiddenFile", [](const TempDir& d) { return WithAttributes(d / "kept", FILE_ATTRIBUTE_HIDDEN); },
                    ERROR_ACCESS_DENIED, "File access denied", FILE_ATTRIBUTE_HIDDEN},
        RefusalCase{"SystemFile", [](const TempDir& d) { return WithAttributes(d / "kept", FILE_ATTRIBUTE_SYSTEM); },
                    ERROR_ACCESS_DENIED, "File access denied", FILE_ATTRIBUTE_SYSTEM}),
    CaseName());

struct HolderCase {
    const char* name;
    DWORD access;
    DWORD share;
    bool refused;
};

class HeldByAnotherProcess : public testing::TestWithParam<HolderCase> {};

// The step shares the file only for reading, so any other writer stands in its way, and so does
// any reader that does not let others write.
TEST_P(HeldByAnotherProcess, IsRefusedUnlessTheHolderOnlyReadsAndLetsOthersWrite)
{
    TempDir dir;
    const std::string path = dir / "shared.log";
    WriteFile(path, kContent);

    Failure failure{};
    {
        const FileHolder holder(path, GetParam().access, GetParam().share);
        failure = Attempt(path);
    }

    if (GetParam().refused) {
        EXPECT_EQ(failure.code, ERROR_SHARING_VIOLATION);
        EXPECT_EQ(failure.message, "I/O error 32");
        EXPECT_EQ(ReadFile(path), kContent);
    } else {
        EXPECT_EQ(failure.code, 0) << failure.message;
        EXPECT_EQ(ReadFile(path), "");
    }
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

INSTANTIATE_TEST_SUITE_P(
    CreateEmptyFile, HeldByAnotherProcess,
    testing::Values(
        HolderCase{"WriterSharingReading", GENERIC_WRITE, FILE_SHARE_READ, true},
        HolderCase{"WriterSharingEverything", GENERIC_WRITE, kShareAll, true},
        HolderCase{"ReaderSharingOnlyReading", GENERIC_READ, FILE_SHARE_READ, true},
        HolderCase{"ExclusiveReader", GENERIC_READ, 0, true},
        HolderCase{"ReaderSharingWriting", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false}),
    CaseName());

}  // namespace
