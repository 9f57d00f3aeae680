#pragma once

// Makes a screen reader see a form's window for what it is: a frame, named by its caption.
// Qt takes a plain widget for a filler inside some other window, and a screen reader would not
// announce it as a window. Installed once, before the first window is made.
void InstallFormAccessibility();
