#pragma once

// A saved query: an ".sql" file in the folder of the connection, database or schema holding it.
// Layout: "<savepath>/<name>.sql" for a connection, "<savepath>/<space name>/<name>.sql" for a
// database or schema; names are stored with "/" as ":" and every component is made safe, so no
// query or schema name can leave its folder.

#include "model/TAdmFile.h"

#include <QVariantMap>

class SQLConnectionBase;
class TAdmServer;
class TAdmProject;
class TAdmView;

// Posted with the renamed query (as a raw pointer) once a rename took place: the windows showing it
// take the new name.
inline constexpr char TAdmQueryDidRenameNotification[] = "TAdmQueryDidRenameNotification";

class TAdmQuery : public TAdmFile, public TAdmObjectInformation, public TAdmObjectDDL
{
public:
    bool init() override;
    int entityTypeId() const override { return 8; }

    void setName(const QString &name) override; // "/" stored as ":"
    QString displayName() const override;
    QString filePathExtension() const override { return QStringLiteral("sql"); }
    QString apparentHolder() const override;
    TAdmObject *server() const override;
    // The holder when it is an object space, a connection or a cloud project.
    TAdmObjectPtr qcxHolder() const;

    std::shared_ptr<SQLConnectionBase> connection() const { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &c) { m_connection = c; }
    // The query's own connection takes the settings of the holder's connection `shared`.
    void copyConnectionSettingsOf(const std::shared_ptr<SQLConnectionBase> &shared);
    QVariantMap acl() const { return m_acl; }
    void setAcl(const QVariantMap &acl) { m_acl = acl; }
    QString comment() const { return m_comment; }
    void setComment(const QString &comment) { m_comment = comment; }
    bool qcxDirtyFlag() const { return m_qcxDirtyFlag; }
    void setQcxDirtyFlag(bool v) { m_qcxDirtyFlag = v; }
    bool syncing() const { return m_syncing; }
    void setSyncing(bool v) { m_syncing = v; }

    QDateTime GetFileUpdateTime() const override;
    QDateTime GetFileCreateTime() const override;

    bool drop() override;
    bool rename(const QString &newName) override;
    bool duplicate() override;
    bool duplicateTo(TAdmObject *target) override;
    // The file rename alone; shows "querynameexists" when the name is taken.
    bool _rename(const QString &newName);

    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override; // paired with the labels by position
    QString getObjectDDL() override;

    // The query's text as a view definition (schema holders, or a database's default schema).
    std::shared_ptr<TAdmView> copyAsViewBase() const;

    // The file layout. Folder and path are empty for holders without a save folder.
    static QString folderOfHolder(const TAdmObject *holder);
    static QString pathInHolder(const TAdmObject *holder, const QString &name);
    static bool FindQueryFile(const TAdmObject *holder, const QString &name);
    // The query object of a file in the holder's folder.
    static std::shared_ptr<TAdmQuery> queryAtPath(const TAdmObjectPtr &holder, const QString &path);
    // The connection whose cloud state decides: the holder itself or the holder's server.
    TAdmServer *syncConnection() const;

    // Class operations: YES when every step succeeded. A null target means the first query's holder.
    static bool duplicateQueries(const QList<std::shared_ptr<TAdmQuery>> &queries,
                                 const TAdmObjectPtr &target,
                                 QList<std::shared_ptr<TAdmQuery>> *copies = nullptr);
    static bool duplicateQuery(const std::shared_ptr<TAdmQuery> &query, const TAdmObjectPtr &target)
    {
        return duplicateQueries({query}, target);
    }
    // Asks first ("rusuremovequery"); anything but "ok" moves nothing.
    static bool moveQueries(const QList<std::shared_ptr<TAdmQuery>> &queries, const TAdmObjectPtr &target);
    static bool moveQuery(const std::shared_ptr<TAdmQuery> &query, const TAdmObjectPtr &target)
    {
        return moveQueries({query}, target);
    }
    static bool moveQueriesWithoutAsking(const QList<std::shared_ptr<TAdmQuery>> &queries,
                                         const TAdmObjectPtr &target);
    static bool dropQueries(const QList<std::shared_ptr<TAdmQuery>> &queries);
    static bool dropQuery(const std::shared_ptr<TAdmQuery> &query) { return dropQueries({query}); }

    // Before any file is copied or moved for a signed-in account: every query that goes to or comes
    // from a synchronised connection must have its cloud project in the project list.
    static bool cloudProjectsPresent(const QList<std::shared_ptr<TAdmQuery>> &queries,
                                     const TAdmObject *target);

private:
    std::shared_ptr<SQLConnectionBase> m_connection;
    QVariantMap m_acl;
    QString m_comment;
    bool m_qcxDirtyFlag = false;
    bool m_syncing = false;
};

using TAdmQueryPtr = std::shared_ptr<TAdmQuery>;
