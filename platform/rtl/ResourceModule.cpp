/*
 * Owns the module in use.
 */
#include "ResourceModule.h"

namespace {
// Made on first use, so it is ready even while other static objects are constructed.
std::unique_ptr<ResourceModule>& CurrentModule()
{
    static std::unique_ptr<ResourceModule> module;
    return module;
}
}  // namespace

const ResourceModule* ResourceModule::Current() { return CurrentModule().get(); }

void ResourceModule::Use(std::unique_ptr<ResourceModule> module) { CurrentModule() = std::move(module); }
