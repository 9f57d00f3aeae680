// The application manifest: read back from the program's executable, and what the system made
// of it in this process, which carries the same resources. And the version information the
// shell shows in the executable's properties.
// Usage: app_manifest_tests [PROGRAM]   (PROGRAM: the program's executable, beside this one)

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string programName = "Quorvel_IDE_1_0.exe";

std::string ManifestOf(HMODULE module)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A string of the executable's version information, in its one language.
std::string VersionString(const std::string& path, const char* name)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return {};
    char* value = nullptr;
    UINT length = 0;
    const std::string key = std::string("\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return {};
    return std::string(value, length && value[length - 1] == '\0' ? length - 1 : length);
}

TEST(VersionInformation, NamesTheProductItsMakerAndTheCopyrightAsThePackagesDo)
{
    EXPECT_EQ(VersionString(programName, "ProductName"), QUORVEL_PRODUCT_NAME);
    EXPECT_EQ(VersionString(programName, "CompanyName"), QUORVEL_VENDOR);
    EXPECT_EQ(VersionString(programName, "LegalCopyright"), std::string("Copyright (c) ") + QUORVEL_COPYRIGHT);
}

TEST(Manifest, TheProgramCarriesOne)
{
    HMODULE program = LoadLibraryExA(programName.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr) << programName << ": error " << GetLastError();
    const std::string manifest = ManifestOf(program);
    FreeLibrary(program);
    ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST resource 1";

    EXPECT_TRUE(Has(manifest, R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"))
        << "no elevation prompt";
    for (const char* system : {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                               "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                               "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        EXPECT_TRUE(Has(manifest, std::string(R"(<supportedOS Id=")") + system + R"("/>)")) << system;
    }
    EXPECT_TRUE(Has(manifest, R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"));
    EXPECT_TRUE(Has(manifest, R"(<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>)"));
    EXPECT_TRUE(Has(manifest, R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>)"));
}

// The system reads each setting of the manifest by its element's name and namespace: per-monitor
// DPI awareness, version 2 first, and the older systems' form of it.
TEST(Manifest, TheProcessIsAwareOfEachMonitorsDpi)
{
    const auto setting = [](const wchar_t* space, const wchar_t* name) {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, nullptr, space, name, value, sizeof value / sizeof *value, &written)) {
            return std::wstring(L"(none: error ") + std::to_wstring(GetLastError()) + L")";
        }
        return std::wstring(value);
    };
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
}

// Version 6 is a side-by-side assembly that the system hands out only to a process whose
// manifest asks for it: the process's activation context then sends comctl32.dll to it.
TEST(Manifest, TheProcessGetsVersionSixOfTheCommonControls)
{
    ACTCTX_SECTION_KEYED_DATA found{};
    found.cbSize = sizeof found;
    ASSERT_TRUE(FindActCtxSectionStringA(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                         ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, "comctl32.dll", &found))
        << "comctl32.dll is not redirected to an assembly: error " << GetLastError();
    DWORD index = found.ulAssemblyRosterIndex;
    SIZE_T size = 0;
    QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &size);
    std::vector<char> buffer(size);
    ASSERT_TRUE(QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext, buffer.data(),
                             size, &size));
    const auto* assembly = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
    const std::wstring identity(assembly->lpAssemblyEncodedAssemblyIdentity,
                                assembly->ulEncodedAssemblyIdentityLength / sizeof(wchar_t));
    ReleaseActCtx(found.hActCtx);
    EXPECT_NE(identity.find(L"Microsoft.Windows.Common-Controls"), std::wstring::npos);
    EXPECT_NE(identity.find(L"version=\"6."), std::wstring::npos);
}

// Windows offers UTF-8 as a process's ANSI code page from version 10 1903 (build 18362) on, and
// Wine does too; elsewhere the process keeps the system's.
TEST(Manifest, TheAnsiCodePageIsUtf8WhereTheSystemOffersIt)
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    const bool wine = GetProcAddress(ntdll, "wine_get_version") != nullptr;
    using GetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
    auto getVersion = reinterpret_cast<GetVersionCall>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(getVersion && getVersion(&version) == 0);
    if (!wine && (version.dwMajorVersion < 10 || version.dwBuildNumber < 18362)) GTEST_SKIP() << "not offered here";
    EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) programName = argv[1];
    return RUN_ALL_TESTS();
}
