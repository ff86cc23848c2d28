#include "mainwindow/MainWindowCommands.h"

#include <QHash>
#include <QUrl>

QString DeleteActionForTypeId(int typeId)
{
    static const QHash<int, QString> actions = [] {
        QHash<int, QString> table;
        const auto set = [&table](std::initializer_list<int> ids, const char *action) {
            for (int id : ids)
                table.insert(id, QString::fromLatin1(action));
        };
        set({1, 2, 3, 153}, "DeleteTable:");
        set({4, 129, 130}, "DeleteView:");
        set({5, 6}, "DeleteStoredProc:");
        set({7}, "DeleteEvent:");
        set({8, 134}, "DeleteQuery:");
        set({19}, "DropTablespace");
        set({20}, "DropLanguage");
        set({21}, "DropDomain");
        set({22}, "DropSequence");
        set({23}, "DropType");
        set({24}, "DropOperator");
        set({25}, "DropAggregate");
        set({32}, "DeleteAbstractFunction:isTrigger:");
        set({33}, "DropCast");
        set({34}, "DropConversion");
        set({35}, "DropOperatorClass");
        set({36}, "DropDatabase:");
        set({37}, "DropSchema:");
        set({38}, "RemoveConnection:");
        set({41}, "DropSynonym");
        set({48, 50}, "DropDatabaseLink");
        set({49}, "DropPublicSynonym");
        set({51}, "DropPackage");
        set({53}, "DropTrigger");
        set({55}, "DropIndex");
        set({56, 131, 132}, "DropMaterializedView");
        set({57}, "DropMaterializedViewLog");
        set({64}, "DropDirectory");
        set({70}, "DropJava");
        set({72}, "DropXMLSchema");
        set({73}, "PurgeRecycleBinObject:");
        set({80}, "DeleteProject:");
        set({96, 97, 98, 99, 100, 103}, "DeleteVirtualGroup:");
        set({113}, "DeleteServerUser:");
        set({114}, "DeleteServerRole:");
        set({115}, "DeleteDatabaseUser:");
        set({116}, "DeleteDatabaseRole:");
        set({117}, "DeleteApplicationRole:");
        set({122}, "DropPartitionFunc:");
        set({123}, "DropPartitionScheme:");
        set({124}, "DropDatabaseTrigger");
        set({125}, "DropServerTrigger");
        set({126}, "DropLinkedServer");
        set({127}, "DropAssembly:");
        return table;
    }();
    return actions.value(typeId);
}

bool IsWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
