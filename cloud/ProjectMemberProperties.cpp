// The members window's construction: the table with its row views and the two alternative lower
// parts (member management, address input). Loading and the actions: ProjectMemberProperties+Actions.cpp.

#include "cloud/ProjectMemberProperties.h"

#include "app/TextFunctions.h"
#include "cloud/AddMemberTextView.h"
#include "cloud/ProjectMemberTableModel.h"
#include "cloud/QCXActivityItem.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/KRVViews.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWindowWidth = 480;
constexpr int kTableHeight = 300;
constexpr int kManageMemberViewHeight = 48;
constexpr int kAddMemberViewHeight = 168;
constexpr int kAvatarSize = 32;
constexpr int kNameWidth = 250;
constexpr int kLineHeight = 20;
constexpr double kMarkedOpacity = 0.5;

// A row's bottom separator under every row but the last, drawn across the whole row; the cells'
// own texts are the columns' object values, which the row views show in their own way.
class MemberRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The row views cover the cells; only the separators are drawn here.
        if (index.row() + 1 >= index.model()->rowCount())
            return;
        KRVSeparatorContainingTableRowView row;
        row.setDrawBottomSeparator(true);
        // Each cell draws its stretch of the row's line; only the first is inset.
        const QRectF cell = option.rect;
        // A later cell from x 100 to 180 hands over 95 to 185, and the clip below cuts the drawing
        // back to the cell, so the line's own inset falls outside and the stretches join up.
        const QRectF rowRect = index.column() == 0 ? cell : cell.adjusted(-5, 0, 5, 0);
        painter->save();
        painter->setClipRect(cell);
        row.drawSeparatorInRect(*painter, rowRect);
        painter->restore();
    }
};

// The format is set before the text: by default a QLabel guesses it, and a name holding HTML tags
// would be rendered instead of shown as typed.
QLabel *PlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setToolTip(PlainToolTip(text));
    return label;
}

// The file is read anew each time a row is built, so a picture shows up at the next reload after
// its download. An empty path, a missing file or one that cannot be decoded falls back to the
// default picture.
QImage AvatarOf(const ProjectMember &member)
{
    const QImage image = member.AvatarLocalPath.isEmpty() ? QImage() : QImage(member.AvatarLocalPath);
    return image.isNull() ? QCXActivityItem::defaultAvatar() : image;
}

} // namespace

// Only the widgets are made here. The project is first read in windowDidLoad, which the first
// showEvent runs.
ProjectMemberProperties::ProjectMemberProperties(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProjectMemberProperties"));
    buildWindow();
}

ProjectMemberProperties::~ProjectMemberProperties()
{
    // The table reads the rows while it is taken down; the rows go before the window's children.
    delete memberTableView;
}

// buildTable and buildManageMemberView have to run before the loop below, which uses
// memberTableView and numberOfMembers. loadingMembers is left out of the layout and placed by hand
// over the table.
void ProjectMemberProperties::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    buildTable();
    loadingMembers = new QProgressBar(this);
    loadingMembers->setObjectName(QStringLiteral("loadingMembers"));
    loadingMembers->setRange(0, 0);
    loadingMembers->setTextVisible(false);
    loadingMembers->hide();
    layout->addWidget(memberTableView, 1);
    layout->addWidget(buildManageMemberView());
    layout->addWidget(buildAddMemberView());
    // While the list loads the table and the count keep their room and the busy indicator stands over
    // the table: nothing else in the window moves or changes size.
    for (QWidget *kept : {static_cast<QWidget *>(memberTableView), static_cast<QWidget *>(numberOfMembers)}) {
        QSizePolicy policy = kept->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        kept->setSizePolicy(policy);
    }
    resize(kWindowWidth, kTableHeight + kManageMemberViewHeight);
}

void ProjectMemberProperties::buildTable()
{
    memberTableView = new QTableView(this);
    memberTableView->setObjectName(QStringLiteral("memberTableView"));
    // The model is given m_internalArray once; after a change to the rows reloadTable must be
    // called, or the table keeps showing the old ones.
    m_tableModel = new ProjectMemberTableModel(m_internalArray, this);
    memberTableView->setModel(m_tableModel);
    memberTableView->setItemDelegate(new MemberRowDelegate(memberTableView));
    memberTableView->verticalHeader()->hide();
    memberTableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    memberTableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    memberTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < int(ProjectMemberTableModel::kColumnWidths.size()); ++column)
        memberTableView->setColumnWidth(column, ProjectMemberTableModel::kColumnWidths[size_t(column)]);
    memberTableView->setShowGrid(false);
    memberTableView->setSelectionMode(QAbstractItemView::NoSelection);
    memberTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memberTableView->setFocusPolicy(Qt::NoFocus);
    memberTableView->setTextElideMode(Qt::ElideRight);
    memberTableView->setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
}

QWidget *ProjectMemberProperties::buildManageMemberView()
{
    manageMemberView = new QWidget(this);
    manageMemberView->setObjectName(QStringLiteral("manageMemberView"));
    manageMemberView->setFixedHeight(kManageMemberViewHeight);
    auto *row = new QHBoxLayout(manageMemberView);
    addMemberButton = new QPushButton(Localized(QStringLiteral("addmembers")), manageMemberView);
    addMemberButton->setObjectName(QStringLiteral("addMemberButton"));
    numberOfMembers = new QLabel(manageMemberView);
    numberOfMembers->setObjectName(QStringLiteral("numberOfMembers"));
    numberOfMembers->setTextFormat(Qt::PlainText);
    cancelButton = new QPushButton(Localized(QStringLiteral("cancel")), manageMemberView);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    applyOrCloseButton = new QPushButton(Localized(QStringLiteral("close")), manageMemberView);
    applyOrCloseButton->setObjectName(QStringLiteral("applyOrCloseButton"));
    applyOrCloseButton->setDefault(true);
    row->addWidget(addMemberButton);
    row->addWidget(numberOfMembers, 1);
    row->addWidget(cancelButton);
    row->addWidget(applyOrCloseButton);
    connect(addMemberButton, &QPushButton::clicked, this, [this] { action_addMember(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { action_cancelChanges(); });
    connect(applyOrCloseButton, &QPushButton::clicked, this, [this] { action_applyOrClose(); });
    return manageMemberView;
}

QWidget *ProjectMemberProperties::buildAddMemberView()
{
    addMemberView = new QWidget(this);
    addMemberView->setObjectName(QStringLiteral("addMemberView"));
    addMemberView->setFixedHeight(kAddMemberViewHeight);
    auto *column = new QVBoxLayout(addMemberView);
    addMemberLabel = new QLabel(addMemberView);
    addMemberLabel->setObjectName(QStringLiteral("addMemberLabel"));
    addMemberInput = new AddMemberTextView(addMemberView);
    addMemberInput->setObjectName(QStringLiteral("addMemberInput"));
    rolePopUpButton = new QComboBox(addMemberView);
    rolePopUpButton->setObjectName(QStringLiteral("rolePopUpButton"));
    addMemberCancelButton = new QPushButton(Localized(QStringLiteral("cancel")), addMemberView);
    addMemberCancelButton->setObjectName(QStringLiteral("addMemberCancelButton"));
    addMemberAddButton = new QPushButton(Localized(QStringLiteral("add")), addMemberView);
    addMemberAddButton->setObjectName(QStringLiteral("addMemberAddButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(rolePopUpButton);
    buttons->addStretch(1);
    buttons->addWidget(addMemberCancelButton);
    buttons->addWidget(addMemberAddButton);
    column->addWidget(addMemberLabel);
    column->addWidget(addMemberInput, 1);
    column->addLayout(buttons);
    connect(addMemberInput, &QTextEdit::textChanged, this, [this] { textDidChange(); });
    connect(addMemberCancelButton, &QPushButton::clicked, this, [this] { action_cancelAddMember(); });
    connect(addMemberAddButton, &QPushButton::clicked, this, [this] { action_confirmAddMember(); });
    addMemberView->hide();
    return addMemberView;
}

// Brings the window to its starting state and only then starts the two loads, as their answers
// write into the rows, the buttons and the address field set up here. The window is usable in the
// meantime, with an empty table.
void ProjectMemberProperties::windowDidLoad()
{
    showAddMemberInput(false, false);
    addMemberLabel->setText(Localized(QStringLiteral("addmembers")));
    setWindowTitle(FillFormat(Localized(QStringLiteral("collaborateprojectwith")),
                              {m_project ? m_project->name() : QString()}));
    // A first value from the project; the user's entry in the loaded list replaces it in
    // fillFromReport. It is set ahead of setDirty and blockUI, which read it for addMemberButton.
    m_isMemberOrGuest = m_project && ProjectMemberRoles::isReadOnlyRole(m_project->qcxRole());
    m_internalArray.clear();
    setDirty(false);
    reloadTable();
    rolePopUpButton->clear();
    for (const char *role : ProjectMemberRoles::kInvitationRoles)
        rolePopUpButton->addItem(Localized(QString::fromLatin1(role)));
    // Chosen by its title, and unlocalizedRole later reads the title back, so the three roles need
    // different words in each language.
    rolePopUpButton->setCurrentText(
        Localized(QString::fromLatin1(ProjectMemberRoles::kDefaultInvitationRole)));
    blockUI(false);
    startMemberListLoad();
    loadCachedMemberList();
}

// Qt sends this at every showing, but m_loaded lets the setup run once, so a window hidden and
// shown again keeps its rows and does not load anew.
void ProjectMemberProperties::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        windowDidLoad();
    }
    QDialog::showEvent(event);
}

// Hides the window and calls StopModal without a closeEvent. QWidget::close is not virtual, so
// closing from the title bar does not start here but in closeEvent, which therefore has the same
// two steps.
void ProjectMemberProperties::close()
{
    addMemberInput->dismissAutoCompletePanel();
    StopModal(this, 0);
    hide();
}

void ProjectMemberProperties::closeEvent(QCloseEvent *event)
{
    addMemberInput->dismissAutoCompletePanel();
    StopModal(this, 0);
    // For a visible dialog the base calls reject(), which leads to close(); the hide() there is
    // what lets the base accept the event.
    QDialog::closeEvent(event);
}

// Escape ends up here. The base version would hide the dialog without calling StopModal or
// dismissing the completion panel.
void ProjectMemberProperties::reject()
{
    close();
}

void ProjectMemberProperties::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        hideAutoCompleteNotification();
    QDialog::changeEvent(event);
}

void ProjectMemberProperties::hideAutoCompleteNotification()
{
    addMemberInput->dismissAutoCompletePanel();
}

bool ProjectMemberProperties::isAddMemberInputShown() const
{
    // isVisible() would be false as long as the window itself is not shown, so the part's own
    // hidden flag is asked.
    return !addMemberView->isHidden();
}

void ProjectMemberProperties::placeLoadingIndicator()
{
    const QRect table = memberTableView->geometry();
    const int height = loadingMembers->sizeHint().height();
    // Centres the bar: a table at y 10 and 300 high with a bar of 20 gives 10 + (300 - 20) / 2 =
    // 150.
    loadingMembers->setGeometry(table.left(), table.top() + (table.height() - height) / 2, table.width(),
                                height);
    loadingMembers->raise();
}

void ProjectMemberProperties::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLoadingIndicator();
}

// Swaps the table and the count for the busy bar. Unblocking alone does not open adding: a
// read-only user or pending changes keep addMemberButton off.
void ProjectMemberProperties::blockUI(bool blocked)
{
    numberOfMembers->setHidden(blocked);
    memberTableView->setHidden(blocked);
    placeLoadingIndicator();
    loadingMembers->setVisible(blocked);
    addMemberButton->setEnabled(!blocked && !m_isMemberOrGuest && !m_fDirtyBit);
}

// Adding is off while changes wait, because the reload after an invitation fills the list afresh
// and would drop them. The flag and the caption change together, so a click on applyOrCloseButton
// does what the button says.
void ProjectMemberProperties::setDirty(bool dirty)
{
    m_fDirtyBit = dirty;
    cancelButton->setVisible(dirty);
    addMemberButton->setEnabled(!dirty && !m_isMemberOrGuest);
    applyOrCloseButton->setText(Localized(dirty ? QStringLiteral("apply") : QStringLiteral("close")));
}

void ProjectMemberProperties::showAddMemberInput(bool show, bool animates)
{
    (void)animates; // the height changes at once; the layout places the parts
    // Read before either part is shown or hidden, as it would give the new state afterwards and
    // the height would not follow. Opening makes the window 168 - 48 = 120 higher, from 348 to 468
    // at its first size, and closing takes 120 off. A call that asks for the state already there,
    // like the one in windowDidLoad, changes no height.
    const bool shown = isAddMemberInputShown();
    if (!show) {
        addMemberView->hide();
        manageMemberView->show();
        // Must precede reloadTable, whose controls ask rowControlsEnabled, and so the table's
        // enabled state, when they are built.
        memberTableView->setEnabled(true);
        reloadTable();
    }
    // The window's origin stays; its height follows the lower part shown.
    if (show != shown)
        resize(width(), height() + (show ? 1 : -1) * (addMemberView->height() - manageMemberView->height()));
    if (show) {
        addMemberView->show();
        manageMemberView->hide();
        memberTableView->setEnabled(false);
        reloadTable();
        addMemberInput->setFocus();
    }
}

bool ProjectMemberProperties::rowControlsEnabled(int row) const
{
    return m_internalArray.isRowEditable(row, m_isMemberOrGuest) && memberTableView->isEnabled();
}

// Rebuilds the widgets of every row. The table owns the widgets given to setIndexWidget and
// deletes those they replace, so no pointer to a row's control may be kept past this call. The row
// numbers in the tags are renewed with them.
void ProjectMemberProperties::reloadTable()
{
    m_tableModel->reload();
    for (int row = 0; row < m_internalArray.count(); ++row) {
        memberTableView->setIndexWidget(m_tableModel->index(row, ProjectMemberTableModel::MemberName),
                                        memberNameView(row));
        memberTableView->setIndexWidget(m_tableModel->index(row, ProjectMemberTableModel::RoleColumn),
                                        newRolePopupButton(row));
        memberTableView->setIndexWidget(m_tableModel->index(row, ProjectMemberTableModel::ActionColumn),
                                        actionButton(row));
    }
}

QWidget *ProjectMemberProperties::memberNameView(int row) const
{
    const ProjectMember &member = m_internalArray.at(row);
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("membername"));
    view->setFixedSize(ProjectMemberTableModel::kColumnWidths[0], kRowHeight);
    auto *avatar = new KRVRoundedImageView(view);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setGeometry(10, 8, kAvatarSize, kAvatarSize);
    avatar->setImage(AvatarOf(member));
    // Only the picture fades on a marked row; the texts keep their full strength. The avatar takes
    // ownership of the effect.
    auto *opacity = new QGraphicsOpacityEffect(avatar);
    opacity->setOpacity(member.isDeleting ? kMarkedOpacity : 1.0);
    avatar->setGraphicsEffect(opacity);
    QLabel *name = PlainLabel(MemberNameText(member), view);
    name->setObjectName(QStringLiteral("name"));
    // x 60 leaves a gap of 18 after the picture, which ends at 10 + 32 = 42. The name takes y 4 to
    // 24 and the address 24 to 44.
    name->setGeometry(60, 4, kNameWidth, kLineHeight);
    QLabel *address = PlainLabel(member.KorvaneID, view);
    address->setObjectName(QStringLiteral("address"));
    address->setGeometry(60, 24, kNameWidth, kLineHeight);
    address->setStyleSheet(QStringLiteral("color: grey;"));
    return view;
}

QComboBox *ProjectMemberProperties::newRolePopupButton(int row)
{
    auto *popup = new QComboBox;
    popup->setObjectName(QStringLiteral("role"));
    popup->setFixedSize(80, kLineHeight);
    // Added in the order of kRoles, so an item's index is the role code that setCurrentIndex is
    // given below.
    for (const char *role : ProjectMemberRoles::kRoles)
        popup->addItem(Localized(QString::fromLatin1(role)));
    // Nobody is made owner.
    if (auto *items = qobject_cast<QStandardItemModel *>(popup->model()))
        items->item(ProjectMemberRoles::kOwnerCode)->setEnabled(false);
    const ProjectMember &member = m_internalArray.at(row);
    // A role text outside the four gives -1, which leaves the pop-up blank instead of showing a
    // wrong role.
    popup->setCurrentIndex(ProjectMemberRoles::roleCode(member.shownRole()).value_or(-1));
    // A marked member's role is locked, since roleChangeJson leaves marked members out.
    popup->setEnabled(rowControlsEnabled(row) && !member.isDeleting);
    popup->setProperty(kRowTagProperty, row);
    // activated comes from a user's choice only; setCurrentIndex above does not fire it, so
    // building a row never counts as a change.
    connect(popup, &QComboBox::activated, this, [this, popup] { action_modifyMember(popup); });
    return popup;
}

QToolButton *ProjectMemberProperties::actionButton(int row)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("action"));
    button->setAutoRaise(true);
    button->setFixedSize(kAvatarSize, kAvatarSize);
    const bool enabled = rowControlsEnabled(row);
    // A disabled button gets no icon, so the owner's row, and every row for a read-only user,
    // shows an empty place.
    button->setEnabled(enabled);
    // A marked row offers to take the mark back.
    if (enabled)
        button->setIcon(style()->standardIcon(m_internalArray.at(row).isDeleting ? QStyle::SP_BrowserReload
                                                                                 : QStyle::SP_BrowserStop));
    button->setProperty(kRowTagProperty, row);
    connect(button, &QToolButton::clicked, this, [this, button] { action_removeMember(button); });
    return button;
}
