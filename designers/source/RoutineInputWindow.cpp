/*
 * Builds the dialog by hand with fixed pixel geometry, runs it modally and copies the texts out in
 * the order of the inputs. Window, labels, fields and buttons belong to the dialog on the stack,
 * so nothing of them outlives the call.
 */
#include "designers/source/RoutineInputWindow.h"

#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// An empty input list still shows the window, with its buttons alone; OK then gives an empty list,
// which differs from the nullopt of Cancel.
std::optional<QStringList> RunRoutineInputWindow(const QList<RoutineArgument> &inputs,
                                                 const QString &titleKey, QWidget *parent)
{
    QDialog window(parent);
    window.setObjectName(QStringLiteral("paramInputWindow"));
    window.setWindowTitle(Localized(titleKey));
    const int n = int(inputs.size());
    QFont small = window.font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    QList<QLabel *> labels;
    int widest = 0;
    for (const RoutineArgument &input : inputs) {
        auto *label = new QLabel(input.name.toString(), &window);
        label->setFont(small);
        label->setTextFormat(Qt::PlainText);
        // Sizes the label to its text now, since the widest label decides the window width and
        // where the field column starts.
        label->adjustSize();
        widest = std::max(widest, label->width());
        labels << label;
    }
    const int height = 27 * n + 80;
    // 348 is the 20 left of the labels, 8 between the columns, 300 for a field and 20 on the
    // right.
    window.setFixedSize(widest + 348, height);
    window.move(400, 350);
    // Rows are laid out from the bottom up, the first parameter on top.
    QList<QLineEdit *> fields;
    for (int i = 0; i < n; ++i) {
        // With two inputs the height is 134, so the rows stand at y 38 and 65, 27 apart.
        const int y = height - (27 * (n - i) + 23) - 19;
        labels[i]->move(20, y);
        auto *field = new QLineEdit(&window);
        field->setObjectName(QStringLiteral("paramField%1").arg(i));
        field->setFont(small);
        field->setGeometry(widest + 28, y, 300, 19);
        fields << field;
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName(QStringLiteral("paramInputOkButton"));
    ok->setGeometry(widest + 250, height - 12 - 25, 82, 25);
    ok->setDefault(true);
    auto *cancel = new QPushButton(Localized(QStringLiteral("cancel")), &window);
    cancel->setObjectName(QStringLiteral("paramInputCancelButton"));
    cancel->setGeometry(widest + 158, height - 12 - 25, 92, 25);
    cancel->setAutoDefault(false);
    // Tab walks the fields only, the last one leading back to the first.
    ok->setFocusPolicy(Qt::ClickFocus);
    cancel->setFocusPolicy(Qt::ClickFocus);
    for (int i = 0; i + 1 < n; ++i)
        QWidget::setTabOrder(fields[i], fields[i + 1]);
    QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    if (!fields.isEmpty())
        fields.first()->setFocus();
    if (RunModal(&window) != QDialog::Accepted)
        return std::nullopt;
    QStringList values;
    for (QLineEdit *field : fields)
        values << field->text();
    return values;
}
