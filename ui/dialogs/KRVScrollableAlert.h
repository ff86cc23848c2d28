#pragma once

#include <QMessageBox>
#include <QPointer>
#include <memory>

#include <QTextEdit>

// An alert of up to three buttons that reports the pressed one by its tag.
class KRVTaggedAlert : public QMessageBox
{
    Q_OBJECT
public:
    enum Tag : int { DefaultTag = 1, AlternateTag = 0, OtherTag = -1 };

    // The tag of the pressed button.
    int runModal();

protected:
    explicit KRVTaggedAlert(QWidget *parent) : QMessageBox(parent) {}
    // A null default title falls back to "ok"; null alternate and other titles add no button.
    void addTaggedButtons(const QString &defaultButton, const QString &alternateButton,
                          const QString &otherButton);
};

// The alert of error reports: a message, up to three buttons and a detail text that moves into a
// read-only scroll view when it is long. All texts are plain text (they often come from a server).
class KRVScrollableAlert : public KRVTaggedAlert
{
    Q_OBJECT
public:
    // Null texts fall back: the message to "alert", the default button to "ok"; null alternate and
    // other titles add no button; a null detail text gives neither informative text nor scroll view.
    static std::unique_ptr<KRVScrollableAlert>
    alertWithMessageText(const QString &message, const QString &defaultButton, const QString &alternateButton,
                         const QString &otherButton, const QString &detailText, QWidget *parent = nullptr);

    void setAccessoryText(const QString &text);

    QTextEdit *accessoryTextView() const { return m_accessory; }

    // Longer detail texts (in UTF-16 units) leave the informative text for the scroll view.
    static constexpr qsizetype kMaxInformativeLength = 500;
    static constexpr int kAccessoryTextWidth = 290;
    static constexpr int kMaxAccessoryHeight = 200;
    static bool detailGoesToAccessory(const QString &text) { return text.size() > kMaxInformativeLength; }
    // The scroll view's height for a text fitted to the given height: whole points, at most 200.
    static int accessoryHeight(qreal fittedTextHeight);

protected:
    void showEvent(QShowEvent *event) override;

private:
    explicit KRVScrollableAlert(QWidget *parent);
    void placeAccessory();

    QPointer<QTextEdit> m_accessory;
};
