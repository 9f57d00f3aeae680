#pragma once

#include <string_view>

class TForm;

// How tests and benchmarks choose a command as a user does, without reaching into a backend:
// runs the form's menu bar command whose item is named `name` ("s1") through the window's own
// menu, on the toolkit's path from a click to the handler. False if the menu bar has no command
// of that name.
bool RunMenuCommand(TForm& form, std::string_view name);
