#pragma once

#include "LayoutObject.h"

#include <string>

class TForm;
struct TFormClass;

// Makes a form what its layout says: sets the form's properties, makes the components nested in
// it (owned by the form), stores them in the fields the form class publishes, and binds events
// to its published handlers. An unknown class, property, value, field or handler raises
// EReadError naming the resource and the line.
void ApplyLayout(TForm& form, const TFormClass& formClass, const LayoutObject& root, const std::string& resource);
