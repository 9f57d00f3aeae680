#pragma once

#include <string>

// Qt's own texts (the save dialog's, the box's buttons) in the language of the translated
// resource module in use, from the translations installed with Qt; where Qt has none for it,
// its English stays. Call once the QApplication exists.
void InstallQtTranslations();
