#pragma once

// The small windows that fill date and time cells and server-file (BFILE) cells of a grid or its form:
// floating tool windows anchored under the cell, closed by OK, Cancel or a click elsewhere.

#include "access/FileObject.h"

#include <QDateTime>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QCalendarWidget;
class QComboBox;
class QDialogButtonBox;
class QDateTimeEdit;
class QLineEdit;
class QTimeEdit;
class SQLDatasetField;
class SQLDatasetView;

// Whether a field is of a date or time kind, whose cells and controls open the picker.
bool TakesDatetimePicker(const SQLDatasetField &field);
// The text a picker writes into a date or time field (empty for a field of no such kind), and the
// moment it opens at for the cell's value (the current moment for a value that does not parse).
QString DatetimePickerText(const SQLDatasetField &field, const QDateTime &date);
QDateTime DatetimePickerStart(const SQLDatasetField &field, const QVariant &value, const QDateTime &now);

// Where a picker window of the given size goes: its top-left corner at the anchor, moved left until
// its right edge meets the right edge of the screen's available area and up until its bottom meets
// that area's bottom.
QPoint PickerWindowTopLeft(const QPoint &anchor, const QSize &size, const QRect &available);

// The anchor of a picker: the bottom-left corner of the cell (or form control) in global coordinates.
QPoint PickerAnchorUnder(const QWidget *view, const QRect &cellRect);

// A picker window: tool window, placed under its anchor, closing itself when it loses activation.
class GridPickerWindow : public QWidget
{
    Q_OBJECT
public:
    explicit GridPickerWindow(QWidget *parent);
    void showAt(const QPoint &anchor);

signals:
    void closing();

protected:
    QDialogButtonBox *okAndCancel();
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};

class DatetimePicker : public GridPickerWindow
{
    Q_OBJECT
public:
    // Picker types: 0 date and time, 1 date, 2 time.
    static bool DatetimePickerAvailable() { return true; }

    DatetimePicker(SQLDatasetView *delegate, QWidget *view, int type, int column, int64_t row);

    void setDatetime(const QDateTime &date);
    QDateTime datetime() const;
    SQLDatasetView *delegate() const;
    int column() const { return m_col; }
    int64_t row() const { return m_row; }
    int type() const { return m_type; }

    void OK();
    void Cancel();

    QCalendarWidget *graphDatetimePicker = nullptr;
    QTimeEdit *graphTimePicker = nullptr;
    QDateTimeEdit *txtDatetimePicker = nullptr;

private:
    void graphicalChanged();
    void textualChanged();

    QPointer<SQLDatasetView> m_delegate;
    int m_type;
    int m_col;
    int64_t m_row;
};

class FileSelection : public GridPickerWindow
{
    Q_OBJECT
public:
    FileSelection(SQLDatasetView *grid, QWidget *view, const FileObject &value,
                  const QStringList &directoryOptions, int column, int64_t row);

    void OKButton();
    void CancelButton();
    int column() const { return m_col; }
    int64_t row() const { return m_row; }

    QComboBox *comboDirectory = nullptr;
    QLineEdit *txtFileName = nullptr;

private:
    QPointer<SQLDatasetView> m_datasetView;
    int m_col;
    int64_t m_row;
};
