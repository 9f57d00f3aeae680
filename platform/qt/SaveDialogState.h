#pragma once

#include "FileTypeIconProvider.h"
#include "SaveFileDialog.h"
#include "TSaveDialog.h"

#include <QPointer>

#include <memory>

// What a save dialog keeps of Qt from one Save to the next: one dialog for the component's whole
// life, hidden between Saves. A dialog made afresh for every Save would cost the user the time
// to build it each time, and leave its icons' pixmaps behind in Qt's application-wide pixmap
// cache, so that the program grew with every Save.
struct TSaveDialog::TDialog {
    // Makes the component's dialog ahead of the first Save where that can be done: called once
    // the program idles after the dialog's form is first drawn.
    static void Prepare(TSaveDialog& component);

    // The component's state, with its dialog made where it had none yet: Qt's own, on every
    // desktop. Nothing is made while too few descriptors are free.
    static TDialog& Make(TSaveDialog& component);

    ~TDialog();

    // The dialog goes first, in the destructor: its file model asks the provider, from a thread
    // too.
    FileTypeIconProvider icons;
    QPointer<SaveFileDialog> widget;  // cleared if the window it stands over takes it along
};
