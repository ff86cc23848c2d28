/*
 * Ties a bit flag, a pop-up and a text pane together. Setting the flag refills the pop-up and
 * shows or hides the bar, but leaves the text alone. Text arrives through reloadData, which asks
 * the data source for the current choice; picking a pop-up entry runs the same path.
 */
#include "query/window/KRVSQLPreviewView.h"

#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

KRVSQLPreviewView::KRVSQLPreviewView(QWidget *parent) : QWidget(parent)
{
    // The editor reaches the bar when the bar shows and the pane's bottom when it hides: a layout.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _textView = new KRVQueryEditor(this);
    _textView->setObjectName("previewEditor");
    layout->addWidget(_textView, 1);
    _bottomBar = new QWidget(this);
    _bottomBar->setObjectName("previewBottomBar");
    _bottomBar->setFixedHeight(32);
    auto *bar = new QHBoxLayout(_bottomBar);
    bar->setContentsMargins(6, 2, 6, 2);
    _bottomBarSQLTypeOptions = new QComboBox(_bottomBar);
    _bottomBarSQLTypeOptions->setObjectName("previewChoices");
    bar->addWidget(_bottomBarSQLTypeOptions);
    bar->addStretch(1);
    layout->addWidget(_bottomBar);
    connect(_bottomBarSQLTypeOptions, &QComboBox::activated, this,
            [this](int) { action_changePreviewChoice(); });
    _textView->setEditable(false);
    setPreviewChoicesFlag(0);
}

QStringList KRVSQLPreviewView::titlesForPreviewChoicesFlag(int flag)
{
    QStringList titles;
    if (flag & kChoiceSave)
        titles << Localized("save");
    if (flag & kChoiceSaveAs)
        titles << Localized("saveas");
    return titles;
}

void KRVSQLPreviewView::setPreviewChoicesFlag(int flag)
{
    // The field starts at -1, so the constructor's call with 0 counts as a change and hides the
    // bar.
    const bool changed = _choicesFlag != flag;
    _choicesFlag = flag;
    if (changed)
        emit previewChoicesFlagChanged();
    _bottomBarSQLTypeOptions->clear();
    if (flag != 0) {
        _bottomBarSQLTypeOptions->addItems(titlesForPreviewChoicesFlag(flag));
        _bottomBar->show();
    } else {
        _bottomBar->hide();
    }
}

void KRVSQLPreviewView::setSQLLanguageType(int32_t serverType, int64_t version)
{
    _textView->setSQLLanguage(serverType, version);
}

// The choice is read from the visible title, not the row, because rows shift with the flag: with
// flag 3 the first row is save and gives 1, with flag 2 it is save as and gives 2.
unsigned KRVSQLPreviewView::currentChoice() const
{
    if (_choicesFlag == 0)
        return 0;
    return _bottomBarSQLTypeOptions->currentText() == Localized("save") ? 1 : 2;
}

void KRVSQLPreviewView::reloadData()
{
    const QString text = _datasource ? _datasource->sqlForPreviewView(this, currentChoice()) : QString("");
    // The editor is unlocked just for the replacement.
    _textView->setEditable(true);
    _textView->setString(text);
    _textView->setEditable(false);
}

void KRVSQLPreviewView::action_changePreviewChoice()
{
    reloadData();
}
