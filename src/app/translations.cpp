/*
 * Switches the language of the program's and Qt's own texts at run time. Function-local statics
 * own the installed translators between calls, because QCoreApplication keeps only a pointer to
 * them. useLanguage empties both before it loads anything, so a failed load leaves no earlier
 * language behind.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
std::unique_ptr<QTranslator>& programTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& qtTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void unload(std::unique_ptr<QTranslator>& translator) {
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}
} // namespace

QString useLanguage(const QLocale& locale) {
    unload(programTranslator());
    unload(qtTranslator());
    QLocale::setDefault(locale);
    // The translations are built into the program (qt_add_translations in app/CMakeLists.txt).
    auto program = std::make_unique<QTranslator>();
    // Returning here skips Qt's texts too, so both stay source texts together; the default locale
    // has already changed.
    if (!program->load(locale, QStringLiteral("pictosort"), QStringLiteral("_"), QStringLiteral(":/translations")))
        return QString();
    // For de_AT served by a German file this is the file's language, such as de, not the locale
    // asked for.
    const QString language = program->language();
    QCoreApplication::installTranslator(program.get());
    programTranslator() = std::move(program);
    // Qt's own in the language the program speaks, so a message box never mixes two languages.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        qtTranslator() = std::move(qt);
    }
    return language;
}
