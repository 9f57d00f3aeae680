// The file record with single system calls made to fail through the seam.

#include "WideText.h"
#include "Win32FileCalls.h"

#include "Attempt.h"
#include "CaseName.h"
#include "CreateEmptyFile.h"
#include "EInOutError.h"
#include "InOutRes.h"
#include "TempDir.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Written to the target before the step runs, so that reading it back tells an untouched file from
// an emptied one.
const std::string kContent = "kept as it was";

// The replacement calls capture nothing, so what they need or record is kept in variables out
// here. SetUp does not reset this one: a test whose outcome depends on it sets it before the step
// runs.
DWORD injected = 0;              // the error the failing call leaves for GetLastError
std::vector<std::string> trace;  // the calls made, in order
std::set<HANDLE> openHandles;    // what the real CreateFileW opened and is not closed yet

struct CreateArguments {
    // An owned copy, since the pointer the call receives need not outlive the call.
    std::wstring path;
    DWORD access;
    DWORD share;
    LPSECURITY_ATTRIBUTES security;
    DWORD disposition;
    DWORD attributes;
    HANDLE templateFile;
} lastCreate;

BOOL CloseForReal(HANDLE object)
{
    // Erasing a handle that is not in the set does nothing, so a second close goes unnoticed here
    // and shows only as an extra entry in the trace.
    openHandles.erase(object);
    return SystemFileCalls().CloseHandle(object);
}

// The real calls, each noted in the trace; a test then replaces one with a failing one.
void TraceTheSystemCalls(Win32FileCalls& calls)
{
    calls.CreateFileW = [](LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                           DWORD disposition, DWORD attributes, HANDLE templateFile) {
        // Noted before the real call is made, so a call that fails is in the trace as well.
        trace.push_back("CreateFileW");
        lastCreate = {path, access, share, security, disposition, attributes, templateFile};
        const HANDLE handle =
            SystemFileCalls().CreateFileW(path, access, share, security, disposition, attributes, templateFile);
        // A failed open gives nothing to close; keeping its value would make TearDown report a
        // leak that is not there.
        if (handle != INVALID_HANDLE_VALUE) openHandles.insert(handle);
        return handle;
    };
    calls.GetFileAttributesW = [](LPCWSTR path) {
        return trace.push_back("GetFileAttributesW"), SystemFileCalls().GetFileAttributesW(path);
    };
    calls.GetFileType = [](HANDLE file) { return trace.push_back("GetFileType"), SystemFileCalls().GetFileType(file); };
    calls.CloseHandle = [](HANDLE object) { return trace.push_back("CloseHandle"), CloseForReal(object); };
    // The system's own last error is never consulted, so even a real failure is reported with the
    // injected code.
    calls.GetLastError = [] { return trace.push_back("GetLastError"), injected; };
}

void FailCreate(Win32FileCalls& calls)
{
    // Nothing is opened, so the target keeps its content and openHandles stays empty.
    calls.CreateFileW = [](LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
        return trace.push_back("CreateFileW"), INVALID_HANDLE_VALUE;
    };
}

void FindAnUnknownType(Win32FileCalls& calls)
{
    // Only the answer is faked: the handle came from the real CreateFileW and stays in openHandles
    // until the step closes it.
    calls.GetFileType = [](HANDLE) { return trace.push_back("GetFileType"), DWORD{FILE_TYPE_UNKNOWN}; };
}

// The fake lets the handle go all the same, so that nothing leaks whatever the record does.
void FailClose(Win32FileCalls& calls)
{
    calls.CloseHandle = [](HANDLE object) -> BOOL {
        trace.push_back("CloseHandle");
        CloseForReal(object);
        return FALSE;
    };
}

void FindAnUnknownTypeAndFailClose(Win32FileCalls& calls)
{
    FindAnUnknownType(calls);
    FailClose(calls);
}

// Every test ends with the real calls back and no handle of its own still open.
class SeamTest : public testing::Test {
protected:
    void SetUp() override
    {
        trace.clear();
        openHandles.clear();
        // Installed before the test body runs, so what a test arms replaces single entries and the
        // remaining calls are still traced.
        TraceTheSystemCalls(FileCalls());
    }

    void TearDown() override
    {
        FileCalls() = SystemFileCalls();
        // An EXPECT, not an ASSERT, so that the loop below still closes whatever was left.
        EXPECT_TRUE(openHandles.empty()) << "a handle is left open";
        for (const HANDLE handle : openHandles) SystemFileCalls().CloseHandle(handle);
    }
};

using Calls = std::vector<std::string>;

struct SeamCase {
    const char* name;
    void (*arm)(Win32FileCalls&);
    // What GetLastError would answer, as against the code the user gets: an unknown file type
    // raises 105 whatever stands here.
    DWORD error;
    std::int32_t code;
    const char* message;
    Calls calls;
    bool emptied;  // the open itself empties the file, so only a failed open keeps the content
};

class FailingCall : public SeamTest, public testing::WithParamInterface<SeamCase> {};

TEST_P(FailingCall, RaisesItsErrorAfterExactlyTheseCalls)
{
    TempDir dir;
    const std::string path = dir / "target";
    WriteFile(path, kContent);
    injected = GetParam().error;
    GetParam().arm(FileCalls());

    try {
        CreateEmptyFile(path);
        // FAIL returns from the test, so the trace and the content are compared only once an error
        // was raised.
        FAIL() << "no error raised";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.OsErrorCode, GetParam().code);
        EXPECT_EQ(error.Message(), GetParam().message);
    }

    // Comparing the whole list catches a missing, repeated or reordered call, such as a second
    // CloseHandle after a failed one.
    EXPECT_EQ(trace, GetParam().calls);
    EXPECT_EQ(ReadFile(path), GetParam().emptied ? "" : kContent);
}

// No GetFileType or CloseHandle follows, as there is no handle to pass them.
const Calls kFailedOpen{"GetFileAttributesW", "CreateFileW", "GetLastError"};
// No GetLastError here: the error for an unknown type is a fixed code, not one fetched from the
// system.
const Calls kUnknownType{"GetFileAttributesW", "CreateFileW", "GetFileType", "CloseHandle"};
const Calls kFailedClose{"GetFileAttributesW", "CreateFileW", "GetFileType", "CloseHandle", "GetLastError"};

// Codes 4 and 5 have wording of their own, while 32, 64, 105 and 112 get the numbered text. For
// CloseRefused, the open has already emptied the file when CloseHandle returns FALSE; GetLastError
// then gives 5, so the error reads "File access denied" and the file reads back empty.
INSTANTIATE_TEST_SUITE_P(
    Seam, FailingCall,
    testing::Values(
        SeamCase{"OpenTooManyFiles", FailCreate, ERROR_TOO_MANY_OPEN_FILES, 4, "Too many open files", kFailedOpen, false},
        SeamCase{"OpenSharingViolation", FailCreate, ERROR_SHARING_VIOLATION, 32, "I/O error 32", kFailedOpen, false},
        SeamCase{"OpenDiskFull", FailCreate, ERROR_DISK_FULL, 112, "I/O error 112", kFailedOpen, false},
        SeamCase{"UnknownFileType", FindAnUnknownType, 0, 105, "I/O error 105", kUnknownType, true},
        // Closing the unusable handle is housekeeping: its failure is not what the user is told.
        SeamCase{"UnknownFileTypeAndCloseFails", FindAnUnknownTypeAndFailClose, ERROR_INVALID_HANDLE, 105,
                 "I/O error 105", kUnknownType, true},
        SeamCase{"CloseRefused", FailClose, ERROR_ACCESS_DENIED, 5, "File access denied", kFailedClose, true},
        SeamCase{"CloseLosesTheNetwork", FailClose, ERROR_NETNAME_DELETED, 64, "I/O error 64", kFailedClose, true}),
    CaseName());

TEST_F(SeamTest, OpensToCreateOrEmptySharingOnlyReadingAndMakesNoOtherCall)
{
    TempDir dir;
    const std::string path = dir / "target";
    WriteFile(path, kContent);

    CreateEmptyFile(path);

    EXPECT_EQ(trace, (Calls{"GetFileAttributesW", "CreateFileW", "GetFileType", "CloseHandle"}));
    EXPECT_EQ(lastCreate.path, Utf16(path));
    EXPECT_EQ(lastCreate.access, DWORD{GENERIC_WRITE});
    EXPECT_EQ(lastCreate.share, DWORD{FILE_SHARE_READ});
    EXPECT_EQ(lastCreate.security, nullptr);
    // Creates a missing file and empties an existing one in the same call, which is why no
    // separate truncating call appears in the trace.
    EXPECT_EQ(lastCreate.disposition, DWORD{CREATE_ALWAYS});
    EXPECT_EQ(lastCreate.attributes, DWORD{FILE_ATTRIBUTE_NORMAL});
    EXPECT_EQ(lastCreate.templateFile, nullptr);
    EXPECT_EQ(ReadFile(path), "");
}

// The program's names are UTF-8; the system is given each as the UTF-16 it stands for, and a
// name that stands for none is given to it as no other name.
struct NameCase {
    const char* name;
    std::string typed;
    std::wstring given;  // empty: refused before any call, as ERROR_INVALID_NAME
};

class NameOnItsWay : public SeamTest, public testing::WithParamInterface<NameCase> {};

TEST_P(NameOnItsWay, ReachesTheSystemAsTheSameName)
{
    TempDir dir;
    // Joining an empty name leaves a trailing separator, so the typed name can be appended as raw
    // bytes without passing through a path object.
    const std::string folder = dir / "";

    const Failure failure = Attempt(folder + GetParam().typed);

    if (GetParam().given.empty()) {
        EXPECT_EQ(failure.code, ERROR_INVALID_NAME);
        EXPECT_EQ(trace, Calls{});
        return;
    }
    // Whether the file system takes the name is its own business: Linux's, under Wine, cannot
    // hold a lone half of a pair.
    ASSERT_GE(trace.size(), 2u);
    // lastCreate survives from one test to the next, so the path below means something only if
    // this test reached CreateFileW.
    EXPECT_EQ(trace[1], "CreateFileW");
    EXPECT_EQ(lastCreate.path, *Utf16(folder) + GetParam().given);
}

// The bytes f0 9f 98 80 are U+1F600; less 0x10000 that is 0xF600, whose upper ten bits give d83d
// and lower ten de00. The last case spells those two halves as three bytes each, which would reach
// the system as the same name, so it is refused, while a lone half passes. In Latin1Byte, e9
// announces two more bytes but a full stop follows. The overlong literal is split because the b
// would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Seam, NameOnItsWay,
    testing::Values(NameCase{"Ascii", "notes.txt", L"notes.txt"},
                    NameCase{"Accented", "caf\xc3\xa9.txt", L"caf\u00e9.txt"},
                    NameCase{"Japanese", "\xe6\x97\xa5\xe6\x9c\xac.txt", L"\u65e5\u672c.txt"},
                    NameCase{"BeyondTheBasicPlane", "\xf0\x9f\x98\x80.txt", L"\xd83d\xde00.txt"},
                    NameCase{"LoneHalfOfAPair", "a\xed\xa0\x80.txt", L"a\xd800.txt"},
                    NameCase{"Latin1Byte", "caf\xe9.txt", L""},
                    NameCase{"OverlongSlash", "a\xc0\xaf""b.txt", L""},
                    NameCase{"TruncatedSequence", "a\xe6\x97", L""},
                    NameCase{"PairWrittenAsTwoHalves", "\xed\xa0\xbd\xed\xb8\x80.txt", L""}),
    CaseName());

// What other openers meet while the step holds the file, tried at the moment it classifies it.
DWORD readerError = 0;
DWORD writerError = 0;
std::string heldPath;

DWORD OpenError(DWORD access)
{
    // Calls the system directly, so the probe leaves no trace. It must share writing, because the
    // step already holds the file for writing and even a reader would otherwise be refused;
    // OPEN_EXISTING keeps it from creating or emptying anything.
    const HANDLE handle = ::CreateFileA(heldPath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return ::GetLastError();
    ::CloseHandle(handle);
    return 0;
}

TEST_F(SeamTest, WhileOpenLetsOthersReadTheFileButNotWriteIt)
{
    TempDir dir;
    heldPath = dir / "target";
    WriteFile(heldPath, kContent);
    // GetFileType is called between the open and the close, so both probes run while the step
    // holds the file; the real answer is then passed on so that the step completes.
    FileCalls().GetFileType = [](HANDLE file) {
        readerError = OpenError(GENERIC_READ);
        writerError = OpenError(GENERIC_WRITE);
        return SystemFileCalls().GetFileType(file);
    };

    CreateEmptyFile(heldPath);

    EXPECT_EQ(readerError, 0u);
    // Differs from the initial 0, so it also shows that the probes ran.
    EXPECT_EQ(writerError, DWORD{ERROR_SHARING_VIOLATION});
}

struct TypeCase {
    const char* name;
    DWORD type;
};

class KnownFileType : public SeamTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(KnownFileType, IsOpenedAndClosedAgain)
{
    TempDir dir;
    // Static so that the lambda can use it without a capture. It is assigned separately because a
    // static's initialiser runs only once, which would leave later cases with the first case's
    // type.
    static DWORD type = 0;
    type = GetParam().type;
    FileCalls().GetFileType = [](HANDLE) { return trace.push_back("GetFileType"), type; };

    CreateEmptyFile(dir / "target");

    EXPECT_EQ(trace, (Calls{"GetFileAttributesW", "CreateFileW", "GetFileType", "CloseHandle"}));
}

INSTANTIATE_TEST_SUITE_P(
    Seam, KnownFileType,
    testing::Values(TypeCase{"Disk", FILE_TYPE_DISK}, TypeCase{"Character", FILE_TYPE_CHAR},
                    TypeCase{"Pipe", FILE_TYPE_PIPE}, TypeCase{"Remote", FILE_TYPE_REMOTE}),
    CaseName());

TEST_F(SeamTest, RefusesANameWithANulInsideWithoutAskingTheSystem)
{
    TextFile file;
    // The length counts six letters, the NUL and four more characters; without it the string would
    // end at the NUL and be the valid name "target".
    AssignFile(file, std::string("target\0.bak", 11));

    Rewrite(file);

    EXPECT_EQ(IOResult().Code, ERROR_INVALID_NAME);
    EXPECT_EQ(file.Mode, TextFile::TMode::Closed);
    EXPECT_EQ(trace, Calls{});
}

TEST_F(SeamTest, AFailedOpenLeavesTheRecordClosedWithNothingToRelease)
{
    TempDir dir;
    injected = ERROR_ACCESS_DENIED;
    FailCreate(FileCalls());
    {
        // The inner scope runs the destructor before the trace is compared, so a close made there
        // would show.
        TextFile file;
        AssignFile(file, dir / "target");
        Rewrite(file);
        EXPECT_EQ(IOResult().Code, 5);
        EXPECT_EQ(file.Mode, TextFile::TMode::Closed);
        EXPECT_EQ(file.Handle, -1);
    }
    EXPECT_EQ(trace, kFailedOpen) << "the destructor has nothing to close";
}

TEST_F(SeamTest, AFailedCloseLeavesTheRecordClosedAndIsNeverRetried)
{
    TempDir dir;
    injected = ERROR_ACCESS_DENIED;
    FailClose(FileCalls());
    {
        TextFile file;
        AssignFile(file, dir / "target");
        Rewrite(file);
        // Makes sure the open succeeded, so that the 5 below can only come from the close.
        ASSERT_EQ(file.Mode, TextFile::TMode::Output);

        CloseFile(file);
        EXPECT_EQ(IOResult().Code, 5);
        EXPECT_EQ(file.Mode, TextFile::TMode::Closed);
        EXPECT_EQ(file.Handle, -1);

        // The record is already closed, so this reports kFileNotOpen without a system call; the
        // trace below still holds one CloseHandle, even after the destructor.
        CloseFile(file);
        EXPECT_EQ(IOResult().Code, kFileNotOpen);
    }
    EXPECT_EQ(trace, kFailedClose);
}

TEST_F(SeamTest, ARecordDroppedWhileOpenIsClosedWithoutAReport)
{
    TempDir dir;
    injected = ERROR_ACCESS_DENIED;
    FailClose(FileCalls());
    {
        TextFile file;
        AssignFile(file, dir / "target");
        Rewrite(file);
        ASSERT_EQ(file.Mode, TextFile::TMode::Output);
    }
    // The same calls as kFailedClose but without the final GetLastError: the destructor does not
    // ask why the close failed.
    EXPECT_EQ(trace, (Calls{"GetFileAttributesW", "CreateFileW", "GetFileType", "CloseHandle"})) << "closed once, by the destructor";
    EXPECT_EQ(IOResult().Code, 0) << "a failure there is not reported";
}

}  // namespace
