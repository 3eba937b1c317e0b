#pragma once

// A window for sorting with the target keys on a keyboard layout: 25 targets, and pictures made at run time.

#include "filing/sorting_fixture.h"
#include "main_window/keyboard_layout.h"
#include "main_window/target_key_delegate.h"

namespace sorting {

inline QString targetName(int row) {
    return QStringLiteral("T%1").arg(row, 2, 10, QLatin1Char('0'));
}

/// A window with `pictures` pictures p00.jpg, p01.jpg, … and 25 targets T00 … T24, each with a folder of its own.
struct LayoutSorting : Sorting {
    explicit LayoutSorting(int pictures = 3) {
        for (int row = 0; row < KeyboardLayout::PlaceCount; ++row)
            addTarget(targetName(row), targetFolder(targetName(row)));
        QStringList names;
        for (int n = 0; n < pictures; ++n)
            names.append(QStringLiteral("p%1.jpg").arg(n, 2, 10, QLatin1Char('0')));
        showPictures(names);
        clickFile(0);
    }

    QStringList inTarget(int row) const { return entries(targetFolder(targetName(row))); }
    int targetsWithFiles() const {
        int count = 0;
        for (int row = 0; row < KeyboardLayout::PlaceCount; ++row)
            count += int(!inTarget(row).isEmpty());
        return count;
    }
    /// The badges of the target list, as its rows draw them.
    QStringList badges() const {
        QListView* list = targetList(mainWindow());
        auto* delegate = qobject_cast<TargetKeyDelegate*>(list->itemDelegate());
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown.append(delegate ? delegate->badgeText(list->model()->index(row, 0)) : QString());
        return shown;
    }
};

inline QStringList characters(const QString& text) {
    QStringList list;
    for (char32_t c : text.toUcs4())
        list.append(QString::fromUcs4(&c, 1));
    return list;
}

} // namespace sorting
