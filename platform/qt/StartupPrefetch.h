#pragma once

// The libraries and fonts Qt's start-up is about to need, made ready on a helper thread while the
// main thread builds the application and its first window: the platform plugin, the platform
// theme and the image-format plugins loaded, fontconfig's configuration read, and then, once
// the application exists, Qt's font database filled. Qt finds them in place; it loads and
// chooses exactly what it would have without this.
namespace StartupPrefetch {

// Starts the helper; called before the QApplication is made.
void Start();
// Called once the QApplication exists: the helper goes on to fill the font database, which Qt
// makes only once the application does. Until then it must not touch fonts, or Qt and the
// helper would both read fontconfig's configuration.
void ApplicationMade();
// Waits for the helper; called before the first window is shown, and done at exit at the latest.
void Finish();

}  // namespace StartupPrefetch
