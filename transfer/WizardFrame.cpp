/*
 * Builds the common wizard window from widgets the caller has already made: it adds the title
 * label, arranges everything in nested layouts and ties the title to the step list's current row.
 */
#include "transfer/WizardFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace WizardFrame {

QLabel *Assemble(QWidget *window, QListWidget *steps, QStackedWidget *pages, const QList<QPushButton *> &left,
                 const QList<QPushButton *> &steppers, QWidget *stepArea)
{
    steps->setFixedWidth(kStepListWidth);
    auto *title = new QLabel(window);
    title->setObjectName(QStringLiteral("wizardStepTitle"));
    // Step names are shown literally, even if they contain something that looks like markup.
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // In line with the page's own content, which sits inside the page's layout margin.
    title->setContentsMargins(window->style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 0, 0, 0);
    // Only changes of row set the title, so the first step should be selected after this call.
    // With the title as context, the connection ends when the label is destroyed.
    QObject::connect(steps, &QListWidget::currentRowChanged, title, [steps, title](int row) {
        const QListWidgetItem *item = row >= 0 ? steps->item(row) : nullptr;
        title->setText(item ? item->text() : QString());
    });

    auto *page = new QVBoxLayout;
    page->addWidget(title);
    page->addWidget(pages, 1);
    auto *body = new QHBoxLayout;
    // A given step area must already contain the list, which is not added separately.
    body->addWidget(stepArea ? stepArea : steps);
    body->addLayout(page, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : left)
        buttons->addWidget(button);
    buttons->addStretch(1);
    for (QPushButton *button : steppers)
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    window->resize(kWindowSize);
    return title;
}

} // namespace WizardFrame
