#pragma once

// The grid's rules that depend on no widget: which controls a state enables, page arithmetic, the
// status text, column widths and the split of the grid and editor panes.

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

// Controls of the edit, reload and paging bars that a grid state enables.
struct GridControlEnables
{
    bool add, del, post, cancel, reload, stop, paging;
    bool operator==(const GridControlEnables &) const = default;
};
// Nothing for a state outside browse .. batch edit (such a state changes no control).
std::optional<GridControlEnables> ControlEnablesForState(int state, bool editable);

// Pages of a count at a number of records per page; 1 page without a positive records per page.
int64_t PageCountFor(int64_t recordCount, int64_t recordsPerPage);
// The page that keeps the first record of the current page after the records per page change.
int64_t PageAfterLimitChange(int64_t page, int64_t oldRecordsPerPage, int64_t newRecordsPerPage);
// The page typed into the page field, read as a decimal number's integer part; what no 64-bit page can
// hold is cut to its bounds.
int64_t PageFromFieldText(const QString &text);
// The highest page whose last row still has a 64-bit number at that many records per page.
int64_t LastAddressablePage(int64_t recordsPerPage);
// Records per page from the limit editor: off is no limit (-1); a text that is no number, or 0, takes the
// preference; typed into the field, a value above 2147483647 is cut to it.
int64_t RecordsPerPageFromLimitEditor(bool limitOn, const QString &text, bool fromTextField, int64_t current,
                                      int64_t preference);
// The records per page of the preferences (1000 without a main controller).
int64_t PreferredRecordsPerPage();

// The status text as its localisation key and arguments; no key: the text stays as it is.
struct StatusText
{
    QString key;
    QVariantList args;
    bool operator==(const StatusText &) const = default;
};
StatusText PageStatusText(int state, int64_t page, int64_t recordsPerPage, int64_t rows, int64_t selectedRow);
QString LocalizedStatusText(const StatusText &status);

// Width of a column without a remembered width.
int DefaultWidthForColumn(const QString &identifier, int defaultColumnWidth);
// The widest text a date or time field's values take, for a default width that shows them whole;
// empty for other fields.
class SQLDatasetField;
QString WidestTemporalText(const SQLDatasetField &field);
// "DefaultColumnWidth" of the preferences, 100 when absent.
int PreferredDefaultColumnWidth();

// Heights of the grid (upper) and editor (lower) panes after the split view's height changed.
struct PaneHeights
{
    int upper, lower;
    bool operator==(const PaneHeights &) const = default;
};
inline constexpr int kEditorPaneMinHeight = 86;
PaneHeights ResizeGridAndEditorPanes(int oldUpper, int oldLower, int oldHeight, int newHeight, int divider);

// The control a form shows for a field, with its height and the vertical step to the next row.
struct FormControlLayout
{
    enum class Kind { ImageView, TextView, TextField, ComboBox, TextFieldWithButton };
    enum class Button { None, Set, File, Datetime, ForeignKey };
    Kind kind;
    Button button = Button::None;
    int height;
    int step;
    bool numberFormatter = false;
    bool operator==(const FormControlLayout &) const = default;
};
// lineHeight: the default line height of the preference grid font; 0 with the small system font.
// comboSpacing: the combo box's vertical intercell spacing.
FormControlLayout FormControlLayoutForField(const SQLDatasetField &field, bool editable, bool datetimePicker,
                                            int lineHeight, int comboSpacing = 2);
// An editable column with a foreign-key picker: its plain text field gets the picker's button;
// every other control stays as it is.
FormControlLayout FormControlLayoutWithForeignKeyPicker(const FormControlLayout &layout);

// The number typed into a width or height dialog (leading number; 0 when cancelled or none).
float GridDialogNumber(const std::optional<QString> &answer);
