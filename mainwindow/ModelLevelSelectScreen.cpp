#include "mainwindow/ModelLevelSelectScreen.h"

#include "Common/ServerType.h"
#include "platform/Localized.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QList<QPair<QString, int>> ModelVersionItems(int serverTypeTag)
{
    switch (serverTypeTag) {
    case kServerTypeMySQL:
        return {{"3.23", 32300}, {"4.0", 40000}, {"4.1", 40100}, {"5.0", 50000},
                {"5.1", 50100},  {"5.5", 50500}, {"5.6", 50600}, {"5.7", 50700}};
    case kServerTypePostgreSQL:
        return {{"7.3", 70300}, {"7.4", 70400}, {"8.0", 80000}, {"8.1", 80100}, {"8.2", 80200},
                {"8.3", 80300}, {"8.4", 80400}, {"9.0", 90000}, {"9.1", 90100}, {"9.2", 90200},
                {"9.3", 90300}, {"9.4", 90400}, {"9.5", 90500}, {"9.6", 90600}, {"10", 100000}};
    case kServerTypeOracle:
        return {{"8i", 81000},
                {"9i release 1", 90000},
                {"9i release 2", 92000},
                {"10g release 1", 101000},
                {"10g release 2", 102000},
                {"11g release 1", 111000},
                {"11g release 2", 112000},
                {"12c release 1", 120100},
                {"12c release 2", 120200}};
    case kServerTypeSQLite:
        return {{"SQLite3", 30000}};
    case kServerTypeSQLServer:
        return {{"SQL Server 2000", 80000},     {"SQL Server 2005", 90000},  {"SQL Server 2008", 100000},
                {"SQL Server 2008 R2", 105000}, {"SQL Server 2012", 110000}, {"SQL Server 2014", 120000},
                {"SQL Server 2016", 130000}};
    case kServerTypeMariaDB:
        return {{"5.1", 50100}, {"5.2", 50200},   {"5.3", 50300},   {"5.4", 50400},
                {"5.5", 50500}, {"10.0", 100000}, {"10.1", 100100}, {"10.2", 100200}};
    default:
        return {};
    }
}

ModelLevelSelectScreen *ModelLevelSelectScreen::ModelLevelSelectScreenForCloud(bool cloud, QWidget *parent)
{
    auto *screen = new ModelLevelSelectScreen(parent);
    screen->setIsCloud(cloud);
    return screen;
}

ModelLevelSelectScreen::ModelLevelSelectScreen(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModelDatabaseSelectScreen"));
    setWindowTitle(Localized(QStringLiteral("New Model")));
    auto *outer = new QVBoxLayout(this);
    m_bgView = new QFrame;
    outer->addWidget(m_bgView);
    auto *layout = new QVBoxLayout(m_bgView);
    m_physicalChk = new QCheckBox(Localized(QStringLiteral("Physical")));
    m_logicalChk = new QCheckBox(Localized(QStringLiteral("Logical")));
    m_conceptualChk = new QCheckBox(Localized(QStringLiteral("Conceptual")));
    m_physicalChk->setChecked(true);
    for (QCheckBox *box : {m_physicalChk, m_logicalChk, m_conceptualChk}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box] { levelClicked(box); });
    }
    auto *form = new QFormLayout;
    m_dbTypePop = new QComboBox;
    const QPair<const char *, int> types[] = {{"MySQL", 1},  {"PostgreSQL", 2}, {"Oracle", 3},
                                              {"SQLite", 4}, {"SQL Server", 5}, {"MariaDB", 6}};
    for (const auto &[title, tag] : types)
        m_dbTypePop->addItem(QString::fromLatin1(title), tag);
    m_dbVersionPop = new QComboBox;
    m_serverEditionLabel = new QLabel(Localized(QStringLiteral("Edition:")));
    m_serverEditionPop = new QComboBox;
    const QPair<const char *, int> editions[] = {{"Enterprise", 1}, {"Standard", 2}, {"Express", 3}};
    for (const auto &[title, tag] : editions)
        m_serverEditionPop->addItem(QString::fromLatin1(title), tag);
    form->addRow(Localized(QStringLiteral("Database:")), m_dbTypePop);
    form->addRow(Localized(QStringLiteral("Version:")), m_dbVersionPop);
    form->addRow(m_serverEditionLabel, m_serverEditionPop);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(Localized(QStringLiteral("ok")), QDialogButtonBox::AcceptRole);
    QPushButton *cancel =
        buttons->addButton(Localized(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ModelLevelSelectScreen::action_ok);
    connect(cancel, &QPushButton::clicked, this, &ModelLevelSelectScreen::action_cancel);
    outer->addWidget(buttons);
    connect(m_dbTypePop, &QComboBox::currentIndexChanged, this, [this] { dbTypeChanged(); });
    windowDidLoad();
}

void ModelLevelSelectScreen::windowDidLoad()
{
    m_bgView->setAutoFillBackground(true);
    QPalette white = m_bgView->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_bgView->setPalette(white);
    dbTypeChanged();
    m_serverEditionPop->hide();
    m_dbTypePop->setCurrentIndex(2);
    dbTypeChanged();
    m_dbTypePop->setEnabled(false);
}

void ModelLevelSelectScreen::dbTypeChanged()
{
    const int type = m_dbTypePop->currentData().toInt();
    const QSignalBlocker block(m_dbVersionPop);
    m_dbVersionPop->clear();
    for (const auto &[title, tag] : ModelVersionItems(type))
        m_dbVersionPop->addItem(title, tag);
    m_dbVersionPop->setCurrentIndex(m_dbVersionPop->count() - 1);
    m_serverEditionLabel->setVisible(type == 5);
    m_serverEditionPop->setVisible(type == 5);
}

void ModelLevelSelectScreen::levelClicked(QCheckBox *box)
{
    typeChecked(box);
}

void ModelLevelSelectScreen::typeChecked(QAbstractButton *button)
{
    auto *box = qobject_cast<QCheckBox *>(button);
    if (!box)
        return;
    if (!box->isChecked()) {
        // One level always stays checked.
        box->setChecked(true);
        return;
    }
    for (QCheckBox *other : {m_physicalChk, m_logicalChk, m_conceptualChk}) {
        if (other != box && other->isChecked())
            other->setChecked(false);
    }
    const bool physical = m_physicalChk->isChecked();
    m_dbTypePop->setEnabled(physical);
    m_dbVersionPop->setEnabled(physical);
}

void ModelLevelSelectScreen::physicalModelSelected()
{
    m_physicalChk->setChecked(true);
    typeChecked(m_physicalChk);
}

void ModelLevelSelectScreen::logicalModelSelected()
{
    m_logicalChk->setChecked(true);
    typeChecked(m_logicalChk);
}

void ModelLevelSelectScreen::conceptualModelSelected()
{
    m_conceptualChk->setChecked(true);
    typeChecked(m_conceptualChk);
}

int ModelLevelSelectScreen::selectedServerType() const
{
    return m_dbTypePop->currentData().toInt();
}

int ModelLevelSelectScreen::selectedServerVersion() const
{
    return m_dbVersionPop->currentData().toInt();
}

int ModelLevelSelectScreen::selectedServerEdition() const
{
    return m_serverEditionPop->currentData().toInt();
}

void ModelLevelSelectScreen::action_ok()
{
    m_returnCode = 1;
    close();
}

void ModelLevelSelectScreen::action_cancel()
{
    m_returnCode = 0;
    close();
}

void ModelLevelSelectScreen::reject()
{
    close();
}

void ModelLevelSelectScreen::closeEvent(QCloseEvent *event)
{
    // The modal run ends with the code last set (the close button keeps it).
    event->accept();
    setResult(m_returnCode);
    QDialog::done(m_returnCode);
}
