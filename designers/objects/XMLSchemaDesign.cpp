#include "designers/objects/XMLSchemaDesign.h"

#include "access/BindSQL.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/EditorCommands.h"
#include "designers/common/SQLPreview.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "model/TAdmObjectSpace.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kClobBindType = 112;
constexpr int kXMLLanguageType = 99;
const char *const kRegisterBoxNames[] = {"registerNoDocidButton", "registerBinaryXMLButton",
                                         "registerNTAsIOTButton", "registerAutoOOLButton"};
const char *const kRegisterBoxTitles[] = {"REGISTER_NODOCID", "REGISTER_BINARYXML", "REGISTER_NT_AS_IOT",
                                          "REGISTER_AUTO_OOL"};

} // namespace

XMLSchemaDesign::XMLSchemaDesign(QObject *parent) : ObjectDesignerTab(parent) {}

bool XMLSchemaDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == m_xmlschema.get();
}

std::shared_ptr<TAdmObjectSpace> XMLSchemaDesign::holder() const
{
    return m_xmlschema ? m_xmlschema->holder() : nullptr;
}

TAdmNamedObject *XMLSchemaDesign::designedObject() const
{
    return m_xmlschema.get();
}

bool XMLSchemaDesign::isNew() const
{
    return !m_xmlschema || m_xmlschema->name().isEmpty();
}

int XMLSchemaDesign::serverVersion() const
{
    return sqlConnection() ? sqlConnection()->serverVersion() : 0;
}

void XMLSchemaDesign::reloadHolderList(TAdmObjectSpace &space)
{
    space.GetXMLSchemas(false);
}

void XMLSchemaDesign::buildPages(KRVTabView *pages)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("definition"));
    auto *layout = new QVBoxLayout(page);
    m_schemaDocView = new KRVQueryEditor(page);
    m_schemaDocView->setObjectName(QStringLiteral("schemaDocView"));
    layout->addWidget(m_schemaDocView, 1);
    const auto box = [](QWidget *parent, const QString &title, const char *name) {
        auto *check = new QCheckBox(title, parent);
        check->setObjectName(QString::fromLatin1(name));
        return check;
    };
    m_localButton = box(page, Localized(QStringLiteral("local")), "localButton");
    m_forceButton = box(page, QStringLiteral("Force"), "forceButton");
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_localButton);
    flags->addWidget(m_forceButton);
    flags->addStretch(1);
    layout->addLayout(flags);
    m_generateBox = new QGroupBox(QStringLiteral("Generate"), page);
    m_generateBox->setObjectName(QStringLiteral("generateBox"));
    auto *generate = new QHBoxLayout(m_generateBox);
    m_objectTypesButton = box(m_generateBox, QStringLiteral("Object Types"), "objectTypesButton");
    m_javaBeansButton = box(m_generateBox, QStringLiteral("Java Beans"), "javaBeansButton");
    m_defaultTablesButton = box(m_generateBox, QStringLiteral("Default Tables"), "defaultTablesButton");
    for (QCheckBox *check : {m_objectTypesButton, m_javaBeansButton, m_defaultTablesButton})
        generate->addWidget(check);
    generate->addStretch(1);
    layout->addWidget(m_generateBox);
    m_optionsBox = new QGroupBox(QStringLiteral("Options"), page);
    m_optionsBox->setObjectName(QStringLiteral("optionsBox"));
    auto *options = new QGridLayout(m_optionsBox);
    for (int i = 0; i < kXMLSchemaRegisterOptionCount; ++i) {
        m_registerButtons[i] = box(m_optionsBox, QLatin1String(kRegisterBoxTitles[i]), kRegisterBoxNames[i]);
        options->addWidget(m_registerButtons[i], i / 2, i % 2);
    }
    layout->addWidget(m_optionsBox);
    auto *hierarchy = new QHBoxLayout;
    m_enableHierarchyLabel =
        new QLabel(QStringLiteral("%1:").arg(Localized(QStringLiteral("hierarchytype"))), page);
    m_enableHierarchyLabel->setObjectName(QStringLiteral("enableHierarchyLabel"));
    m_enableHierarchyPopupButton = new QComboBox(page);
    m_enableHierarchyPopupButton->setObjectName(QStringLiteral("enableHierarchyPopupButton"));
    m_enableHierarchyPopupButton->setFixedWidth(250);
    hierarchy->addWidget(m_enableHierarchyLabel);
    hierarchy->addWidget(m_enableHierarchyPopupButton);
    hierarchy->addStretch(1);
    layout->addLayout(hierarchy);
    pages->addTabViewItem(page, Localized(QStringLiteral("definition")));

    const auto onDefinition = [this] { return pageTabView() && pageTabView()->currentIndex() == 0; };
    const auto always = [] { return true; };
    m_editorCommands = new EditorCommands(m_schemaDocView, {onDefinition, always, always}, this);
}

bool XMLSchemaDesign::loadDesignerView()
{
    m_filling = true;
    if (SQLConnectionBase *connection = sqlConnection().get())
        m_schemaDocView->setSQLLanguage(connection->serverType(), connection->serverVersion());
    m_schemaDocView->setLanguageType(kXMLLanguageType);
    if (isNew()) {
        m_schemaDocView->setString(XMLSchemaStartingDocument());
    } else {
        for (QCheckBox *check : {m_objectTypesButton, m_defaultTablesButton, m_registerButtons[0]})
            check->setChecked(false);
    }
    const int version = serverVersion();
    const bool hierarchy = version >= kXMLSchemaHierarchyRelease;
    m_optionsBox->setVisible(hierarchy);
    m_enableHierarchyLabel->setVisible(hierarchy);
    m_enableHierarchyPopupButton->setVisible(hierarchy);
    for (int i = 0; i < kXMLSchemaRegisterOptionCount; ++i)
        m_registerButtons[i]->setVisible(version >= kXMLSchemaRegisterOptions[i].shownFrom);
    m_enableHierarchyPopupButton->addItems(kXMLSchemaHierarchyItems);
    m_enableHierarchyPopupButton->setCurrentText(QStringLiteral("ENABLE_HIERARCHY_CONTENTS"));
    m_registerButtons[3]->setEnabled(false);
    m_filling = false;

    connect(m_objectTypesButton, &QCheckBox::toggled, this,
            [this] { boxChanged(XMLSchemaBox::ObjectTypes); });
    connect(m_registerButtons[1], &QCheckBox::toggled, this, [this] { boxChanged(XMLSchemaBox::BinaryXML); });
    connect(m_defaultTablesButton, &QCheckBox::toggled, this,
            [this] { boxChanged(XMLSchemaBox::DefaultTables); });
    for (QCheckBox *check : {m_localButton, m_javaBeansButton, m_forceButton, m_registerButtons[0],
                             m_registerButtons[2], m_registerButtons[3]})
        connect(check, &QCheckBox::toggled, this, [this] {
            if (!m_filling)
                setModifiedFlag(true);
        });
    connect(m_enableHierarchyPopupButton, &QComboBox::activated, this, [this] { setModifiedFlag(true); });
    connect(m_schemaDocView->scintillaView(), &QsciScintilla::textChanged, this, [this] {
        if (!m_filling)
            setModifiedFlag(true);
    });
    refreshDesignView();
    return true;
}

void XMLSchemaDesign::boxChanged(XMLSchemaBox changed)
{
    if (m_filling)
        return;
    showState(XMLSchemaBoxChanged(state(), changed));
    setModifiedFlag(true);
}

void XMLSchemaDesign::showState(const XMLSchemaDesignState &shown)
{
    m_filling = true;
    m_objectTypesButton->setChecked(shown.genTypes);
    for (int i = 0; i < kXMLSchemaRegisterOptionCount; ++i)
        m_registerButtons[i]->setChecked(shown.registerOptions[i]);
    m_registerButtons[3]->setEnabled(shown.genTables && isNew());
    m_filling = false;
}

XMLSchemaDesignState XMLSchemaDesign::state() const
{
    XMLSchemaDesignState s;
    s.document = m_schemaDocView->string();
    s.local = m_localButton->isChecked();
    s.genTypes = m_objectTypesButton->isChecked();
    s.genBean = m_javaBeansButton->isChecked();
    s.genTables = m_defaultTablesButton->isChecked();
    s.force = m_forceButton->isChecked();
    for (int i = 0; i < kXMLSchemaRegisterOptionCount; ++i)
        s.registerOptions[i] = m_registerButtons[i]->isChecked() && !m_registerButtons[i]->isHidden();
    s.hierarchyItem = m_enableHierarchyPopupButton->currentText();
    return s;
}

void XMLSchemaDesign::refreshDesignView()
{
    if (m_xmlschema && !isNew()) {
        m_filling = true;
        if (!m_xmlschema->schemaDoc().isEmpty()) {
            m_schemaDocView->setString(m_xmlschema->schemaDoc());
            m_localButton->setChecked(m_xmlschema->local());
            m_enableHierarchyPopupButton->setCurrentIndex(
                XMLSchemaHierarchyIndex(m_xmlschema->hierarchyType()));
        }
        m_schemaDocView->setEditable(false);
        for (QCheckBox *check :
             {m_localButton, m_objectTypesButton, m_javaBeansButton, m_defaultTablesButton, m_forceButton})
            check->setEnabled(false);
        for (QCheckBox *check : m_registerButtons)
            check->setEnabled(false);
        m_enableHierarchyPopupButton->setEnabled(false);
        m_filling = false;
    }
    setModifiedFlag(false);
    enableSave();
    if (sqlPreview() && pageTabView() && pageTabView()->currentWidget() == sqlPreview()->tabViewItem())
        sqlPreview()->refresh();
}

QMenu *XMLSchemaDesign::fileMenu()
{
    enableSave();
    return ObjectDesignerTab::fileMenu();
}

QAction *XMLSchemaDesign::saveItem() const
{
    QMenu *menu = const_cast<XMLSchemaDesign *>(this)->ObjectDesignerTab::fileMenu();
    return menu ? menu->findChild<QAction *>(QStringLiteral("saveItem")) : nullptr;
}

void XMLSchemaDesign::enableSave()
{
    if (saveBtn())
        saveBtn()->setEnabled(isNew());
    if (QAction *item = saveItem())
        item->setEnabled(isNew());
}

QString XMLSchemaDesign::getCreateSQL(const QString &url) const
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return XMLSchemaRegisterBlock(state(), url, space ? space->name() : QString(), sqlConnection().get());
}

std::optional<QStringList> XMLSchemaDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!isModified() && !isNew())
        return QStringList();
    const QString block = getCreateSQL(kXMLSchemaPlaceholderName);
    return block.isEmpty() ? QStringList() : QStringList{block};
}

QMenu *XMLSchemaDesign::editMenu(bool *appendDefaultItems)
{
    return m_editorCommands ? m_editorCommands->editMenu(appendDefaultItems) : nullptr;
}

bool XMLSchemaDesign::saveChange()
{
    // A registered schema is never registered again.
    if (!m_xmlschema || !isNew())
        return false;
    const std::optional<QString> typed = askNameLabelled(Localized(QStringLiteral("xmlschemaname")));
    if (!typed)
        return false;
    const QString url = *typed;
    if (!connectForSave())
        return false;
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    const XMLSchemaDesignState current = state();
    auto block = std::make_shared<BindSQL>(getCreateSQL(url), QVariantList{current.document},
                                           QList<int>{kClobBindType}, QList<bool>{false});
    // The registration runs on the connection's worker; the list and the tab follow in its answer.
    runJob<QString>(
        [block](SQLConnectionBase &session) {
            session.queryBindSQL(block.get());
            return session.getLastErrorMessage();
        },
        [this, url, space, local = current.local](QString error) {
            if (!error.isEmpty())
                return showSaveError(error);
            m_xmlschema->setName(url);
            if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared())
                main->RefreshKind(QStringLiteral("RefreshXMLSchema:"));
            if (space)
                if (auto found = std::dynamic_pointer_cast<TAdmXMLSchema>(
                        space->FindXMLSchema(url, local, QStringLiteral(""))))
                    m_xmlschema = found;
            refreshDesignView();
            setModifiedFlag(false);
        });
    return true;
}

void XMLSchemaDesign::NewButton()
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    if (!space || !m_xmlschema)
        return;
    const std::shared_ptr<TAdmXMLSchema> fresh =
        TAdmXMLSchema::GetInstanceByContext(space->sharedConnection());
    fresh->setHolder(space);
    fresh->setConnection(m_xmlschema->sharedConnection());
    fresh->performNewAction(SharedMainWindowController());
}
