#pragma once

#include "history/filing_history.h"

#include <QByteArray>
#include <optional>

/// One line of the history's journal.
struct StepRecord {
    enum class Type {
        /// Written and flushed before an operation's first file is touched: the step as it was then.
        Begin,
        /// Written after its last file: the step as the operation left it.
        End,
        /// A step as a compacted journal keeps it, in order, without the operation that made it.
        State,
        /// A done step set aside by the user (FilingHistory::skip()): it leaves the lists and stays as it is.
        Skip,
    };
    /// What a Begin or End is about (nothing for a State or a Skip).
    using Operation = StepOperation;

    Type type = Type::Begin;
    Operation operation = Operation::File;
    FilingStep step;
    /// For a Begin: the lease file of the instance doing the step (HistoryLease), while that instance lives.
    /// Empty in a Begin of an older version, which held the journal's lock for the whole step instead.
    QString lease;

    QByteArray toBytes() const;
    /// Empty for a line that is no record of these (the journal's first line, or one from a newer version).
    static std::optional<StepRecord> fromBytes(const QByteArray& bytes);
};

/// The journal's first line, naming its format.
QByteArray journalHeader();
