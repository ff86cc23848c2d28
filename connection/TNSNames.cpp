#include "connection/TNSNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString joinPath(QString folder, QString name)
{
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return folder + QLatin1Char('/') + name;
}

QString Decoded(const QByteArray &content)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(content);
    if (decoder.hasError())
        return QString::fromLatin1(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

enum class FileRead { Read, Missing, Refused };

// Opens without waiting (a pipe with no writer would block the dialog) and reads a regular file
// of at most kTNSFileLimit bytes.
FileRead ReadRegularFile(const QString &path, QByteArray *out, QString *why)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileRead::Missing;
    struct stat st
    {
    };
    FileRead result = FileRead::Refused;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = QStringLiteral("not a regular file");
    } else if (st.st_size > kTNSFileLimit) {
        *why = QStringLiteral("larger than 16 MB");
    } else {
        out->resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, out->data() + got, size_t(out->size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
            if (got == out->size()) {
                if (got > kTNSFileLimit)
                    break;
                out->resize(qMin<qsizetype>(got * 2, kTNSFileLimit + 1));
            }
        }
        out->resize(got);
        if (got > kTNSFileLimit)
            *why = QStringLiteral("larger than 16 MB");
        else
            result = FileRead::Read;
    }
    ::close(fd);
    return result;
}

struct Entry
{
    QString text;
    int line = 0;
};

// Whether the text holds a "(" and every one of them is closed.
bool Complete(const QString &text)
{
    int depth = 0;
    bool opened = false;
    for (const QChar c : text) {
        if (c == u'(') {
            ++depth;
            opened = true;
        } else if (c == u')') {
            --depth;
        }
    }
    return opened && depth == 0;
}

QList<Entry> Entries(const QString &text)
{
    QList<Entry> entries;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = normalized.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const bool continues = trimmed.front() == u'(' || trimmed.front() == u')';
        const bool firstColumn = !line.front().isSpace();
        if (entries.isEmpty() || (!continues && (firstColumn || Complete(entries.last().text))))
            entries.append({line, int(i + 1)});
        else
            entries.last().text += u'\n' + line;
    }
    return entries;
}

// Why the description after "=" is no balanced parenthesised list; empty when it is one.
QString DescriptionProblem(const QString &description)
{
    if (!description.startsWith(u'('))
        return QStringLiteral("no description in parentheses");
    int depth = 0;
    for (qsizetype i = 0; i < description.size(); ++i) {
        const QChar c = description[i];
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            return QStringLiteral("a \")\" without its \"(\"");
        else if (c != u')' && depth == 0 && !c.isSpace())
            return QStringLiteral("text after the description");
    }
    return depth == 0 ? QString() : QStringLiteral("a \"(\" without its \")\"");
}

QString WithoutBlanks(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

class Reader
{
public:
    TNSNamesReading reading;

    // A missing file is told of only where an IFILE entry names it (depth above 0).
    FileRead readFile(const QString &path, int depth)
    {
        QByteArray content;
        QString why;
        const FileRead result = ReadRegularFile(path, &content, &why);
        if (result == FileRead::Missing && depth > 0)
            reading.skipped << QStringLiteral("%1: cannot be opened").arg(path);
        if (result == FileRead::Refused)
            reading.skipped << QStringLiteral("%1: %2").arg(path, why);
        if (result != FileRead::Read)
            return result;
        m_read.insert(QFileInfo(path).canonicalFilePath());
        readText(content, path, depth);
        return result;
    }

    void readText(const QByteArray &content, const QString &file, int depth)
    {
        const QString label = file.isEmpty() ? QStringLiteral("tnsnames.ora") : QFileInfo(file).fileName();
        for (const Entry &entry : Entries(Decoded(content))) {
            const qsizetype equals = entry.text.indexOf(u'=');
            const QString name = WithoutBlanks(entry.text.left(qMax<qsizetype>(equals, 0)));
            const QString value = entry.text.mid(equals + 1).trimmed();
            QString problem;
            if (equals < 0)
                problem = QStringLiteral("no \"=\"");
            else if (name.isEmpty())
                problem = QStringLiteral("no name");
            else if (name.contains(u'(') || name.contains(u')'))
                problem = QStringLiteral("a parenthesis in the name");
            else if (name.compare(QLatin1String("IFILE"), Qt::CaseInsensitive) == 0)
                problem = include(value, file, depth);
            else
                problem = DescriptionProblem(value);
            if (!problem.isEmpty()) {
                const QString shown =
                    name.isEmpty() ? entry.text.section(u'\n', 0, 0).trimmed().left(40) : name;
                reading.skipped
                    << QStringLiteral("%1 (%2, line %3): %4").arg(shown, label).arg(entry.line).arg(problem);
                continue;
            }
            if (name.compare(QLatin1String("IFILE"), Qt::CaseInsensitive) == 0)
                continue;
            // The include word names no service, also among an entry's names.
            for (const QString &alias : name.split(u',', Qt::SkipEmptyParts))
                if (alias.compare(QLatin1String("IFILE"), Qt::CaseInsensitive) != 0)
                    reading.names << alias;
        }
    }

private:
    // Reads the file an IFILE entry names; answers why it did not, or nothing.
    QString include(QString path, const QString &from, int depth)
    {
        if ((path.startsWith(u'"') && path.endsWith(u'"')) ||
            (path.startsWith(u'\'') && path.endsWith(u'\'')))
            path = path.mid(1, path.size() - 2);
        if (path.isEmpty())
            return QStringLiteral("no file named");
        if (from.isEmpty())
            return QStringLiteral("included files are read from files only");
        if (depth >= kTNSIncludeDepth)
            return QStringLiteral("included more than %1 deep").arg(kTNSIncludeDepth);
        const QString resolved =
            QFileInfo(path).isAbsolute() ? path : QFileInfo(from).absoluteDir().filePath(path);
        const QString canonical = QFileInfo(resolved).canonicalFilePath();
        if (!canonical.isEmpty() && m_read.contains(canonical))
            return QStringLiteral("%1 is already read").arg(resolved);
        readFile(resolved, depth + 1);
        return {};
    }

    QSet<QString> m_read;
};

} // namespace

TNSNamesReading ReadTNSNamesText(const QByteArray &content, const QString &file)
{
    Reader reader;
    reader.readText(content, file, 0);
    return reader.reading;
}

TNSNamesReading ReadTNSNamesAt(const QString &path)
{
    Reader reader;
    reader.readFile(path, 0);
    return reader.reading;
}

bool ReadTNSNamesFile(const QByteArray &content, QStringList *names)
{
    *names << ReadTNSNamesText(content).names;
    return !names->isEmpty();
}

QStringList TNSNamesFileCandidates(const QProcessEnvironment &environment)
{
    QStringList files;
    if (environment.contains(QStringLiteral("TNS_ADMIN")))
        files << joinPath(environment.value(QStringLiteral("TNS_ADMIN")), QStringLiteral("tnsnames.ora"));
    if (environment.contains(QStringLiteral("ORACLE_HOME"))) {
        const QString home = environment.value(QStringLiteral("ORACLE_HOME"));
        files << joinPath(home, QStringLiteral("/network/admin/tnsnames.ora"))
              << joinPath(home, QStringLiteral("/net80/admin/tnsnames.ora"));
    }
    files << QStringLiteral("/etc/tnsnames.ora");
    return files;
}

bool GetNetServiceName(const QProcessEnvironment &environment, QStringList *names, QStringList *skipped)
{
    // Candidates refused on the way (a pipe, a device, a huge file) are told of with the one read.
    Reader reader;
    bool found = false;
    for (const QString &path : TNSNamesFileCandidates(environment)) {
        const FileRead result = reader.readFile(path, 0);
        if (result == FileRead::Read) {
            found = true;
            break;
        }
    }
    *names << reader.reading.names;
    if (skipped)
        *skipped << reader.reading.skipped;
    return found && !names->isEmpty();
}
