#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "mainwindow/MainWindowServices.h"
#include "model/ProfileKinds.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObject.h"
#include "model/TAdmObjectSpace.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "transfer/ProfileKinds.h"
#include "transfer/TAdmExportProfile.h"
#include "transfer/TAdmImportProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextEdit>
#include <cstdio>
#include <optional>
#include <typeinfo>

// Profile file extensions of the Oracle edition; other server types have none here.
QString TAdmImportProfile::FileExtension(int32_t serverType)
{
    return serverType == kServerTypeOracle ? QStringLiteral("kopi") : QStringLiteral("");
}

QString TAdmImportProfile::FileExtension(int typeId, int32_t serverType)
{
    return typeId == kTypeIdTable || typeId == kTypeIdImportProfile ? FileExtension(serverType)
                                                                    : QStringLiteral("");
}

QString TAdmExportProfile::FileExtension(int32_t serverType)
{
    return FileExtension(1, serverType);
}

namespace {

// The export profile extensions of each server type: tables, views, queries, materialized views.
struct ExportExtensions
{
    int32_t serverType;
    const char *kinds[4];
};
const ExportExtensions kExportProfileExtensions[] = {
    {kServerTypeMySQL, {"kpe", "kpev", "kpeq", ""}},
    {kServerTypePostgreSQL, {"kppe", "kppev", "kppeq", "kppem"}},
    {kServerTypeOracle, {"kope", "kopev", "kopeq", "kopem"}},
    {kServerTypeSQLServer, {"kspe", "kspev", "kspeq", ""}},
    {kServerTypeMariaDB, {"kmpe", "kmpev", "kmpeq", ""}},
};
const char *const kOtherServerExportExtensions[4] = {"klpe", "klpev", "klpeq", ""};

// The kind column of a type id: its list id, its object id and the id of its export profile.
int ExportKindColumn(int typeId)
{
    switch (typeId) {
    case kTypeIdTable:
    case kTypeIdTableExportProfile:
    case kTypeIdTableImportProfile:
        return 0;
    case kTypeIdView:
    case kTypeIdViewImportProfile:
    case kTypeIdViewExportProfile:
        return 1;
    case kTypeIdQuery:
    case kTypeIdQueryExportProfile:
        return 2;
    case kTypeIdMaterializedView:
    case kTypeIdMaterializedViewImportProfile:
    case kTypeIdMaterializedViewExportProfile:
        return 3;
    default:
        return -1;
    }
}

// Each kind column's object kind and the kind of its export profiles.
constexpr int kObjectKindOfColumn[4] = {kTypeIdTable, kTypeIdView, kTypeIdQuery, kTypeIdMaterializedView};
constexpr int kExportProfileKindOfColumn[4] = {kTypeIdTableExportProfile, kTypeIdViewExportProfile,
                                               kTypeIdQueryExportProfile,
                                               kTypeIdMaterializedViewExportProfile};

} // namespace

int TAdmExportProfile::ObjectKindOf(int typeId)
{
    const int column = ExportKindColumn(typeId);
    return column < 0 ? kTypeIdTable : kObjectKindOfColumn[column];
}

int TAdmExportProfile::entityTypeId() const
{
    const int column = ExportKindColumn(m_typeId);
    return kExportProfileKindOfColumn[column < 0 ? 0 : column];
}

QString TAdmExportProfile::FileExtension(int typeId, int32_t serverType)
{
    const int column = ExportKindColumn(typeId);
    if (column < 0)
        return QStringLiteral("");
    for (const ExportExtensions &row : kExportProfileExtensions)
        if (row.serverType == serverType)
            return QString::fromLatin1(row.kinds[column]);
    return QString::fromLatin1(kOtherServerExportExtensions[column]);
}

int32_t TAdmExportProfile::serverTypeForFileExtension(const QString &extension)
{
    static const struct
    {
        const char *head;
        int32_t serverType;
    } heads[] = {{"kpe", 1}, {"kpp", 2}, {"kop", 3}, {"klp", 4}, {"ksp", 5}};
    const QString head = extension.left(3).toLower();
    if (head.size() < 3)
        return 0;
    for (const auto &row : heads)
        if (head == QLatin1String(row.head))
            return row.serverType;
    return 0;
}

namespace {

// What a conversion told, without its separator lines.
QString ConversionReport(const QString &log)
{
    QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1Char('=')); });
    return lines.join(QLatin1Char('\n'));
}

// The old saved profiles that one listing could not convert, told once on the main window: each
// file with what its conversion said, which names the name the file is kept under.
void TellFailedConversions(QWidget *window, const QStringList &reports)
{
    QMessageBox *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                                Localized(QStringLiteral("oldprofilesnotconverted")),
                                reports.join(QStringLiteral("\n\n")), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("oldProfilesNotConverted"));
    box->setDefaultButton(QMessageBox::Ok);
    box->open();
}

// The old saved profiles (".imp", ".exp", any case) of a schema's folder converted into profile files
// beside them, each once (the old file is moved aside). One whose profile file, or whose moved copy,
// already exists is left as it is.
int ConvertOldProfilesOfFolder(TAdmObject *holder, int kind, bool)
{
    auto *space = dynamic_cast<TAdmObjectSpace *>(holder);
    const QString folder = SaveFolderOfHolder(holder);
    if (kind != 1 || !space || folder.isEmpty())
        return 0;
    const auto schema = std::dynamic_pointer_cast<TAdmObjectSpace>(space->shared_from_this());
    const int32_t serverType = space->sqlConnection() ? space->sqlConnection()->serverType() : 0;
    int converted = 0;
    // Only the window that asked can be told; a run without one has the standard output alone.
    MainWindowServices *main = IsMainThread() ? MainWindowServices::shared() : nullptr;
    QStringList failures;
    for (const QFileInfo &old : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        const QString suffix = old.suffix().toLower();
        const bool import = suffix == QLatin1String("imp");
        if (!import && suffix != QLatin1String("exp"))
            continue;
        const QString extension = import ? TAdmImportProfile::FileExtension(serverType)
                                         : TAdmExportProfile::FileExtension(1, serverType);
        const QString target = old.path() + "/" + old.completeBaseName() + "." + extension;
        if (extension.isEmpty() || QFileInfo::exists(target) || QFileInfo::exists(old.filePath() + ".old")) {
            std::printf("ConvertOldProfile :: `%s' is left as it is: `%s' exists\n",
                        qPrintable(old.filePath()),
                        qPrintable(QFileInfo::exists(target) ? target : old.filePath() + ".old"));
            continue;
        }
        std::optional<QTextEdit> view;
        QString log;
        if (main && import)
            view.emplace();
        const bool ok =
            import ? TAdmImportProfile::ConvertOldProfile(old.filePath(), schema, view ? &*view : nullptr)
                   : TAdmExportProfile::ConvertOldProfile(old.filePath(), schema, main ? &log : nullptr);
        converted += ok ? 1 : 0;
        if (!ok && main)
            failures << ConversionReport(view ? view->toPlainText() : log);
    }
    if (!failures.isEmpty() && main->window())
        TellFailedConversions(main->window(), failures);
    return converted;
}

} // namespace

void InstallProfileKinds()
{
    ProfileKinds kinds;
    kinds.importExtension = [](int32_t serverType) { return TAdmImportProfile::FileExtension(serverType); };
    kinds.exportExtension = [](int32_t serverType) { return TAdmExportProfile::FileExtension(serverType); };
    kinds.exportExtensionForType = [](int typeId, int32_t serverType) {
        return TAdmExportProfile::FileExtension(typeId, serverType);
    };
    kinds.newImportProfile = [](const QString &name, const std::shared_ptr<TAdmObject> &holder) {
        auto profile = NewModelObject<TAdmImportProfile>(holder ? holder->getSQLContext() : nullptr);
        if (!profile)
            return std::shared_ptr<TAdmProfile>();
        profile->initWithNameHolder(name, holder);
        return std::shared_ptr<TAdmProfile>(profile);
    };
    kinds.newExportProfile = [](const QString &name, const std::shared_ptr<TAdmObject> &holder, int typeId) {
        auto profile = NewModelObject<TAdmExportProfile>(holder ? holder->getSQLContext() : nullptr);
        if (!profile)
            return std::shared_ptr<TAdmProfile>();
        profile->initWithNameHolder(name, holder);
        // A list may be asked for by its profile kind (134 for queries): the profile keeps the object kind.
        profile->setTypeId(TAdmExportProfile::ObjectKindOf(typeId));
        return std::shared_ptr<TAdmProfile>(profile);
    };
    kinds.isExportProfileClass = [](const TAdmProfile &profile) {
        return typeid(profile) == typeid(TAdmExportProfile);
    };
    kinds.convertOldProfiles = ConvertOldProfilesOfFolder;
    SetProfileKinds(kinds);
}
