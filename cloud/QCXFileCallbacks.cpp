#include "cloud/QCXFileCallbacks.h"

#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/servertypes/ServerTypes.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterShared.h"
#include "cloud/QCXModelFileCallbacks.h"
#include "model/SafePath.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

QString Nfc(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

void SetFileText(struct_qcx_string *out, const QString &text)
{
    if (out)
        qcx_string_set(out, Nfc(text).toUtf8().constData());
}

QString FromLibrary(const char *text)
{
    return text ? Nfc(QString::fromUtf8(text)) : QString();
}

// A path the library hands back, as it names a file on disk: a name stored there in another normal
// form than NFC is another file to the system, so paths are taken as they come.
QString PathFromLibrary(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

TAdmObject *ObjectOfHandle(void *handle)
{
    return static_cast<TAdmObject *>(handle);
}

TAdmServer *ServerOfHandle(void *handle)
{
    return dynamic_cast<TAdmServer *>(ObjectOfHandle(handle));
}

TAdmQuery *QueryOfHandle(void *handle)
{
    return handle ? dynamic_cast<TAdmQuery *>(ObjectOfHandle(handle)) : nullptr;
}

const char *ServerTypeKey(int type)
{
    static const char *const names[] = {"MYSQL", "PGSQL", "ORA", "SQLITE", "MSSQL", "MARIADB"};
    return type >= 1 && type <= 6 ? names[type - 1] : nullptr;
}

// A name from the service or the library that may become one path component as it stands.
bool SafeCloudName(const QString &name)
{
    return !name.isEmpty() && isValidCloudObjectName(name) && SafePathComponent(name) == name;
}

// The folder part of a name: "name/", "" for none; nullopt for a name that may not be a folder.
std::optional<QString> FolderPart(const char *name)
{
    const QString text = FromLibrary(name);
    if (text.isEmpty())
        return QString();
    if (!SafeCloudName(text))
        return std::nullopt;
    return text + QLatin1Char('/');
}

// The library calls in from threads of its own while the window adds and removes connections: the
// connection list is read on the main thread only (as are the objects found in it).
TAdmServer *ServerWithUUID(const QString &uuid)
{
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server && !uuid.isEmpty() && (server->qcxUUIDTmp() == uuid || server->qcxUUID() == uuid))
            return server.get();
    return nullptr;
}

// The folder of a container's query files, "" when none may be formed.
QString QueryFolder(const TAdmServer *server, int32_t serverType, const char *catalog, const char *schema)
{
    if (!server || serverType == 0 || server->savepath().isEmpty())
        return QString();
    const std::optional<QString> catalogPart = FolderPart(catalog), schemaPart = FolderPart(schema);
    if (!catalogPart || !schemaPart)
        return QString();
    if (CatalogExistForServerType(serverType))
        return QStringLiteral("%1/%2%3").arg(server->savepath(), *catalogPart, *schemaPart);
    return QStringLiteral("%1/%2").arg(server->savepath(), *schemaPart);
}

QString TempFolder()
{
    return QDir::cleanPath(CompanyApplicationSupportFolder() + QStringLiteral("/.tmp"));
}

// Whether the path lies under the root: absolute, without "." or ".." steps, below it.
bool LiesUnder(const QString &path, const QString &root)
{
    if (root.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QStringList steps = path.split(QLatin1Char('/'));
    if (steps.contains(QStringLiteral(".")) || steps.contains(QStringLiteral("..")))
        return false;
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(root) + QLatin1Char('/'));
}

// A local file path the library may change: in a cloud connection's query folder, named with a valid
// cloud name.
bool AcceptableLocalPath(const QString &path)
{
    const QFileInfo info(path);
    if (!SafeCloudName(info.completeBaseName()))
        return false;
    for (const TAdmServerPtr &server : TAdmServer::serversCopy())
        if (server && server->qcxSyncTmp() && LiesUnder(path, server->savepath()))
            return true;
    return false;
}

// The connection and the database and schema names of a query's holder.
struct HolderNames
{
    TAdmServer *server = nullptr;
    QString catalog, schema;
    bool named = false; // the names are set
};

HolderNames NamesOfHolder(const TAdmObject *holder)
{
    HolderNames names;
    if (auto *server = dynamic_cast<const TAdmServer *>(holder)) {
        names.server = const_cast<TAdmServer *>(server);
        names.named = true;
        return names;
    }
    const auto *space = dynamic_cast<const TAdmObjectSpace *>(holder);
    names.server = space ? space->serverObject() : nullptr;
    if (!names.server)
        return names;
    names.named = true;
    if (!CatalogExistForServerType(names.server->serverType())) {
        names.catalog = QStringLiteral("default");
        names.schema = space->name();
    } else if (dynamic_cast<const TAdmCatalog *>(space)) {
        names.catalog = space->name();
    } else {
        // A schema of a database: the names the container sync of that schema names too.
        const auto *parent = dynamic_cast<const TAdmCatalog *>(space->parent());
        names.catalog = parent ? parent->name() : QString();
        names.schema = space->name();
    }
    return names;
}

QString HolderName(const TAdmObject *holder)
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(holder);
    return named ? named->name() : QString();
}

QList<std::shared_ptr<TAdmQuery>> QueriesOfHolder(const TAdmObject *holder)
{
    if (auto *server = dynamic_cast<const TAdmServer *>(holder))
        return server->queries();
    if (auto *space = dynamic_cast<const TAdmObjectSpace *>(holder))
        return space->queries();
    return {};
}

// Query files only in a cloud connection's query folder, model files only in the model folder.
bool AcceptablePathOfKind(int32_t kind, const QString &path)
{
    return kind == 1 ? AcceptableModelPath(path) : AcceptableLocalPath(path);
}

int32_t PutIntoPlace(struct_qcx_data *data, struct_qcx_file_record *record, const char *temp,
                     const char *local)
{
    if (!data || !record || !temp || !local)
        return 1;
    const QString tempPath = PathFromLibrary(temp), localPath = PathFromLibrary(local);
    if (!LiesUnder(tempPath, TempFolder()) || !AcceptablePathOfKind(record->kind, localPath))
        return 1;
    if (!createDirectoryAtPath(QFileInfo(localPath).absolutePath()))
        return 1;
    // One rename replaces the local copy: no moment without a file, nothing written over it.
    std::error_code error;
    std::filesystem::rename(tempPath.toStdString(), localPath.toStdString(), error);
    return error ? 1 : 0;
}

} // namespace

void korvane_sync_client_get_obj_files_json(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                                            void *connection, void *catalog, void *holder,
                                            struct_qcx_json *out)
{
    if (!data || !project_uuid || !out)
        return;
    nlohmann::json files = nlohmann::json::array();
    runOnMainQueue([&] {
        if (kind == 1)
            return AppendModelFileElements(data, FromLibrary(project_uuid), files);
        if (kind != 0 || !connection || !holder)
            return;
        TAdmServer *server = ServerOfHandle(connection);
        const TAdmObject *holderObject = ObjectOfHandle(holder);
        if (!server)
            return;
        const bool catalogs = CatalogExistForServerType(server->serverType());
        const auto *catalogObject =
            catalog ? dynamic_cast<const TAdmNamedObject *>(ObjectOfHandle(catalog)) : nullptr;
        for (const auto &query : QueriesOfHolder(holderObject)) {
            if (!query)
                continue;
            nlohmann::json entry;
            entry["client_obj"] = reinterpret_cast<uint64_t>(static_cast<TAdmObject *>(query.get()));
            entry["file_type"] = "query";
            entry["file_name"] = Nfc(query->name()).toStdString();
            entry["modified_time"] = query->lastModifiedTimeInUnix();
            entry["local_path"] = Nfc(query->path()).toStdString();
            entry["s3_url"] = "";
            entry["proj_id"] = server->qcxProjectUUIDTmp().toStdString();
            entry["conn_id"] = server->qcxUUIDTmp().toStdString();
            entry["conn_name"] = server->name().toStdString();
            entry["schema_name"] = HolderName(holderObject).toStdString();
            if (const char *type = ServerTypeKey(server->serverType()))
                entry["conn_type"] = type;
            if (!catalogs)
                entry["catalog_name"] = "default";
            else if (catalogObject)
                entry["catalog_name"] = catalogObject->name().toStdString();
            files.push_back(std::move(entry));
        }
    });
    qcx_json_set_string(out, nlohmann::json{{"files", files}}.dump(4).c_str());
}

void korvane_sync_client_get_obj_file_by_names(struct_qcx_data *data, int32_t kind, void *, void *,
                                               void *connection, const char *catalog, const char *schema,
                                               const char *name, struct_qcx_file_record *record)
{
    TAdmServer *server = ServerOfHandle(connection);
    if (!data || !name || !record || kind != 0 || !server)
        return;
    const int32_t type = server->serverType();
    const QString fileName = FromLibrary(name);
    if (CatalogExistForServerType(type) || !SafeCloudName(fileName))
        return;
    const QString folder = QueryFolder(server, type, nullptr, schema);
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder + fileName + QStringLiteral(".sql"));
    if (!info.exists())
        return;
    record->kind = 0;
    record->server_type = type;
    SetFileText(record->name, fileName);
    record->modified_time = info.lastModified().toSecsSinceEpoch();
    SetFileText(record->connection_uuid, server->qcxUUIDTmp());
    SetFileText(record->connection_name, server->name());
    SetFileText(record->catalog_name, FromLibrary(catalog));
    SetFileText(record->schema_name, FromLibrary(schema));
    SetFileText(record->local_path, info.filePath());
    SetFileText(record->unused_text, QStringLiteral(""));
    SetFileText(record->project_uuid, server->qcxProjectUUIDTmp());
}

void korvane_sync_client_get_obj_file_by_ptr(struct_qcx_data *, void *, void *file,
                                             struct_qcx_file_record *record)
{
    if (!file || !record)
        return;
    const TAdmQuery *query = QueryOfHandle(file);
    if (!query) {
        // A model: what the library's one-file calls need of it.
        if (const auto *model = dynamic_cast<const TAdmModel *>(ObjectOfHandle(file)))
            DescribeModel(*model, record);
        qcx_string_set(record->unused_text, nullptr);
        return;
    }
    record->kind = 0;
    SetFileText(record->name, query->name());
    const HolderNames names = NamesOfHolder(query->holder().get());
    if (names.named) {
        SetFileText(record->catalog_name, names.catalog);
        SetFileText(record->schema_name, names.schema);
    }
    if (TAdmServer *server = names.server) {
        record->server_type = server->serverType();
        SetFileText(record->connection_uuid, server->qcxUUIDTmp());
        SetFileText(record->connection_name, server->name());
        SetFileText(record->project_uuid, server->qcxProjectUUIDTmp());
    }
    SetFileText(record->local_path, query->path());
    qcx_string_set(record->unused_text, nullptr);
}

void korvane_sync_client_get_obj_file_directory(struct_qcx_data *data, int32_t kind, void *,
                                                const char *connection_uuid, int32_t server_type,
                                                const char *catalog, const char *schema,
                                                struct_qcx_string *out)
{
    if (!data || !out)
        return;
    if (kind == 1)
        return SetFileText(out, QCXCenter::localModelDirectory());
    if (kind != 0) {
        qcx_string_set(out, nullptr);
        return;
    }
    if (!connection_uuid)
        return;
    QString folder;
    runOnMainQueue([&] {
        folder = QueryFolder(ServerWithUUID(FromLibrary(connection_uuid)), server_type, catalog, schema);
    });
    if (!folder.isEmpty())
        SetFileText(out, folder);
}

void korvane_sync_client_get_obj_file_directory_by_conn_ptr(struct_qcx_data *data, int32_t kind,
                                                            void *connection, const char *catalog,
                                                            const char *schema, struct_qcx_string *out)
{
    const TAdmServer *server = ServerOfHandle(connection);
    if (!data || !out || !server)
        return;
    if (kind == 1)
        return SetFileText(out, QCXCenter::localModelDirectory());
    if (kind != 0) {
        qcx_string_set(out, "");
        return;
    }
    const QString folder = QueryFolder(server, server->serverType(), catalog, schema);
    if (!folder.isEmpty())
        SetFileText(out, folder);
}

void korvane_sync_client_get_obj_file_name(struct_qcx_data *, int32_t kind, int32_t model_subtype,
                                           const char *base_name, struct_qcx_string *out)
{
    if (!base_name || !out)
        return;
    const QString base = FromLibrary(base_name);
    if (kind == 0 || kind == 1) {
        // The name becomes a file of a local folder.
        if (!SafeCloudName(base))
            return;
        const char *extension = kind == 0            ? ".sql"
                                : model_subtype == 2 ? ".kdmc"
                                : model_subtype == 1 ? ".kdml"
                                                     : ".kdm";
        SetFileText(out, base + QLatin1String(extension));
        return;
    }
    SetFileText(out, base);
}

void korvane_sync_client_get_obj_file_temp_path(struct_qcx_data *, void *, const char *name,
                                                struct_qcx_string *out)
{
    if (!name || !out)
        return;
    const QString file = FromLibrary(name);
    if (file.isEmpty() || SafePathComponent(file) != file)
        return;
    SetFileText(out, QStringLiteral("%1/.tmp/%2").arg(CompanyApplicationSupportFolder(), file));
}

int64_t korvane_sync_client_get_obj_file_modified_time(struct_qcx_data *, void *, const char *path)
{
    if (!path)
        return -1;
    const QFileInfo info(PathFromLibrary(path));
    if (!info.exists())
        return -1;
    return info.lastModified().toSecsSinceEpoch();
}

void korvane_sync_client_get_obj_file_model_image_path(struct_qcx_data *) {}

int32_t korvane_sync_client_add_obj_file(struct_qcx_data *data, struct_qcx_file_record *record,
                                         const char *temp_path, const char *local_path)
{
    return PutIntoPlace(data, record, temp_path, local_path);
}

int32_t korvane_sync_client_update_obj_file(struct_qcx_data *data, struct_qcx_file_record *record,
                                            const char *temp_path, const char *local_path)
{
    return PutIntoPlace(data, record, temp_path, local_path);
}

int32_t korvane_sync_client_remove_obj_file(struct_qcx_data *data, struct_qcx_file_record *record,
                                            const char *local_path)
{
    if (!data || !record || !local_path)
        return 1;
    const QString path = PathFromLibrary(local_path);
    if (!AcceptablePathOfKind(record->kind, path))
        return 1;
    if (!QFileInfo::exists(path))
        return 0;
    return QFile::remove(path) ? 0 : 1;
}

int32_t korvane_sync_client_rename_obj_file(struct_qcx_data *data, struct_qcx_file_record *record,
                                            const char *old_path, const char *new_path)
{
    if (!data || !record || !old_path || !new_path)
        return 1;
    const QString from = PathFromLibrary(old_path), to = PathFromLibrary(new_path);
    if (!AcceptablePathOfKind(record->kind, from) || !AcceptablePathOfKind(record->kind, to))
        return 1;
    if (QFileInfo::exists(to) && QString::compare(from, to, Qt::CaseInsensitive) != 0)
        return 5;
    if (!createDirectoryAtPath(QFileInfo(to).absolutePath()))
        return 1;
    bool taken = false;
    if (RenamePathWithoutOverwriting(from, to, nullptr, &taken))
        return 0;
    // Two files whose names differ only in letter case (a case-sensitive disk): neither is lost.
    return taken ? 5 : 1;
}

void korvane_sync_client_update_obj_file_dirty(struct_qcx_data *, void *file, int32_t flag)
{
    if (!file)
        return;
    runOnQcxMainQueue([file, flag] {
        if (TAdmQuery *query = QueryOfHandle(file))
            query->setQcxDirtyFlag(flag != 0);
        else if (auto *model = dynamic_cast<TAdmModel *>(ObjectOfHandle(file)))
            model->setQcxDirtyFlag(flag != 0);
    });
}

void korvane_sync_client_file_sync_by_looping_paths_for_connection(struct_qcx_data *data, void *connection)
{
    TAdmServer *server = ServerOfHandle(connection);
    if (!server)
        return;
    const QByteArray project = server->qcxProjectUUIDTmp().toUtf8(), uuid = server->qcxUUIDTmp().toUtf8(),
                     name = server->name().toUtf8();
    const int32_t type = server->serverType();
    const QDir top(server->savepath());
    const auto baseOf = [](const QFileInfo &entry) { return Nfc(entry.completeBaseName()).toUtf8(); };
    if (!top.exists())
        return;
    for (const QFileInfo &entry : top.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
        qcx_prepare_new_files_meta_by_path_no_lock(data, 0, project.constData(), connection, "", "",
                                                   baseOf(entry).constData(), nullptr);
    if (networkConnected())
        qcx_sync_file_no_lock(data, 0, project.constData(), uuid.constData(), type, name.constData(), "", "",
                              nullptr);
    if (!top.exists())
        return;
    for (const QFileInfo &folder : top.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir inner(folder.filePath());
        if (!inner.exists())
            return;
        const QByteArray schema = Nfc(folder.fileName()).toUtf8();
        for (const QFileInfo &entry :
             inner.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
            qcx_prepare_new_files_meta_by_path_no_lock(data, 0, project.constData(), connection, "default",
                                                       schema.constData(), baseOf(entry).constData(),
                                                       nullptr);
        if (networkConnected())
            qcx_sync_file_no_lock(data, 0, project.constData(), uuid.constData(), type, name.constData(),
                                  "default", schema.constData(), nullptr);
    }
}

const qcx_callback_client_file &QCXFileCallbackTable()
{
    static const qcx_callback_client_file table{
        korvane_sync_client_get_obj_files_json,
        korvane_sync_client_get_obj_file_by_names,
        korvane_sync_client_get_obj_file_by_ptr,
        korvane_sync_client_get_obj_file_directory,
        korvane_sync_client_get_obj_file_directory_by_conn_ptr,
        korvane_sync_client_get_obj_file_name,
        korvane_sync_client_get_obj_file_temp_path,
        korvane_sync_client_get_obj_file_modified_time,
        korvane_sync_client_get_obj_file_model_image_path,
        korvane_sync_client_add_obj_file,
        korvane_sync_client_update_obj_file,
        korvane_sync_client_remove_obj_file,
        korvane_sync_client_rename_obj_file,
        korvane_sync_client_update_obj_file_dirty,
        korvane_sync_client_file_sync_by_looping_paths_for_connection,
    };
    return table;
}
