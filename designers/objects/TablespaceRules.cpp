#include "designers/objects/TablespaceRules.h"

#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Localized.h"

#include <QRegularExpression>

namespace {

const QString kPermanent = QStringLiteral("PERMANENT");
const QString kTemporary = QStringLiteral("TEMPORARY");
const QString kUndo = QStringLiteral("UNDO");
const QString kLocal = QStringLiteral("LOCAL");
const QString kDictionary = QStringLiteral("DICTIONARY");
const QString kUniform = QStringLiteral("UNIFORM");

QString number(int64_t n)
{
    return QString::number(n);
}

QString fileKeyword(const TablespaceForm &form)
{
    return form.type == kTemporary ? QStringLiteral("TEMPFILE") : QStringLiteral("DATAFILE");
}

QString sizePart(const TAdmDataFile &file)
{
    return QStringLiteral(" SIZE %1%2").arg(number(file.size()), file.sizeUnit());
}

QString reusePart(const TAdmDataFile &file)
{
    return file.reuse() ? QStringLiteral(" REUSE") : QString();
}

QString specOf(const TAdmDataFile &file, const FormatContext *context)
{
    return DataFileSpec(file.path(), file.name(), context);
}

// The loaded file an entry of the list came from: the same folder and name as loaded.
const TAdmDataFile *counterpartOf(const TAdmDataFile &entry, const DataFileList &loaded)
{
    if (entry.oldName().isEmpty())
        return nullptr;
    for (const auto &file : loaded)
        if (file->oldName() == entry.oldName() && file->oldPath() == entry.oldPath())
            return file.get();
    return nullptr;
}

bool isEmptyOrZero(const QString &text)
{
    return text.isEmpty() || text == QStringLiteral("0");
}

} // namespace

QStringList TablespaceTypeTitles(int32_t version)
{
    QStringList titles{kPermanent, kTemporary};
    if (version >= kTablespaceVersionUndo)
        titles << kUndo;
    return titles;
}

QStringList TablespaceCompressionTitles(int32_t version)
{
    QStringList titles{QString(), QStringLiteral("COMPRESS"), QStringLiteral("NOCOMPRESS")};
    if (version >= kTablespaceVersionEncryption)
        titles << QStringLiteral("COMPRESS FOR ALL OPERATIONS")
               << QStringLiteral("COMPRESS FOR DIRECT_LOAD OPERATIONS");
    return titles;
}

QStringList TablespaceSizeUnits(int32_t version)
{
    QStringList units{QStringLiteral("K"), QStringLiteral("M")};
    if (version >= kTablespaceVersionBigFile)
        units << QStringLiteral("G") << QStringLiteral("T");
    return units;
}

bool TablespaceStorageButtonEnabled(const TablespaceForm &form)
{
    return form.type == kPermanent && form.useStorage && form.extentManagement != kLocal;
}

TablespaceControlStates TablespaceControlStatesFor(const TablespaceForm &form, int32_t version)
{
    TablespaceControlStates s;
    const bool permanent = form.type == kPermanent, temporary = form.type == kTemporary;
    s.retention = form.type == kUndo;
    s.group = temporary;
    s.fileType = true;
    s.minExtent = s.blockSize = s.useStorage = s.compression = s.segmentManagement = permanent;
    s.forceLogging = s.flashback = permanent;
    // A temporary tablespace keeps logging and OFFLINE up to release 9.2.
    s.logging = s.offline = permanent || (temporary && version < kTablespaceVersionBigFile);
    s.storageButton = TablespaceStorageButtonEnabled(form);
    // Extent management: a locally managed tablespace takes an allocation, a dictionary-managed one
    // a minimum extent; neither with none chosen.
    if (form.extentManagement == kLocal) {
        s.minExtent = false;
        s.allocation = true;
        s.storageButton = false;
        s.uniformSize = form.allocation == kUniform;
    } else {
        s.minExtent = s.minExtent && form.extentManagement == kDictionary;
        s.allocation = s.uniformSize = false;
    }
    s.algorithm = form.encryption;
    return s;
}

DataFileDetailStates DataFileDetailStatesFor(int32_t autoextend, bool unlimitedMax)
{
    const bool on = autoextend != 2;
    return {on, on, on && !unlimitedMax};
}

TablespaceForm TablespaceFormOfModel(const TAdmTablespace_oracle &t, int32_t version)
{
    TablespaceForm f;
    f.type = t.type();
    f.minExtent = number(t.minExtentSize());
    f.blockSize = number(t.blockSize());
    f.compression = TablespaceCompressionTitles(version).contains(t.tableCompression()) ? t.tableCompression()
                                                                                        : QString();
    f.segmentManual = t.segmentManagement() == QStringLiteral("MANUAL");
    f.extentManagement = t.extentManagement() == kLocal || t.extentManagement() == kDictionary
                             ? t.extentManagement()
                             : QString();
    // The server's SYSTEM allocation is the automatic one.
    const QString allocation = t.allocationType();
    f.allocation = allocation == kUniform ? kUniform
                   : allocation == QStringLiteral("AUTOALLOCATE") || allocation == QStringLiteral("SYSTEM")
                       ? QStringLiteral("AUTOALLOCATE")
                       : QString();
    f.uniformSize = number(t.uniformSize());
    f.logging = t.logging();
    f.forceLogging = t.forceLogging();
    f.offline = t.status() == QStringLiteral("OFFLINE");
    if (version >= kTablespaceVersionBigFile) {
        f.fileType = t.bigFile() ? QStringLiteral("BIGFILE") : QStringLiteral("SMALLFILE");
        if (!t.flashback().isEmpty())
            f.flashback =
                t.flashback() == QStringLiteral("YES") ? QStringLiteral("ON") : QStringLiteral("OFF");
        f.retentionGuarantee = t.retention() == QStringLiteral("GUARANTEE");
        f.group = t.tablespaceGroup();
    }
    if (version >= kTablespaceVersionEncryption) {
        f.encryption = t.encrypted();
        f.algorithm = t.algorithm();
    }
    return f;
}

std::optional<QString> TablespaceSizeProblem(const TablespaceForm &form, const DataFileList &files)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    static const QStringList units{QString(), QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("G"),
                                   QStringLiteral("T")};
    const auto refusal = [](const QString &text) {
        return Localized(QStringLiteral("tablespacesizeinvalid")).arg(text);
    };
    for (const QString &text : {form.uniformSize, form.minExtent, form.blockSize})
        if (!digits.match(text).hasMatch())
            return refusal(text);
    QStringList unitTexts{form.uniformUnit, form.minExtentUnit};
    for (const auto &file : files)
        unitTexts << file->sizeUnit() << file->nextSizeUnit() << file->maxSizeUnit();
    for (const QString &unit : unitTexts)
        if (!units.contains(unit))
            return refusal(unit);
    return std::nullopt;
}

QString DataFileSpec(const QString &path, const QString &name, const FormatContext *context)
{
    return QStringLiteral(" ") + FormatValue(QString(path + name), context);
}

QString DataFileAutoextendPart(const TAdmDataFile &file)
{
    const QString next = file.nextSize() != 0
                             ? QStringLiteral(" NEXT %1%2").arg(number(file.nextSize()), file.nextSizeUnit())
                             : QString();
    const QString max = file.unlimitedMax() ? QStringLiteral(" MAXSIZE UNLIMITED")
                        : file.maxSize() != 0
                            ? QStringLiteral(" MAXSIZE %1%2").arg(number(file.maxSize()), file.maxSizeUnit())
                            : QString();
    if (file.autoextend() == 1 || (file.autoextend() == 0 && !(next + max).isEmpty()))
        return QStringLiteral(" AUTOEXTEND ON") + next + max;
    if (file.autoextend() == 2)
        return QStringLiteral(" AUTOEXTEND OFF");
    return QString();
}

QString TablespaceCreateSQL(const TablespaceForm &form, const DataFileList &files, const QString &name,
                            int32_t version, const FormatContext *context)
{
    const bool from10 = version >= kTablespaceVersionBigFile;
    const QString formatted = SmartFormatIdent(name, context);
    const QString fileType = from10 && !form.fileType.isEmpty() ? form.fileType + u' ' : QString();
    const QString kind = form.type != kPermanent ? form.type + u' ' : QString();
    const QString head = QStringLiteral("CREATE %1%2TABLESPACE %3").arg(fileType, kind, formatted);

    QString list;
    for (const auto &file : files)
        list += specOf(*file, context) + (file->size() != 0 ? sizePart(*file) : QString()) +
                reusePart(*file) + DataFileAutoextendPart(*file) + u',';
    const bool oldTemporary = !from10 && form.type == kTemporary && form.extentManagement == kDictionary;
    if (!list.isEmpty()) {
        list.chop(1);
        list = oldTemporary ? QStringLiteral(" DATAFILE") + list : u' ' + fileKeyword(form) + list;
    }
    const QString allocation = form.extentManagement == kLocal ? u' ' + form.allocation : QString();
    const QString uniform =
        !allocation.isEmpty() && form.allocation == kUniform && !isEmptyOrZero(form.uniformSize)
            ? QStringLiteral(" SIZE %1%2").arg(form.uniformSize, form.uniformUnit)
            : QString();
    const QString extent =
        !form.extentManagement.isEmpty()
            ? QStringLiteral(" EXTENT MANAGEMENT %1%2%3").arg(form.extentManagement, allocation, uniform)
            : QString();

    if (form.type == kTemporary) {
        if (from10) {
            const QString group = form.group.isEmpty() ? QString()
                                                       : QStringLiteral(" TABLESPACE GROUP ") +
                                                             FormatIdent(form.group, context);
            return head + list + group + extent;
        }
        if (oldTemporary)
            return QStringLiteral("CREATE TABLESPACE %1 %2 TEMPORARY").arg(formatted, list);
        return head + list + extent;
    }
    if (form.type == kUndo)
        return head + list + extent +
               (from10 && form.retentionGuarantee ? QStringLiteral(" RETENTION GUARANTEE") : QString());

    const QString minimum =
        form.extentManagement == kDictionary && !isEmptyOrZero(form.minExtent)
            ? QStringLiteral(" MINIMUM EXTENT %1%2").arg(form.minExtent, form.minExtentUnit)
            : QString();
    const QString block =
        !form.blockSize.isEmpty() ? QStringLiteral(" BLOCKSIZE ") + form.blockSize : QString();
    const QString logging = !form.logging.isEmpty() ? u' ' + form.logging : QString();
    const QString force = form.forceLogging ? QStringLiteral(" FORCE LOGGING") : QString();
    const QString offline = form.offline ? QStringLiteral(" OFFLINE") : QString();
    const QString segment =
        form.segmentManual ? QStringLiteral(" SEGMENT SPACE MANAGEMENT MANUAL") : QString();
    QString defaults;
    if (form.useStorage) {
        if (TablespaceStorageButtonEnabled(form)) {
            if (!form.storage.isEmpty() || !form.compression.isEmpty())
                defaults = QStringLiteral(" DEFAULT %1%2").arg(form.compression, form.storage);
        } else if (!form.compression.isEmpty()) {
            defaults = QStringLiteral(" DEFAULT ") + form.compression;
        }
    }
    const QString flashback =
        from10 && !form.flashback.isEmpty() ? QStringLiteral(" FLASHBACK ") + form.flashback : QString();
    QString encryption;
    if (version >= kTablespaceVersionEncryption && form.encryption) {
        encryption =
            QStringLiteral(" ENCRYPTION") +
            (form.algorithm.isEmpty() ? QString() : QStringLiteral(" USING '%1'").arg(form.algorithm));
        defaults = defaults.isEmpty() ? QStringLiteral(" DEFAULT STORAGE (ENCRYPT)")
                                      : defaults + QStringLiteral(" STORAGE (ENCRYPT)");
    }
    return head + list + minimum + block + logging + force + defaults + offline + flashback + extent +
           segment + encryption;
}

QStringList TablespaceAlterSQL(const TablespaceForm &form, const DataFileList &files,
                               const TAdmTablespace_oracle &loaded, int32_t version,
                               const FormatContext *context)
{
    QStringList statements;
    const QString prefix = QStringLiteral("ALTER TABLESPACE ") + SmartFormatIdent(loaded.name(), context);
    const QString keyword = fileKeyword(form);
    const DataFileList loadedFiles = loaded.dataFiles();
    for (const auto &file : loadedFiles) {
        const bool kept = std::any_of(files.cbegin(), files.cend(), [&file](const auto &entry) {
            return entry->oldName() == file->name() && entry->oldPath() == file->path();
        });
        if (!kept)
            statements << QStringLiteral("%1 DROP %2%3").arg(prefix, keyword, specOf(*file, context));
    }
    for (const auto &entry : files) {
        const TAdmDataFile *counterpart = counterpartOf(*entry, loadedFiles);
        const QString spec = specOf(*entry, context);
        if (entry->oldName().isEmpty()) {
            statements << QStringLiteral("%1 ADD %2%3%4%5%6")
                              .arg(prefix, keyword, spec, sizePart(*entry), reusePart(*entry),
                                   DataFileAutoextendPart(*entry));
            continue;
        }
        if (!counterpart)
            continue;
        const QString oldSpec = DataFileSpec(entry->oldPath(), entry->oldName(), context);
        if (form.type != kTemporary && spec != oldSpec)
            statements << QStringLiteral("%1 RENAME DATAFILE %2 TO %3").arg(prefix, oldSpec, spec);
        const QString database = QStringLiteral("ALTER DATABASE %1%2").arg(keyword, spec);
        if (entry->size() != 0 &&
            (entry->size() != counterpart->size() || entry->sizeUnit() != counterpart->sizeUnit()))
            statements
                << QStringLiteral("%1 RESIZE %2%3").arg(database, number(entry->size()), entry->sizeUnit());
        const bool autoextendChanged = entry->autoextend() != counterpart->autoextend() ||
                                       entry->nextSize() != counterpart->nextSize() ||
                                       entry->nextSizeUnit() != counterpart->nextSizeUnit() ||
                                       entry->maxSize() != counterpart->maxSize() ||
                                       entry->maxSizeUnit() != counterpart->maxSizeUnit() ||
                                       entry->unlimitedMax() != counterpart->unlimitedMax();
        // Back to unset with nothing given says nothing: no statement of an empty clause.
        const QString autoextend = DataFileAutoextendPart(*entry);
        if (autoextendChanged && !autoextend.isEmpty())
            statements << QStringLiteral("%1 %2").arg(database, autoextend);
    }
    const bool from10 = version >= kTablespaceVersionBigFile;
    const auto add = [&](const QString &clause) { statements << prefix + u' ' + clause; };
    if (form.type == kPermanent) {
        if (form.extentManagement == kDictionary &&
            ((form.minExtent != number(loaded.minExtentSize()) && !isEmptyOrZero(form.minExtent)) ||
             !form.minExtentUnit.isEmpty()))
            add(QStringLiteral("MINIMUM EXTENT %1%2").arg(form.minExtent, form.minExtentUnit));
        if (!form.logging.isEmpty() && form.logging != loaded.logging())
            add(form.logging);
        if (form.forceLogging != loaded.forceLogging())
            add(form.forceLogging ? QStringLiteral("FORCE LOGGING") : QStringLiteral("NO FORCE LOGGING"));
        if (form.offline != (loaded.status() == QStringLiteral("OFFLINE")))
            add(form.offline ? QStringLiteral("OFFLINE") : QStringLiteral("ONLINE"));
        if (!form.compression.isEmpty() && form.compression != loaded.tableCompression())
            add(QStringLiteral("DEFAULT ") + form.compression);
        if (from10 && !form.flashback.isEmpty() &&
            (form.flashback == QStringLiteral("ON")) != (loaded.flashback() == QStringLiteral("YES")))
            add(QStringLiteral("FLASHBACK ") + form.flashback);
    } else if (form.type == kTemporary && from10) {
        if (form.group != loaded.tablespaceGroup())
            add(QStringLiteral("TABLESPACE GROUP ") +
                (form.group.isEmpty() ? QStringLiteral("''") : FormatIdent(form.group, context)));
    } else if (form.type == kUndo && from10) {
        if (form.retentionGuarantee != (loaded.retention() == QStringLiteral("GUARANTEE")))
            add(form.retentionGuarantee ? QStringLiteral("RETENTION GUARANTEE")
                                        : QStringLiteral("RETENTION NOGUARANTEE"));
    }
    return statements;
}

QStringList TablespaceUnsavedEdits(const TablespaceForm &form, const DataFileList &files,
                                   const TAdmTablespace_oracle &loaded, int32_t version,
                                   const FormatContext *context)
{
    const TablespaceForm was = TablespaceFormOfModel(loaded, version);
    const bool tempRenamed =
        form.type == kTemporary && std::any_of(files.cbegin(), files.cend(), [&](const auto &entry) {
            return counterpartOf(*entry, loaded.dataFiles()) &&
                   specOf(*entry, context) != DataFileSpec(entry->oldPath(), entry->oldName(), context);
        });
    const struct
    {
        const char *key;
        bool edited;
    } edits[] = {
        {"type", form.type != was.type},
        {"filetype", form.fileType != was.fileType},
        {"blocksize", form.blockSize != was.blockSize},
        {"extentmanagement", form.extentManagement != was.extentManagement},
        {"allocation", form.allocation != was.allocation},
        {"uniformsize", form.uniformSize != was.uniformSize || !form.uniformUnit.isEmpty()},
        {"segmentmanagement", form.segmentManual != was.segmentManual},
        {"defaultstorage", !form.storage.isEmpty()},
        {"encryption", form.encryption != was.encryption || form.algorithm != was.algorithm},
        {"tempfilename", tempRenamed},
    };
    QStringList names;
    for (const auto &edit : edits)
        if (edit.edited)
            names << Localized(QString::fromLatin1(edit.key));
    return names;
}
