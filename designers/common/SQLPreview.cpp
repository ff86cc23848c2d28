/*
 * Builds the preview page in code and fills it with the script that a designer's delegate returns.
 * The text is set in refresh alone: it asks the delegate for the Save or the Save As list, joins
 * that list with JoinPreviewStatements and puts the result in the editor. A call of setType and a
 * choice in the pop-up both end there. The page is held through a QPointer, because the tab view
 * that takes it may delete it before this object goes.
 */
#include "designers/common/SQLPreview.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/SQLPreviewDelegate.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/controls/KRVViews.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kSaveTag = 0;
constexpr int kSaveAsTag = 1;

} // namespace

QString JoinPreviewStatements(const QStringList &statements, int serverType)
{
    if (statements.isEmpty())
        return QStringLiteral("");
    if (serverType == kServerTypeOracle) {
        // With "DROP TABLE A" and " DROP TABLE B; " the result is "DROP TABLE A;\n/\nDROP TABLE
        // B;": the ";" is added only where it is absent, and no "/" follows the last statement.
        QStringList ended;
        for (const QString &statement : statements) {
            const QString trimmed = statement.trimmed();
            ended << (trimmed.endsWith(QLatin1Char(';')) ? trimmed : trimmed + QLatin1Char(';'));
        }
        return ended.join(QStringLiteral("\n/\n"));
    }
    // Here the statements are neither trimmed nor terminated, so a single one comes back
    // unchanged.
    return statements.join(serverType == kServerTypeSQLServer ? QStringLiteral("\nGO\n")
                                                              : QStringLiteral("\n\n"));
}

SQLPreview::SQLPreview(int type, const std::shared_ptr<SQLConnectionBase> &connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabViewItemSQLPreview"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_editorView = new KRVQueryEditor(page);
    m_editorView->setObjectName(QStringLiteral("m_editorView"));
    layout->addWidget(m_editorView, 1);
    m_viewBottom = new QWidget(page);
    m_viewBottom->setObjectName(QStringLiteral("viewBottom"));
    auto *bar = new QHBoxLayout(m_viewBottom);
    bar->setContentsMargins(6, 2, 6, 2);
    m_popOption = new QComboBox(m_viewBottom);
    m_popOption->setObjectName(QStringLiteral("popOption"));
    m_popOption->addItem(Localized(QStringLiteral("save")), kSaveTag);
    m_popOption->addItem(Localized(QStringLiteral("saveas")), kSaveAsTag);
    bar->addWidget(m_popOption);
    bar->addStretch(1);
    layout->addWidget(m_viewBottom);
    m_tabViewItemSQLPreview = page;
    if (m_connection)
        m_editorView->setSQLLanguage(m_connection->serverType(), m_connection->serverVersion());
    m_editorView->setEditable(false);
    // The page is laid out for type 1; another type hides the bar.
    m_type = 1;
    if (type != 1)
        _setType(type);
    m_popOption->setCurrentIndex(m_popOption->findData(kSaveTag));
    // activated fires for a user's choice only, so the setCurrentIndex calls in this class do not
    // ask the delegate.
    connect(m_popOption, &QComboBox::activated, this, [this] { popOptionChanged(); });
}

SQLPreview::~SQLPreview()
{
    // The page belongs to the designer's tab view once inserted; one never inserted goes with us.
    if (m_tabViewItemSQLPreview && !m_tabViewItemSQLPreview->parent())
        delete m_tabViewItemSQLPreview.data();
}

void SQLPreview::_setType(int type)
{
    if (type == 0) {
        m_viewBottom->hide();
        // The hidden pop-up goes back to Save, so that a later return to type 1 starts there and
        // not on an old Save As choice.
        m_popOption->setCurrentIndex(m_popOption->findData(kSaveTag));
    } else {
        m_viewBottom->show();
    }
    m_type = type;
}

void SQLPreview::setType(int type)
{
    if (type != m_type)
        _setType(type);
    refresh();
}

void SQLPreview::insertIntoTabView(KRVTabView *tabView, int index)
{
    if (!tabView || !m_tabViewItemSQLPreview)
        return;
    // The page always goes last: the designers insert it after their own pages.
    (void)index;
    tabView->addTabViewItem(m_tabViewItemSQLPreview, Localized(QStringLiteral("sqlpreview")));
    tabView->update();
}

std::optional<QStringList> SQLPreview::askDelegate()
{
    if (!m_delegate)
        return std::nullopt;
    const int tag = m_type == 0 ? kSaveTag : m_popOption->currentData().toInt();
    if (tag == kSaveTag)
        return m_delegate->SQLsForSaveInSQLPreview(this);
    if (tag == kSaveAsTag)
        return m_delegate->SQLsForSaveAsInSQLPreview(this);
    return std::nullopt;
}

void SQLPreview::refresh()
{
    // No delegate, or one that answers nothing, gives the empty text, which replaces what was
    // shown before. Without a connection the statements are joined in the Oracle form.
    const std::optional<QStringList> statements = askDelegate();
    const int serverType = m_connection ? m_connection->serverType() : kServerTypeOracle;
    const QString text = statements ? JoinPreviewStatements(*statements, serverType) : QStringLiteral("");
    m_editorView->setEditable(true);
    m_editorView->setString(text);
    m_editorView->setEditable(false);
}
