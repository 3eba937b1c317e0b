#pragma once

// A target table written out as text, so a comparison failure shows every name and slot.

#include "registry/target_table.h"

#include <QStringList>

inline QStringList names(const TargetTable& table) {
    QStringList list;
    for (int i = 0; i < table.count(); ++i)
        list << table.name(i);
    return list;
}

// The 25 slots as text: "-" for unset, the text between quotes otherwise, so unset and empty differ.
inline QStringList slotTexts(const TargetTable& table) {
    QStringList list;
    for (int k = 0; k < MaxTargets; ++k) {
        const FolderSlot s = table.slot(k);
        list << (s ? u'"' + *s + u'"' : QStringLiteral("-"));
    }
    return list;
}

// The expected slot texts from the first few slots; the rest are unset.
inline QStringList slotsStartingWith(const QStringList& first) {
    QStringList list = first;
    while (list.size() < MaxTargets)
        list << QStringLiteral("-");
    return list;
}
