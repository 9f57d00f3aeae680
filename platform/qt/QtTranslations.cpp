#include "QtTranslations.h"

#include "ResourceModule.h"
#include "QtText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void InstallQtTranslations()
{
    const ResourceModule* module = ResourceModule::Current();
    if (!module) return;
    // Parented to the application, so it goes with it. "qtbase_de_AT" falls back to
    // "qtbase_de" by itself.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_") + ToQtText(module->Language()),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}
