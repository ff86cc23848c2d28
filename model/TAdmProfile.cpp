#include "model/TAdmProfile.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "model/EntityKinds.h"
#include "model/ModelServices.h"
#include "model/SafePath.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString holderName(const std::shared_ptr<TAdmObject> &holder)
{
    auto named = std::dynamic_pointer_cast<TAdmNamedObject>(holder);
    return named ? named->name() : QString();
}

// "<folder>/<name>.<ext>" with a safe name; empty without a folder.
QString fileIn(const QString &folder, const QString &name, const QString &extension)
{
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + SafePathComponent(name) + QLatin1Char('.') + extension;
}

int32_t serverTypeOf(const TAdmObject *holder)
{
    if (auto server = dynamic_cast<const TAdmServer *>(holder))
        return server->serverType();
    if (auto space = dynamic_cast<const TAdmObjectSpace *>(holder)) {
        auto connection = space->sharedConnection();
        return connection ? connection->serverType() : 0;
    }
    return 0;
}

} // namespace

QString TAdmProfile::apparentHolder() const
{
    return holderName(holder());
}

void TAdmProfile::setName(const QString &name)
{
    TAdmNamedObject::setName(StoredFileObjectName(name));
}

QString TAdmProfile::displayName() const
{
    return DisplayFileObjectName(name());
}

int32_t TAdmProfile::holderServerType() const
{
    return serverTypeOf(holder().get());
}

QString TAdmProfile::pathInHolder(const TAdmObject *holder, const QString &storedName) const
{
    return fileIn(SaveFolderOfHolder(holder), storedName,
                  fileExtension(GetTypeIdForEntity(this), serverTypeOf(holder)));
}

QString TAdmProfile::filePath() const
{
    return pathInHolder(holder().get(), name());
}

bool TAdmProfile::drop()
{
    const QString path = filePath();
    return !path.isEmpty() && QFile::remove(path);
}

bool TAdmProfile::rename(const QString &newName)
{
    const QString stored = StoredFileObjectName(newName);
    if (stored.isEmpty() || stored == name())
        return false;
    const QString from = filePath(), to = pathInHolder(holder().get(), stored);
    return RenameObjectFile(from, to, QStringLiteral("profilenameexists"), newName);
}

bool TAdmProfile::duplicate()
{
    return duplicateTo(holder().get());
}

bool TAdmProfile::duplicateTo(TAdmObject *target)
{
    auto targetSchema = dynamic_cast<TAdmSchema *>(target);
    auto targetCatalog = dynamic_cast<TAdmCatalog *>(target);
    if (!targetSchema && !targetCatalog)
        return false;
    if (targetSchema && !targetCatalog)
        targetCatalog = dynamic_cast<TAdmCatalog *>(targetSchema->parent());
    if (serverTypeOf(target) == kServerTypePostgreSQL) {
        if (!targetCatalog)
            return false;
        auto ownSpace = dynamic_cast<TAdmObjectSpace *>(holder().get());
        auto ownCatalog = ownSpace ? dynamic_cast<TAdmCatalog *>(ownSpace->parent()) : nullptr;
        if (ownCatalog && ownCatalog != targetCatalog)
            return false;
    }
    // Catalogs have no default schema in this system.
    if (!targetSchema)
        return false;
    const QString chosen = ChooseDuplicateName(name(), [&](const QString &candidate) {
        const QString p = pathInHolder(targetSchema, candidate);
        return !p.isEmpty() && QFileInfo::exists(p);
    });
    const QString from = filePath(), to = pathInHolder(targetSchema, chosen);
    if (from.isEmpty() || to.isEmpty() || !CreateDirectories(QFileInfo(to).absolutePath()))
        return false;
    return QFile::copy(from, to);
}

void TAdmServerProfile::initWithNameServer(const QString &name, const std::shared_ptr<TAdmObject> &server)
{
    init();
    setName(name);
    m_server = server;
}

QString TAdmServerProfile::apparentHolder() const
{
    return holderName(m_server.lock());
}

QString TAdmServerProfile::pathOnServer(const TAdmObject *server, const QString &name) const
{
    auto s = dynamic_cast<const TAdmServer *>(server);
    if (!s)
        return QString();
    return fileIn(s->savepath(), name, fileExtension(GetTypeIdForEntity(this), s->serverType()));
}

bool TAdmServerProfile::drop()
{
    const QString path = filePath();
    return !path.isEmpty() && QFile::remove(path);
}

bool TAdmServerProfile::rename(const QString &newName)
{
    if (newName == name())
        return false;
    const QString from = filePath(), to = pathOnServer(m_server.lock().get(), newName);
    return RenameObjectFile(from, to, QStringLiteral("profilenameexists"), newName);
}

bool TAdmServerProfile::duplicate()
{
    return duplicateTo(m_server.lock().get());
}

bool TAdmServerProfile::duplicateTo(TAdmObject *target)
{
    if (!dynamic_cast<TAdmServer *>(target))
        return false;
    const QString from = filePath(), to = pathOnServer(target, name());
    if (from.isEmpty() || to.isEmpty() || !CreateDirectories(QFileInfo(to).absolutePath()))
        return false;
    // An existing file (the same connection) makes the copy fail: nothing is overwritten.
    return QFile::copy(from, to);
}
