#pragma once

// The database link designer's controls as values, and its one CREATE DATABASE LINK statement:
// the clauses in their order, and the same statement with both passwords masked for the screen.

#include <QString>

class FormatContext;

// The placeholder name of a link not saved yet.
inline const QString kDatabaseLinkPlaceholderName = QStringLiteral("<databaselink_name>");

struct DatabaseLinkForm
{
    QString service;
    QString userName;
    QString password;
    bool currentUser = false;
    bool shared = false;
    QString authenticationUserName;
    QString authenticationPassword;
};

// CREATE[ SHARED][ PUBLIC] DATABASE LINK name[ CONNECT TO CURRENT_USER | CONNECT TO user IDENTIFIED
// BY password][ AUTHENTICATED BY user IDENTIFIED BY password][ USING 'service'].
QString DatabaseLinkCreateStatement(const DatabaseLinkForm &form, bool isPublic, const QString &name,
                                    const FormatContext *connection);
// The statement as the preview shows it: every IDENTIFIED BY value masked.
QString DatabaseLinkPreviewStatement(const DatabaseLinkForm &form, bool isPublic, const QString &name,
                                     const FormatContext *connection);
// The form showing a link as the server reports it: "CURRENT_USER" ticks the box; no password.
DatabaseLinkForm DatabaseLinkFormOfModel(const QString &userName, const QString &host);
