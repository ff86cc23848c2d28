/*
 * Loads a server file's content through a connection, and writes the object as an SQL expression
 * or as an archive of its two names.
 */
#include "access/FileObject.h"

#include "access/SQLConnectionBase.h"

void FileObject::retieveFileDataUsingConnection(SQLConnectionBase *connection)
{
    if (connection == nullptr)
        return;
    if (!connection->isConnected())
        connection->connect();
    bool exists = false;
    connection->getFileData(m_filename, m_directory, &exists, &m_filedata);
    // The connection's error text decides first; the exists flag counts only when that text is
    // empty.
    if (connection->getLastErrorMessage().isEmpty())
        m_status = exists ? 1 : 2;
    else
        m_status = 0;
}

QString FileObject::insertString() const
{
    auto literal = [](QString s) { return s.replace(QLatin1Char('\''), QLatin1String("''")); };
    // Both names are substituted in one pass, so a "%2" inside the directory stays literal.
    return QStringLiteral("BFILENAME('%1', '%2')").arg(literal(m_directory), literal(m_filename));
}

void FileObject::encodeWithCoder(QDataStream &out) const
{
    out << QStringLiteral("m_directory") << m_directory << QStringLiteral("m_filename") << m_filename;
}

FileObject FileObject::initWithCoder(QDataStream &in)
{
    FileObject f;
    QString key;
    // Pairs are matched by key, so their order is free; a missing one leaves its field null.
    for (int i = 0; i < 2 && !in.atEnd(); ++i) {
        QString value;
        in >> key >> value;
        if (key == QLatin1String("m_directory"))
            f.m_directory = value;
        else if (key == QLatin1String("m_filename"))
            f.m_filename = value;
    }
    return f;
}
