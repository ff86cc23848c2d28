/*
 * Carries a sequence's settings between the model and the form's text values, and asks the model
 * for the SQL that creates or alters it. Numbers stay text both ways and are filtered on their way
 * into the working copy. The statement functions read the working copy and not the form, so
 * ApplySequenceForm has to run before them for an edit to count.
 */
#include "designers/objects/SequenceForm.h"

#include "model/TAdmSequence.h"

#include <QRegularExpression>

QString SequenceNumberText(const QString &typed)
{
    // "-5" and "100" pass; "+5", "1e3" and a lone "-" become empty. The text is not converted, so
    // a number too long for 64 bits keeps all its digits.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    return typed.isEmpty() || number.match(typed).hasMatch() ? typed : QStringLiteral("");
}

SequenceForm SequenceFormOfModel(const TAdmSequence &sequence)
{
    SequenceForm form;
    form.increment = sequence.incrementBy();
    form.minValue = sequence.minValue();
    form.maxValue = sequence.maxValue();
    form.startingValue = sequence.lastNumber();
    form.cycle = sequence.cycle();
    form.order = sequence.order();
    form.noCache = !sequence.hasCache();
    form.cacheSize = form.noCache ? QStringLiteral("") : sequence.cache();
    return form;
}

void ApplySequenceForm(const SequenceForm &form, TAdmSequence &working)
{
    working.setIncrementBy(SequenceNumberText(form.increment));
    working.setMinValue(SequenceNumberText(form.minValue));
    working.setMaxValue(SequenceNumberText(form.maxValue));
    working.setLastNumber(SequenceNumberText(form.startingValue));
    // A size still standing in the form is dropped when no cache is chosen, so it cannot reach the
    // statement.
    working.setCache(form.noCache ? QStringLiteral("") : SequenceNumberText(form.cacheSize));
    working.setCycle(form.cycle);
    working.setOrder(form.order);
    working.setHasCache(!form.noCache);
}

namespace {

QStringList nonEmpty(const QString &statement)
{
    // An empty statement gives an empty list, so a caller can test the list itself for nothing to
    // run.
    return statement.isEmpty() ? QStringList() : QStringList{statement};
}

} // namespace

QStringList SequenceCreateStatements(const TAdmSequence &working, const QString &name)
{
    return nonEmpty(working.GetAddChangeSQL(nullptr, name));
}

QStringList SequenceAlterStatements(const TAdmSequence &working, const TAdmSequence &loaded)
{
    return nonEmpty(working.GetAddChangeSQL(&loaded, working.name()));
}

QStringList SequenceSaveStatements(const TAdmSequence &working, const TAdmSequence &loaded)
{
    // An empty name marks a sequence not saved yet; the loaded copy is then not compared at all.
    if (working.name().isEmpty())
        return SequenceCreateStatements(working, kSequencePlaceholderName);
    return SequenceAlterStatements(working, loaded);
}

void ClearOriginalSequence(TAdmSequence &loaded)
{
    loaded.setIncrementBy(QStringLiteral(""));
    loaded.setMaxValue(QStringLiteral(""));
    loaded.setMinValue(QStringLiteral(""));
    loaded.setCache(QStringLiteral(""));
    loaded.setCycle(false);
    loaded.setOrder(false);
    loaded.setHasCache(true);
}
