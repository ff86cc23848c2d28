/*
 * Edits the formatting options, keeps them in the user defaults and passes them to an SQL editor.
 * storedOptions lays the stored values over the defaults and brings the numbers into range before
 * they are shown. Save validates and writes without closing; Format writes nothing, but sets run
 * and closes. closeEvent then validates, and either keeps the window open or hands the options to
 * parentEditor.
 */
#include "ui/dialogs/SQLFormatOption.h"

#include "app/ApplicationFolders.h"
#include "platform/Localized.h"
#include "ui/dialogs/InputAlert.h"
#include "ui/dialogs/SQLFormatLimits.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

const QString kStoreKey = QStringLiteral("SQLFormatOption");
// storedOptions copies only keys it knows, so after renaming one of these, values saved under the
// former name are ignored.
const QString kUseTab = QStringLiteral("UseTabCharacter");
const QString kUpperCase = QStringLiteral("UpperCaseKeywords");
const QString kTabSize = QStringLiteral("TabSize");
const QString kShortBrace = QStringLiteral("ShortBraceLength");

// Defaults, stored values and numberOption all take their ranges from this table. validate() has
// its own list of fields, so a new number option has to be added in both.
const std::pair<QString, SQLFormatLimit> kNumberOptions[] = {{kTabSize, kSQLFormatTabSize},
                                                             {kShortBrace, kSQLFormatShortBraceLength}};

QVariantMap defaultOptions()
{
    QVariantMap options{{kUseTab, true}, {kUpperCase, true}};
    for (const auto &[key, limit] : kNumberOptions)
        options[key] = limit.fallback;
    return options;
}

} // namespace

SQLFormatOption::SQLFormatOption(SQLFormatEditor *parentEditor, QWidget *parent)
    : QDialog(parent), parentEditor(parentEditor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The cast finds the QObject side of the editor, if it has one. An editor that is not a
    // QObject cannot announce its end, so it has to outlive this window.
    if (auto *editor = dynamic_cast<QObject *>(parentEditor))
        connect(editor, &QObject::destroyed, this, [this] {
            // Cleared before close(), because closeEvent would otherwise call the destroyed editor
            // if run is set. The member needs this-> as the constructor's parameter has the same
            // name.
            this->parentEditor = nullptr;
            close();
        });
    useTabCharacterChkBox = new QCheckBox(tr("Use tab character"), this);
    upperCaseKeywordsChkBox = new QCheckBox(tr("Upper-case keywords"), this);
    tabSizeTextField = new QLineEdit(this);
    shortBraceLengthTextField = new QLineEdit(this);

    auto *form = new QFormLayout(this);
    form->addRow(useTabCharacterChkBox);
    form->addRow(tr("Tab size:"), tabSizeTextField);
    form->addRow(tr("Short brace length:"), shortBraceLengthTextField);
    form->addRow(upperCaseKeywordsChkBox);
    auto *buttons = new QHBoxLayout;
    const std::pair<QString, void (SQLFormatOption::*)()> actions[] = {
        {tr("Default"), &SQLFormatOption::defaultBtn},
        {tr("Save"), &SQLFormatOption::saveBtn},
        {Localized("cancel"), &SQLFormatOption::cancelBtn},
        {tr("Format"), &SQLFormatOption::formatBtn},
    };
    for (const auto &[title, action] : actions) {
        auto *button = new QPushButton(title, this);
        // Push buttons in a dialog are auto-default unless told otherwise, and Return in a text
        // field would then press one of them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
    }
    form->addRow(buttons);
    showOptions(storedOptions());
}

QVariantMap SQLFormatOption::storedOptions()
{
    QVariantMap options = defaultOptions();
    // With nothing stored the map is empty and the defaults stand; a partial map replaces just the
    // options it holds.
    const QVariantMap stored = GetUserDefaultValue(0, kStoreKey).toMap();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (options.contains(it.key()))
            options[it.key()] = it.value();
    // A stored tab size of 500 is shown as 4, its fallback.
    for (const auto &[key, limit] : kNumberOptions)
        options[key] = numberOption(options, key);
    return options;
}

int SQLFormatOption::numberOption(const QVariantMap &options, const QString &key)
{
    for (const auto &[name, limit] : kNumberOptions) {
        if (name != key)
            continue;
        // Format hands over the texts as typed; an absent value or an empty text counts as 0.
        const QVariant value = options.value(key);
        // An empty text has to be caught before the conversion, which fails on it and would give
        // the fallback instead of 0.
        if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return 0;
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        // For the tab size "12" gives 12, while "100" and "abc" both give 4.
        return ok ? limit.within(number) : limit.fallback;
    }
    return 0;
}

// An empty text passes, since there is no character to fail the test.
bool SQLFormatOption::isValidNumberText(const QString &text)
{
    // ASCII digits only: other decimal digits would not convert to the number they show.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void SQLFormatOption::showOptions(const QVariantMap &options)
{
    useTabCharacterChkBox->setChecked(options.value(kUseTab).toBool());
    upperCaseKeywordsChkBox->setChecked(options.value(kUpperCase).toBool());
    tabSizeTextField->setText(QString::number(options.value(kTabSize).toLongLong()));
    shortBraceLengthTextField->setText(QString::number(options.value(kShortBrace).toLongLong()));
}

// The store keeps numbers; the editor reads either, so Format hands it the texts as typed.
QVariantMap SQLFormatOption::shownOptions(bool numbers) const
{
    // toInt gives 0 for an empty field. Numbers are asked for only after validate() has accepted
    // both fields, so other texts fit an int.
    const auto number = [numbers](const QLineEdit *field) {
        return numbers ? QVariant(field->text().toInt()) : QVariant(field->text());
    };
    return {{kUseTab, useTabCharacterChkBox->isChecked()},
            {kUpperCase, upperCaseKeywordsChkBox->isChecked()},
            {kTabSize, number(tabSizeTextField)},
            {kShortBrace, number(shortBraceLengthTextField)}};
}

// The key of the refusal a field's text earns, or an empty string when the text is a number in range.
static QString refusalOf(const QString &text, const SQLFormatLimit &limit)
{
    if (!SQLFormatOption::isValidNumberText(text))
        return QStringLiteral("inputnotnumerical");
    // Empty counts as 0, which both ranges hold. A number too long for 64 bits clears ok and gets
    // the range refusal, just as "100" does for the tab size.
    bool ok = text.isEmpty();
    const qlonglong number = ok ? 0 : text.toLongLong(&ok);
    return ok && limit.holds(number) ? QString() : QString::fromLatin1(limit.refusalKey);
}

bool SQLFormatOption::validate()
{
    const std::pair<QLineEdit *, SQLFormatLimit> fields[] = {
        {tabSizeTextField, kSQLFormatTabSize}, {shortBraceLengthTextField, kSQLFormatShortBraceLength}};
    // Stops at the first refused field, so the user sees one alert and lands on the text it is
    // about.
    for (const auto &[field, limit] : fields) {
        const QString refusal = refusalOf(field->text(), limit);
        if (refusal.isEmpty())
            continue;
        AlertInvalidInput(refusal);
        field->setFocus();
        field->selectAll();
        return false;
    }
    return true;
}

void SQLFormatOption::formatBtn()
{
    // Marks the request only; close() leads to closeEvent, which does the checking and the
    // hand-over.
    run = true;
    close();
}

void SQLFormatOption::cancelBtn()
{
    close();
}

void SQLFormatOption::saveBtn()
{
    if (!validate())
        return;
    SetUserDefaultValue(kStoreKey, shownOptions(true));
    SynchronizeUserDefault();
}

void SQLFormatOption::defaultBtn()
{
    // Changes the fields but not the store, which keeps its values until Save.
    showOptions(defaultOptions());
}

void SQLFormatOption::closeEvent(QCloseEvent *event)
{
    if (run && !validate()) {
        // Reset so that a later Cancel or title-bar close is not taken for Format and held up by
        // the same refusal.
        run = false;
        event->ignore();
        return;
    }
    // Reached with run set only when both fields are valid. Without an editor, Format just closes
    // the window.
    if (run && parentEditor)
        parentEditor->performBeautifySQLWithOption(shownOptions(false));
    QDialog::closeEvent(event);
}
