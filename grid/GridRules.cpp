/*
 * Answers questions about controls, pages, status texts and layout by calculating from the
 * arguments; the preferences are read only for the default records per page and column width.
 * RecordsPerPageFromLimitEditor gives -1 for no limit, and the page functions accept that value.
 * PageStatusText picks a key and arguments, which LocalizedStatusText turns into words. A form
 * control is chosen by field type first and can then be given a foreign-key button.
 */
#include "grid/GridRules.h"

#include "access/SQLDatasetField.h"
#include "app/ApplicationFolders.h"
#include "app/PreferenceDefaults.h"
#include "grid/GridTypes.h"
#include "platform/Localized.h"

#include <climits>
#include <cmath>
#include <cstdlib>

std::optional<GridControlEnables> ControlEnablesForState(int state, bool editable)
{
    switch (state) {
    case kGridBrowse:
        // The values stand for add, del, post, cancel, reload, stop and paging, in that order;
        // editable matters only in this state.
        return GridControlEnables{editable, editable, false, false, true, false, true};
    case kGridEdit:
    case kGridInsert:
        return GridControlEnables{false, false, true, true, false, false, false};
    case kGridBatchEdit:
        return GridControlEnables{false, true, true, true, false, false, false};
    case kGridBusy:
        return GridControlEnables{false, false, false, false, false, true, false};
    default:
        return std::nullopt;
    }
}

int64_t PageCountFor(int64_t recordCount, int64_t recordsPerPage)
{
    if (recordsPerPage <= 0)
        return 1; // nothing to divide by: one page holds everything
    if (recordCount <= 0)
        return 0;
    // Rounds up: 1000 records at 1000 per page make 1 page, 1001 make 2.
    return (recordCount + recordsPerPage - 1) / recordsPerPage;
}

int64_t PageAfterLimitChange(int64_t page, int64_t oldRecordsPerPage, int64_t newRecordsPerPage)
{
    // Zero cannot be divided by, so the page stays. A negative value on either side goes to the
    // first page.
    if (newRecordsPerPage == 0)
        return page;
    if (oldRecordsPerPage < 0 || newRecordsPerPage < 0 || page < 1)
        return 1;
    // Zero-based number of the page's first record: page 5 at 100 starts at 400, which at 250 per
    // page lies on page 2. Unsigned arithmetic wraps on a huge page instead of causing signed
    // overflow.
    const uint64_t first = static_cast<uint64_t>(page - 1) * static_cast<uint64_t>(oldRecordsPerPage);
    return static_cast<int64_t>(first / static_cast<uint64_t>(newRecordsPerPage) + 1);
}

int64_t PageFromFieldText(const QString &text)
{
    // Junk reads as 0. Values outside the 64-bit range are caught before the cast, whose result
    // would be undefined for them.
    const double number = text.trimmed().toDouble();
    if (std::isnan(number))
        return 0;
    // 2^63 is the first double past INT64_MAX.
    if (number >= 9.2233720368547758e18)
        return INT64_MAX;
    if (number <= -9.2233720368547758e18)
        return INT64_MIN;
    return static_cast<int64_t>(number);
}

int64_t LastAddressablePage(int64_t recordsPerPage)
{
    // At 1000 per page this is 9223372036854775; that page times 1000 still fits.
    return recordsPerPage > 0 ? INT64_MAX / recordsPerPage : INT64_MAX;
}

int64_t PreferredRecordsPerPage()
{
    const QVariant rpp = GetPreferencesDictionary().value(QStringLiteral("rpp"));
    const int64_t value = rpp.toLongLong();
    return value > 0 ? value : 1000;
}

int64_t RecordsPerPageFromLimitEditor(bool limitOn, const QString &text, bool fromTextField, int64_t current,
                                      int64_t preference)
{
    if (!limitOn)
        return -1;
    // The field's text read as a decimal number's unsigned value: a fraction is cut, a sign or junk is 0.
    const double number = text.trimmed().toDouble();
    uint64_t value = 0;
    // Casting a double of 2^64 or more is undefined, so values are capped slightly earlier. 0.5
    // stays 0 and takes the preference.
    if (std::isfinite(number) && number >= 1)
        value = number >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(number);
    if (value == 0)
        return preference;
    if (value > static_cast<uint64_t>(INT64_MAX))
        value = static_cast<uint64_t>(INT64_MAX);
    // A typed 3000000000 becomes 2147483647, but is left alone when current is already 3000000000,
    // so confirming an unchanged field changes nothing.
    if (fromTextField && value > static_cast<uint64_t>(INT_MAX) && static_cast<int64_t>(value) != current)
        return INT_MAX;
    return static_cast<int64_t>(value);
}

StatusText PageStatusText(int state, int64_t page, int64_t recordsPerPage, int64_t rows, int64_t selectedRow)
{
    if (state == kGridInsert)
        return {QStringLiteral("newrecord"), {}};
    if (state != kGridBrowse)
        return {};
    // selectedRow counts from 0 and is negative without a selection: index 4 of 350 rows on page 2
    // gives recordofinpage with 5, 350, 2.
    const qlonglong r = rows, s = selectedRow + 1, p = page;
    if (page < 0 || recordsPerPage < 0) {
        if (rows == 0)
            return {QStringLiteral("norecord"), {}};
        if (selectedRow < 0)
            return {rows == 1 ? QStringLiteral("numrecord") : QStringLiteral("numrecords"), {r}};
        return {QStringLiteral("recordof"), {s, r}};
    }
    if (rows == 0)
        return {QStringLiteral("norecordinpage"), {p}};
    if (selectedRow < 0)
        return {rows == 1 ? QStringLiteral("numrecordinpage") : QStringLiteral("numrecordsinpage"), {r, p}};
    return {QStringLiteral("recordofinpage"), {s, r, p}};
}

QString LocalizedStatusText(const StatusText &status)
{
    QStringList arguments;
    for (const QVariant &a : status.args)
        arguments.append(QString::number(a.toLongLong()));
    return LocalizedWithArguments(status.key, arguments);
}

int DefaultWidthForColumn(const QString &identifier, int defaultColumnWidth)
{
    if (identifier == QLatin1String("query"))
        return 300;
    if (identifier == QLatin1String("message"))
        return 200;
    return defaultColumnWidth;
}

QString WidestTemporalText(const SQLDatasetField &field)
{
    // Digits are equally wide in the grid's fonts; the texts follow the session's date formats.
    if (field.typeIsOracleTimestampWithTimezone())
        return QStringLiteral("0000-00-00 00:00:00.000000000 +00:00");
    // The tests run from the longest text to the shortest, so a field that answers to several gets
    // the widest.
    if (field.typeIsOracleTimestamp() || field.typeIsTimestamp())
        return QStringLiteral("0000-00-00 00:00:00.000000");
    if (field.typeIsOracleDate() || field.typeIsDatetime())
        return QStringLiteral("0000-00-00 00:00:00");
    if (field.typeIsDate())
        return QStringLiteral("0000-00-00");
    if (field.typeIsTime())
        return QStringLiteral("00:00:00");
    return {};
}

int PreferredDefaultColumnWidth()
{
    return int(PreferenceNumber(GetPreferencesDictionary(), "DefaultColumnWidth"));
}

PaneHeights ResizeGridAndEditorPanes(int oldUpper, int oldLower, int oldHeight, int newHeight, int divider)
{
    // Each pane takes half the change; ceil and floor split an odd one without losing a pixel: 11
    // more gives 6 above and 5 below.
    const float half = static_cast<float>(newHeight - oldHeight) * 0.5f;
    int upper = oldUpper + static_cast<int>(std::ceil(half));
    int lower = oldLower + static_cast<int>(std::floor(half));
    // The editor would take more than there is: panes of 20 and 380 with a divider of 10, shrunk
    // from 410 to 350, come to -10 and 350 and are set to 0 and 340.
    if (lower > newHeight - divider) {
        upper = 0;
        lower = newHeight - divider;
    } else if (lower < kEditorPaneMinHeight) {
        lower = kEditorPaneMinHeight;
        upper = newHeight - lower - divider;
    }
    return {upper, lower};
}

FormControlLayout FormControlLayoutForField(const SQLDatasetField &f, bool editable, bool datetimePicker,
                                            int lineHeight, int comboSpacing)
{
    using Kind = FormControlLayout::Kind;
    using Button = FormControlLayout::Button;
    // Single-line controls grow with a preference font taller than the standard 19 points.
    const int fieldHeight = lineHeight > 0 && lineHeight + 6 > 19 ? lineHeight + 6 : 19;
    const bool numbers = f.typeIsNumeric() && !f.typeIsDecimal();
    // Large values keep their view in a read-only form too, so these tests come before the one for
    // editable. Oracle RAW goes to the text view.
    if (f.typeIsBLOB() && !f.typeIsOracleRAW())
        return {Kind::ImageView, Button::None, 90, 98};
    if (f.typeIsText() || f.typeIsOracleRAW() || f.typeIsOracleCLOB() || f.typeIsOracleLONG())
        return {Kind::TextView, Button::None, 72, 80};
    if (!editable)
        return {Kind::TextField, Button::None, fieldHeight, fieldHeight + 8, numbers};
    if (f.typeIsEnum()) {
        // Line height 16 with spacing 2 needs 26, so the next row is 34 further down; up to line
        // height 11 the standard 21 is enough.
        const int needed = lineHeight > 0 ? lineHeight + 2 * comboSpacing + 6 : 0;
        return needed > 21 ? FormControlLayout{Kind::ComboBox, Button::None, needed, needed + 8}
                           : FormControlLayout{Kind::ComboBox, Button::None, 21, 29};
    }
    if (f.typeIsSet() || f.typeIsFile())
        return {Kind::TextFieldWithButton, f.typeIsSet() ? Button::Set : Button::File, fieldHeight,
                fieldHeight + 8};
    if (datetimePicker && (f.typeIsTimestamp() || f.typeIsDatetime() || f.typeIsDate() || f.typeIsTime()))
        return {Kind::TextFieldWithButton, Button::Datetime, fieldHeight, fieldHeight + 8};
    return {Kind::TextField, Button::None, fieldHeight, fieldHeight + 8, numbers};
}

FormControlLayout FormControlLayoutWithForeignKeyPicker(const FormControlLayout &layout)
{
    if (layout.kind != FormControlLayout::Kind::TextField)
        return layout;
    // The copy keeps height, step and number formatter, so a numeric key column still formats its
    // text.
    FormControlLayout picked = layout;
    picked.kind = FormControlLayout::Kind::TextFieldWithButton;
    picked.button = FormControlLayout::Button::ForeignKey;
    return picked;
}

float GridDialogNumber(const std::optional<QString> &answer)
{
    if (!answer)
        return 0;
    // strtof stops at the first character that is not part of the number: 120px gives 120. A
    // cancelled dialog and a typed 0 give the same result.
    const QByteArray text = answer->trimmed().toLatin1();
    return strtof(text.constData(), nullptr);
}
