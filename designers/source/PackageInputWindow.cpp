/*
 * Lays out by hand a dialog that picks a package unit and collects its parameter values as text.
 * The constructor creates no controls, so setupInputWindow has to be called with a key before the
 * window is shown. Choosing another unit calls it again, which replaces every control and the
 * stored label and field lists. After the dialog closes, the caller reads selectedProc and
 * typedValues, which describe the same unit.
 */
#include "designers/source/PackageInputWindow.h"

#include "platform/Localized.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PackageInputWindow::PackageInputWindow(const PackageProcList &procList, const QString &titleKey,
                                       QWidget *parent)
    : QDialog(parent), m_procList(procList)
{
    setObjectName(QStringLiteral("paramInputWindow"));
    setWindowTitle(Localized(titleKey));
    move(400, 350);
}

// One text per field from top to bottom, with no entry for the result. An empty field gives an
// empty string, so the count still fits the parameters.
QStringList PackageInputWindow::typedValues() const
{
    QStringList values;
    for (QLineEdit *field : m_textFieldArray)
        values << field->text();
    return values;
}

void PackageInputWindow::setupInputWindow(const QString &key)
{
    m_textLabelArray.clear();
    m_textFieldArray.clear();
    m_selectedProc = key;
    // The pop-up that asks for the rebuild may be in its own signal: the old controls go later.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Detaching the old controls at once keeps them out of the later search for children to
        // show; deleteLater alone would leave them in the dialog until the event loop runs.
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    // An unknown key gives an empty list, and with it a window that has no value rows.
    const QList<FunctionParameter> parameters = m_procList.value(key).second;
    const int n = int(parameters.size());
    const int r = std::any_of(parameters.begin(), parameters.end(),
                              [](const FunctionParameter &p) { return p.returnValue; })
                      ? 1
                      : 0;
    // Each value row takes 27 pixels. With three parameters of which one is the result, the height
    // is 2 * 27 + 110 = 164.
    const int height = (n - r) * 27 + 110;
    // The geometry counts from the bottom up; y is the distance of a control's bottom edge.
    const auto place = [height](QWidget *widget, int x, int y, int w, int h) {
        widget->setGeometry(x, height - y - h, w, h);
    };
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    int widest = 0;
    QList<int> rows;
    for (int i = 0; i < n; ++i) {
        if (parameters[i].returnValue)
            continue;
        auto *label = new QLabel(parameters[i].name.toString(), this);
        label->setFont(small);
        label->setTextFormat(Qt::PlainText);
        label->adjustSize();
        // The distance from the bottom shrinks as i grows, so the rows run downwards. With n = 3
        // and the result at index 0, the two labels sit at 79 and 52, below the pop-up at 103.
        place(label, 20, (n - i) * 27 + 25, label->width(), 19);
        widest = std::max(widest, label->width());
        m_textLabelArray << label;
        // Keeps the parameter index, so that the field made later lands on the same line as its
        // label even though the result was skipped.
        rows << i;
    }
    m_popUp = new QComboBox(this);
    m_popUp->setObjectName(QStringLiteral("procedurePopUp"));
    m_popUp->addItems(m_procList.keys());
    m_popUp->setCurrentText(key);
    m_popUp->adjustSize();
    const int popUpWidth = std::max(82, m_popUp->width());
    place(m_popUp, 20, (n - r) * 27 + 49, popUpWidth, 25);
    // The window is extra + 348 wide and the pop-up starts at 20. A pop-up of 400 beside labels of
    // 60 gives extra = 92 and a width of 440, which leaves 20 pixels on the right; a narrow pop-up
    // lets the widest label decide.
    const int extra = popUpWidth > widest + 308 ? popUpWidth - 308 : widest;
    auto *ok = new QPushButton(Localized(QStringLiteral("ok")), this);
    ok->setObjectName(QStringLiteral("paramInputOkButton"));
    place(ok, extra + 250, 12, 82, 25);
    ok->setDefault(true);
    auto *cancel = new QPushButton(Localized(QStringLiteral("cancel")), this);
    cancel->setObjectName(QStringLiteral("paramInputCancelButton"));
    place(cancel, extra + 158, 12, 92, 25);
    cancel->setAutoDefault(false);
    // Tab walks the value fields only, the last one leading back to the first.
    ok->setFocusPolicy(Qt::ClickFocus);
    cancel->setFocusPolicy(Qt::ClickFocus);
    m_popUp->setFocusPolicy(Qt::ClickFocus);
    for (int row = 0; row < rows.size(); ++row) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("paramField%1").arg(row));
        field->setFont(small);
        // The fields are placed after the label loop because they all start to the right of the
        // widest label.
        place(field, widest + 28, (n - rows[row]) * 27 + 23, extra - widest + 300, 19);
        if (!m_textFieldArray.isEmpty())
            QWidget::setTabOrder(m_textFieldArray.last(), field);
        m_textFieldArray << field;
    }
    // The top edge stays where it was.
    const int top = geometry().top();
    setFixedSize(extra + 348, height);
    move(x(), top);
    // Children added to a dialog that is already visible stay hidden until they are shown.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_popUp, &QComboBox::textActivated, this, [this](const QString &chosen) {
        // textActivated comes only from the user's choice. Picking the current unit again does
        // nothing, so the values already typed survive.
        if (m_procList.contains(chosen) && chosen != m_selectedProc)
            setupInputWindow(chosen);
    });
    if (!m_textFieldArray.isEmpty())
        m_textFieldArray.first()->setFocus();
}
