#include "query/window/AutosaveRecovery.h"

#include "app/ApplicationFolders.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "query/window/AutosaveController.h"
#include "query/window/AutosaveRecoveryReading.h"
#include "ui/controls/ColumnWidths.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Done codes of the window: closed otherwise (0), OK (1), Cancel (2).
constexpr int kRecoveryOK = 1;
constexpr int kRecoveryCancel = 2;

} // namespace

AutosaveRecovery::AutosaveRecovery(AutosaveRecoveryHost &host, QObject *parent)
    : QAbstractTableModel(parent), m_host(host)
{
}

AutosaveRecovery::~AutosaveRecovery()
{
    delete m_window;
}

void AutosaveRecovery::recoverIfAny()
{
    recoverIfAny(AutosaveRecoveryHost::defaultHost());
}

void AutosaveRecovery::recoverIfAny(AutosaveRecoveryHost &host)
{
    AutosaveRecovery recovery(host);
    if (!recovery.performRecover())
        return;
    recovery.buildWindow();
    const int answer = RunModal(recovery.m_window);
    if (answer == kRecoveryOK)
        recovery._recover(false);
    else if (answer == kRecoveryCancel)
        recovery._recover(true);
}

bool AutosaveRecovery::performRecover()
{
    beginResetModel();
    m_entries.clear();
    const QMap<QString, QVariantMap> stored = AutosaveEntriesOf(GetUserDefaultValue(0, "autosave"));
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // A program stopped between naming a file and writing it left nothing to recover.
        if (!QFileInfo(it.key()).isFile()) {
            RemoveAutosaveItem(it.key());
            continue;
        }
        QVariantMap entry = it.value();
        entry.insert("shouldRecover", true);
        m_entries.insert(it.key(), entry);
    }
    endResetModel();
    return !m_entries.isEmpty();
}

void AutosaveRecovery::widenColumnsToTheirTexts()
{
    // A connection name like "KORVANE_DEMO_ADMIN" is read whole, never cut to "KORVANE...".
    QHeaderView *header = m_recoveryTable->horizontalHeader();
    const QFontMetrics metrics(m_recoveryTable->font());
    const int margin = 2 * m_recoveryTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    for (int column = 1; column < columnCount(); ++column) {
        int width = header->sectionSize(column);
        for (int row = 0; row < rowCount(); ++row)
            width = std::max(width,
                             metrics.horizontalAdvance(data(index(row, column), Qt::DisplayRole).toString()) +
                                 margin);
        header->resizeSection(column, width);
    }
}

void AutosaveRecovery::buildWindow()
{
    if (m_window)
        return;
    m_window = new QDialog;
    m_window->setObjectName("AutosaveRecovery");
    m_window->setWindowTitle(Localized("autosaverecovery"));
    auto *layout = new QVBoxLayout(m_window);
    auto *text = new QLabel(Localized("autosaverecovery"), m_window);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_recoveryTable = new QTableView(m_window);
    m_recoveryTable->setModel(this);
    m_recoveryTable->verticalHeader()->hide();
    m_recoveryTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_recoveryTable->horizontalHeader()->setStretchLastSection(true);
    const QList<int> widths{20, -1, 100, 80, 80, 80, 80};
    for (int i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            SetColumnWidthShowingTitle(m_recoveryTable->horizontalHeader(), i, widths[i]);
    SetColumnWidthShowingTitle(m_recoveryTable->horizontalHeader(), 1, 200);
    widenColumnsToTheirTexts();
    layout->addWidget(m_recoveryTable, 1);
    auto *buttons = new QDialogButtonBox(m_window);
    QPushButton *ok = buttons->addButton(Localized("ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(Localized("cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelButton");
    connect(ok, &QPushButton::clicked, this, &AutosaveRecovery::OKButton);
    connect(cancel, &QPushButton::clicked, this, &AutosaveRecovery::CancelButton);
    layout->addWidget(buttons);
    m_window->resize(720, 320);
}

void AutosaveRecovery::OKButton()
{
    m_window->done(kRecoveryOK);
}

void AutosaveRecovery::CancelButton()
{
    m_window->done(kRecoveryCancel);
}

void AutosaveRecovery::_recover(bool discard)
{
    AutosaveController *controller = AutosaveController::defaultController();
    controller->_startRecover();
    m_recovered.clear();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        const QString &path = it.key();
        QVariantMap info = it.value();
        if (discard || !info.value("shouldRecover").toBool()) {
            RemoveAutosaveItem(path);
            continue;
        }
        const AutosaveRecoveryFunction recovery = AutosaveClassNamed(info.value("type").toString());
        // An editor class this program does not have keeps its entry and file for another start.
        if (!recovery)
            continue;
        info.remove("shouldRecover");
        if (QObject *editor = recovery(path, info, m_host)) {
            controller->_addObject(editor)->setAutosavePath(path);
            m_recovered << editor;
        }
        // One that cannot open now (its connection stays closed, say) keeps its entry and file.
    }
    controller->_endRecover();
}

// The list

const QStringList &AutosaveRecovery::columnIdentifiers()
{
    static const QStringList identifiers{
        "shouldRecover", "name", "type", "connection", "projectname", "projectownerkorvaneid", "schema"};
    return identifiers;
}

int AutosaveRecovery::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int AutosaveRecovery::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnIdentifiers().size());
}

QString AutosaveRecovery::valueOf(const QVariantMap &entry, const QString &identifier) const
{
    const QString kind = localizedStringFromClassName(entry.value("type").toString());
    if (identifier == QLatin1String("name")) {
        const QString name = entry.value("name").toString();
        const QString title = entry.value("title").toString();
        if (!name.isEmpty())
            return name;
        return title.isEmpty() ? QStringLiteral("[%1]").arg(kind) : title;
    }
    if (identifier == QLatin1String("type"))
        return kind;
    if (identifier == QLatin1String("connection"))
        return entry.value("connection").toString();
    if (identifier == QLatin1String("projectname") || identifier == QLatin1String("projectownerkorvaneid")) {
        const std::shared_ptr<TAdmProject> project =
            m_host.findProject(entry.value("projectUUID").toString());
        if (!project)
            return QString();
        return identifier == QLatin1String("projectname") ? project->name() : project->qcxOwnerKorvaneID();
    }
    if (identifier == QLatin1String("schema"))
        return entry.contains("schema") ? entry.value("schema").toString() : Localized("notavailable");
    return QString();
}

QVariant AutosaveRecovery::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const QVariantMap &entry = std::next(m_entries.begin(), index.row()).value();
    const QString identifier = columnIdentifiers().value(index.column());
    if (identifier == QLatin1String("shouldRecover"))
        return role == Qt::CheckStateRole
                   ? QVariant(entry.value("shouldRecover").toBool() ? Qt::Checked : Qt::Unchecked)
                   : QVariant();
    return role == Qt::DisplayRole ? QVariant(valueOf(entry, identifier)) : QVariant();
}

bool AutosaveRecovery::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    auto it = std::next(m_entries.begin(), index.row());
    it.value().insert("shouldRecover", value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags AutosaveRecovery::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant AutosaveRecovery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList keys{"", "name", "type", "connection", "projectname", "projectowner", "schema"};
    const QString key = keys.value(section);
    return key.isEmpty() ? QString() : Localized(key);
}
