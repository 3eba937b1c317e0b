#pragma once

#include <QLocale>

/// Loads the program's own translation for `locale` (the first of its languages that one is made for, as
/// QLocale::uiLanguages() lists them: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG for QLocale::system()) and
/// Qt's own (its dialogs' buttons) in that same language, from QLibraryInfo's translations folder. English, and
/// a language the program has no translation for, stay the source texts. What an earlier call loaded is
/// unloaded first, so a test may switch to German and back. `locale` also becomes QLocale's default. Returns
/// the language loaded ("de"), or an empty string for the source texts.
QString useLanguage(const QLocale& locale);
