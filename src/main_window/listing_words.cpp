/*
 * Builds the translated note about a walk's limits; the free function delegates to a class that
 * gives tr() its "ListingWords" context.
 */
#include "main_window/listing_words.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

class ListingWords {
    Q_DECLARE_TR_FUNCTIONS(ListingWords)

public:
    static QString limits(const SubfolderWalkEnd& end, const SubfolderWalk& walk) {
        // The C locale groups no digits; English, whose texts the program's are, writes 100,000.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English);
        QStringList said;
        // The limit is passed twice: as the count that picks the plural form, and as %1 with its
        // digits grouped.
        if (end.entriesReached)
            said << tr("Only the first %1 pictures are listed.", nullptr, SubfolderEntryLimit)
                        .arg(locale.toString(SubfolderEntryLimit));
        if (end.depthReached)
            said << tr("Folders more than %n levels below this one are not listed.", nullptr, walk.depthLimit);
        // With neither limit reached the list is empty, so this gives an empty string.
        return said.join(u' ');
    }
};

} // namespace

QString subfolderLimitText(const SubfolderWalkEnd& end, const SubfolderWalk& walk) {
    return ListingWords::limits(end, walk);
}
