#pragma once

// The field mapping of one import source: the source file's fields (in column order) and the target
// table's columns, linked one to one. A new table's targets are made from the source; an existing
// table's come from its column models.

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class RecordsFileReader_Base;
class TAdmFieldDef;

class XMLImportField
{
public:
    explicit XMLImportField(int32_t serverType) : _serverType(serverType) {}
    virtual ~XMLImportField() = default;
    XMLImportField(const XMLImportField &) = delete;
    XMLImportField &operator=(const XMLImportField &) = delete;

    void setName(const QString &name) { _name = name; }
    QString getName() const { return _name; }
    virtual void setType(const QString &type) { _type = type; }
    QString getType() const { return _type; }
    void setLength(uint64_t length) { _length = length; }
    uint64_t getLength() const { return _length; }

protected:
    int32_t _serverType;
    QString _name;
    QString _type;
    uint64_t _length = 0;
};

class ImportTargetField;

class ImportSourceField : public XMLImportField
{
public:
    using XMLImportField::XMLImportField;

    void setUsed(bool used) { _used = used; }
    bool getUsed() const { return _used; }
    void setID(int64_t id) { _ID = id; }
    int64_t getID() const { return _ID; }
    // Links both ways; the previous partners of either side lose their link.
    void setTargetField(ImportTargetField *target);
    ImportTargetField *getTargetField() const { return _targetfield; }
    // This side only; the used flag follows the link.
    void _setTargetField(ImportTargetField *target);

private:
    bool _used = true;
    int64_t _ID = -1;
    ImportTargetField *_targetfield = nullptr;
};

class ImportTargetField : public XMLImportField
{
public:
    using XMLImportField::XMLImportField;

    // A type of another category takes that category's default length (255 for character types).
    void setType(const QString &type) override;
    void setKey(bool key) { _key = key; }
    bool getKey() const { return _key; }
    void setAllowNull(bool allow) { _allowNull = allow; }
    bool getAllowNull() const { return _allowNull; }
    void setSourceField(ImportSourceField *source);
    ImportSourceField *getSourceField() const { return _sourcefield; }
    void _setSourceField(ImportSourceField *source) { _sourcefield = source; }

private:
    bool _key = false;
    bool _allowNull = false;
    ImportSourceField *_sourcefield = nullptr;
};

// What the default mapping reads of a record reader: its column names and type codes.
struct ImportSourceColumns
{
    QList<QString> names;
    QList<int32_t> types;
    static ImportSourceColumns fromBase(RecordsFileReader_Base &base);
};

class ImportFieldMapping
{
public:
    explicit ImportFieldMapping(int32_t serverType) : _serverType(serverType) {}
    ImportFieldMapping(const ImportFieldMapping &) = delete;
    ImportFieldMapping &operator=(const ImportFieldMapping &) = delete;

    // New table: a target column per source field, of the same name and type.
    void setupFromBase(RecordsFileReader_Base &base)
    {
        _setupFromColumns(ImportSourceColumns::fromBase(base), false);
    }
    // Existing table: the targets are its columns, linked to the source fields by name, case ignored.
    void setupFromBaseWithFields(RecordsFileReader_Base &base,
                                 const QList<std::shared_ptr<TAdmFieldDef>> &fields);
    void _setupFromColumns(const ImportSourceColumns &columns, bool isTargetPrepared);
    void setTargetsFromFields(const QList<std::shared_ptr<TAdmFieldDef>> &fields);

    const QList<std::shared_ptr<ImportSourceField>> &getSourceFields() const { return _sourcefields; }
    const QList<std::shared_ptr<ImportTargetField>> &getTargetFields() const { return _targetfields; }
    ImportSourceField *findSourceFieldWithName(const QString &name) const;
    ImportTargetField *findTargetFieldWithName(const QString &name) const;
    ImportTargetField *addTargetField(const QString &name, const QString &type);
    int32_t serverType() const { return _serverType; }

private:
    int32_t _serverType;
    QList<std::shared_ptr<ImportSourceField>> _sourcefields;
    QList<std::shared_ptr<ImportTargetField>> _targetfields;
};
