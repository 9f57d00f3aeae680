#pragma once

#include "LayoutObject.h"

#include <string_view>

// Reads the text form of a window layout:
//
//   object Form1: TForm1
//     Caption = 'Quorvel IDE v1.0'
//     Font.Height = -11
//     Font.Style = []
//     object MainMenu1: TMainMenu
//       ...
//     end
//   end
//
// One property a line; values are integers, 'strings' (a quote doubled inside), identifiers and
// [sets]. Anything else raises EReadError naming the resource and the line.
LayoutObject ReadLayout(std::string_view text, std::string_view resourceName);

// How deep objects may nest; deeper text is refused rather than risking the stack later.
inline constexpr int kMaxLayoutDepth = 16;
