#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// A translated resource module: a file of the user's language whose texts (the program's
// strings, its window layouts) replace those built into the executable. The platform looks for
// one when the application object is made, before the program's own code runs; each backend has
// its own kind of module file.
class ResourceModule {
public:
    virtual ~ResourceModule() = default;
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    // The module in use, if one was loaded; it lasts to the end of the program.
    static const ResourceModule* Current();
    static void Use(std::unique_ptr<ResourceModule> module);

    // Where the module was loaded from, to name it when its content is at fault.
    const std::string& FileName() const { return fileName_; }

    // The language code the module was found under, such as "de_AT" or "de".
    const std::string& Language() const { return language_; }

    // The named text resource (a layout, a string) in the program's 8-bit encoding, if the
    // module has one of that name.
    virtual std::optional<std::string> Text(std::string_view name) const = 0;

protected:
    ResourceModule(std::string fileName, std::string language)
        : fileName_(std::move(fileName)), language_(std::move(language))
    {
    }

private:
    std::string fileName_;
    std::string language_;
};
