#include "transfer/sync/structure/StructureSynchronize.h"

#include "access/SQLConnectionBase.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

bool IsPlsqlUnit(const QString &statement)
{
    static const QRegularExpression unit(
        QStringLiteral("^\\s*CREATE\\s+(OR\\s+REPLACE\\s+)?(PROCEDURE|FUNCTION|TRIGGER|PACKAGE|TYPE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return unit.match(statement).hasMatch();
}

} // namespace

QStringList StructureSynchronize::script() const
{
    QStringList statements;
    if (m_generator)
        for (const SyncStructQueryPtr &q : m_generator->lastSyncQueries())
            if (!q->querySql().isEmpty())
                statements << q->querySql();
    return statements;
}

QString StructureSynchronize::ScriptText(const QStringList &statements)
{
    QString text;
    for (const QString &statement : statements)
        text += statement + (IsPlsqlUnit(statement) ? QStringLiteral("\n/\n") : QStringLiteral(";\n"));
    return text;
}

QStringList StructureSynchronize::DroppedObjects(const QStringList &statements)
{
    static const QRegularExpression drop(QStringLiteral("^\\s*DROP\\s+(\\w+)\\s+(\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A column only the target holds goes with every value in it, as a table goes with its rows.
    static const QRegularExpression dropColumns(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\S+)\\s+DROP\\s*\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression column(QStringLiteral("\"(?:[^\"]|\"\")*\"|[^\\s,]+"));
    QStringList objects;
    for (const QString &statement : statements) {
        if (const QRegularExpressionMatch m = drop.match(statement); m.hasMatch()) {
            objects << m.captured(1).toUpper() + QLatin1Char(' ') + m.captured(2);
        } else if (const QRegularExpressionMatch d = dropColumns.match(statement); d.hasMatch()) {
            for (auto it = column.globalMatch(d.captured(2)); it.hasNext();)
                objects << QStringLiteral("COLUMN %1.%2").arg(d.captured(1), it.next().captured(0));
        }
    }
    return objects;
}

void StructureSynchronize::SaveScriptButton()
{
    const QStringList statements = script();
    if (statements.isEmpty())
        return;
    QString path = m_scriptPath->text().trimmed();
    if (path.isEmpty()) {
        path = QFileDialog::getSaveFileName(view()->window(),
                                            Localized(QStringLiteral("structuresyncsavescript")), QString(),
                                            QStringLiteral("*.sql"));
        if (path.isEmpty())
            return;
        m_scriptPath->setText(path);
    }
    // Written beside the file and renamed into place: a failed save leaves an earlier file whole.
    QSaveFile file(path);
    const QByteArray text = ScriptText(statements).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        QMessageBox::warning(view()->window(), Localized(QStringLiteral("structuresyncsavescript")),
                             file.errorString());
        return;
    }
    appendLog(LocalizedWithArguments(QStringLiteral("structuresyncsaved"), {path}));
}

void StructureSynchronize::RunOnTargetButton()
{
    if (isBusy() || !m_generator)
        return;
    const QStringList statements = script();
    const SyncConnectionPtr target = m_generator->targetConnection();
    if (statements.isEmpty() || !target)
        return;
    // Objects only in the target are dropped by default: a run that drops anything asks first.
    const QStringList dropped = DroppedObjects(statements);
    if (!dropped.isEmpty()) {
        QMessageBox ask(
            QMessageBox::Warning, Localized(QStringLiteral("structuresynchronization")),
            LocalizedWithArguments(QStringLiteral("structuresyncdropsask"),
                                   {QString::number(dropped.size()), dropped.join(QLatin1Char('\n'))}),
            QMessageBox::Ok | QMessageBox::Cancel, view()->window());
        ask.setTextFormat(Qt::PlainText);
        ask.setObjectName(QStringLiteral("structuresyncdropconfirm"));
        ask.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
        ask.button(QMessageBox::Cancel)->setText(Localized(QStringLiteral("cancel")));
        ask.setDefaultButton(QMessageBox::Cancel);
        if (RunModal(&ask) != QMessageBox::Ok) {
            appendLog(Localized(QStringLiteral("structuresyncnotrun")));
            return;
        }
    }
    m_label->setText(Localized(QStringLiteral("structuresyncrunning")));
    m_stopAsked = false;
    m_runningScript = true;
    startJob<bool>(
        [this, statements, target](const TaskTicket &ticket) {
            const auto log = [this, &ticket](const QString &line) {
                ticket.toOwner([this, line] { appendLog(line); });
            };
            // The comparison's session may have ended since (a server restarted): a new one is
            // opened, or the run ends here with the reason.
            if (!target->connect()) {
                log(LocalizedWithArguments(QStringLiteral("structuresyncnotarget"),
                                           {target->getLastErrorMessage()}));
                return false;
            }
            qsizetype ran = 0;
            for (const QString &statement : statements) {
                // A stop comes between two statements; a close lets the script run to its end.
                if (m_stopAsked)
                    break;
                target->_clearErrorBuffer();
                target->queryString(statement);
                const QString error = target->getLastErrorMessage();
                if (!error.isEmpty()) {
                    log(LocalizedWithArguments(QStringLiteral("structuresyncstatementfailed"),
                                               {QString::number(ran + 1), statement, error}));
                    if (ran > 0)
                        log(LocalizedWithArguments(QStringLiteral("structuresyncranbefore"),
                                                   {QString::number(ran)}));
                    break;
                }
                ++ran;
                log(QStringLiteral("[%1] %2").arg(ran).arg(statement));
            }
            const bool all = ran == statements.size();
            if (all)
                log(Localized(QStringLiteral("structuresyncrandone")));
            return all;
        },
        [this](bool all) {
            runEnded();
            m_label->setText(Localized(all           ? QStringLiteral("structuresyncran")
                                       : m_stopAsked ? QStringLiteral("structuresyncstopped")
                                                     : QStringLiteral("structuresyncrunfailed")));
        });
}

void StructureSynchronize::runEnded()
{
    m_runningScript = false;
    setBusy(false);
}
