#include "platform/Alert.h"

#include "platform/ModalSession.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>

namespace {

// The widest line of a text as the box's font sets it.
int WidestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room the title bar's buttons and icon take beside the title.
constexpr int kTitleBarRoom = 120;
// Texts wrap at this many average characters, the measure of a readable line.
constexpr int kMeasure = 66;
// The room of the icon beside the texts.
constexpr int kIconRoom = 70;

} // namespace

void SetPlainAlertTexts(QMessageBox &box, const QString &text, const QString &informativeText)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // A message passed as both texts is said once.
    box.setInformativeText(informativeText == text ? QString() : informativeText);
    // The text format of the box covers its main text only; the informative label guesses by itself.
    for (QLabel *label : box.findChildren<QLabel *>())
        if (!informativeText.isEmpty() && label->text() == informativeText)
            label->setTextFormat(Qt::PlainText);
    FitAlertToTexts(box);
}

void FitAlertToTexts(QMessageBox &box)
{
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout)
        return;
    const QFontMetrics metrics(box.font());
    const int text = std::max(WidestLine(metrics, box.text()), WidestLine(metrics, box.informativeText()));
    int width = std::max(metrics.horizontalAdvance(box.windowTitle()) + kTitleBarRoom,
                         std::min(text, kMeasure * metrics.averageCharWidth()) + kIconRoom);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width() * 4 / 5);
    // Without a floor the box is as narrow as its labels guess before they are shown: a few words.
    const QVariant placed = box.property("korvaneFitSpacer");
    for (int i = 0; i < layout->count(); ++i) {
        QSpacerItem *spacer = layout->itemAt(i)->spacerItem();
        if (spacer && placed.isValid() && spacer->sizeHint().width() == placed.toInt()) {
            spacer->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            layout->invalidate();
            box.setProperty("korvaneFitSpacer", width);
            return;
        }
    }
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), layout->rowCount(),
                    0, 1, layout->columnCount());
    box.setProperty("korvaneFitSpacer", width);
}

QMessageBox *NewSheet(QMessageBox::Icon icon, const QString &title, const QString &text,
                      const QString &informativeText, QMessageBox::StandardButtons buttons, QWidget *window)
{
    auto *box = new QMessageBox(icon, title, QString(), buttons, window);
    SetPlainAlertTexts(*box, text, informativeText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(box);
    return box;
}

int RunAlert(QMessageBox::Icon icon, const QString &title, const QString &text,
             const QString &informativeText, const QList<AlertButton> &buttons)
{
    QMessageBox box;
    box.setIcon(icon);
    box.setWindowTitle(title);
    SetPlainAlertTexts(box, text, informativeText);
    QList<QPushButton *> pushButtons;
    for (const AlertButton &button : buttons)
        pushButtons << box.addButton(button.first, button.second);
    if (!pushButtons.isEmpty())
        box.setDefaultButton(pushButtons.front());
    RunModal(&box);
    return static_cast<int>(pushButtons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}
