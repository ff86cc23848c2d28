/*
 * Builds the shared frame of the information panes, a bold title over a body inside a split view,
 * and the connection pane that fills this frame with a form. For the connection pane,
 * drawConnectionInformationView asks the selectedConnection provider for facts,
 * ConnectionInformationFieldsOf turns them into display texts without touching a widget, and the
 * texts then go into the labels. Rows and labels are addressed by number, so the order in which
 * the constructor adds them ties the methods together.
 */
#include "mainwindow/InformationPanes.h"

#include "Common/ServerType.h"
#include "platform/Localized.h"

#include <QFormLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

InformationPane::InformationPane(QSplitter *splitView, const QString &objectName, const QString &titleKey)
    : m_splitView(splitView)
{
    m_root = new QWidget;
    m_root->setObjectName(objectName);
    auto *layout = new QVBoxLayout(m_root);
    layout->setContentsMargins(8, 6, 8, 6);
    m_title = new QLabel(Localized(titleKey));
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_body = new QLabel;
    m_body->setTextFormat(Qt::PlainText);
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_title);
    layout->addWidget(m_body, 1);
    // Hidden before it joins the splitter, because a visible splitter shows an added widget unless
    // it was explicitly hidden.
    m_root->hide();
    if (m_splitView) {
        m_splitView->addWidget(m_root);
        // The index exists only once the view has been added.
        m_splitView->setCollapsible(m_splitView->indexOf(m_root), false);
    }
    showObject(nullptr);
}

InformationPane::~InformationPane()
{
    // Inside the split view the view goes with it; a pane without one owns its view.
    if (m_root && !m_root->parent())
        delete m_root;
}

// Asks isHidden rather than isVisible, so the pane counts as shown even while its window is not on
// screen. Once the split view or the root is deleted the guarded pointers are null and the answer
// is false.
bool InformationPane::isShown() const
{
    return m_root && m_splitView && m_root->parentWidget() == m_splitView && !m_root->isHidden();
}

void InformationPane::showHideInformationView(bool show)
{
    if (m_root)
        m_root->setVisible(show);
}

// Works once per pane, as it replaces the m_body label and leaves the pointer null. From then on
// showObject does nothing and the base text() returns only the title and a line end.
void InformationPane::setBody(QWidget *body)
{
    auto *layout = static_cast<QVBoxLayout *>(m_root->layout());
    // replaceWidget hands back the old layout item, which the caller owns; the label itself stays
    // a child of the root and is deleted separately.
    delete layout->replaceWidget(m_body, body);
    delete m_body;
    m_body = nullptr;
}

QString InformationPane::text() const
{
    return m_title->text() + QLatin1Char('\n') + (m_body ? m_body->text() : QString());
}

void InformationPane::showObject(const TAdmObject *object)
{
    if (!m_body)
        return;
    // The cast gives null for a null object as well as for one without a name, and both show the
    // "noinformation" text.
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    m_body->setText(named ? Localized(QStringLiteral("name")) + QStringLiteral(": ") + named->name()
                          : Localized(QStringLiteral("noinformation")));
}

// Every plain text starts as "notavailable" and is replaced only by a known value. Without a
// connection it returns early, with database and schema unset but the project fields already
// filled, since those depend on the sign-in alone.
ConnectionInformationFields ConnectionInformationFieldsOf(const ConnectionInformationFacts &facts)
{
    const QString na = Localized(QStringLiteral("notavailable"));
    ConnectionInformationFields f;
    f.projectShown = facts.signedIn;
    f.project = facts.signedIn && !facts.projectName.isEmpty() ? facts.projectName : na;
    f.serverType = na;
    f.connectionName = na;
    f.serverVersion = na;
    f.host = na;
    if (!facts.hasConnection)
        return f;
    // Only an absent name becomes "notavailable"; one that is set but empty stays empty, unlike an
    // empty host or project name.
    const QString schema = facts.schemaName.value_or(na);
    const QString catalog = facts.catalogName.value_or(na);
    // The schema name moves between rows by server type. With schema "shop", MySQL shows it as the
    // database and has no schema; with catalog "shop" and schema "public", PostgreSQL fills both
    // rows; Oracle fills only the schema. An unlisted type leaves both unset.
    switch (facts.serverType) {
    case kServerTypeMySQL:
    case kServerTypeSQLite:
    case kServerTypeMariaDB:
        f.serverType = facts.serverType == kServerTypeMySQL    ? QStringLiteral("MySQL")
                       : facts.serverType == kServerTypeSQLite ? QStringLiteral("SQLite")
                                                               : QStringLiteral("MariaDB");
        f.database = schema;
        f.schema = na;
        break;
    case kServerTypePostgreSQL:
    case kServerTypeSQLServer:
        f.serverType = facts.serverType == kServerTypePostgreSQL ? QStringLiteral("PostgreSQL")
                                                                 : QStringLiteral("SQL Server");
        f.database = catalog;
        f.schema = schema;
        break;
    case kServerTypeOracle:
        f.serverType = QStringLiteral("Oracle");
        f.database = na;
        f.schema = schema;
        break;
    default:
        break;
    }
    // HTTP is named only when neither SSL nor SSH is on: MySQL with all three flags reads "MySQL
    // (SSL, SSH)".
    if (facts.ssl && facts.ssh)
        f.serverType = QStringLiteral("%1 (SSL, SSH)").arg(f.serverType);
    else if (facts.ssl)
        f.serverType = QStringLiteral("%1 (SSL)").arg(f.serverType);
    else if (facts.ssh)
        f.serverType = QStringLiteral("%1 (SSH)").arg(f.serverType);
    else if (facts.http)
        f.serverType = QStringLiteral("%1 (HTTP)").arg(f.serverType);
    f.connectionName = facts.name;
    // A banner over several lines reads as one.
    QString banner = facts.serverInfo;
    banner.remove(QLatin1Char('\n'));
    // Tested after the line ends are gone, so a banner made of nothing else still reads
    // "notavailable".
    if (!banner.isEmpty())
        f.serverVersion = banner;
    if (!facts.host.isEmpty())
        f.host = facts.host;
    return f;
}

ConnectionInformationView::ConnectionInformationView(QSplitter *splitView)
    : InformationPane(splitView, QStringLiteral("connectionInformationView"),
                      QStringLiteral("connectioninformation"))
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("backgroundView"));
    m_rows = new QFormLayout(body);
    m_rows->setContentsMargins(0, 4, 0, 4);
    m_rows->setVerticalSpacing(0);
    m_rows->setLabelAlignment(Qt::AlignRight);
    // In a narrow tree pane a long value goes under its label instead of being cut.
    m_rows->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // The position of each call is the row number used by the _showHide methods and the index into
    // m_fields in drawConnectionInformationView. Inserting or moving a row means changing those
    // numbers too.
    addRow(QStringLiteral("projectNameField"), Localized(QStringLiteral("project")));
    addRow(QStringLiteral("serverTypeField"), Localized(QStringLiteral("servertype")));
    addRow(QStringLiteral("connectionNameField"), Localized(QStringLiteral("connectionname")));
    addRow(QStringLiteral("serverVersionField"), Localized(QStringLiteral("serverversion")));
    addRow(QStringLiteral("hostNameField"), Localized(QStringLiteral("host")).toLower());
    addRow(QStringLiteral("databaseNameField"), Localized(QStringLiteral("database")));
    addRow(QStringLiteral("schemaNameField"), Localized(QStringLiteral("schema")));
    addRow(QStringLiteral("objectGroupField"), Localized(QStringLiteral("objectgroup")));
    setBody(body);
    _showHideProjectName(false);
    _showHidedatabaseName();
    _showHideSchemaName();
    _showHideObjectGroup();
    _setupConstriants();
}

// Adds to the form and to m_fields together, which keeps the row number and the list index equal.
// The object name is the key that fieldText searches for.
QLabel *ConnectionInformationView::addRow(const QString &name, const QString &label)
{
    auto *field = new QLabel(Localized(QStringLiteral("notavailable")));
    field->setObjectName(name);
    field->setTextFormat(Qt::PlainText);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A server's banner is wider than the tree pane: it goes on over further lines, not cut.
    field->setWordWrap(true);
    auto *title = new QLabel(label);
    title->setTextFormat(Qt::PlainText);
    m_rows->addRow(title, field);
    m_fields << field;
    return field;
}

// Hidden rows answer as well, so "databaseNameField" gives its text although its row is not shown;
// an unknown name gives an empty text.
QString ConnectionInformationView::fieldText(const QString &objectName) const
{
    for (QLabel *field : m_fields) {
        if (field->objectName() == objectName)
            return field->text();
    }
    return QString();
}

// Hides the base class's text() without overriding it, as that one is not virtual: a call through
// an InformationPane pointer gets the title version.
QString ConnectionInformationView::text() const
{
    QStringList lines;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        if (!m_rows->isRowVisible(row))
            continue;
        auto *label = qobject_cast<QLabel *>(m_rows->itemAt(row, QFormLayout::LabelRole)->widget());
        auto *field = qobject_cast<QLabel *>(m_rows->itemAt(row, QFormLayout::FieldRole)->widget());
        lines << label->text() + QStringLiteral(": ") + field->text();
    }
    return lines.join(QLatin1Char('\n'));
}

void ConnectionInformationView::_showHideProjectName(bool signedIn)
{
    m_rows->setRowVisible(0, signedIn);
}

// The row stays hidden for every server type, though drawing still updates its label.
void ConnectionInformationView::_showHidedatabaseName()
{
    m_rows->setRowVisible(5, false);
}

void ConnectionInformationView::_showHideSchemaName()
{
    m_rows->setRowVisible(6, true);
}

void ConnectionInformationView::_showHideObjectGroup()
{
    m_rows->setRowVisible(7, false);
}

void ConnectionInformationView::_setupConstriants()
{
    // The form lays the shown rows out one under the other; only the layout needs to know.
    m_rows->invalidate();
}

void ConnectionInformationView::drawConnectionInformationView()
{
    // Without a provider the default facts apply, which stand for no connection and no sign-in.
    const ConnectionInformationFacts facts =
        selectedConnection ? selectedConnection() : ConnectionInformationFacts{};
    const ConnectionInformationFields f = ConnectionInformationFieldsOf(facts);
    _showHideProjectName(f.projectShown);
    _showHidedatabaseName();
    _showHideObjectGroup();
    _showHideSchemaName();
    _setupConstriants();
    m_fields[0]->setText(f.project);
    m_fields[1]->setText(f.serverType);
    m_fields[2]->setText(f.connectionName);
    m_fields[3]->setText(f.serverVersion);
    m_fields[4]->setText(f.host);
    // Unset without a connection or for an unlisted server type; the other types set both texts.
    if (f.database)
        m_fields[5]->setText(*f.database);
    if (f.schema)
        m_fields[6]->setText(*f.schema);
}
