// The editor's find and replace bars, shown above the text.

#include "query/editor/KRVQueryEditor.h"

#include "platform/Localized.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kBarHeight = 30;
// These two tags tell toggleRegexSearch which item was chosen. They must stay outside the range of
// the recent searches' tags, or fillRecentSearches would delete the items.
constexpr int kStringMatchingTag = 3001;
constexpr int kRegularExpressionTag = 3002;
// The recent searches of the search field's menu: their title and separators, the searches, Clear.
constexpr int kRecentsTitleTag = 1000;
constexpr int kRecentsTag = 1001;
// This is the upper end of the range that fillRecentSearches removes, so a further tag for that
// group has to lie between the title's tag and this one.
constexpr int kClearRecentsTag = 1002;
constexpr qsizetype kMaximumRecents = 10;

// The text is shown only when no icon is available; the replace bar passes an empty icon on
// purpose to get text buttons.
QToolButton *segment(QWidget *parent, const QIcon &icon, const QString &text)
{
    auto *button = new QToolButton(parent);
    if (!icon.isNull())
        button->setIcon(icon);
    else
        button->setText(text);
    button->setAutoRaise(true);
    return button;
}

} // namespace

void KRVQueryEditor::setupFindBar()
{
    // These four values must agree with the check marks given to addOption below, because the
    // toggles flip the flags and then copy them to the items.
    m_ignoreCaseInFind = true;
    m_wrapAroundInFind = true;
    m_regexInFind = false;
    m_fullWordInFind = false;
    m_findBar = new QWidget(this);
    m_findBar->setFixedHeight(kBarHeight);
    m_findTextView = new QLineEdit(m_findBar);
    m_findTextView->setClearButtonEnabled(true);
    // Return records the search before running it. The arrow buttons call the find methods
    // directly and leave the recent searches as they are.
    connect(m_findTextView, &QLineEdit::returnPressed, this, [this] {
        noteRecentSearch(m_findTextView->text());
        performFindNext();
    });
    m_findTextView->installEventFilter(this);
    QStyle *style = QApplication::style();
    m_findControl[0] =
        segment(m_findBar, QIcon::fromTheme("go-previous", style->standardIcon(QStyle::SP_ArrowLeft)), "<");
    m_findControl[1] =
        segment(m_findBar, QIcon::fromTheme("go-next", style->standardIcon(QStyle::SP_ArrowRight)), ">");
    connect(m_findControl[0], &QToolButton::clicked, this, &KRVQueryEditor::performFindPrev);
    connect(m_findControl[1], &QToolButton::clicked, this, &KRVQueryEditor::performFindNext);
    m_doneButton = new QPushButton(Localized("done"), m_findBar);
    connect(m_doneButton, &QPushButton::clicked, this, [this] { setShowFindBar(!m_showFindbar); });
    m_replaceCheckBox = new QCheckBox(Localized("replace"), m_findBar);
    // setShowReplace sets this box as well, but the two do not call each other forever: it stores
    // its flag first, so the call coming back from here finds nothing to change.
    connect(m_replaceCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::Checked)
            setShowReplace(true);
        else if (state == Qt::Unchecked)
            setShowReplace(false);
    });
    auto *layout = new QHBoxLayout(m_findBar);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(m_findTextView, 1);
    layout->addWidget(m_findControl[0]);
    layout->addWidget(m_findControl[1]);
    layout->addWidget(m_doneButton);
    layout->addWidget(m_replaceCheckBox);
    // The bar is not yet in the editor's layout; setShowFindBar inserts it when it is first shown.
    m_findBar->hide();

    // The search field's menu.
    m_searchMenu = new QMenu(Localized("Search Menu"), this);
    auto addOption = [this](const char *key, bool on, int tag, void (KRVQueryEditor::*toggle)(QAction *)) {
        QAction *item = m_searchMenu->addAction(Localized(key));
        item->setCheckable(true);
        item->setChecked(on);
        // Tag 0 stands for "no data". Such an item reads as 0 later, which matches none of the
        // tags, so neither toggleRegexSearch nor fillRecentSearches touches it.
        if (tag)
            item->setData(tag);
        connect(item, &QAction::triggered, this, [this, item, toggle] { (this->*toggle)(item); });
    };
    // These two share one handler that keeps exactly one of them checked, while the three options
    // below are independent of each other.
    addOption("stringmatching", true, kStringMatchingTag, &KRVQueryEditor::toggleRegexSearch);
    addOption("regularexpression", false, kRegularExpressionTag, &KRVQueryEditor::toggleRegexSearch);
    m_searchMenu->addSeparator();
    addOption("ignorecase", true, 0, &KRVQueryEditor::toggleIgnoreCaseInFind);
    addOption("wraparound", true, 0, &KRVQueryEditor::toggleWrapAroundInFind);
    addOption("wholewords", false, 0, &KRVQueryEditor::toggleFullWordInFind);
    connect(m_searchMenu, &QMenu::aboutToShow, this, &KRVQueryEditor::fillRecentSearches);
    QAction *menuButton = m_findTextView->addAction(style->standardIcon(QStyle::SP_FileDialogContentsView),
                                                    QLineEdit::LeadingPosition);
    connect(menuButton, &QAction::triggered, this, [this] {
        m_searchMenu->popup(m_findTextView->mapToGlobal(QPoint(0, m_findTextView->height())));
    });
}

// A search sent from the field (Return) goes to the top of the recent searches; the oldest beyond the
// last ten is dropped. They live as long as the editor.
void KRVQueryEditor::noteRecentSearch(const QString &text)
{
    if (text.isEmpty())
        return;
    // Removing the text first moves a repeated search to the top instead of listing it twice: with
    // A, B, C, searching C again gives C, A, B. The comparison is exact, so "Id" and "id" are
    // separate entries.
    m_recentSearches.removeAll(text);
    m_recentSearches.prepend(text);
    if (m_recentSearches.size() > kMaximumRecents)
        m_recentSearches.resize(kMaximumRecents);
}

// The menu's recent searches are made again each time it opens; without any, the group is left out.
void KRVQueryEditor::fillRecentSearches()
{
    // The loop runs over a copy of the action list, so items can be removed from the menu on the
    // way. Items without data read as 0 and stay.
    for (QAction *item : m_searchMenu->actions())
        if (const int tag = item->data().toInt(); tag >= kRecentsTitleTag && tag <= kClearRecentsTag) {
            m_searchMenu->removeAction(item);
            // Removing an action only detaches it from the menu. Deleting it also drops its
            // connection, so old entries do not pile up with every opening.
            delete item;
        }
    if (m_recentSearches.isEmpty())
        return;
    const auto tagged = [](QAction *item, int tag) {
        item->setData(tag);
        return item;
    };
    // The separators carry the title's tag too; untagged, they would survive the clean-up and
    // multiply.
    tagged(m_searchMenu->addSeparator(), kRecentsTitleTag);
    tagged(m_searchMenu->addAction(Localized("Recent Searches")), kRecentsTitleTag)->setEnabled(false);
    for (const QString &text : m_recentSearches) {
        QAction *item = tagged(m_searchMenu->addAction(text), kRecentsTag);
        // The text is captured by value, because noteRecentSearch reorders the list that the
        // loop's reference points into.
        connect(item, &QAction::triggered, this, [this, text] {
            // The field must be filled first, since performFindNext takes its text from there.
            setFindBarString(text);
            noteRecentSearch(text);
            performFindNext();
        });
    }
    tagged(m_searchMenu->addSeparator(), kRecentsTitleTag);
    QAction *clear = tagged(m_searchMenu->addAction(Localized("clear")), kClearRecentsTag);
    // Only the list is emptied here. The entries still in the menu vanish at the next opening,
    // when the group is rebuilt.
    connect(clear, &QAction::triggered, this, [this] { m_recentSearches.clear(); });
}

// setShowFindBar checks only that the find bar exists but uses both bars, so this has to run
// before the find bar is opened or closed.
void KRVQueryEditor::setupReplaceBar()
{
    m_replaceBar = new QWidget(this);
    m_replaceBar->setFixedHeight(kBarHeight);
    m_replaceTextView = new QLineEdit(m_replaceBar);
    m_replaceTextView->installEventFilter(this);
    m_replaceControl[0] = segment(m_replaceBar, QIcon(), Localized("replace"));
    m_replaceControl[1] = segment(m_replaceBar, QIcon(), Localized("all"));
    connect(m_replaceControl[0], &QToolButton::clicked, this, &KRVQueryEditor::performReplace);
    connect(m_replaceControl[1], &QToolButton::clicked, this, &KRVQueryEditor::performReplaceAll);
    auto *layout = new QHBoxLayout(m_replaceBar);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(m_replaceTextView, 1);
    layout->addWidget(m_replaceControl[0]);
    layout->addWidget(m_replaceControl[1]);
    m_replaceBar->hide();
}

void KRVQueryEditor::setShowFindBar(bool show)
{
    if (!m_findBar)
        return;
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    if (show == m_showFindbar) {
        // Asking for a bar that is already open just brings the keyboard back to the search field.
        // The zero timer waits until the current event is finished, and is dropped if the field is
        // destroyed first.
        if (show)
            QTimer::singleShot(0, m_findTextView, [this] { m_findTextView->setFocus(); });
        return;
    }
    m_showFindbar = show;
    if (show) {
        layout->insertWidget(0, m_findBar);
        m_findBar->show();
        QTimer::singleShot(0, m_findTextView, [this] { m_findTextView->setFocus(); });
        // The replace choice outlives closing the bar, so the replace bar returns with the find
        // bar, directly below it.
        if (m_allowReplace && m_showReplace) {
            layout->insertWidget(1, m_replaceBar);
            m_replaceBar->show();
        }
    } else {
        // Done leaves the keys with the text (F3 finds on), not with a hidden button.
        const QWidget *focus = QApplication::focusWidget();
        // This has to be found out before the bars are hidden, because hiding a focused widget
        // makes Qt move the focus elsewhere.
        const bool barHadFocus =
            focus && (m_findBar->isAncestorOf(focus) || m_replaceBar->isAncestorOf(focus));
        if (barHadFocus)
            scintillaView()->setFocus(Qt::OtherFocusReason);
        m_findBar->hide();
        m_replaceBar->hide();
        // The layout lets go of the bar, but the editor remains its parent, so the same widget can
        // be inserted again later.
        layout->removeWidget(m_findBar);
        if (m_allowReplace && m_showReplace)
            layout->removeWidget(m_replaceBar);
    }
}

void KRVQueryEditor::setShowReplace(bool show)
{
    if (!m_allowReplace || show == m_showReplace)
        return;
    // The flag is stored before the check box is set. Setting the box signals back into this
    // method, and the early return above then ends that inner call.
    m_showReplace = show;
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    m_replaceCheckBox->setChecked(show);
    // With the find bar closed the choice is merely remembered; setShowFindBar acts on it at the
    // next opening.
    if (!m_showFindbar)
        return;
    if (show) {
        layout->insertWidget(layout->indexOf(m_findBar) + 1, m_replaceBar);
        m_replaceBar->show();
    } else {
        m_replaceBar->hide();
        layout->removeWidget(m_replaceBar);
    }
}

void KRVQueryEditor::showFindBarWithSelection()
{
    if (!m_findBar)
        return;
    setShowFindBar(true);
    // A selection over several lines does not fit the one-line field, so the previous search text
    // stays. That text is selected below, and typing replaces it.
    if (const QString selected = selectedString(); !selected.isEmpty() && !selected.contains('\n'))
        setFindBarString(selected);
    m_findTextView->selectAll();
}

void KRVQueryEditor::showFindAndReplace()
{
    showFindBarWithSelection();
    // A read-only text is only searched.
    if (!m_findBar || !isEditable())
        return;
    setShowReplace(true);
    // With something to find, the replacement is typed next (after the search field's own focusing).
    if (!m_findTextView->text().isEmpty())
        QTimer::singleShot(0, m_replaceTextView, [this] {
            m_replaceTextView->setFocus();
            m_replaceTextView->selectAll();
        });
}

void KRVQueryEditor::setFindBarString(const QString &text)
{
    m_findTextView->setText(text);
}

void KRVQueryEditor::performFindNext()
{
    const QString text = m_findTextView->text();
    // The bar's option is to ignore case while the view's argument asks to respect it, hence the
    // negation.
    if (m_regexInFind)
        m_scintillaView->findAndHighlightRegex(text, !m_ignoreCaseInFind, m_fullWordInFind, true,
                                               m_wrapAroundInFind, false);
    else
        m_scintillaView->findAndHighlightText(text, !m_ignoreCaseInFind, m_fullWordInFind, true,
                                              m_wrapAroundInFind);
}

// Differs from performFindNext only in the last argument, which turns the search backwards.
void KRVQueryEditor::performFindPrev()
{
    const QString text = m_findTextView->text();
    if (m_regexInFind)
        m_scintillaView->findAndHighlightRegex(text, !m_ignoreCaseInFind, m_fullWordInFind, true,
                                               m_wrapAroundInFind, true);
    else
        m_scintillaView->findAndHighlightText(text, !m_ignoreCaseInFind, m_fullWordInFind, true,
                                              m_wrapAroundInFind, true);
}

void KRVQueryEditor::performReplace()
{
    const QString text = m_findTextView->text();
    // Only the search text must not be empty; an empty replacement is passed on.
    if (text.isEmpty())
        return;
    if (m_regexInFind)
        m_scintillaView->findAndReplaceRegex(text, m_replaceTextView->text(), false, false, false);
    else
        m_scintillaView->findAndReplaceText(text, m_replaceTextView->text(), false, false, false);
}

void KRVQueryEditor::performReplaceAll()
{
    const QString text = m_findTextView->text();
    if (text.isEmpty())
        return;
    m_scintillaView->findAndReplaceText(text, m_replaceTextView->text(), false, false, true);
}

// Without a sender, or with any item other than the regular expression one, plain matching is
// chosen.
void KRVQueryEditor::toggleRegexSearch(QAction *sender)
{
    m_regexInFind = sender && sender->data().toInt() == kRegularExpressionTag;
    // Both marks are set from the flag because Qt has already flipped the clicked one. Choosing
    // the checked item again would otherwise leave neither checked. setChecked does not emit
    // triggered, so this handler is not entered again.
    for (QAction *item : m_searchMenu->actions()) {
        if (item->data().toInt() == kRegularExpressionTag)
            item->setChecked(m_regexInFind);
        else if (item->data().toInt() == kStringMatchingTag)
            item->setChecked(!m_regexInFind);
    }
}

void KRVQueryEditor::toggleIgnoreCaseInFind(QAction *sender)
{
    // The flag decides and the item follows, so the option can also be switched without a menu
    // item. The next search uses the new value; nothing is searched again here.
    m_ignoreCaseInFind = !m_ignoreCaseInFind;
    if (sender)
        sender->setChecked(m_ignoreCaseInFind);
}

void KRVQueryEditor::toggleWrapAroundInFind(QAction *sender)
{
    m_wrapAroundInFind = !m_wrapAroundInFind;
    if (sender)
        sender->setChecked(m_wrapAroundInFind);
}

void KRVQueryEditor::toggleFullWordInFind(QAction *sender)
{
    // Like the other options, this one reaches the view as an argument of the next find.
    m_fullWordInFind = !m_fullWordInFind;
    if (sender)
        sender->setChecked(m_fullWordInFind);
}
