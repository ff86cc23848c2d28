#pragma once

#include "platform/StringEncoding.h"

#include <QString>
#include <optional>

class GetInfo;
class QComboBox;
class QFileDialog;
class QFont;
class QWidget;

// Modal text input; std::nullopt when cancelled (even when text was typed). The window it is asked over,
// when given, takes the keys back once it closes.
std::optional<QString> InputBox(const QString &title, const QString &label, const QString &initial,
                                QWidget *over = nullptr);
std::optional<QString> InputBoxWithRemark(const QString &title, const QString &label, const QString &initial,
                                          const QString &remark);
std::optional<QString> InputBoxWithOpenFileButton(const QString &title, const QString &label,
                                                  const QString &initial);
// Modal password box; callable from any thread (runs on the main thread while the caller waits).
std::optional<QString> InputPasswordBox(const QString &title, const QString &label);

// Modeless progress window (main thread); the caller drives barProgress and ends it (any thread).
GetInfo *BeginProgressShowing(const QString &title, const QString &message, int maximum);
void EndProgressShowing(GetInfo *progress);
// Modal progress window: returns at once, the modal run starts on the main queue. The end may come
// from any thread, even before the window has appeared.
GetInfo *BeginModalProgressShowing(const QString &title, const QString &message, int maximum);
void EndModalProgressShowing(GetInfo *progress);

// Modal error window with the text in its details.
void showErrorWindow(const QString &text);

// An encoding chooser as accessory of a (non-native) file dialog, filled from the encoding list.
QComboBox *installStringEncodingPopUpMenuForOpenPanel(QFileDialog *panel, StringEncoding selected);
StringEncoding getStringEncodingForPopUpMenu(QComboBox *popUp);

// Opens a page of the help book named by "CFBundleHelpBookName": -43 without one, -50 when it is
// not a text, 0 when the page was handed to the desktop.
int GotoHelpPage(const QString &page, const QString &anchor);

float DefaultLineHeightForFont(const QFont &font);
