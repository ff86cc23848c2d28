// Oracle connect data: basic (host, port, service name or SID) or a net service name of tnsnames.ora.

#include "connection/Connection.h"
#include "connection/TNSNames.h"

#include "platform/Alert.h"
#include "platform/Localized.h"

#include <QComboBox>
#include <QMessageBox>

void Connection::ConnectionTypeChanged()
{
    if (!connectiontype)
        return;
    const int index = connectiontype->currentIndex();
    if (index == 0 || index == 1)
        setUpConstraintsForGeneralTab_oracle(index);
}

bool Connection::GetNetServiceName()
{
    if (!netservicenamecombobox)
        return false;
    // Every switch to TNS reads the file again; the list is rebuilt so names are never repeated,
    // and what the user typed stays.
    const QString typed = netservicenamecombobox->currentText();
    QStringList names, skipped;
    const bool found = ::GetNetServiceName(QProcessEnvironment::systemEnvironment(), &names, &skipped);
    netservicenamecombobox->clear();
    netservicenamecombobox->addItems(names);
    netservicenamecombobox->setEditText(typed);
    if (!skipped.isEmpty() && skipped != m_toldTNSSkips)
        tellSkippedTNSEntries(skipped, names.size());
    m_toldTNSSkips = skipped;
    return found;
}

void Connection::showEvent(QShowEvent *event)
{
    KRVModalWindowController::showEvent(event);
    if (!m_pendingTNSSkips)
        return;
    const auto [skipped, listed] = *m_pendingTNSSkips;
    m_pendingTNSSkips.reset();
    // Once the window is on screen, so the sheet lies over it rather than loose in a corner.
    QMetaObject::invokeMethod(
        this, [this, skipped, listed] { tellSkippedTNSEntries(skipped, listed); }, Qt::QueuedConnection);
}

void Connection::tellSkippedTNSEntries(const QStringList &skipped, qsizetype listed)
{
    if (!isVisible()) {
        m_pendingTNSSkips.emplace(skipped, listed);
        return;
    }
    // The file is the user's: the sheet says what was left out and why, so it can be mended there.
    constexpr qsizetype kShown = 20;
    QStringList lines = skipped.mid(0, kShown);
    if (skipped.size() > kShown)
        lines << LocalizedWithArguments(QStringLiteral("tnsnamesskippedmore"),
                                        {QString::number(skipped.size() - kShown)});
    auto *box = NewSheet(QMessageBox::Warning, QStringLiteral("tnsnames.ora"), QString(), QString(),
                         QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("tnsnamesskipped"));
    SetPlainAlertTexts(*box,
                       LocalizedWithArguments(QStringLiteral("tnsnamesskipped"),
                                              {QString::number(listed), QString::number(skipped.size())}),
                       lines.join(u'\n'));
    box->addButton(Localized("ok"), QMessageBox::AcceptRole);
    box->open();
}
