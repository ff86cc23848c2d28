#include "designers/table/TablePageControls.h"

#include "designers/table/TableDesignRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

int64_t ParallelDegreeOf(const QCheckBox *box, const QLineEdit *text)
{
    if (!box->isChecked())
        return 0;
    return text->text().isEmpty() ? -1 : LeadingInteger(text->text());
}

void ShowParallelDegree(QCheckBox *box, QLineEdit *text, int64_t degree)
{
    box->setChecked(degree != 1);
    text->setEnabled(degree != 1);
    text->setText(degree > 1 ? QString::number(degree) : QString());
}

void RefillKeepingText(QComboBox *combo, const QStringList &items)
{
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
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        QObject::connect(line, &QLineEdit::textEdited, line, [typed = m_typed] {
            if (typed)
                typed();
        });
    return editor;
}
