#include "designers/objects/JavaDesign.h"

#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/EditorCommands.h"
#include "designers/common/SQLPreview.h"
#include "designers/objects/JavaUpload.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kJavaKindKeys[] = {"source", "class", "resource"};
const QString kDirectoriesQuery =
    QStringLiteral("SELECT DIRECTORY_NAME FROM ALL_DIRECTORIES ORDER BY DIRECTORY_NAME");

// The pages of the origins, in the order of JavaOrigin.
constexpr int kBFILEPage = 0, kLoadFromFilePage = 1, kPlainSourcePage = 2;

} // namespace

JavaDesign::JavaDesign(QObject *parent) : ObjectDesignerTab(parent) {}

bool JavaDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == m_java.get();
}

std::shared_ptr<TAdmObjectSpace> JavaDesign::holder() const
{
    return m_java ? m_java->holder() : nullptr;
}

TAdmNamedObject *JavaDesign::designedObject() const
{
    return m_java.get();
}

QString JavaDesign::schemaName() const
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return space ? space->name() : QString();
}

void JavaDesign::reloadHolderList(TAdmObjectSpace &space)
{
    space.GetJava(false);
}

void JavaDesign::buildPages(KRVTabView *pages)
{
    QWidget *page = nullptr;
    QFormLayout *form = newGeneralPage(&page);
    const auto label = [](const char *key) {
        return QStringLiteral("%1:").arg(Localized(QString::fromLatin1(key)));
    };
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    m_popType = new QComboBox(page);
    form->addRow(label("objecttype"), named(m_popType, "popType"));
    m_popFrom = new QComboBox(page);
    form->addRow(label("from"), named(m_popFrom, "popFrom"));

    m_tabViewFrom = new QStackedWidget(page);
    named(m_tabViewFrom, "tabViewFrom");
    auto *bfile = new QWidget;
    auto *bfileForm = new QFormLayout(bfile);
    m_comboDirectory = new QComboBox(bfile);
    m_comboDirectory->setEditable(true);
    bfileForm->addRow(label("directory"), named(m_comboDirectory, "comboDirectory"));
    m_txtFileName = new QLineEdit(bfile);
    bfileForm->addRow(label("filename"), named(m_txtFileName, "txtFileName"));
    auto *local = new QWidget;
    auto *localRow = new QHBoxLayout(local);
    localRow->setContentsMargins(0, 0, 0, 0);
    m_txtFile = new QLineEdit(local);
    localRow->addWidget(named(m_txtFile, "txtFile"), 1);
    m_chooseFile = new QPushButton(QStringLiteral("…"), local);
    localRow->addWidget(named(m_chooseFile, "chooseFile"));
    auto *plain = new QWidget;
    auto *plainLayout = new QVBoxLayout(plain);
    plainLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new KRVQueryEditor(plain);
    m_editor->setMinimumHeight(260);
    plainLayout->addWidget(named(m_editor, "m_editor"));
    m_tabViewFrom->addWidget(named(bfile, "tabViewItemBFILE"));
    m_tabViewFrom->addWidget(named(local, "tabViewItemLoadFromFile"));
    m_tabViewFrom->addWidget(named(plain, "tabViewItemPlainSource"));
    form->addRow(m_tabViewFrom);

    m_popAuthid = new QComboBox(page);
    form->addRow(label("authid"), named(m_popAuthid, "popAuthid"));
    m_txtResolver = new QLineEdit(page);
    form->addRow(label("resolver"), named(m_txtResolver, "txtResolver"));
    m_chkNoForce = new QCheckBox(QStringLiteral("NOFORCE"), page);
    form->addRow(named(m_chkNoForce, "chkNoForce"));
    m_chkResolve = new QCheckBox(Localized(QStringLiteral("compileresolve")), page);
    form->addRow(named(m_chkResolve, "chkResolve"));
    pages->addTabViewItem(page, Localized(QStringLiteral("general")));

    const auto shown = [this] { return plainSourceShown(); };
    m_editorCommands = new EditorCommands(m_editor, {shown, shown, shown}, this);
}

bool JavaDesign::loadDesignerView()
{
    m_filling = true;
    for (const char *key : kJavaKindKeys)
        m_popType->addItem(Localized(QString::fromLatin1(key)));
    m_popFrom->addItem(QStringLiteral("BFILE"), static_cast<int>(JavaOrigin::BFILE));
    m_popFrom->addItem(Localized(QStringLiteral("loadfromfile")), static_cast<int>(JavaOrigin::LoadFromFile));
    m_popFrom->addItem(Localized(QStringLiteral("plainsource")), static_cast<int>(JavaOrigin::PlainSource));
    selectOrigin(JavaOrigin::LoadFromFile);
    m_popAuthid->addItem(QString(), static_cast<int>(JavaAuthid::None));
    m_popAuthid->addItem(Localized(QStringLiteral("currentuser")), static_cast<int>(JavaAuthid::CurrentUser));
    m_popAuthid->addItem(Localized(QStringLiteral("definer")), static_cast<int>(JavaAuthid::Definer));
    m_comboDirectory->setCurrentIndex(-1);
    runListJob(m_directoryList, kDirectoriesQuery, [this](const QStringList &directories) {
        const bool filling = m_filling;
        m_filling = true;
        const QString chosen = m_comboDirectory->currentText();
        m_comboDirectory->addItems(directories);
        m_comboDirectory->setCurrentIndex(m_comboDirectory->findText(chosen));
        if (m_comboDirectory->currentIndex() < 0)
            m_comboDirectory->setEditText(chosen);
        m_filling = filling;
    });
    m_editor->setLanguageType(98);
    // A class or resource opens as what it is, read-only: only a source can be altered.
    if (m_java && !m_java->name().isEmpty()) {
        for (JavaKind kind : {JavaKind::Class, JavaKind::Resource})
            if (m_java->javaType() == JavaObjectType(kind))
                m_popType->setCurrentIndex(static_cast<int>(kind));
    }
    m_filling = false;

    connect(m_popType, &QComboBox::activated, this, [this] { TypeChanged(); });
    connect(m_popFrom, &QComboBox::activated, this, [this] { FromChanged(); });
    connect(m_chooseFile, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(m_popAuthid, &QComboBox::activated, this, [this] { whenChanged(); });
    connect(m_comboDirectory, &QComboBox::currentTextChanged, this, [this] { whenChanged(); });
    for (QLineEdit *field : {m_txtFileName, m_txtFile, m_txtResolver})
        connect(field, &QLineEdit::textChanged, this, [this] { whenChanged(); });
    for (QCheckBox *box : {m_chkNoForce, m_chkResolve})
        connect(box, &QCheckBox::toggled, this, [this] { whenChanged(); });
    connect(m_editor->scintillaView(), &QsciScintilla::textChanged, this, [this] { whenChanged(); });
    refreshJavaView();
    return true;
}

void JavaDesign::refreshDesignerView()
{
    refreshJavaView();
}

void JavaDesign::whenChanged()
{
    if (!m_filling)
        setModifiedFlag(true);
}

JavaOrigin JavaDesign::origin() const
{
    return static_cast<JavaOrigin>(m_popFrom->currentData().toInt());
}

void JavaDesign::selectOrigin(JavaOrigin origin)
{
    m_popFrom->setCurrentIndex(m_popFrom->findData(static_cast<int>(origin)));
    static const int pages[] = {kBFILEPage, kLoadFromFilePage, kPlainSourcePage};
    m_tabViewFrom->setCurrentIndex(pages[static_cast<int>(origin)]);
}

bool JavaDesign::plainSourceShown() const
{
    return m_tabViewFrom && m_tabViewFrom->currentIndex() == kPlainSourcePage && pageTabView() &&
           pageTabView()->currentIndex() == 0;
}

void JavaDesign::readSource()
{
    SQLConnectionBase *connection = sqlConnection().get();
    if (!connection)
        return;
    const QString owner = FormatValue(schemaName(), connection);
    const QString name = FormatValue(m_java->name(), connection);
    struct Source
    {
        QVariantList lines, resolver;
    };
    runJob<Source>(
        [source = TAdmSchema_oracle::javaSourceStatement(owner, name),
         resolver = TAdmSchema_oracle::javaResolverStatement(owner, name)](SQLConnectionBase &connection) {
            Source read;
            OracleDictionary::fetchRows(&connection, source, false, &read.lines);
            OracleDictionary::fetchRows(&connection, resolver, false, &read.resolver);
            return read;
        },
        [this](const Source &read) {
            const bool filling = m_filling;
            m_filling = true;
            m_java->setPlainSource(TAdmSchema_oracle::JoinJavaSourceLines(read.lines));
            m_editor->setString(m_java->plainSource());
            const QVariant value = read.resolver.value(0).toMap().value(QStringLiteral("RESOLVER"));
            m_java->setResolver(value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral(""));
            m_txtResolver->setText(m_java->resolver());
            m_filling = filling;
        });
}

void JavaDesign::refreshJavaView()
{
    if (!m_java || m_java->name().isEmpty())
        return;
    m_filling = true;
    const bool source = m_popType->currentIndex() == static_cast<int>(JavaKind::Source);
    if (source) {
        while (m_popType->count() > 1)
            m_popType->removeItem(1);
        if (m_popFrom->findData(static_cast<int>(JavaOrigin::PlainSource)) < 0)
            m_popFrom->addItem(Localized(QStringLiteral("plainsource")),
                               static_cast<int>(JavaOrigin::PlainSource));
        selectOrigin(JavaOrigin::PlainSource);
        readSource();
        m_comboDirectory->setCurrentIndex(-1);
        m_comboDirectory->setEditText(QString());
        m_txtFileName->clear();
        m_txtFile->clear();
        m_popAuthid->setCurrentIndex(0);
        m_chkNoForce->setChecked(false);
        m_chkResolve->setChecked(false);
    } else {
        for (QWidget *control :
             std::initializer_list<QWidget *>{m_popType, m_popFrom, m_comboDirectory, m_chooseFile,
                                              m_popAuthid, m_chkNoForce, m_chkResolve})
            control->setEnabled(false);
        for (QLineEdit *field : {m_txtFileName, m_txtFile, m_txtResolver})
            field->setReadOnly(true);
    }
    m_filling = false;
}

void JavaDesign::TypeChanged()
{
    const bool source = m_popType->currentIndex() == static_cast<int>(JavaKind::Source);
    saveAsBtn()->setVisible(source);
    const int plain = m_popFrom->findData(static_cast<int>(JavaOrigin::PlainSource));
    if (source && plain < 0) {
        m_popFrom->addItem(Localized(QStringLiteral("plainsource")),
                           static_cast<int>(JavaOrigin::PlainSource));
    } else if (!source && plain >= 0) {
        const bool wasShown = m_popFrom->currentIndex() == plain;
        m_popFrom->removeItem(plain);
        if (wasShown)
            m_popFrom->setCurrentIndex(m_popFrom->findData(static_cast<int>(JavaOrigin::LoadFromFile)));
        FromChanged();
    }
}

void JavaDesign::FromChanged()
{
    selectOrigin(origin());
    setModifiedFlag(true);
}

void JavaDesign::ChooseFile()
{
    auto *panel = new QFileDialog(view()->window());
    panel->setObjectName(QStringLiteral("chooseFilePanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(panel);
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString &path) {
        m_txtFile->setText(path);
        setModifiedFlag(true);
    });
    panel->open();
}

JavaDesignState JavaDesign::state() const
{
    JavaDesignState s;
    s.edited = isModified();
    s.kind = static_cast<JavaKind>(std::max(0, m_popType->currentIndex()));
    s.origin = origin();
    s.editorText = m_editor->string();
    s.plainSource = m_java ? m_java->plainSource() : QString();
    s.resolverField = m_txtResolver->text();
    s.resolver = m_java ? m_java->resolver() : QString();
    s.authid = static_cast<JavaAuthid>(m_popAuthid->currentData().toInt());
    s.noForce = m_chkNoForce->isChecked();
    s.resolve = m_chkResolve->isChecked();
    s.directory = m_comboDirectory->currentText();
    s.fileName = m_txtFileName->text();
    s.filePath = m_txtFile->text();
    return s;
}

int JavaDesign::getChangeStatus() const
{
    return JavaChangeStatus(state());
}

QStringList JavaDesign::getCreateSQLs(const QString &name) const
{
    return JavaCreateSQLs(state(), schemaName(), name, sqlConnection().get());
}

QStringList JavaDesign::getAlterSQLs() const
{
    return JavaAlterSQLs(state(), schemaName(), m_java ? m_java->name() : QString(), sqlConnection().get());
}

std::optional<QStringList> JavaDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!m_java)
        return std::nullopt;
    const int status = getChangeStatus();
    if (status == 2 || m_java->name().isEmpty())
        return getCreateSQLs(m_java->name().isEmpty() ? kJavaPlaceholderName : m_java->name());
    return status == 1 ? getAlterSQLs() : QStringList();
}

std::optional<QStringList> JavaDesign::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    return getCreateSQLs(kJavaPlaceholderName);
}

QMenu *JavaDesign::editMenu(bool *appendDefaultItems)
{
    return m_editorCommands ? m_editorCommands->editMenu(appendDefaultItems) : nullptr;
}

void JavaDesign::Save()
{
    if (!m_java)
        return;
    if (m_java->name().isEmpty())
        SaveAs();
    else
        SaveJava(false, m_java->name());
}

void JavaDesign::SaveAs()
{
    if (m_java)
        SaveJava(true, m_java->name());
}

void JavaDesign::showReadFailure()
{
    auto *alert = NewSheet(
        QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
        QStringLiteral("Failed to read the specified file"), QMessageBox::NoButton, view()->window());
    alert->setObjectName(QStringLiteral("javaFileReadAlert"));
    alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    alert->open();
}

bool JavaDesign::SaveJava(bool askForName, const QString &proposedName)
{
    if (!m_java)
        return false;
    if (QWidget *focused = view()->focusWidget())
        focused->clearFocus();
    if (!askForName && !isModified())
        return false;
    const JavaDesignState current = state();
    QString name = proposedName;
    int status = 2;
    if (askForName && current.kind != JavaKind::Class) {
        const std::optional<QString> typed =
            InputBox(Localized(QStringLiteral("saveas")),
                     QStringLiteral("%1:").arg(Localized(QStringLiteral("javaname"))), proposedName);
        if (!typed)
            return false;
        name = *typed;
        const std::shared_ptr<TAdmObjectSpace> space = holder();
        if (name.isEmpty() || (space && space->FindJava(name, JavaObjectType(current.kind)))) {
            showInvalidNameSheet(QStringLiteral("javaNameInvalidAlert"), QStringLiteral("javanameinvalid"),
                                 [this] { SaveJava(true, QString()); });
            return false;
        }
    } else if (!askForName) {
        status = getChangeStatus();
        if (status < 1) {
            setModifiedFlag(false);
            return false;
        }
    }
    SQLConnectionBase *connection = sqlConnection().get();
    if (!connection)
        return false;
    // What the job needs, made here: the statements, the upload's bytes and the lookup of the name
    // the server gave the object.
    struct Save
    {
        bool upload = false;
        QStringList statements;
        QString leftoverQuery;
        QByteArray bytes;
        QString savedName, shortNameQuery;
    } save;
    if (current.origin == JavaOrigin::LoadFromFile) {
        QFile file(current.filePath);
        if (current.filePath.isEmpty() || QFileInfo(current.filePath).isDir() ||
            !file.open(QIODevice::ReadOnly)) {
            showReadFailure();
            return false;
        }
        save.bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            showReadFailure();
            return false;
        }
        file.close();
        save.upload = true;
        save.statements = getCreateSQLs(name);
        save.leftoverQuery = JavaUploadTableExistsQuery(schemaName(), connection);
        save.savedName = current.kind == JavaKind::Class ? JavaClassFileName(save.bytes) : name;
    } else {
        save.statements = status == 1 ? getAlterSQLs() : getCreateSQLs(name);
        if (save.statements.isEmpty())
            return false;
        save.savedName = name;
    }
    save.shortNameQuery = JavaShortNameQuery(save.savedName, connection);
    struct Saved
    {
        QStringList errors;
        bool stored = false;
        QString shortName;
    };
    runJob<Saved>(
        [save](SQLConnectionBase &connection, const TaskTicket &job) {
            Saved saved;
            if (save.upload) {
                // On a private connection of its own, made from this one's settings.
                const JavaUploadOutcome outcome =
                    RunJavaUpload(job, dynamic_cast<SQLConnection *>(&connection), save.statements,
                                  save.leftoverQuery, save.bytes);
                saved.errors = outcome.errors;
                saved.stored = outcome.javaCreated;
            } else if (connection.connect()) {
                const StatementRunOutcome run =
                    RunStatementsInOrder(save.statements, [&connection](const QString &statement) {
                        connection.queryString(statement);
                        return connection.getLastErrorMessage();
                    });
                if (!run.succeeded())
                    saved.errors << run.message;
                saved.stored = run.succeeded();
            }
            if (saved.stored) {
                QVariantList rows;
                OracleDictionary::fetchRows(&connection, save.shortNameQuery, false, &rows);
                saved.shortName = OracleDictionary::rowText(rows.value(0).toMap(), "SHORTNAME");
            }
            return saved;
        },
        [this, savedName = save.savedName](const Saved &saved) {
            if (!saved.errors.isEmpty())
                showSaveError(saved.errors.join(QStringLiteral("\n")));
            if (saved.stored)
                takeSavedName(saved.shortName.isEmpty() ? savedName : saved.shortName);
        });
    return true;
}

void JavaDesign::takeSavedName(const QString &savedName)
{
    m_java->setName(savedName);
    const QString type = JavaObjectType(static_cast<JavaKind>(std::max(0, m_popType->currentIndex())));
    m_java->setType(type);
    if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared())
        main->RefreshKind(QStringLiteral("RefreshJava:"));
    // The list's own instance from now on, so that Design on it finds this tab.
    if (const std::shared_ptr<TAdmObjectSpace> space = holder())
        if (auto found = std::dynamic_pointer_cast<TAdmJava>(space->FindJava(m_java->name(), type)))
            m_java = found;
    refreshJavaView();
    setModifiedFlag(false);
    if (m_popType->currentIndex() == static_cast<int>(JavaKind::Source))
        sqlPreview()->setType(m_java->name().isEmpty() ? 0 : 1);
}

void JavaDesign::NewButton()
{
    const std::shared_ptr<TAdmSchema> schema = m_java ? m_java->holder() : nullptr;
    if (!schema)
        return;
    const std::shared_ptr<TAdmJava> fresh = TAdmJava::GetInstanceByContext(schema->sharedConnection());
    fresh->setHolder(schema);
    fresh->setConnection(m_java->sharedConnection());
    fresh->performNewAction(SharedMainWindowController());
}
