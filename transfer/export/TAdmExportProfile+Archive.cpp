// The old archived export profile ("exp"): a keyed archive whose root object holds its values under
// the sequential keys "$0", "$1", ... Only the keys the old profile wrote are read, each of its type;
// an archive that does not hold them is refused.

#include "transfer/TAdmExportProfile.h"

#include "model/TAdmObjectSpace.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "transfer/export/ExportRules.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <plist/plist.h>

namespace {

// The archive's objects and its root, and typed reads of the root's sequential values.
class OldExportArchive
{
public:
    explicit OldExportArchive(const QByteArray &data)
    {
        if (data.isEmpty() || data.size() > (64 << 20))
            return;
        plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &m_top);
        if (!m_top || plist_get_node_type(m_top) != PLIST_DICT)
            return;
        m_objects = plist_dict_get_item(m_top, "$objects");
        plist_t top = plist_dict_get_item(m_top, "$top");
        if (!m_objects || plist_get_node_type(m_objects) != PLIST_ARRAY || !top ||
            plist_get_node_type(top) != PLIST_DICT)
            return;
        m_root = resolve(plist_dict_get_item(top, "root"));
        if (m_root && plist_get_node_type(m_root) != PLIST_DICT)
            m_root = nullptr;
    }
    ~OldExportArchive()
    {
        if (m_top)
            plist_free(m_top);
    }
    OldExportArchive(const OldExportArchive &) = delete;
    OldExportArchive &operator=(const OldExportArchive &) = delete;

    bool isValid() const { return m_root != nullptr; }

    std::optional<int64_t> integer(int index) const
    {
        plist_t node = value(index);
        if (!node)
            return std::nullopt;
        if (plist_get_node_type(node) == PLIST_UINT) {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            return static_cast<int64_t>(v);
        }
        if (plist_get_node_type(node) == PLIST_BOOLEAN) {
            uint8_t v = 0;
            plist_get_bool_val(node, &v);
            return v;
        }
        return std::nullopt;
    }
    // A text, or an archived path whose last component counts ("NS.objects" of texts).
    std::optional<QString> text(int index, bool pathAllowed = false) const
    {
        plist_t node = resolve(value(index));
        if (!node)
            return std::nullopt;
        if (plist_get_node_type(node) == PLIST_STRING) {
            char *v = nullptr;
            plist_get_string_val(node, &v);
            const QString out = QString::fromUtf8(v ? v : "");
            free(v);
            if (out == QLatin1String("$null"))
                return QString();
            return out;
        }
        if (pathAllowed && plist_get_node_type(node) == PLIST_DICT) {
            plist_t parts = plist_dict_get_item(node, "NS.objects");
            if (!parts || plist_get_node_type(parts) != PLIST_ARRAY || plist_array_get_size(parts) == 0)
                return std::nullopt;
            plist_t last = resolve(plist_array_get_item(parts, plist_array_get_size(parts) - 1));
            if (!last || plist_get_node_type(last) != PLIST_STRING)
                return std::nullopt;
            char *v = nullptr;
            plist_get_string_val(last, &v);
            const QString out = QString::fromUtf8(v ? v : "");
            free(v);
            return out;
        }
        return std::nullopt;
    }

private:
    plist_t value(int index) const
    {
        return m_root ? plist_dict_get_item(m_root, QStringLiteral("$%1").arg(index).toLatin1().constData())
                      : nullptr;
    }
    plist_t resolve(plist_t node) const
    {
        if (!node || plist_get_node_type(node) != PLIST_UID)
            return node;
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        if (uid >= plist_array_get_size(m_objects))
            return nullptr;
        return plist_array_get_item(m_objects, static_cast<uint32_t>(uid));
    }

    plist_t m_top = nullptr;
    plist_t m_objects = nullptr;
    plist_t m_root = nullptr;
};

// The archive's settings into the profile; false when a value is missing or of another type.
bool ReadOldExportProfile(const OldExportArchive &archive, TAdmExportProfile &profile,
                          const std::shared_ptr<TAdmObjectSpace> &schema)
{
    const auto version = archive.integer(0);
    const auto type = archive.integer(1);
    const auto target = archive.text(2);
    const auto delimiter = archive.integer(3);
    const auto titles = archive.integer(4);
    const auto blank = archive.integer(5);
    const auto table = archive.text(6, true);
    const auto query = archive.text(7);
    if (!version || !type || !target || !delimiter || !titles || !blank || !table || !query)
        return false;
    profile.fileTypeID = *type;
    profile.fieldDelimiter =
        *delimiter ? QString(QChar(static_cast<char16_t>(*delimiter & 0xff))) : QString();
    profile.includeColumnTitles = *titles != 0;
    profile.blankIfZero = *blank != 0;
    if (*version >= 10001) {
        const auto quoted = archive.integer(8);
        if (!quoted)
            return false;
        if (*quoted)
            profile.quotedFieldsChar = QStringLiteral("\"");
    } else {
        profile.quotedFieldsChar = QString();
    }
    if (*version >= 10002) {
        const auto decimal = archive.text(9);
        if (!decimal)
            return false;
        profile.decimalSymbol = *decimal;
    } else {
        profile.decimalSymbol = QStringLiteral(".");
    }
    profile.queryForSourceData = *query;
    profile.generatedSQL = false;

    auto object = TAdmTable::GetInstanceByContext(schema ? schema->sqlConnection() : nullptr);
    if (!object)
        return false;
    object->setName(*table);
    object->setHolder(std::dynamic_pointer_cast<TAdmSchema>(schema));
    if (schema)
        object->setConnection(schema->sqlConnection());
    auto entry = std::make_shared<ExportFile>();
    entry->setSourceObject(object);
    entry->setSelected(true);
    entry->setExportFileName(ExportSafeFileName(*target));
    const QString folder = QFileInfo(*target).path();
    if (!profile.exportPathSSB && !folder.isEmpty() && folder != QLatin1String(".")) {
        const SecurityScopedBookmark bookmark(QUrl::fromLocalFile(folder));
        if (bookmark.isValid())
            profile.exportPathSSB = bookmark;
    }
    profile.tableList.append(entry);
    return true;
}

} // namespace

bool TAdmExportProfile::ConvertOldProfile(const QString &path, const std::shared_ptr<TAdmObjectSpace> &schema,
                                          QString *log)
{
    const auto note = [log](const QString &line) {
        if (log)
            *log += line;
    };
    std::printf("ConvertOldProfile :: export profile conversion starts (path = `%s')\n", qPrintable(path));
    note(QString(50, '=') + "\n");
    note(QStringLiteral("Export Profile Conversion starts\n"));
    note(QStringLiteral("log: profile path `%1'\n").arg(path));
    const auto finish = [&](bool ok) {
        std::printf(ok ? "ConvertOldProfile :: export profile conversion succeeded\n"
                       : "ConvertOldProfile :: export profile conversion failed\n");
        note(ok ? QStringLiteral("Export Profile Conversion Succeed\n")
                : QStringLiteral("Export Profile Conversion Failed\n"));
        note(QString(50, '=') + "\n");
        return ok;
    };
    if (QFileInfo(path).suffix().toLower() != QLatin1String("exp")) {
        std::printf("ConvertOldProfile :: profile with wrong extension\n");
        note(QStringLiteral("error: profile with wrong extension\n"));
        return finish(false);
    }
    QFile file(path);
    if (!file.exists()) {
        std::printf("ConvertOldProfile :: profile does not exist\n");
        note(QStringLiteral("error: profile does not exist\n"));
        return finish(false);
    }
    if (!file.open(QIODevice::ReadOnly))
        return finish(false);
    const QByteArray data = file.readAll();
    file.close();
    const QString old = path + ".old";
    if (QFile::exists(old))
        QFile::remove(old);
    QFile::rename(path, old);
    std::printf("ConvertOldProfile :: old profile is renamed to `%s'\n", qPrintable(old));
    note(QStringLiteral("log: old profile is renamed to `%1'\n").arg(old));

    const OldExportArchive archive(data);
    auto profile = NewModelObject<TAdmExportProfile>(schema ? schema->sqlConnection() : nullptr);
    if (!profile)
        return finish(false);
    profile->setup(nullptr, schema, 1);
    if (!archive.isValid() || !ReadOldExportProfile(archive, *profile, schema)) {
        std::printf("ConvertOldProfile :: unarchive failed\n");
        note(QStringLiteral("error: unarchive failed\n"));
        return finish(false);
    }
    const int32_t serverType = schema && schema->sqlConnection() ? schema->sqlConnection()->serverType() : 0;
    const QFileInfo info(path);
    const QString target = info.path() + "/" + info.completeBaseName() + "." + FileExtension(1, serverType);
    QString error;
    if (!profile->saveProfile(target, &error)) {
        std::printf("ConvertOldProfile :: new profile cannot be saved\n");
        note(QStringLiteral("error: %1\n").arg(error));
        return finish(false);
    }
    std::printf("ConvertOldProfile :: new profile is created to `%s'\n", qPrintable(target));
    note(QStringLiteral("log: new profile is saved to `%1'\n").arg(target));
    return finish(true);
}
