#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class QAbstractItemView;
class QLineEdit;
class QPlainTextEdit;

// A floating panel for editing a long text of a field or a table cell; OK applies it. Clicking
// anywhere else closes it without applying. The panel frees itself when it closes.
class TextSelection : public QWidget
{
    Q_OBJECT
public:
    // Stands on top of the field, as wide as it.
    explicit TextSelection(QLineEdit *textField);
    // Hangs below the cell, kept inside the screen's available area.
    TextSelection(QAbstractItemView *tableView, int column, int row, const QString &value);

    void OKButton();
    void CancelButton();

    QPlainTextEdit *txtContent = nullptr;

    // Top-left of a panel of the given size hung below a cell whose lower-left corner is given.
    static QPoint panelPositionBelowCell(const QPoint &cellBottomLeft, const QSize &panel,
                                         const QRect &available);

signals:
    void TextSelectionWillClose(TextSelection *panel);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit TextSelection(QWidget *owner, const QString &value);

    QPointer<QLineEdit> m_textField;
    QPointer<QAbstractItemView> m_tableView;
    int m_col = -1;
    int m_row = -1;
};
