#include "mainwindow/InformationPanes.h"

#include "platform/Localized.h"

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
    m_root->hide();
    if (m_splitView) {
        m_splitView->addWidget(m_root);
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

bool InformationPane::isShown() const
{
    return m_root && m_splitView && m_root->parentWidget() == m_splitView && !m_root->isHidden();
}

void InformationPane::showHideInformationView(bool show)
{
    if (m_root)
        m_root->setVisible(show);
}

QString InformationPane::text() const
{
    return m_title->text() + QLatin1Char('\n') + m_body->text();
}

void InformationPane::showObject(const TAdmObject *object)
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    m_body->setText(named ? Localized(QStringLiteral("name")) + QStringLiteral(": ") + named->name()
                          : Localized(QStringLiteral("noinformation")));
}

InformationView::InformationView(QSplitter *splitView)
    : InformationPane(splitView, QStringLiteral("informationView"), QStringLiteral("objectinformation"))
{
}

void InformationView::drawInformationViewForType(int typeId, SQLConnectionBase *context)
{
    m_typeId = typeId;
    m_context = context;
}

void InformationView::reloadInformation()
{
    const TAdmObjectPtr object = selectedObject ? selectedObject() : nullptr;
    showObject(object.get());
}

ConnectionInformationView::ConnectionInformationView(QSplitter *splitView)
    : InformationPane(splitView, QStringLiteral("connectionInformationView"),
                      QStringLiteral("connectioninformation"))
{
}

void ConnectionInformationView::drawConnectionInformationView()
{
    const TAdmObjectPtr server = selectedConnection ? selectedConnection() : nullptr;
    showObject(server.get());
}
