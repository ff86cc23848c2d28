// The physical attributes sheet: the checks OK runs and their order, the option masks, the
// write-back, and the sheet itself over a model (units kept, Cancel restoring, alerts).
#include "designers/common/PhysicalAttributes.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Covers the physical attributes at two levels: plain form values go through the OK check, the
// option masks and the model write-back, then real sheets run over a model. The helper here fills
// a form by member pointer, so a case names the fields it sets and the others keep their defaults.
// The sheet tests reach widgets by control id, type or press OK and Cancel, then read the model,
// the result code and the alert. Each declares its model before its sheet, because the sheet is
// given a pointer to it and has to be destroyed first.
PhysicalAttributesForm
formWith(std::initializer_list<std::pair<QString PhysicalAttributesForm::*, QString>> texts)
{
    PhysicalAttributesForm f;
    for (const auto &[field, text] : texts)
        f.*field = text;
    return f;
}

using F = PhysicalAttributesForm;

TEST(PhysicalAttributesForm, OKRefusesTheFirstBadFieldInOrder)
{
    // Shared by the cases with a sign, a decimal point or a leading blank. The digits test comes
    // ahead of the range test, so -1 is refused as not numerical and not as outside 0 to 99.
    const PhysicalAttributesRefusal notNumerical100 = {QStringLiteral("inputnotnumerical"), kPAPctFree};
    struct Case
    {
        const char *what;
        PhysicalAttributesForm form;
        // Empty means the form passes. A refusal pairs a message key with the control at fault,
        // and that control is itself empty when two fields clash, as 60 and 50 do with a sum of
        // 110, while 50 and 50 make exactly 100 and pass.
        std::optional<PhysicalAttributesRefusal> refusal;
    } cases[] = {
        {"all empty", F(), std::nullopt},
        {"99 and 0", formWith({{&F::pctFree, "99"}, {&F::pctUsed, "0"}}), std::nullopt},
        {"PCTFREE 100", formWith({{&F::pctFree, "100"}}),
         PhysicalAttributesRefusal{"inputmustbetween0and99", kPAPctFree}},
        {"PCTUSED 120", formWith({{&F::pctUsed, "120"}}),
         PhysicalAttributesRefusal{"inputmustbetween0and99", kPAPctUsed}},
        {"60 and 50", formWith({{&F::pctFree, "60"}, {&F::pctUsed, "50"}}),
         PhysicalAttributesRefusal{"freeusedsummustbe100", std::nullopt}},
        {"50 and 50", formWith({{&F::pctFree, "50"}, {&F::pctUsed, "50"}}), std::nullopt},
        {"minus one", formWith({{&F::pctFree, "-1"}}), notNumerical100},
        {"one and a half", formWith({{&F::pctFree, "1.5"}}), notNumerical100},
        {"leading blank", formWith({{&F::pctFree, " 1"}}), notNumerical100},
        {"the sum before INITRANS", formWith({{&F::pctFree, "60"}, {&F::pctUsed, "50"}, {&F::iniTrans, "x"}}),
         PhysicalAttributesRefusal{"freeusedsummustbe100", std::nullopt}},
        {"NEXT after INITIAL", formWith({{&F::initial, "1x"}, {&F::next, "y"}}),
         PhysicalAttributesRefusal{"inputnotnumerical", kPAInitial}},
        {"units are free text", formWith({{&F::initialUnit, "whatever"}, {&F::nextUnit, "M B"}}),
         std::nullopt},
        {"letters in MAXEXTENTS", formWith({{&F::maxExtents, "many"}}),
         PhysicalAttributesRefusal{"inputnotnumerical", kPAMaxExtents}},
        {"FREELIST GROUPS last", formWith({{&F::freelistGroups, "2 "}}),
         PhysicalAttributesRefusal{"inputnotnumerical", kPAFreelistGroups}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckPhysicalAttributesForm(c.form), c.refusal) << c.what;

    // The unlimited flag takes MAXEXTENTS out of the check: the same "many" that the table above
    // sees refused passes here.
    PhysicalAttributesForm unlimited = formWith({{&F::maxExtents, "many"}});
    unlimited.maxUnlimited = true;
    EXPECT_EQ(CheckPhysicalAttributesForm(unlimited), std::nullopt);
}

TEST(PhysicalAttributesForm, OptionMasksDisableTheirControls)
{
    using L = QList<PhysicalAttributesControl>;
    EXPECT_EQ(ControlsDisabledByOptions(0), L{});
    EXPECT_EQ(ControlsDisabledByOptions(1), (L{kPAPctUsed, kPAMaxTrans, kPAFreelists}));
    // The masks build on each other: going from 1 to 3 adds INITRANS and FREELIST GROUPS, and
    // going to 7 adds the buffer pool. QList compares by position, so the order of the returned
    // controls is checked as well.
    EXPECT_EQ(ControlsDisabledByOptions(3),
              (L{kPAPctUsed, kPAIniTrans, kPAMaxTrans, kPAFreelists, kPAFreelistGroups}));
    EXPECT_EQ(ControlsDisabledByOptions(7),
              (L{kPAPctUsed, kPAIniTrans, kPAMaxTrans, kPABufferPool, kPAFreelists, kPAFreelistGroups}));
}

TEST(PhysicalAttributesForm, WriteBackAndReadBackAgree)
{
    TAdmPhysicalAttributes model;
    PhysicalAttributesForm f = formWith({{&F::pctFree, "20"},
                                         {&F::initial, "10"},
                                         {&F::initialUnit, "M"},
                                         {&F::maxExtents, "ignored"},
                                         {&F::bufferPool, "KEEP"}});
    // The flag wins over the text at write-back, so "ignored" does not reach the model and
    // UNLIMITED is stored in its place.
    f.maxUnlimited = true;
    WritePhysicalAttributesForm(f, &model);
    EXPECT_EQ(model.maxExtents(), "UNLIMITED");
    EXPECT_EQ(model.bufferPool(), "KEEP");
    EXPECT_EQ(model.initialExtentUnit(), "M");
    // Reading back turns UNLIMITED into the flag with an empty text, so the leftover text has to
    // go before the two forms can be equal.
    f.maxExtents.clear();
    EXPECT_EQ(FormOfPhysicalAttributes(&model), f);

    // A default form overwrites what the model held: KEEP gives way to DEFAULT and a PCTFREE of 20
    // to an empty text, and the model still reads back as a default form.
    WritePhysicalAttributesForm(F(), &model);
    EXPECT_EQ(model.bufferPool(), "DEFAULT");
    EXPECT_EQ(model.pctFree(), "");
    EXPECT_EQ(FormOfPhysicalAttributes(&model), F());
}

// Holds static helpers and no state, so each test starts from its own model and sheet.
class PhysicalAttributesSheet : public ::testing::Test
{
protected:
    // Gives null for a control that is not a line edit, such as a combo box.
    static QLineEdit *field(PhysicalAttributes &sheet, PhysicalAttributesControl which)
    {
        return qobject_cast<QLineEdit *>(sheet.control(which));
    }
    // Shown and active, so that the keyboard and the mouse move the focus as the user's do.
    static bool showActive(PhysicalAttributes &sheet)
    {
        sheet.show();
        sheet.activateWindow();
        // Activation is asynchronous. The wait returns false when it times out, and callers stop
        // on that, since focus checks mean nothing in an inactive window.
        return QTest::qWaitForWindowActive(&sheet);
    }
    // Null while the sheet has no alert among its children, which the tests read as nothing having
    // been refused.
    static QMessageBox *alert(PhysicalAttributes &sheet)
    {
        return sheet.findChild<QMessageBox *>("physicalAttributesAlert");
    }
};

TEST_F(PhysicalAttributesSheet, OKOverAnUntouchedSheetKeepsTheModelsUnits)
{
    TAdmPhysicalAttributes model;
    model.setInitialExtent("10");
    model.setInitialExtentUnit("M");
    model.setNextExtent("512");
    // An empty unit is a value of its own and must come back empty after OK, not replaced by some
    // default.
    model.setNextExtentUnit("");
    model.setMaxExtents("UNLIMITED");
    PhysicalAttributes sheet(&model);
    sheet.OKButton();
    EXPECT_EQ(sheet.result(), 1);
    EXPECT_FALSE(alert(sheet));
    EXPECT_EQ(model.initialExtentUnit(), "M");
    EXPECT_EQ(model.nextExtentUnit(), "");
    EXPECT_EQ(model.maxExtents(), "UNLIMITED");
    EXPECT_FALSE(sheet.changed());
}

TEST_F(PhysicalAttributesSheet, ARefusalKeepsTheModelAndSelectsTheField)
{
    TAdmPhysicalAttributes model;
    model.setPctFree("10");
    PhysicalAttributes sheet(&model);
    sheet.show();
    QLineEdit *pctFree = field(sheet, kPAPctFree);
    // The text is set without moving the focus, so the refusal comes from the OK check and not
    // from leaving the field.
    pctFree->setText("100");
    sheet.OKButton();
    // Stops the test here on failure, because the next line dereferences the alert.
    ASSERT_TRUE(alert(sheet));
    EXPECT_EQ(alert(sheet)->informativeText(), Localized("inputmustbetween0and99"));
    EXPECT_EQ(pctFree->selectedText(), "100");
    EXPECT_EQ(model.pctFree(), "10");
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(PhysicalAttributesSheet, CancelShowsTheModelAgainAndTypingMarksChanged)
{
    TAdmPhysicalAttributes model;
    model.setPctFree("10");
    PhysicalAttributes sheet(&model);
    sheet.show();
    QLineEdit *pctFree = field(sheet, kPAPctFree);
    // With the old text selected, the typed 30 replaces the 10. Real key events are sent because
    // the test is about typing marking the sheet as changed.
    pctFree->selectAll();
    QTest::keyClicks(pctFree, "30");
    EXPECT_TRUE(sheet.changed());
    sheet.CloseButton();
    EXPECT_EQ(sheet.result(), 0);
    EXPECT_EQ(pctFree->text(), "10");
    EXPECT_EQ(model.pctFree(), "10");

    EXPECT_FALSE(alert(sheet));

    // Mask 3 disables INITRANS but leaves the buffer pool enabled, which takes mask 7 to disable.
    sheet.setUIOptions(3);
    for (PhysicalAttributesControl enabled :
         {kPAPctFree, kPAInitial, kPANext, kPAMinExtents, kPAMaxExtents, kPAPctIncrease, kPABufferPool})
        EXPECT_TRUE(sheet.control(enabled)->isEnabled()) << enabled;
    EXPECT_FALSE(sheet.control(kPAIniTrans)->isEnabled());
}

TEST_F(PhysicalAttributesSheet, LeavingANumberFieldWithMoreThanDigitsIsRefusedThere)
{
    struct Case
    {
        PhysicalAttributesControl control;
        const char *typed;
        bool refused;
        bool byClick = false; // leaves by a click on the PCTUSED field, else by Tab
    };
    // The unit boxes take any text; an empty field or plain digits pass.
    const Case cases[] = {{kPAIniTrans, "1.5", true},      {kPAMaxExtents, "-1", true},
                          {kPAPctFree, " 7", true},        {kPAFreelistGroups, "x", true},
                          {kPAIniTrans, "9a", true, true}, {kPAFreelists, "12", false},
                          {kPAMinExtents, "", false},      {kPAInitialUnit, "MB", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TAdmPhysicalAttributes model;
        // A known value that none of the cases types, so a write to the model would show at the
        // end.
        model.setIniTrans("2");
        PhysicalAttributes sheet(&model);
        ASSERT_TRUE(showActive(sheet));
        QWidget *control = sheet.control(c.control);
        auto *edit = qobject_cast<QLineEdit *>(control);
        // Unit controls are combo boxes: the keys go to their inner line edit, while the focus is
        // set on the control itself.
        if (!edit)
            edit = qobject_cast<QComboBox *>(control)->lineEdit();
        control->setFocus(Qt::OtherFocusReason);
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        if (c.byClick)
            QTest::mouseClick(sheet.control(kPAPctUsed), Qt::LeftButton);
        else
            QTest::keyClick(edit, Qt::Key_Tab);
        // Lets events queued by the focus change run before the alert is looked for.
        QCoreApplication::processEvents();
        QMessageBox *refusal = alert(sheet);
        // Checks both directions, and stops before the null alert of a missed refusal would be
        // dereferenced below.
        ASSERT_EQ(refusal != nullptr, c.refused);
        if (!c.refused)
            continue;
        EXPECT_EQ(refusal->informativeText(), Localized("inputnotnumerical"));
        // Dismisses the alert first, since the focus and the selection are checked as they stand
        // after it closes.
        refusal->buttons().first()->click();
        // Back in the field with its text selected for retyping; nothing reached the model.
        EXPECT_EQ(sheet.focusWidget(), control);
        EXPECT_EQ(edit->selectedText(), c.typed);
        EXPECT_EQ(model.iniTrans(), "2");
    }
}

TEST_F(PhysicalAttributesSheet, CancelAfterABadFieldAsksNothing)
{
    TAdmPhysicalAttributes model;
    model.setIniTrans("2");
    PhysicalAttributes sheet(&model);
    ASSERT_TRUE(showActive(sheet));
    QLineEdit *iniTrans = field(sheet, kPAIniTrans);
    iniTrans->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(iniTrans, "abc");
    // Pressing Cancel with a bad text in the field must not raise the refusal that a click on
    // another field does, as with "9a" above. The field then shows the model's 2 again.
    QTest::mouseClick(sheet.findChild<QPushButton *>("CloseButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(alert(sheet));
    EXPECT_EQ(sheet.result(), 0);
    EXPECT_EQ(iniTrans->text(), "2");
}

} // namespace
