#pragma once

// The tree and list icons of the main window's resources, apart from its menus so that the windows
// above that only show an icon do not rebuild with them. KorvaneMainResources derives from it.

#include <QIcon>
#include <memory>

class QString;
class SQLContext;
class TAdmObject;
class TAdmQuery;
class TAdmServer;

class KorvaneMainIcons
{
public:
    QIcon getConnectionTreeIcon(bool cloud) const;
    QIcon connectionIconByTAdmServer(const TAdmServer *server, bool active) const;
    QIcon schemaIcon(bool open) const;
    QIcon toolbarIconForType(int typeId) const;
    QIcon entityIconByContext(const std::shared_ptr<SQLContext> &context, int typeId) const;
    QIcon entityIconByContextWithType(const std::shared_ptr<SQLContext> &context, int typeId,
                                      const QString &javaKind) const;
    QIcon entityIconByContextWithInfo(const std::shared_ptr<SQLContext> &context, int typeId,
                                      int objectTypeFlag) const;
    // A row's picture: Java objects by kind and validity, types by kind, others by the id given.
    QIcon entityIconForObject(const std::shared_ptr<SQLContext> &context, const TAdmObject &object,
                              int typeId) const;
    QIcon designIconByContext(const std::shared_ptr<SQLContext> &context, int typeId) const;
    QIcon queryIconByTAdmQuery(const TAdmQuery *query) const;
    // The application images referred to by name ("OV_Project", "OV_Project_Collaborate").
    QIcon imageNamed(const QString &name) const;

protected:
    KorvaneMainIcons() = default;
    ~KorvaneMainIcons() = default;
};
