#include "TComponent.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {}

TComponent::~TComponent() { FreeOwned(); }

void TComponent::FreeOwned()
{
    while (!owned_.empty()) owned_.pop_back();
}
