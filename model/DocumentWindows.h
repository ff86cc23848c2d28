#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

// The documents (view and window controllers) open on a connection or object space. Each one is the
// identifier of its tab; a document adds itself when it opens and removes itself when it closes.
// A document destroyed without removing itself drops out on its own.
class DocumentWindows
{
public:
    QList<QObject *> list() const
    {
        QList<QObject *> out;
        for (const QPointer<QObject> &document : m_documents) {
            if (document)
                out.append(document.data());
        }
        return out;
    }
    bool isEmpty() const { return list().isEmpty(); }
    void add(QObject *document)
    {
        if (document && !list().contains(document))
            m_documents.append(document);
    }
    void remove(QObject *document)
    {
        m_documents.removeIf(
            [document](const QPointer<QObject> &entry) { return !entry || entry == document; });
    }

private:
    QList<QPointer<QObject>> m_documents;
};
