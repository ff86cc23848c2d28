#include "ui/controls/TableColumnsAutosave.h"

#include "platform/UserDefaults.h"

#include <QHeaderView>

void AutosaveTableColumns(QHeaderView *header, const QString &autosaveName)
{
    const QString key = QStringLiteral("NSTableView Columns ") + autosaveName;
    const QByteArray saved = UserDefaults::standard().value(key).toByteArray();
    if (!saved.isEmpty())
        header->restoreState(saved);
    if (header->property("autosaveName").toString() == autosaveName)
        return;
    header->setProperty("autosaveName", autosaveName);
    const auto save = [header, key] { UserDefaults::standard().setValue(key, header->saveState()); };
    QObject::connect(header, &QHeaderView::sectionResized, header, save);
    QObject::connect(header, &QHeaderView::sectionMoved, header, save);
}
