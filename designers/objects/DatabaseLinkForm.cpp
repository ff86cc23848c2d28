#include "designers/objects/DatabaseLinkForm.h"

#include "access/QueryLog.h"
#include "model/format/FormatIdent.h"

QString DatabaseLinkCreateStatement(const DatabaseLinkForm &form, bool isPublic, const QString &name,
                                    const FormatContext *connection)
{
    QString sql =
        QStringLiteral("CREATE%1%2 DATABASE LINK %3")
            .arg(form.shared ? QStringLiteral(" SHARED") : QStringLiteral(""),
                 isPublic ? QStringLiteral(" PUBLIC") : QStringLiteral(""), FormatIdent(name, connection));
    if (form.currentUser)
        sql += QStringLiteral(" CONNECT TO CURRENT_USER");
    else if (!form.userName.isEmpty())
        sql += QStringLiteral(" CONNECT TO %1 IDENTIFIED BY %2")
                   .arg(FormatIdent(form.userName, connection), FormatIdent(form.password, connection));
    // A shared link names its authentication even when the fields are empty; the server refuses it.
    if (form.shared)
        sql += QStringLiteral(" AUTHENTICATED BY %1 IDENTIFIED BY %2")
                   .arg(FormatIdent(form.authenticationUserName, connection),
                        FormatIdent(form.authenticationPassword, connection));
    if (!form.service.isEmpty())
        sql += QStringLiteral(" USING %1").arg(FormatValue(form.service, connection));
    return sql;
}

QString DatabaseLinkPreviewStatement(const DatabaseLinkForm &form, bool isPublic, const QString &name,
                                     const FormatContext *connection)
{
    return MaskSecretsInStatement(DatabaseLinkCreateStatement(form, isPublic, name, connection));
}

DatabaseLinkForm DatabaseLinkFormOfModel(const QString &userName, const QString &host)
{
    DatabaseLinkForm form;
    form.service = host;
    if (userName == QLatin1String("CURRENT_USER"))
        form.currentUser = true;
    else
        form.userName = userName;
    return form;
}
