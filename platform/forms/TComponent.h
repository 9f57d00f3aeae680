#pragma once

#include "TObject.h"

#include <memory>
#include <string>
#include <vector>

// Something with a name that an owner frees: each component is freed with its owner, the ones
// it owns before it, last made first.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }

    // Makes a component owned by this one.
    template <class T>
    T& Make()
    {
        auto component = std::make_unique<T>(this);
        T& made = *component;
        owned_.push_back(std::move(component));
        return made;
    }

    // Frees everything this one owns, last made first.
    void FreeOwned();

    // What this one owns, in the order it was made.
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return owned_; }

    std::string Name;

private:
    TComponent* owner_;
    std::vector<std::unique_ptr<TComponent>> owned_;
};
