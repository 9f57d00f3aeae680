/*
 * Ownership rests on a vector of unique_ptr in creation order, so removing an entry destroys the
 * component.
 */
#include "TComponent.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {}

TComponent::~TComponent() { FreeOwned(); }

void TComponent::Free(TComponent& owned)
{
    const auto found = std::find_if(owned_.begin(), owned_.end(), [&](const auto& c) { return c.get() == &owned; });
    // A component not owned here is ignored.
    if (found != owned_.end()) owned_.erase(found);
}

void TComponent::FreeOwned()
{
    while (!owned_.empty()) owned_.pop_back();
}
