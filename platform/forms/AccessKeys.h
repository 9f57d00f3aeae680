#pragma once

#include <string>
#include <vector>

// Gives each menu bar caption an access key ("&" before the key's character) as the menu is
// built, each key distinct. A caption that already has one keeps it, and its key is taken. The
// others, in order, take the first free character that starts a word, else the first free letter
// or digit; a caption with none free stays without a key. "&&" is a literal "&".
std::vector<std::string> InsertAccessKeys(const std::vector<std::string>& captions);
