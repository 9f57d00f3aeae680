#pragma once

#include "TNotifyEvent.h"

#include <functional>
#include <string>
#include <vector>

class TComponent;
class TForm;
class TObject;

// What a form class publishes to its layout: its name, the fields that the layout's objects are
// stored in, and the handlers that the layout's events are bound to, each listed once by name.
struct TFormClass {
    struct Field {
        std::string name;
        // Stores the component in the field; false when it is not of the field's class.
        std::function<bool(TForm&, TComponent&)> store;
    };
    struct Handler {
        std::string name;
        std::function<TNotifyEvent(TForm&)> bind;
    };

    std::string name;
    std::vector<Field> fields;
    std::vector<Handler> handlers;
};

template <class Form, class Component>
TFormClass::Field PublishedField(std::string name, Component* Form::*field)
{
    return {std::move(name), [field](TForm& form, TComponent& component) {
                auto* typed = dynamic_cast<Component*>(&component);
                if (typed) static_cast<Form&>(form).*field = typed;
                return typed != nullptr;
            }};
}

template <class Form>
TFormClass::Handler PublishedHandler(std::string name, void (Form::*handler)(TObject*))
{
    return {std::move(name), [handler](TForm& form) -> TNotifyEvent {
                Form* self = &static_cast<Form&>(form);
                return [self, handler](TObject* sender) { (self->*handler)(sender); };
            }};
}
