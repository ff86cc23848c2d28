#pragma once

#include <QList>
#include <QSize>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QWidget;

// The frame the import and the export wizard share, so that they read as one program's: the step
// list on the left, the current step's title in bold above its page, and one button row under both,
// the step buttons on the right and the others on the left.
namespace WizardFrame {

inline constexpr int kStepListWidth = 190;
inline constexpr QSize kWindowSize{820, 540};

// Lays the frame out in the window; the title follows the step list's current row. A step area, when
// given, holds the list and stands in its place (a drawn panel behind it).
QLabel *Assemble(QWidget *window, QListWidget *steps, QStackedWidget *pages, const QList<QPushButton *> &left,
                 const QList<QPushButton *> &steppers, QWidget *stepArea = nullptr);

} // namespace WizardFrame
