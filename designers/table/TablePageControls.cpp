/*
 * Helpers the table pages share: parallel degree controls, combo refills, the refusal beep, cell
 * editors and a splitter with a limit. The grid delegates follow Qt's editing path, where
 * createEditor builds the widget, setEditorData loads it and setModelData stores the result. The
 * splitter corrects a drag after it has happened instead of preventing it.
 */
#include "designers/table/TablePageControls.h"

#include "designers/table/TableDesignRules.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

int64_t ParallelDegreeOf(const QCheckBox *box, const QLineEdit *text)
{
    if (!box->isChecked())
        return 0;
    return text->text().isEmpty() ? -1 : LeadingInteger(text->text());
}

void AcceptDigitsOnly(QLineEdit *text)
{
    // The pattern also matches empty text, so a field can be cleared. The validator is a child of
    // the field and is deleted with it.
    text->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), text));
}

void ShowParallelDegree(QCheckBox *box, QLineEdit *text, int64_t degree)
{
    // 1 clears the box and disables the field, 8 checks it and shows "8", and -1 checks it with an
    // empty field.
    box->setChecked(degree != 1);
    text->setEnabled(degree != 1);
    text->setText(degree > 1 ? QString::number(degree) : QString());
}

void RefillKeepingText(QComboBox *combo, const QStringList &items)
{
    // Read before clear(), which empties the edit text too.
    const QString kept = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentText(kept);
}

namespace {
int g_refusedBeeps = 0;
}

void RefusedBeep()
{
    ++g_refusedBeeps;
    QApplication::beep();
}

int RefusedBeepCount()
{
    return g_refusedBeeps;
}

QWidget *TypedTextCell::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // textEdited fires for typing only, so loading the cell's value into the editor is not
    // reported.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        QObject::connect(line, &QLineEdit::textEdited, line, [typed = m_typed](const QString &text) {
            if (typed)
                typed(text);
        });
    return editor;
}

QWidget *ListCell::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(m_name));
    combo->setEditable(m_editable);
    // Read anew for each editor, so the list may change between two edits.
    combo->addItems(m_items());
    combo->setMaxVisibleItems(10);
    if (m_editable)
        combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return combo;
}

void ListCell::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // By position, the model's edit role must deliver an index, not a title.
    if (m_byPosition)
        combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
    else if (m_editable)
        combo->setEditText(index.data(Qt::EditRole).toString());
    else
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
}

void ListCell::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    model->setData(index, m_byPosition ? QVariant(combo->currentIndex()) : QVariant(combo->currentText()),
                   Qt::EditRole);
}

QPushButton *AddPageButton(QWidget *page, QBoxLayout *row, const QString &name, const char *labelKey)
{
    auto *button = new QPushButton(Localized(QString::fromLatin1(labelKey)), page);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

PageSplitter::PageSplitter(QWidget *parent) : QSplitter(Qt::Vertical, parent)
{
    connect(this, &QSplitter::splitterMoved, this, [this](int position, int) {
        // The limit is asked for at each move, so it can follow a resized page.
        if (m_maxPosition && position > m_maxPosition())
            limitedMove(position);
    });
}

void PageSplitter::limitedMove(int position)
{
    // Without the blocker, moveSplitter would emit splitterMoved again from inside its own
    // handler. With a limit of 325, a drag to 400 ends at 325.
    const QSignalBlocker quiet(this);
    moveSplitter(m_maxPosition ? std::min(position, m_maxPosition()) : position, 1);
}
