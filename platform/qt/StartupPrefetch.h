#pragma once

// The libraries and fonts Qt's start-up is about to need, made ready on two helper threads while
// the main thread builds the application and its first window: the platform plugin, the platform
// theme and the image-format plugins loaded, fontconfig's configuration read, and then, once
// the application exists, Qt's font database filled. Qt finds them in place; it loads and
// chooses exactly what it would have without this.
namespace StartupPrefetch {

// Starts the helpers; called before the QApplication is made.
void Start();
// Called once the QApplication exists: the fonts' helper goes on to fill the font database, which Qt
// makes only once the application does. Until then it must not touch fonts, or Qt and the
// helper would both read fontconfig's configuration.
void ApplicationMade();
// Waits for the helpers. Done before the QApplication comes down at the latest, and at exit where
// none was made.
void Finish();

}  // namespace StartupPrefetch
