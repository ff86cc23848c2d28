/*
 * Runs message boxes whose answer is a number kept on the pressed button, and moves a long detail
 * text into a scroll view inserted into the box's own grid layout. alertWithMessageText sets the
 * texts, adds the buttons and then creates the scroll view if it is needed; runModal later reads
 * the tag of the button that ended the run. placeAccessory is called both when the text is set and
 * on each show.
 */
#include "ui/dialogs/KRVScrollableAlert.h"

#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QTextEdit>
#include <cmath>

void KRVTaggedAlert::addTaggedButtons(const QString &defaultButton, const QString &alternateButton,
                                      const QString &otherButton)
{
    struct Button
    {
        QString title;
        Tag tag;
        ButtonRole role;
    };
    // RejectRole lets Qt take the alternate button as the escape answer, so closing a box with
    // default and alternate buttons gives 0, while a box with the default button alone gives 1.
    const Button buttons[] = {
        {defaultButton.isNull() ? Localized("ok") : defaultButton, DefaultTag, AcceptRole},
        {alternateButton, AlternateTag, RejectRole},
        {otherButton, OtherTag, ActionRole},
    };
    for (const Button &button : buttons) {
        // The test is for null, not empty: an empty but non-null title still adds a button.
        if (button.title.isNull())
            continue;
        QPushButton *push = addButton(button.title, button.role);
        push->setProperty("tag", int(button.tag));
        if (button.tag == DefaultTag)
            setDefaultButton(push);
    }
}

int KRVTaggedAlert::runModal()
{
    RunModal(this);
    QAbstractButton *clicked = clickedButton();
    // Closing the box without a button counts as its escape answer, which Qt picks among the buttons.
    if (!clicked)
        clicked = escapeButton();
    // A button without the property reads as 0, the same as AlternateTag.
    return clicked ? clicked->property("tag").toInt() : int(DefaultTag);
}

KRVScrollableAlert::KRVScrollableAlert(QWidget *parent) : KRVTaggedAlert(parent) {}

std::unique_ptr<KRVScrollableAlert>
KRVScrollableAlert::alertWithMessageText(const QString &message, const QString &defaultButton,
                                         const QString &alternateButton, const QString &otherButton,
                                         const QString &detailText, QWidget *parent)
{
    std::unique_ptr<KRVScrollableAlert> alert(new KRVScrollableAlert(parent));
    // A detail of exactly 500 units stays in the informative text; one of 501 goes to the scroll
    // view and the informative text is left null, so it is not shown twice.
    const bool toAccessory = !detailText.isNull() && detailGoesToAccessory(detailText);
    const QString informative = detailText.isNull() || toAccessory ? QString() : detailText;
    SetPlainAlertTexts(*alert, message.isNull() ? Localized("alert") : message, informative);

    alert->addTaggedButtons(defaultButton, alternateButton, otherButton);
    if (toAccessory)
        alert->setAccessoryText(detailText);
    return alert;
}

int KRVScrollableAlert::accessoryHeight(qreal fittedTextHeight)
{
    // A height of 120.6 gives 120, and 350 gives 200, beyond which the text scrolls.
    if (fittedTextHeight >= kMaxAccessoryHeight)
        return kMaxAccessoryHeight;
    return static_cast<int>(std::floor(fittedTextHeight));
}

void KRVScrollableAlert::setAccessoryText(const QString &text)
{
    // The view is set up once; later calls replace its text and height.
    if (!m_accessory) {
        m_accessory = new QTextEdit(this);
        m_accessory->setReadOnly(true);
        m_accessory->setAcceptRichText(false);
        m_accessory->setFrameShape(QFrame::NoFrame);
        m_accessory->viewport()->setAutoFillBackground(false);
        m_accessory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_accessory->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The text keeps its width whether or not the scroller shows.
        m_accessory->setLineWrapMode(QTextEdit::FixedPixelWidth);
        m_accessory->setLineWrapColumnOrWidth(kAccessoryTextWidth);
    }
    m_accessory->setPlainText(text);
    // Fit the text at the fixed width; the view is then as tall as the text, up to the cap.
    QTextDocument *document = m_accessory->document();
    document->setTextWidth(kAccessoryTextWidth);
    const qreal fitted = document->size().height();
    m_accessory->setFixedSize(kAccessoryTextWidth + 10, accessoryHeight(fitted));
    placeAccessory();
}

// The box rebuilds its layout when its texts change, so the scroll view is put back above the
// buttons whenever it has dropped out of it.
void KRVScrollableAlert::placeAccessory()
{
    // Does nothing without a view, a grid or a button box, or when the view is already in the
    // grid, so it can be called repeatedly.
    auto *grid = qobject_cast<QGridLayout *>(layout());
    auto *buttonBox = findChild<QDialogButtonBox *>();
    if (!m_accessory || !grid || !buttonBox || grid->indexOf(m_accessory) >= 0)
        return;
    const int columns = grid->columnCount();
    grid->removeWidget(buttonBox);
    // Removing the button box does not lower the row count, so the view lands below every existing
    // row and the buttons below the view: with 4 rows they take rows 4 and 5.
    const int row = grid->rowCount();
    grid->addWidget(m_accessory, row, 1, 1, columns - 1);
    grid->addWidget(buttonBox, row + 1, 0, 1, columns);
}

void KRVScrollableAlert::showEvent(QShowEvent *event)
{
    // Covers texts that changed between setAccessoryText and the display.
    placeAccessory();
    QMessageBox::showEvent(event);
}
