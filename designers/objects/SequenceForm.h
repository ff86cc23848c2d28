#pragma once

// The sequence designer's form as values, and the pure rules over it: which typed numbers reach the
// working copy, how the form and the sequence model fill each other, and the statements of Save
// and Save As, which the sequence model builds.

#include <QString>
#include <QStringList>

class TAdmSequence;

// The placeholder name of a sequence not saved yet.
inline const QString kSequencePlaceholderName = QStringLiteral("<sequence_name>");

struct SequenceForm
{
    QString increment;
    QString minValue;
    QString maxValue;
    QString startingValue; // an existing sequence shows its current value here, read-only
    QString cacheSize;
    bool cycle = false;
    bool order = false;
    bool noCache = false;
    bool operator==(const SequenceForm &) const = default;
};

// What a number field hands the working copy: the text when it is an optional leading minus
// followed by digits (or empty), else the empty text, which leaves the clause out.
QString SequenceNumberText(const QString &typed);

// The form showing a sequence as loaded; no cache empties the cache size.
SequenceForm SequenceFormOfModel(const TAdmSequence &sequence);
// Writes the form into the working copy.
void ApplySequenceForm(const SequenceForm &form, TAdmSequence &working);

// CREATE under the name (the placeholder while there is none), as a statement list.
QStringList SequenceCreateStatements(const TAdmSequence &working, const QString &name);
// ALTER of what differs from the sequence as loaded; no statement when nothing does.
QStringList SequenceAlterStatements(const TAdmSequence &working, const TAdmSequence &loaded);
// The statements of Save: CREATE with the placeholder for a new sequence, else the ALTER.
QStringList SequenceSaveStatements(const TAdmSequence &working, const TAdmSequence &loaded);

// Resets the sequence as loaded before it is saved under a new name: no increment, minimum,
// maximum or cache size, cycle and order off, cache on.
void ClearOriginalSequence(TAdmSequence &loaded);
