#pragma once

#include <string>

// The error box's text: the message with a full stop added when its last character sorts after
// "." (so "File access denied" gains one, while "Done." or "(code 5)" are left as they are).
// An empty message stays empty.
std::string WithFullStop(std::string message);
