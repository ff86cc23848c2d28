// An import object filled from an old saved job: its source file, its target table, and the mapping
// the old job kept (target fields of a new table in source order, or entries naming an existing
// table's fields in column order).

#include "transfer/import/ImportObject.h"

#include "access/SQLConnection.h"
#include "app/TextFunctions.h"
#include "model/TAdmObjectSpace.h"
#include "transfer/import/OldImportProfile.h"
#include "transfer/import/OldProfileLog.h"

#include <QFileInfo>
#include <algorithm>

namespace {

QString OldProfileText(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Fills the object step by step and stops at the first mismatch, which it logs. After false, the
// settings made so far remain in the object.
bool ImportObject::loadOldProfile(const TAdmOldImportProfile &old, QTextEdit *view)
{
    const QString path = OldProfileText(old.filePath);
    // Only the last part of the old table name is used, so "S" followed by "T" gives "T".
    const QString table = old.tableName.empty() ? QString() : OldProfileText(old.tableName.back());
    setTargetTableName(table);
    setIsNewTable(old.fToNewTable != 0);
    setSourceOriginalPath(path);
    setRowDelimiter(QString());
    setIncludeTagAttributes(false);
    if (!QFileInfo(path).isFile()) {
        LogOldProfileMessage(view, kOldProfileSourceMissing, {path});
        return false;
    }
    if (!setupCommonParameters()) {
        LogOldProfileMessage(view, kOldProfileSourceAnalysisFailed, {path});
        return false;
    }
    ImportFieldMapping &mapping = *importfieldmapping;
    if (isNewTable_) {
        setupFieldMappings();
        const auto &sources = mapping.getSourceFields();
        // The old fields carry over purely by position, so the counts must agree; the cast makes
        // both sides unsigned.
        if (static_cast<size_t>(sources.size()) != old.fields.size()) {
            LogOldProfileMessage(view, kOldProfileSourceFieldCount, {path});
            return false;
        }
        for (qsizetype i = 0; i < sources.size(); ++i) {
            const ImportField &entry = old.fields[static_cast<size_t>(i)];
            ImportTargetField *target = sources[i]->getTargetField();
            // A source without a target gets a blank one, which the lines below name and type.
            if (!target)
                sources[i]->setTargetField(target = mapping.addTargetField(QString(), QString()));
            target->setName(OldProfileText(entry.name));
            target->setType(OldProfileText(entry.type));
            // The length comes after setType(), which may reset it when the type category changes.
            target->setLength(entry.length > 0 ? static_cast<uint64_t>(entry.length) : 0);
        }
        return true;
    }
    // The schema's table list may not be read yet when its profiles are converted.
    const std::shared_ptr<TAdmObjectSpace> schema = database.lock();
    if (schema && !schema->FindTable(table))
        schema->GetTablesWithDetails(false);
    setupFieldMappings();
    // A sorted copy leaves the old profile as it was, and the stable sort keeps entries with equal
    // target ids in their saved order.
    std::vector<ImportMapping> entries = old.mappings;
    std::stable_sort(entries.begin(), entries.end(), [](const ImportMapping &a, const ImportMapping &b) {
        return SortMappingByTargetID(a, b) < 0;
    });
    const auto &targets = mapping.getTargetFields();
    // Entries and columns are compared pairwise below, so a column added or removed since the job
    // was saved ends the conversion here.
    if (static_cast<size_t>(targets.size()) != entries.size()) {
        LogOldProfileMessage(view, kOldProfileTargetFieldCount, {path});
        return false;
    }
    const int32_t serverType = mySQLConnection ? mySQLConnection->serverType() : 0;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const ImportMapping &entry = entries[static_cast<size_t>(i)];
        // The name must match exactly at the same position. Saved entries "id", "name" against
        // columns "name", "id" pass the count check but fail at index 0.
        if (targets[i]->getName() != OldProfileText(entry.targetFieldName)) {
            LogOldProfileMessage(view, kOldProfileTargetFieldMissing,
                                 {OldProfileText(entry.targetFieldName), table});
            return false;
        }
        targets[i]->setType(GetFieldType(entry.targetFieldType, serverType));
        // The old job's link replaces any made by default. If it names a source field that is not
        // found, null is passed and the column is left without a source. A source named by two
        // entries stays with the later one, since linking it again releases its earlier target.
        targets[i]->setSourceField(mapping.findSourceFieldWithName(OldProfileText(entry.sourceFieldName)));
    }
    return true;
}
