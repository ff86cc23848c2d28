// The panel's cards over the links of its lines and its member grid, and the clicks on them.
#include "cloud/QCXActivityTableViewController.h"

#include "cloud/QCXActivityLayout.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXTemplateItem.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

// Names come from the service and the user: never read as markup.
QLabel *PlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The format of the character at index (the one the cursor after it carries).
QTextCharFormat ActivityPanelFormatAt(const QTextDocument *document, int index)
{
    QTextCursor cursor(const_cast<QTextDocument *>(document));
    cursor.setPosition(std::clamp(index, 0, std::max(0, document->characterCount() - 1)));
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
}

QString ActivityPanelCapitalized(const QString &text)
{
    QString result = text.toLower();
    bool start = true;
    for (QChar &c : result) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return result;
}

// The height of a text wrapped at a width in a font.
int ActivityPanelTextHeight(const QString &text, int width, const QFont &font)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

constexpr int kActivityPanelCardWidth = 200;
constexpr int kActivityPanelCardFieldWidth = 180;

} // namespace

int QCXActivityTableViewController::determineObjectTypeFromAction(const QVariantMap &actionParam)
{
    const QString action = actionParam.value(QStringLiteral("action")).toString();
    if (action == QLatin1String("query"))
        return 1;
    if (action == QLatin1String("model"))
        return 2;
    if (action == QLatin1String("connection"))
        return 3;
    return -1;
}

std::optional<QString> QCXActivityTableViewController::getObjectName(const QTextCharFormat &link)
{
    const QString stored = link.property(QCXObjectNameProperty).toString();
    const QVariantMap param = link.property(QCXActionParamProperty).toMap();
    const QString action = param.value(QStringLiteral("action")).toString();
    if (action == QLatin1String("query") || action == QLatin1String("model")) {
        // The stored name is the one the file had then: the library knows today's by the file's id.
        const bool model = action == QLatin1String("model");
        const QJsonObject wanted{
            {QStringLiteral("file_id"),
             param.value(model ? QStringLiteral("model_id") : QStringLiteral("query_id")).toString()}};
        const QJsonObject request{{QStringLiteral("file_ids"), QJsonArray{wanted}}};
        const std::shared_ptr<TAdmProject> project = selectedProject();
        QString answer;
        QCXCenter::defaultCenter()->getFileNameInSyncJSONWithType(
            model ? 1 : 0, project ? project->qcxProjectUUID() : QString(),
            param.value(QStringLiteral("conn_id")).toString(),
            param.value(QStringLiteral("catalog_name")).toString(),
            param.value(QStringLiteral("schema_name")).toString(),
            QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Indented)), &answer);
        const QJsonArray named =
            QJsonDocument::fromJson(answer.toUtf8()).object().value(QStringLiteral("file_ids")).toArray();
        const QString current = named.isEmpty()
                                    ? QString()
                                    : named.first().toObject().value(QStringLiteral("file_name")).toString();
        return current.isEmpty() ? stored : current;
    }
    if (action == QLatin1String("connection")) {
        QCXActivityGetObjectInfo *info = objectInfo();
        const QString name = info ? info->qcxActivityTableViewControllerFindServerNameWithConnID(
                                        this, param.value(QStringLiteral("conn_id")).toString())
                                  : QString();
        // No such connection: no name.
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
    return stored;
}

QFrame *QCXActivityTableViewController::shownCard() const
{
    if (m_attachedWindowForProjectMember)
        return m_attachedWindowForProjectMember;
    return m_attachedWindowForProjectObject;
}

void QCXActivityTableViewController::closePopupWindow()
{
    // The hash stays: moving back onto the same link opens its card at once.
    if (m_attachedWindowForProjectMember)
        delete m_attachedWindowForProjectMember;
    else if (m_attachedWindowForProjectObject)
        delete m_attachedWindowForProjectObject;
}

QFrame *QCXActivityTableViewController::makeCard(const QString &name, const QSize &size,
                                                 const QPoint &windowPoint)
{
    QWidget *window = m_view->window();
    auto *card = new QFrame(window, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    card->setObjectName(name);
    card->setAttribute(Qt::WA_ShowWithoutActivating);
    // Only the card's own background and border: its texts keep the palette's colour.
    const int background = qRound(0.87248 * 255), border = qRound(0.87335 * 255);
    card->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: rgb(%2, %2, %2); border: 1px solid rgb(%3, %3, %3); }")
            .arg(name)
            .arg(background)
            .arg(border));
    card->setFixedSize(size);
    // Below the pointer, two points away, and kept on the screen.
    const QPoint global = window->mapToGlobal(windowPoint);
    QRect frame(QPoint(global.x() - size.width() / 2, global.y() + 2), size);
    if (const QScreen *screen =
            QGuiApplication::screenAt(global) ? QGuiApplication::screenAt(global) : window->screen()) {
        const QRect screenArea = screen->availableGeometry();
        if (frame.bottom() > screenArea.bottom())
            frame.moveBottom(global.y() - 2);
        frame.moveLeft(std::clamp(frame.left(), screenArea.left(),
                                  std::max(screenArea.left(), screenArea.right() - size.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), screenArea.top(),
                                 std::max(screenArea.top(), screenArea.bottom() - size.height() + 1)));
    }
    card->move(frame.topLeft());
    return card;
}

void QCXActivityTableViewController::didMouseMovedOnTextView(LinkedTextView *view, int index,
                                                             const QPoint &windowPoint)
{
    if (!m_delegate || !view)
        return;
    const QTextCharFormat link = ActivityPanelFormatAt(view->document(), index);
    QWidget *window = view->window();
    QWidget *visible = m_tableView->viewport();
    const bool onLink = link.hasProperty(QCXObjectNameProperty) &&
                        view->rect().contains(view->mapFrom(window, windowPoint)) &&
                        visible->rect().contains(visible->mapFrom(window, windowPoint));
    if (!onLink) {
        // Plain words show the line's own cursor again, not the hand a link left.
        if (view->viewport()->cursor().shape() == Qt::PointingHandCursor)
            view->viewport()->setCursor(Qt::IBeamCursor);
        if (view == m_tvlForPopUp)
            closePopupWindow();
        return;
    }
    view->viewport()->setCursor(Qt::PointingHandCursor);
    m_tvlForPopUp = view;
    const QString objectName = link.property(QCXObjectNameProperty).toString();
    if (link.hasProperty(QCXEmailProperty)) {
        showPopUpViewForUser(objectName, link.property(QCXEmailProperty).toString(),
                             link.property(QCXAvatarProperty).toString(), windowPoint);
        return;
    }
    const size_t hash = qHash(objectName);
    if (hash != m_popUpHash) {
        // A card opens only on a further movement over the same link.
        closePopupWindow();
        m_popUpHash = hash;
        return;
    }
    if (m_attachedWindowForProjectObject)
        return;
    showObjectCard(link, windowPoint);
}

void QCXActivityTableViewController::showObjectCard(const QTextCharFormat &link, const QPoint &windowPoint)
{
    const QVariantMap param = link.property(QCXActionParamProperty).toMap();
    const int type = determineObjectTypeFromAction(param);
    const QString name = getObjectName(link).value_or(link.property(QCXObjectNameProperty).toString());
    QCXActivityGetObjectInfo *info = objectInfo();
    const QString connID = param.value(QStringLiteral("conn_id")).toString();
    const auto kindOf = [&] {
        return info ? info->qcxActivityTableViewControllerFindServerTypeWithConnID(this, connID) : QString();
    };
    QString extra;
    if (type == 1) {
        // The service names no connection in a query's link: the connection of that identifier here.
        QString connection = param.value(QStringLiteral("conn_name")).toString();
        if (connection.isEmpty() && info)
            connection = info->qcxActivityTableViewControllerFindServerNameWithConnID(this, connID);
        extra = QStringLiteral("/%1/").arg(connection);
        const QString catalog = param.value(QStringLiteral("catalog_name")).toString();
        const QString schema = param.value(QStringLiteral("schema_name")).toString();
        const QString kind = catalog.isEmpty() ? QString() : kindOf();
        if (kind == QLatin1String("PostgreSQL Connection") || kind == QLatin1String("SQL Server Connection"))
            extra += catalog + u'/';
        if (!schema.isEmpty())
            extra += schema;
    } else if (type == 2) {
        extra = QStringLiteral("%1 Model")
                    .arg(ActivityPanelCapitalized(param.value(QStringLiteral("model_type")).toString()));
    } else if (type == 3) {
        extra = kindOf();
    }
    QFont nameFont;
    nameFont.setBold(true);
    const QFont extraFont;
    const int nameHeight =
        std::min(44, ActivityPanelTextHeight(name, kActivityPanelCardFieldWidth, nameFont) + 12);
    const int extraHeight =
        std::min(44, ActivityPanelTextHeight(extra, kActivityPanelCardFieldWidth, extraFont) + 6);
    const int queryLabel = type == 1 ? 2 + 18 : 0;
    const int height = nameHeight + 10 + 18 + extraHeight + 10 + queryLabel;
    QFrame *card =
        makeCard(QStringLiteral("objectPopUpView"), QSize(kActivityPanelCardWidth, height), windowPoint);
    // From the bottom: the location or kind 10 up, a saved query's label 2 above it, the name 18
    // above whichever of the two is highest.
    auto *nameField = PlainLabel(name, card);
    nameField->setObjectName(QStringLiteral("m_objectNameTextField"));
    nameField->setFont(nameFont);
    nameField->setWordWrap(true);
    nameField->setGeometry(10, 10, kActivityPanelCardFieldWidth, nameHeight);
    auto *queryField = new QLabel(Localized(QStringLiteral("query")), card);
    queryField->setObjectName(QStringLiteral("m_queryTextField"));
    queryField->setGeometry(10, height - 10 - extraHeight - 2 - 18, kActivityPanelCardFieldWidth, 18);
    queryField->setVisible(type == 1);
    auto *extraField = PlainLabel(extra, card);
    extraField->setObjectName(QStringLiteral("m_extraInfoTextField"));
    extraField->setWordWrap(true);
    extraField->setStyleSheet(QStringLiteral("color: gray"));
    extraField->setGeometry(10, height - 10 - extraHeight, kActivityPanelCardFieldWidth, extraHeight);
    m_attachedWindowForProjectObject = card;
    card->show();
    card->raise();
}

void QCXActivityTableViewController::showPopUpViewForUser(const QString &name, const QString &email,
                                                          const std::optional<QString> &avatarPath,
                                                          const QPoint &windowPoint)
{
    const size_t hash = qHash(email);
    if (hash != m_popUpHash) {
        closePopupWindow();
        m_popUpHash = hash;
        return;
    }
    if (!avatarPath || m_attachedWindowForProjectMember)
        return;
    QFrame *card = makeCard(QStringLiteral("userPopUpView"), QSize(kActivityPanelCardWidth, 56), windowPoint);
    auto *avatar = new QLabel(card);
    avatar->setObjectName(QStringLiteral("m_ivInPopUpView"));
    avatar->setGeometry(10, 12, QCXActivityLayout::AvatarSize, QCXActivityLayout::AvatarSize);
    avatar->setPixmap(QPixmap::fromImage(memberAvatar(*avatarPath)));
    auto *nameField = PlainLabel(name, card);
    nameField->setObjectName(QStringLiteral("m_idInPopUpView"));
    QFont bold = nameField->font();
    bold.setBold(true);
    nameField->setFont(bold);
    nameField->setGeometry(52, 10, kActivityPanelCardWidth - 60, 18);
    auto *emailField = PlainLabel(email, card);
    emailField->setObjectName(QStringLiteral("m_emailInPopUpView"));
    emailField->setGeometry(52, 30, kActivityPanelCardWidth - 60, 16);
    m_attachedWindowForProjectMember = card;
    card->show();
    card->raise();
}

void QCXActivityTableViewController::didMouseMovedOnImageView(ImageViewWithLink *view,
                                                              const QPoint &windowPoint)
{
    auto *avatar = qobject_cast<RoundedImageViewWithLink *>(view);
    if (!avatar || avatar->dataObject().isEmpty())
        return;
    const QJsonObject member = QJsonObject::fromVariantMap(avatar->dataObject());
    const QJsonValue path = member.value(QStringLiteral("avatar_local_path"));
    showPopUpViewForUser(
        QCXActivityLayout::memberDisplayName(member), member.value(QStringLiteral("email")).toString(),
        path.isString() ? std::optional<QString>(path.toString()) : std::nullopt, windowPoint);
}

void QCXActivityTableViewController::didMouseDownOnTextView(LinkedTextView *view, int index)
{
    if (!m_delegate || !view)
        return;
    // What a click opens is decided by the link's attributes only, never by the line's text.
    const QTextCharFormat link = ActivityPanelFormatAt(view->document(), index);
    const QVariantMap param = link.property(QCXActionParamProperty).toMap();
    const std::shared_ptr<TAdmProject> project = selectedProject();
    if (QCXActivityOpenObjects *opener = objectOpener()) {
        opener->qcxActivityTableViewControllerOpenObjectWithType(
            this, determineObjectTypeFromAction(param), getObjectName(link).value_or(QString()),
            project ? project->qcxProjectUUID() : QString(),
            param.value(QStringLiteral("conn_id")).toString(),
            param.value(QStringLiteral("catalog_name")).toString(),
            param.value(QStringLiteral("schema_name")).toString());
        closePopupWindow();
    }
}

void QCXActivityTableViewController::didMouseDownOnImageView(ImageViewWithLink *view)
{
    if (!m_delegate || !view)
        return;
    if (view->objectName() == QLatin1String("Button_Add_Member")) {
        // Opened once the press is over: what the modal window changes rebuilds the grid that holds
        // the pressed button.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QCXActivityOpenProjectMembers *opener = projectMembersOpener())
                    opener->openProjectMemberPropertiesForQCXActivityTableViewController(this);
            },
            Qt::QueuedConnection);
        return;
    }
    reloadTableViewData();
}
