#include "transfer/SchemaBox.h"

#include "model/TAdmObjectSpace.h"

#include <QSignalBlocker>

QComboBox *NewSchemaBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCurrentText(text);
    return box;
}

void FillSchemaBox(QComboBox *box, const TAdmServerPtr &server)
{
    const QString text = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    if (server && server->Active())
        for (const TAdmObjectSpacePtr &schema : server->schemas())
            if (schema)
                box->addItem(schema->name());
    box->setCurrentText(text);
}

TAdmServerPtr ServerNamed(const QString &name)
{
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server && server->name() == name)
            return server;
    return nullptr;
}
