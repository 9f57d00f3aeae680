#pragma once

#include <string>

// The text of the box that reports an error nothing caught, as the platform's terminate handler
// shows it when the main form cannot be made: the error's class, the executable's name and the
// message, "Exception EReadError in module Quorvel_IDE_1_0.\n<message>." Call it from the
// terminate handler only, where the error is the current exception.
std::string UncaughtErrorText();
