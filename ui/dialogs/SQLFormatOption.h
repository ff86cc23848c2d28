#pragma once

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QLineEdit;
class QPushButton;

// What the options window formats through: the SQL editor that opened it.
class SQLFormatEditor
{
public:
    virtual ~SQLFormatEditor() = default;
    // Formats the editor's SQL with "UseTabCharacter", "UpperCaseKeywords" (booleans), "TabSize" and
    // "ShortBraceLength" (numbers or digit strings).
    virtual void performBeautifySQLWithOption(const QVariantMap &options) = 0;
};

// The SQL beautifier options: Format formats the editor's SQL with the options shown, Save keeps
// them as the user's defaults under "SQLFormatOption". The window frees itself when it closes.
class SQLFormatOption : public QDialog
{
    Q_OBJECT
public:
    // The window belongs to the editor's window, which outlives the editor (a closed tab): an editor
    // that is a QObject closes the window as it goes.
    explicit SQLFormatOption(SQLFormatEditor *parentEditor, QWidget *parent = nullptr);

    void formatBtn();
    void cancelBtn();
    void saveBtn();
    void defaultBtn();

    // The stored options with the defaults filled in for absent keys.
    static QVariantMap storedOptions();
    // "TabSize" or "ShortBraceLength" of options (a number or a digit string), its default when the value
    // is out of its range or no number.
    static int numberOption(const QVariantMap &options, const QString &key);
    // Digits only; an empty text counts as 0.
    static bool isValidNumberText(const QString &text);

    QCheckBox *useTabCharacterChkBox = nullptr;
    QLineEdit *tabSizeTextField = nullptr;
    QLineEdit *shortBraceLengthTextField = nullptr;
    QCheckBox *upperCaseKeywordsChkBox = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showOptions(const QVariantMap &options);
    QVariantMap shownOptions(bool numbers) const;
    bool validate();

    SQLFormatEditor *parentEditor;
    bool run = false;
};
