#include "TextFile.h"

#include "ComponentLength.h"
#include "InOutRes.h"
#include "WideText.h"
#include "Win32FileCalls.h"

namespace {
HANDLE HandleOf(const TextFile& file)
{
    return reinterpret_cast<HANDLE>(file.Handle);
}

// Windows refuses to empty a hidden or a system file through a create-always open with normal
// attributes; Wine empties it. So the step refuses such a file itself, as Windows would, but for
// a hidden one whose name starts with a dot: Wine calls every such file hidden, and Windows,
// where the attribute is the file's own, refuses it all the same. A name that is not there yet
// has no attributes.
bool IsHiddenOrSystemFile(const Win32FileCalls& os, const std::wstring& path)
{
    const DWORD attributes = os.GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    const std::size_t separator = path.find_last_of(L"\\/");
    const bool dotName = path.compare(separator == std::wstring::npos ? 0 : separator + 1, 1, L".") == 0;
    return (attributes & FILE_ATTRIBUTE_SYSTEM) || ((attributes & FILE_ATTRIBUTE_HIDDEN) && !dotName);
}

void SetLastOsIoError(const Win32FileCalls& os)
{
    SetOsIoError(static_cast<std::int32_t>(os.GetLastError()));
}
}  // namespace

TextFile::~TextFile()
{
    if (Mode == TMode::Output) FileCalls().CloseHandle(HandleOf(*this));
}

void Rewrite(TextFile& file)
{
    // The system would end the name at the NUL and silently create or empty a shorter path; a
    // name it cannot take is ERROR_INVALID_NAME, and so is one that is not text, which could
    // only be given to the system as another name.
    const std::optional<std::wstring> name = Utf16(file.Name);
    if (!name || name->find(L'\0') != std::wstring::npos) {
        SetOsIoError(ERROR_INVALID_NAME);
        return;
    }

    // A name the file system cannot take whole is refused, never shortened to another.
    if (HasComponentTooLong(*name)) {
        SetOsIoError(ERROR_FILENAME_EXCED_RANGE);
        return;
    }

    const Win32FileCalls& os = FileCalls();
    if (IsHiddenOrSystemFile(os, *name)) {
        SetOsIoError(ERROR_ACCESS_DENIED);
        return;
    }

    // While the handle is open, others may read the file but not write it.
    const HANDLE handle = os.CreateFileW(name->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        SetLastOsIoError(os);
        return;
    }

    if (os.GetFileType(handle) == FILE_TYPE_UNKNOWN) {
        os.CloseHandle(handle);
        SetRuntimeIoError(kUnknownFileType);
        return;
    }

    file.Handle = reinterpret_cast<std::intptr_t>(handle);
    file.Mode = TextFile::TMode::Output;
}

void CloseFile(TextFile& file)
{
    if (file.Mode == TextFile::TMode::Closed) {
        SetRuntimeIoError(kFileNotOpen);
        return;
    }
    // Closed before the call, so a failed close is never retried, not even by the destructor.
    const HANDLE handle = HandleOf(file);
    file.Mode = TextFile::TMode::Closed;
    file.Handle = -1;
    const Win32FileCalls& os = FileCalls();
    if (!os.CloseHandle(handle)) SetLastOsIoError(os);
}
