/*
 * Builds and edits the links between the fields of an import source and the columns of its target
 * table. A mapping makes its source fields from the reader's columns and either creates a target
 * for each or matches them to targets prepared beforehand by setTargetsFromFields(). Links are
 * plain pointers held on both sides, while the mapping's lists own the fields, so links are cut
 * before fields are released. Changes to a link go through ImportSourceField::setTargetField(),
 * which keeps both sides in step.
 */
#include "transfer/import/ImportFieldMapping.h"

#include "Common/ServerType.h"
#include "app/TextFunctions.h"
#include "model/TAdmFieldDef.h"
#include "transfer/import/RecordsFileReader_Base.h"

namespace {

constexpr uint64_t kDefaultCharacterLength = 255;

template <class Field> Field *findByName(const QList<std::shared_ptr<Field>> &fields, const QString &name)
{
    // The comparison is exact, letter case included, and the first match wins. The list keeps
    // ownership of the result.
    for (const auto &field : fields)
        if (field->getName() == name)
            return field.get();
    return nullptr;
}

} // namespace

void ImportSourceField::_setTargetField(ImportTargetField *target)
{
    _targetfield = target;
    _used = target != nullptr;
}

void ImportSourceField::setTargetField(ImportTargetField *target)
{
    // Both old partners are released before the new link is made. With A linked to X and B to Y,
    // linking A to Y leaves X without a source and B without a target and unused.
    if (_targetfield)
        _targetfield->_setSourceField(nullptr);
    if (target) {
        if (ImportSourceField *previous = target->getSourceField())
            previous->_setTargetField(nullptr);
        target->_setSourceField(this);
    }
    _setTargetField(target);
}

void ImportTargetField::setSourceField(ImportSourceField *source)
{
    if (source) {
        source->setTargetField(this);
        return;
    }
    if (_sourcefield)
        _sourcefield->setTargetField(nullptr);
}

void ImportTargetField::setType(const QString &type)
{
    // A first type counts as a change of category. A change resets the length to 255 for Oracle's
    // categories 3 and 9 and to 0 otherwise, so a caller that knows the length must set it after
    // the type.
    const bool sameCategory = !_type.isEmpty() && GetFieldTypeCatagoryN(_type, _serverType) ==
                                                      GetFieldTypeCatagoryN(type, _serverType);
    if (!sameCategory) {
        const int category = GetFieldTypeCatagoryN(type, _serverType);
        const bool character = _serverType == kServerTypeOracle && (category == 3 || category == 9);
        _length = character ? kDefaultCharacterLength : 0;
    }
    _type = type;
}

ImportSourceColumns ImportSourceColumns::fromBase(RecordsFileReader_Base &base)
{
    ImportSourceColumns columns;
    const uint32_t count = base.totalFieldsCount();
    // Both lists get one entry per column, so a column without a name gets an empty one and a
    // column without a type gets 0.
    for (uint32_t i = 0; i < count; ++i) {
        columns.names.append(i < static_cast<uint32_t>(base.fieldNames().size()) ? base.fieldNames().at(i)
                                                                                 : QString());
        columns.types.append(i < base.fieldTypes().size() ? base.fieldTypes()[i] : 0);
    }
    return columns;
}

void ImportFieldMapping::setTargetsFromFields(const QList<std::shared_ptr<TAdmFieldDef>> &fields)
{
    // The sources let go of the targets before these are freed.
    for (const auto &source : _sourcefields)
        source->setTargetField(nullptr);
    _targetfields.clear();
    for (const auto &field : fields) {
        auto target = std::make_shared<ImportTargetField>(_serverType);
        target->setName(field->name());
        target->setType(field->type());
        // A negative length becomes 0, as casting it to unsigned would give a huge number.
        target->setLength(field->getLength() > 0 ? static_cast<uint64_t>(field->getLength()) : 0);
        target->setKey(field->primaryKeyOrder() != 0);
        target->setAllowNull(field->isAllowNull());
        _targetfields.append(target);
    }
}

void ImportFieldMapping::setupFromBaseWithFields(RecordsFileReader_Base &base,
                                                 const QList<std::shared_ptr<TAdmFieldDef>> &fields)
{
    setTargetsFromFields(fields);
    _setupFromColumns(ImportSourceColumns::fromBase(base), true);
}

void ImportFieldMapping::_setupFromColumns(const ImportSourceColumns &columns, bool isTargetPrepared)
{
    // Prepared targets outlive the old sources, so they must drop their pointers to them first.
    for (const auto &source : _sourcefields)
        source->setTargetField(nullptr);
    _sourcefields.clear();
    if (!isTargetPrepared)
        _targetfields.clear();
    for (qsizetype i = 0; i < columns.names.size(); ++i) {
        auto source = std::make_shared<ImportSourceField>(_serverType);
        const QString type = GetFieldType(columns.types.value(i), _serverType);
        source->setName(columns.names.at(i));
        source->setType(type);
        source->setID(i);
        _sourcefields.append(source);
        if (!isTargetPrepared) {
            source->setTargetField(addTargetField(source->getName(), type));
        } else {
            // Every target is checked, so the last match wins. If two sources match one target, as
            // "id" and "ID" do, the later source takes it and the earlier becomes unused.
            ImportTargetField *match = nullptr;
            for (const auto &target : _targetfields)
                if (target->getName().toUpper() == source->getName().toUpper())
                    match = target.get();
            source->setTargetField(match);
        }
        // Must follow the linking, which sets the used flag again. A column without a name can
        // thus keep its link but is not marked for import.
        if (source->getName().isEmpty())
            source->setUsed(false);
    }
}

ImportTargetField *ImportFieldMapping::addTargetField(const QString &name, const QString &type)
{
    auto target = std::make_shared<ImportTargetField>(_serverType);
    target->setName(name);
    target->setType(type);
    _targetfields.append(target);
    return target.get();
}

ImportSourceField *ImportFieldMapping::findSourceFieldWithName(const QString &name) const
{
    return findByName(_sourcefields, name);
}

ImportTargetField *ImportFieldMapping::findTargetFieldWithName(const QString &name) const
{
    return findByName(_targetfields, name);
}
