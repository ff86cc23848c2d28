// The debugger's breakpoints of a connection: the list without duplicates in the debugger's order,
// and their markers in the open source designers of the same object.
#include "model/oracle/TAdmServer_oracle.h"

#include "model/KRVBreakPoint.h"
#include "model/ModelTabManager.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmOracleObject.h"

#include <algorithm>

namespace {

// The key that ties a breakpoint to a source: schema, object name and object type, compared
// exactly and with case. The line number is not part of it, so one identity covers all breakpoints
// of an object.
struct SourceIdentity
{
    QString schema, name, type;
    bool matches(const KRVBreakPoint &breakPoint) const
    {
        return breakPoint.schemaName == schema && breakPoint.objectName == name &&
               breakPoint.objectType == type;
    }
};

SourceIdentity identityOf(TAdmObject *object)
{
    // A null object is allowed, as a designer may have none: the schema is then empty and the name
    // null.
    TAdmSchema *schema = object ? getSchemaEntity(object) : nullptr;
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    return {schema ? schema->name() : QStringLiteral(""), named ? named->name() : QString(),
            OracleBreakPointObjectType(object)};
}

// The open source designers; none without a tab system.
QList<ModelSourceDesigner *> openDesigners()
{
    ModelTabManager *tabs = ModelTabs();
    return tabs ? tabs->openSourceDesigners() : QList<ModelSourceDesigner *>();
}

// Works out the identity of each open designer at the time of the call, so several designers of
// one object are all found.
QList<ModelSourceDesigner *> designersShowing(const SourceIdentity &identity)
{
    QList<ModelSourceDesigner *> found;
    for (ModelSourceDesigner *designer : openDesigners()) {
        const SourceIdentity shown = identityOf(designer->designedObject());
        if (shown.schema == identity.schema && shown.name == identity.name && shown.type == identity.type)
            found.append(designer);
    }
    return found;
}

} // namespace

// Changes the list only; the markers in the editors are the work of setBreakPoint. A breakpoint
// equal in line, schema, name and type to a listed one is dropped.
void TAdmServer_oracle::addBreakPoint(const KRVBreakPointPtr &breakPoint)
{
    if (!breakPoint || FindBreakPoint(breakPoint->lineNumber, breakPoint->schemaName, breakPoint->objectName,
                                      breakPoint->objectType))
        return;
    m_breakPointList.append(breakPoint);
    // Sorting after each append keeps the list in order, and the stable sort leaves breakpoints
    // that compare equal in the order they were added.
    std::stable_sort(m_breakPointList.begin(), m_breakPointList.end(),
                     [](const KRVBreakPointPtr &a, const KRVBreakPointPtr &b) {
                         // The three-way result is reduced to "less than", since std::stable_sort
                         // needs a strict order in which equal items are not less than each other.
                         return SortOracleBreakPoint(*a, *b) < 0;
                     });
}

void TAdmServer_oracle::removeBreakPoint(const KRVBreakPointPtr &breakPoint)
{
    if (breakPoint && FindBreakPoint(breakPoint->lineNumber, breakPoint->schemaName, breakPoint->objectName,
                                     breakPoint->objectType))
        m_breakPointList.removeOne(breakPoint);
}

KRVBreakPointPtr TAdmServer_oracle::FindBreakPoint(int64_t line, const QString &schema, const QString &object,
                                                   const QString &objectType) const
{
    for (const KRVBreakPointPtr &breakPoint : m_breakPointList) {
        if (breakPoint->lineNumber == line && breakPoint->schemaName == schema &&
            breakPoint->objectName == object && breakPoint->objectType == objectType)
            return breakPoint;
    }
    return nullptr;
}

// Replaces the object's breakpoints by the given lines. With 5 and 9 listed and 9 and 12 given,
// the markers at 5 and 9 go, then 9 and 12 are appended as new entries and marked. An empty lines
// list just clears the object; entries of other objects stay in place.
void TAdmServer_oracle::RefreshBreakPointList(const QList<int64_t> &lines, TAdmObject *object)
{
    const SourceIdentity identity = identityOf(object);
    const QList<ModelSourceDesigner *> designers = designersShowing(identity);
    for (auto it = m_breakPointList.begin(); it != m_breakPointList.end();) {
        if (!identity.matches(**it)) {
            ++it;
            continue;
        }
        // The marker goes first, because the line number is read from the entry that the erase
        // below drops.
        for (ModelSourceDesigner *designer : designers)
            designer->removeBreakPointMarker((*it)->lineNumber);
        // erase returns the following position, so the loop advances here and not in its header.
        it = m_breakPointList.erase(it);
    }
    // The editor's own lines, in its order: no duplicate test, no sorting.
    for (const int64_t line : lines) {
        m_breakPointList.append(std::make_shared<KRVBreakPoint>(
            KRVBreakPoint{identity.schema, identity.name, identity.type, line}));
        for (ModelSourceDesigner *designer : designers)
            designer->addBreakPointMarker(line, 1);
    }
}

void TAdmServer_oracle::SetupBreakPointForObject(TAdmObject *, QObject *)
{
    // A reloaded editor without markers shows none: the list and the editor stay as they are.
}

// The counterpart of addBreakPoint and removeBreakPoint for the editors: sets or clears the marker
// in each designer showing the object and leaves the list untouched.
void TAdmServer_oracle::setBreakPoint(const KRVBreakPointPtr &breakPoint, bool remove)
{
    if (!breakPoint)
        return;
    for (ModelSourceDesigner *designer :
         designersShowing({breakPoint->schemaName, breakPoint->objectName, breakPoint->objectType})) {
        if (remove)
            designer->removeBreakPointMarker(breakPoint->lineNumber);
        else
            designer->addBreakPointMarker(breakPoint->lineNumber, 1);
    }
}

// Applies to each open source designer, whatever object it shows, and switches replacing in the
// find bar along with editing.
void TAdmServer_oracle::SetEditableForDebugEditors(bool editable)
{
    for (ModelSourceDesigner *designer : openDesigners()) {
        designer->setEditable(editable);
        designer->findBarAllowReplace(editable);
    }
}

// Answers from the first open routine designer whose schema and name fit; the object type is not
// compared. No such designer gives an empty list.
QStringList TAdmServer_oracle::getIdentifiersWithSchema(const QString &schema, const QString &object,
                                                        int64_t line)
{
    for (ModelSourceDesigner *designer : openDesigners()) {
        if (!designer->isRoutineDesigner())
            continue;
        const SourceIdentity shown = identityOf(designer->designedObject());
        if (shown.schema != schema || shown.name != object)
            continue;
        // A negative line asks for the identifiers of the whole source.
        if (line < 0)
            return designer->getIdentifiers();
        QStringList identifiers = designer->getIdentifiersAtLine(line);
        bool added = false;
        if (line > 0) {
            for (const QString &identifier : designer->getIdentifiersAtLine(line - 1)) {
                if (!identifiers.contains(identifier)) {
                    identifiers.append(identifier);
                    added = true;
                }
            }
        }
        // Sorted only when the previous line contributed; otherwise the designer's own order is
        // returned.
        if (added)
            std::sort(identifiers.begin(), identifiers.end(), [](const QString &a, const QString &b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
        return identifiers;
    }
    return {};
}
