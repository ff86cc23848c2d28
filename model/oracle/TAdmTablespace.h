/*
 * Declares a generic tablespace with inert defaults, an Oracle subclass that overrides them, and
 * the data file entity which that subclass holds. Attributes are largely listed once in X-macros,
 * and each list is expanded twice inside its class, first into accessors and then into fields, so
 * interface and storage stay in step. The hand-written setters store what they are given, and the
 * WithString ones first pass a column value through leadingInteger. Code that holds only a
 * TAdmTablespace reaches the Oracle behaviour through virtual methods such as GetDataFiles and
 * runAlterAction.
 */
#pragma once

// Tablespaces of a connection and their data files. The generic tablespace knows its server, drops
// and renames itself; the Oracle tablespace holds what the tablespace loader reads, loads its data
// files on demand, runs the maintenance actions and feeds the panes. Its designer builds the CREATE
// and ALTER statements itself.

#include "model/oracle/OracleAccessors.h"
#include "model/oracle/TAdmServerLevelObject.h"

#include <QList>

class TAdmServer;
// Declared ahead because TAdmTablespace_oracle holds shared pointers to data files while the class
// itself is defined further down.
class TAdmDataFile;

class TAdmTablespace : public TAdmServerLevelObject,
                       public TAdmDesignableItem,
                       public TAdmObjectInformation,
                       public TAdmObjectDDL
{
public:
    // Always an Oracle tablespace.
    static std::shared_ptr<TAdmTablespace> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 19; }

    QString owner() const { return m_owner; }
    void setOwner(const QString &v) { m_owner = v; }

    bool drop() override;
    // NO for the current name; the model keeps its name until the list is reloaded.
    bool rename(const QString &newName) override;
    // These defaults answer false or an empty text and run nothing, so a caller can use them on a
    // tablespace without asking for its kind. TAdmTablespace_oracle overrides each of them.
    bool shouldOpenNewDesignView() override { return false; }
    bool openDesignView(QObject *) override { return false; }
    QString getObjectDDL() override { return QStringLiteral(""); }
    virtual bool runAlterAction(const QString &) { return false; }
    virtual void GetDataFiles() {}

private:
    QString m_owner = QStringLiteral("");
};

// Each entry gives the field name and the same name capitalised for the setter. An attribute added
// here gets its accessors and its field together, because TAdmTablespace_oracle expands the list
// once with KORVANE_TEXT_ACCESSORS and once with KORVANE_TEXT_FIELD.
#define KORVANE_TABLESPACE_TEXTS(X)                                                                          \
    X(type, Type)                                                                                            \
    X(logging, Logging)                                                                                      \
    X(status, Status)                                                                                        \
    X(tableCompression, TableCompression)                                                                    \
    X(flashback, Flashback)                                                                                  \
    X(segmentManagement, SegmentManagement)                                                                  \
    X(extentManagement, ExtentManagement)                                                                    \
    X(allocationType, AllocationType)                                                                        \
    X(retention, Retention)                                                                                  \
    X(pluggedIn, PluggedIn)                                                                                  \
    X(tablespaceGroup, TablespaceGroup)                                                                      \
    X(predicateEvaluation, PredicateEvaluation)
#define KORVANE_TABLESPACE_FLAGS(X) X(forceLogging, ForceLogging) X(bigFile, BigFile) X(encrypted, Encrypted)
// Whole numbers, held as int64_t. For example, X(blockSize, BlockSize) expands to the field
// int64_t m_blockSize = 0.
#define KORVANE_TABLESPACE_NUMBERS(X)                                                                        \
    X(uniformSize, UniformSize)                                                                              \
    X(blockSize, BlockSize)                                                                                  \
    X(minExtentSize, MinExtentSize)                                                                          \
    X(initialExtent, InitialExtent)                                                                          \
    X(nextExtent, NextExtent)                                                                                \
    X(minExtents, MinExtents)                                                                                \
    X(maxExtents, MaxExtents)                                                                                \
    X(pctIncrease, PctIncrease)                                                                              \
    X(maxSize, MaxSize)
// These are held as double, not int64_t, so fractions survive, which a percentage needs.
#define KORVANE_TABLESPACE_SIZES(X)                                                                          \
    X(totalSize, TotalSize) X(usedSize, UsedSize) X(freeSize, FreeSize) X(usedPercent, UsedPercent)

class TAdmTablespace_oracle : public TAdmTablespace
{
public:
    bool init() override;

    // The lists must be expanded inside the class body. The helper macros for int64_t and double
    // are undefined right after use because TAdmDataFile defines the same names again further
    // down.
    KORVANE_TABLESPACE_TEXTS(KORVANE_TEXT_ACCESSORS)
    KORVANE_TABLESPACE_FLAGS(KORVANE_FLAG_ACCESSORS)
#define KORVANE_INT64_ACCESSORS(field, Setter) KORVANE_VALUE_ACCESSORS(int64_t, field, Setter)
    KORVANE_TABLESPACE_NUMBERS(KORVANE_INT64_ACCESSORS)
#undef KORVANE_INT64_ACCESSORS
#define KORVANE_DOUBLE_ACCESSORS(field, Setter) KORVANE_VALUE_ACCESSORS(double, field, Setter)
    KORVANE_TABLESPACE_SIZES(KORVANE_DOUBLE_ACCESSORS)
#undef KORVANE_DOUBLE_ACCESSORS
    // This server keeps no location or comment of a tablespace: no value at all.
    QVariant location() const
    {
        // An invalid QVariant lets a caller tell "no such attribute" from an attribute whose text
        // happens to be empty.
        return QVariant();
    }
    QVariant comment() const
    {
        return QVariant();
    }
    // The encryption algorithm is null until a DBA load names one.
    QString algorithm() const
    {
        return m_algorithm;
    }
    void setAlgorithm(const QString &v)
    {
        m_algorithm = v;
    }

    // A column value: NULL or an empty text stores 0, else the text's leading decimal integer.
    static int64_t leadingInteger(const QVariant &value);
    // The WithString setters write the same fields as the plain numeric setters, so the last call
    // wins. They let a loader hand over a raw column value without first testing it for NULL;
    // afterwards a NULL column and a real 0 look the same.
    void setInitialExtentWithString(const QVariant &v)
    {
        m_initialExtent = leadingInteger(v);
    }
    void setNextExtentWithString(const QVariant &v)
    {
        m_nextExtent = leadingInteger(v);
    }
    void setMinExtentsWithString(const QVariant &v)
    {
        m_minExtents = leadingInteger(v);
    }
    void setMaxExtentsWithString(const QVariant &v)
    {
        m_maxExtents = leadingInteger(v);
    }
    void setPctIncreaseWithString(const QVariant &v)
    {
        m_pctIncrease = leadingInteger(v);
    }
    void setMaxSizeWithString(const QVariant &v)
    {
        m_maxSize = leadingInteger(v);
    }

    // The list is returned by value but its elements are shared pointers. Adding to the returned
    // list leaves the tablespace alone, while editing a file through it changes the file the
    // tablespace holds.
    QList<std::shared_ptr<TAdmDataFile>> dataFiles() const
    {
        return m_dataFiles;
    }
    // Replaces the whole list; files that were in the old one live on only if someone else still
    // shares them.
    void setDataFiles(const QList<std::shared_ptr<TAdmDataFile>> &v)
    {
        m_dataFiles = v;
    }
    void GetDataFiles() override;
    bool runAlterAction(const QString &action) override;

    // A caller asks this before openDesignView; the generic class answers false to both.
    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

private:
    // The information pane's rows: label key and value.
    QList<std::pair<const char *, QString>> informationRows() const;

    // Numbers start at 0, so a field that has not been loaded can't be told from one loaded as 0.
    KORVANE_TABLESPACE_TEXTS(KORVANE_TEXT_FIELD)
    KORVANE_TABLESPACE_FLAGS(KORVANE_FLAG_FIELD)
#define KORVANE_INT64_FIELD(field, Setter) int64_t m_##field = 0;
    KORVANE_TABLESPACE_NUMBERS(KORVANE_INT64_FIELD)
#undef KORVANE_INT64_FIELD
#define KORVANE_DOUBLE_FIELD(field, Setter) double m_##field = 0;
    KORVANE_TABLESPACE_SIZES(KORVANE_DOUBLE_FIELD)
#undef KORVANE_DOUBLE_FIELD
    QString m_algorithm;
    // Shared ownership: a pane or designer that took a file from dataFiles() may keep it after
    // this list is replaced.
    QList<std::shared_ptr<TAdmDataFile>> m_dataFiles;
};

// Sizes are kept as a number here and a unit text beside it, so a size has to be read together
// with its unit: size with sizeUnit, nextSize with nextSizeUnit, maxSize with maxSizeUnit.
#define KORVANE_DATA_FILE_TEXTS(X)                                                                           \
    X(path, Path)                                                                                            \
    X(sizeUnit, SizeUnit)                                                                                    \
    X(nextSizeUnit, NextSizeUnit)                                                                            \
    X(maxSizeUnit, MaxSizeUnit)                                                                              \
    X(oldName, OldName)                                                                                      \
    X(oldPath, OldPath)                                                                                      \
    X(filegroup, Filegroup)
#define KORVANE_DATA_FILE_NUMBERS(X) X(size, Size) X(nextSize, NextSize) X(maxSize, MaxSize)
// The unlimited maximum has a flag of its own, so no special value of maxSize has to stand for it.
#define KORVANE_DATA_FILE_FLAGS(X) X(reuse, Reuse) X(unlimitedMax, UnlimitedMax) X(logFile, LogFile)

// A data or temp file of a tablespace; its name is the file's name without the folder.
class TAdmDataFile : public TAdmNamedObject
{
public:
    static std::shared_ptr<TAdmDataFile> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    // It is const and returns a new pointer, so a caller can keep the copy beside the edited file
    // and pass the two to equals.
    std::shared_ptr<TAdmDataFile> copyDataFile() const;
    // The attributes the designer alters; name, path and reuse take no part.
    bool equals(const TAdmDataFile &other) const;
    // The folder up to and including the last "/" or "\" (whichever stands later), and the rest.
    static std::pair<QString, QString> splitFileName(const QString &fileName);

    KORVANE_DATA_FILE_TEXTS(KORVANE_TEXT_ACCESSORS)
#define KORVANE_INT64_ACCESSORS(field, Setter) KORVANE_VALUE_ACCESSORS(int64_t, field, Setter)
    KORVANE_DATA_FILE_NUMBERS(KORVANE_INT64_ACCESSORS)
#undef KORVANE_INT64_ACCESSORS
    KORVANE_DATA_FILE_FLAGS(KORVANE_FLAG_ACCESSORS)
    // 0 unset, 1 autoextend on, 2 off.
    int32_t autoextend() const
    {
        // Three states need an integer: a plain flag could not tell "nothing chosen" from
        // "switched off".
        return m_autoextend;
    }
    // The value is stored without a range check, so callers must pass 0, 1 or 2.
    void setAutoextend(int32_t v)
    {
        m_autoextend = v;
    }

private:
    KORVANE_DATA_FILE_TEXTS(KORVANE_TEXT_FIELD)
#define KORVANE_INT64_FIELD(field, Setter) int64_t m_##field = 0;
    KORVANE_DATA_FILE_NUMBERS(KORVANE_INT64_FIELD)
#undef KORVANE_INT64_FIELD
    KORVANE_DATA_FILE_FLAGS(KORVANE_FLAG_FIELD)
    int32_t m_autoextend = 0;
};
