// The primary key properties window as an opener runs it: the object and a version, a delegate with
// and one without the save slot, OK and Cancel; its fields by version and its digits-only fill factor.
#include "designers/common/PrimaryKeyPropertiesWindowController.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs the primary key properties window modally with a scripted user and reads the outcome from
// the edited object, the return value and a recording delegate. The script is queued first, then
// the modal run blocks until the script clicks OK or Cancel. The window works on the caller's
// object through a pointer, so OK shows up in that object and Cancel must leave it alone. This
// printer stands outside the anonymous namespace so that googletest finds it by argument-dependent
// lookup and prints the fields on a mismatch.
void PrintTo(const PrimaryKeyProperties &p, std::ostream *out)
{
    *out << '{' << p.name.toStdString() << ", " << p.tablespace.toStdString() << ", "
         << p.fillFactor.toStdString() << ", " << p.deferrable << ", " << p.deferred << '}';
}

namespace {

// Q_OBJECT makes the slot known to the meta-object system, and for a class defined in a .cpp that
// needs the .moc include at the end. Each call is appended, so a test can count calls as well as
// compare values.
class SavingDelegate : public QObject
{
    Q_OBJECT
public:
    QList<PrimaryKeyProperties> saved;
public slots:
    void savePrimaryKeyProperties(PrimaryKeyProperties properties) { saved << properties; }
};

// Opens the window modally as an opener does and plays the user's part once it shows.
qint64 runWith(PrimaryKeyPropertiesWindowController &window,
               const std::function<void(PrimaryKeyPropertiesWindowController &)> &user)
{
    // Must be queued before runModal, which does not return until the window is closed; the zero
    // timer fires once the modal event loop runs. A script therefore has to end by clicking a
    // button that closes the window.
    QTimer::singleShot(0, &window, [&window, user] { user(window); });
    return window.runModal();
}

void typeInto(QLineEdit *field, const QString &text)
{
    // Clearing by keys also serves an empty text, for which keyClicks sends nothing. Key events
    // pass through the field's input filter, which setText would bypass.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void click(PrimaryKeyPropertiesWindowController &window, const char *button)
{
    QTest::mouseClick(window.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
}

TEST(PrimaryKeyPropertiesFields, HiddenByVersion)
{
    // The pairs 89999 and 90000, 80199 and 80200, 79999 and 80000 sit on both sides of each limit.
    // Version 0 shows all the fields while version 1 hides them, so zero is not treated as a very
    // old server.
    struct Case
    {
        int64_t version;
        PrimaryKeyPropertiesFields shown;
    } cases[] = {
        {0, {true, true, true}},        {90000, {true, true, true}},    {110204, {true, true, true}},
        {89999, {false, true, true}},   {85000, {false, true, true}},   {80200, {false, true, true}},
        {80199, {false, false, true}},  {80100, {false, false, true}},  {80000, {false, false, true}},
        {79999, {false, false, false}}, {70400, {false, false, false}}, {1, {false, false, false}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PrimaryKeyPropertiesFieldsFor(c.version), c.shown) << c.version;
        PrimaryKeyProperties properties;
        PrimaryKeyPropertiesWindowController window(&properties, c.version);
        // The window is never shown here, so isVisible would be false for each child; isHidden
        // tells whether the widget itself was hidden.
        EXPECT_FALSE(window._nameTextField->isHidden()) << c.version;
        EXPECT_EQ(!window._deferrableButton->isHidden(), c.shown.deferrableBoxes) << c.version;
        EXPECT_EQ(!window._deferredButton->isHidden(), c.shown.deferrableBoxes) << c.version;
        EXPECT_EQ(!window._fillFactorTextField->isHidden(), c.shown.fillFactor) << c.version;
        EXPECT_EQ(!window._fillFactorLabel->isHidden(), c.shown.fillFactor) << c.version;
        EXPECT_EQ(!window._tablespaceTextField->isHidden(), c.shown.tablespace) << c.version;
        EXPECT_EQ(!window._tablespaceLabel->isHidden(), c.shown.tablespace) << c.version;
    }
}

TEST(PrimaryKeyPropertiesWindow, ShowsTheObjectAndOKHandsTheEditsToTheDelegate)
{
    PrimaryKeyProperties properties{"PK_EMP", "USERS", "80", true, false};
    PrimaryKeyPropertiesWindowController window(&properties, 110204);
    SavingDelegate delegate;
    window.setDelegate(&delegate);
    const qint64 answer = runWith(window, [](PrimaryKeyPropertiesWindowController &w) {
        EXPECT_EQ(w._nameTextField->text(), "PK_EMP");
        EXPECT_EQ(w._tablespaceTextField->text(), "USERS");
        EXPECT_EQ(w._fillFactorTextField->text(), "80");
        EXPECT_TRUE(w._deferrableButton->isChecked());
        EXPECT_FALSE(w._deferredButton->isChecked());
        // Under Xvfb with KORVANE_SCREENSHOT_DIR set, the window as opened is kept as a picture.
        if (const QString folder = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            EXPECT_TRUE(w.grab().save(QDir(folder).filePath("primary-key-properties.png")));
        }
        typeInto(w._nameTextField, "PK_EMPLOYEES");
        typeInto(w._tablespaceTextField, "");
        // Anything but digits stays out of the fill factor.
        typeInto(w._fillFactorTextField, "7'; drop table x --0");
        w._deferredButton->setChecked(true);
        click(w, "okButton");
    });
    EXPECT_EQ(answer, 0) << "OK sets no user action";
    // Of the keys in "7'; drop table x --0" just the 7 and the 0 get in, which leaves 70. The
    // cleared tablespace is stored as empty and does not fall back to USERS.
    const PrimaryKeyProperties expected{"PK_EMPLOYEES", "", "70", true, true};
    EXPECT_EQ(properties, expected);
    // Stops before saved[0] would read from an empty list.
    ASSERT_EQ(delegate.saved.size(), 1);
    EXPECT_EQ(delegate.saved[0], expected);
}

TEST(PrimaryKeyPropertiesWindow, WithoutTheSlotOrOnCancelNoDelegateIsCalled)
{
    SavingDelegate withSlot;
    EXPECT_TRUE(PrimaryKeyPropertiesWindowController::respondsToSavePrimaryKeyProperties(&withSlot));
    QObject plain;
    EXPECT_FALSE(PrimaryKeyPropertiesWindowController::respondsToSavePrimaryKeyProperties(&plain));
    EXPECT_FALSE(PrimaryKeyPropertiesWindowController::respondsToSavePrimaryKeyProperties(nullptr));

    // A delegate without the slot: the object is still updated.
    PrimaryKeyProperties properties{"PK_A", "", "", false, false};
    {
        PrimaryKeyPropertiesWindowController window(&properties, 85000);
        window.setDelegate(&plain);
        runWith(window, [](PrimaryKeyPropertiesWindowController &w) {
            typeInto(w._nameTextField, "PK_B");
            typeInto(w._fillFactorTextField, "90");
            click(w, "okButton");
        });
    }
    EXPECT_EQ(properties, (PrimaryKeyProperties{"PK_B", "", "90", false, false}));

    // Cancel after typing leaves the object as it was and calls no one.
    SavingDelegate delegate;
    // Version 0 shows all the fields, so the script can fill in the tablespace and tick a box
    // before it cancels.
    PrimaryKeyPropertiesWindowController window(&properties, 0);
    window.setDelegate(&delegate);
    runWith(window, [](PrimaryKeyPropertiesWindowController &w) {
        typeInto(w._nameTextField, "PK_C");
        typeInto(w._tablespaceTextField, "TEMP");
        w._deferrableButton->setChecked(true);
        click(w, "cancelButton");
    });
    // Still the values stored by the first window, so typing alone does not write to the object.
    // The delegate does have the slot this time, so its empty list is due to Cancel.
    EXPECT_EQ(properties, (PrimaryKeyProperties{"PK_B", "", "90", false, false}));
    EXPECT_TRUE(delegate.saved.isEmpty());
}

} // namespace

#include "PrimaryKeyPropertiesTest.moc"
