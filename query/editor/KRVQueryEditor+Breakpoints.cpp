// The editor's part in debugging: the breakpoint margin (margin 1) with its markers, the current
// execution line, call tips on mouse rest and the identifiers of the text.

#include "query/editor/KRVQueryEditor.h"

#include "platform/Localized.h"
#include "platform/NotificationCenter.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

using SB = QsciScintillaBase;

// The "will add" notice is all a click on an unmarked line produces; the marker and the "did add"
// notice come from addBreakPointAtLine.
const QString KRVQueryEditorWillAddBreakPointNotification =
    QStringLiteral("KRVQueryEditorWillAddBreakPointNotification");
const QString KRVQueryEditorWillDeleteBreakPointNotification =
    QStringLiteral("KRVQueryEditorWillDeleteBreakPointNotification");
const QString KRVQueryEditorDidAddBreakPointNotification =
    QStringLiteral("KRVQueryEditorDidAddBreakPointNotification");
const QString KRVQueryEditorDidRemoveBreakPointNotification =
    QStringLiteral("KRVQueryEditorDidRemoveBreakPointNotification");

namespace {

constexpr int kBreakPointMargin = 1;
// Marker 5 is bit 0x20, outside the mask 0x1E (bits 1 to 4), so a line that holds only the
// execution arrow doesn't count as having a breakpoint.
constexpr int kDebugLineMarker = 5;
constexpr int kDebugLineSecondMarker = 23;
// Markers 1 to 4 are breakpoints.
constexpr unsigned kBreakPointMarkerMask = 0x1E;
// The strip is tinted apart from the line numbers beside it, so that it reads as a place to click.
const QColor kBreakPointMarginColour(0xf6, 0xe3, 0xe3);
constexpr int kMarginColourType = 6; // SC_MARGIN_COLOUR
constexpr int kArrowCursor = 2;      // SC_CURSORARROW

// The four marker images: a breakpoint, its crossed and ticked states and the execution arrow.
QImage debuggerImage(int kind, int side)
{
    // Everything is drawn in fractions of the side, so the shapes scale with the screen: at side
    // 32 the box runs from 3.2 to 28.8.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is painted on it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(side * 0.1, side * 0.1, side * 0.8, side * 0.8);
    if (kind == kDebugLineMarker) {
        QPainterPath arrow;
        arrow.moveTo(box.left(), box.top() + box.height() * 0.3);
        arrow.lineTo(box.center().x(), box.top() + box.height() * 0.3);
        arrow.lineTo(box.center().x(), box.top());
        arrow.lineTo(box.right(), box.center().y());
        arrow.lineTo(box.center().x(), box.bottom());
        arrow.lineTo(box.center().x(), box.top() + box.height() * 0.7);
        arrow.lineTo(box.left(), box.top() + box.height() * 0.7);
        arrow.closeSubpath();
        p.fillPath(arrow, QColor(0x3a, 0x8f, 0x3a));
        return image;
    }
    p.setBrush(QColor(0xd0, 0x30, 0x30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(box);
    p.setPen(QPen(Qt::white, side / 8.0));
    // The kind is the marker number: 2 adds the cross and 3 the tick on the red disc, while 1
    // keeps the plain disc.
    if (kind == 2) {
        p.drawLine(box.topLeft() + QPointF(side * 0.2, side * 0.2),
                   box.bottomRight() - QPointF(side * 0.2, side * 0.2));
        p.drawLine(box.topRight() + QPointF(-side * 0.2, side * 0.2),
                   box.bottomLeft() + QPointF(side * 0.2, -side * 0.2));
    } else if (kind == 3) {
        p.drawLine(QPointF(side * 0.3, side * 0.5), QPointF(side * 0.45, side * 0.68));
        p.drawLine(QPointF(side * 0.45, side * 0.68), QPointF(side * 0.72, side * 0.32));
    }
    return image;
}

// The editor is sent as a plain QObject pointer, and the line is Scintilla's own, counted from
// zero.
void postLine(KRVQueryEditor *editor, const QString &name, int64_t line)
{
    NotificationCenter::defaultCenter().postNotification(name,
                                                         QVariant::fromValue(static_cast<QObject *>(editor)),
                                                         {{"line", QVariant::fromValue<qint64>(line)}});
}

} // namespace

// Width and sensitivity switch the margin on and off at every call, while the menu action and
// marker images are made at the first enabling and kept. setDebugLine reads the sensitivity set
// here to tell whether debugging display is on.
void KRVQueryEditor::setEnableBreakPoint(bool enable)
{
    __KRVQueryEditorScintillaView *v = m_scintillaView;
    v->setGeneralProperty(SB::SCI_SETMARGINWIDTHN, kBreakPointMargin, enable ? 16 : 0);
    v->setGeneralProperty(SB::SCI_SETMARGINSENSITIVEN, kBreakPointMargin, enable ? 1 : 0);
    if (enable) {
        // The margin must be of the colour type for the background colour set next to show.
        v->setGeneralProperty(SB::SCI_SETMARGINTYPEN, kBreakPointMargin, kMarginColourType);
        v->setColorProperty(SB::SCI_SETMARGINBACKN, kBreakPointMargin, kBreakPointMarginColour);
        v->setGeneralProperty(SB::SCI_SETMARGINCURSORN, kBreakPointMargin, kArrowCursor);
        // Later enablings reuse the action; making it again would add a second menu item and a
        // second F9 shortcut.
        if (!m_toggleBreakPointAction) {
            m_toggleBreakPointAction = new QAction(Localized(QStringLiteral("togglebreakpoint")), this);
            m_toggleBreakPointAction->setObjectName(QStringLiteral("togglebreakpoint"));
            m_toggleBreakPointAction->setShortcut(Qt::Key_F9);
            m_toggleBreakPointAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            connect(m_toggleBreakPointAction, &QAction::triggered, this, [this] {
                const long caret = m_scintillaView->SendScintilla(SB::SCI_GETCURRENTPOS);
                // A line remembered for the context menu wins over the caret's line; -1 means
                // none, as when F9 is pressed without the menu.
                const long line = m_menuLine >= 0
                                      ? m_menuLine
                                      : m_scintillaView->SendScintilla(SB::SCI_LINEFROMPOSITION,
                                                                       static_cast<unsigned long>(caret));
                // The click handler takes a text position, so the line is turned into its first
                // position, and the action follows the same path as a margin click.
                breakPointMarginClicked(m_scintillaView->SendScintilla(SB::SCI_POSITIONFROMLINE,
                                                                       static_cast<unsigned long>(line)));
            });
            // The shortcut works only for widgets the action has been added to, so being in the
            // menu alone isn't enough.
            addAction(m_toggleBreakPointAction);
            // An item chosen is triggered before the menu's hiding is over: the line is forgotten after.
            connect(m_contextMenu, &QMenu::aboutToHide, this, [this] {
                // The reset is queued so that it runs after the triggered handler has read the
                // line.
                QMetaObject::invokeMethod(
                    this, [this] { m_menuLine = -1; }, Qt::QueuedConnection);
            });
            // With an empty menu this is null and the separator is simply appended; otherwise the
            // order becomes toggle action, separator, former first item.
            QAction *first = m_contextMenu->actions().value(0);
            QAction *separator = m_contextMenu->insertSeparator(first);
            m_contextMenu->insertAction(separator, m_toggleBreakPointAction);
            // The separator follows the action's visibility, so that disabling breakpoints leaves
            // no stray line at the top of the menu.
            connect(m_toggleBreakPointAction, &QAction::visibleChanged, separator,
                    [separator, action = m_toggleBreakPointAction] {
                        separator->setVisible(action->isVisible());
                    });
        }
    }
    if (m_toggleBreakPointAction)
        m_toggleBreakPointAction->setVisible(enable);
    // The first image buffer doubles as the sign that the markers are already defined, so the
    // images keep the pixel ratio of the first enabling.
    if (!enable || imageData_debugger)
        return;
    // The margin is 16 logical pixels wide; at a pixel ratio of 1.5 the images are drawn 24 device
    // pixels wide.
    const int side = static_cast<int>(16 * v->devicePixelRatioF());
    // Scintilla applies the width and height to the RGBA images defined afterwards, so both must
    // be set before the loop.
    v->setGeneralProperty(SB::SCI_RGBAIMAGESETWIDTH, side);
    v->setGeneralProperty(SB::SCI_RGBAIMAGESETHEIGHT, side);
    const std::pair<int, unsigned char **> images[] = {{1, &imageData_debugger},
                                                       {2, &imageData_debugger_cross},
                                                       {3, &imageData_debugger_tick},
                                                       {kDebugLineMarker, &imageData_debugger_arrow}};
    for (const auto &[marker, buffer] : images) {
        const QImage image = debuggerImage(marker, side);
        KorvaneScintillaUtils::createPixelRGBABytes(buffer, image);
        v->SendScintilla(SB::SCI_MARKERDEFINERGBAIMAGE, static_cast<unsigned long>(marker), image);
    }
    // Marker 4 is one of Scintilla's built-in shapes and needs no pixel buffer.
    v->SendScintilla(SB::SCI_MARKERDEFINE, 4UL, static_cast<long>(SB::SC_MARK_ROUNDRECT));
}

// The status is used directly as the marker number, so it must be 1 to 4 for the click test and
// the deletion to find it. Markers already on the line stay.
void KRVQueryEditor::addBreakPointAtLine(int64_t line, int32_t status)
{
    m_scintillaView->SendScintilla(SB::SCI_MARKERADD, static_cast<unsigned long>(line),
                                   static_cast<long>(status));
    postLine(this, KRVQueryEditorDidAddBreakPointNotification, line);
}

void KRVQueryEditor::deleteBreakPointAtLine(int64_t line)
{
    // The line's status isn't known here, so each breakpoint marker is tried; the execution
    // markers 5 and 23 are left in place.
    for (long marker = 1; marker <= 4; ++marker)
        m_scintillaView->SendScintilla(SB::SCI_MARKERDELETE, static_cast<unsigned long>(line), marker);
    postLine(this, KRVQueryEditorDidRemoveBreakPointNotification, line);
}

// Each line of the text is passed on, marked or not, so observers get a removal notice for every
// line.
void KRVQueryEditor::removeAllBreakPoint()
{
    const int64_t lines = numberOfLines();
    for (int64_t line = 0; line < lines; ++line)
        deleteBreakPointAtLine(line);
}

// Toggles by what the line shows: with a breakpoint marker it is removed here, between a "will
// delete" and a "did remove" notice; without one, only the wish to add is posted.
void KRVQueryEditor::breakPointMarginClicked(intptr_t position)
{
    const long line =
        m_scintillaView->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    // The result has one bit per marker number: a line with markers 2 and 5 gives 0x24, and 0x24 &
    // 0x1E is 4, so it has a breakpoint.
    const long markers = m_scintillaView->SendScintilla(SB::SCI_MARKERGET, static_cast<unsigned long>(line));
    if (static_cast<unsigned long>(markers) & kBreakPointMarkerMask) {
        postLine(this, KRVQueryEditorWillDeleteBreakPointNotification, line);
        deleteBreakPointAtLine(line);
    } else {
        postLine(this, KRVQueryEditorWillAddBreakPointNotification, line);
    }
}

// Moves the execution marks to a zero-based line and brings it into view; a line out of range,
// such as -1, only clears them. Nothing happens while the breakpoint margin is off.
void KRVQueryEditor::setDebugLine(int64_t line)
{
    __KRVQueryEditorScintillaView *v = m_scintillaView;
    if (v->getGeneralProperty(SB::SCI_GETMARGINSENSITIVEN, kBreakPointMargin) == 0)
        return;
    // A tip shows a value of the stop that was.
    mouseDwellEnded();
    // The old marks go before the range check, so that at most one line is shown as current and
    // clearing works.
    v->SendScintilla(SB::SCI_MARKERDELETEALL, static_cast<unsigned long>(kDebugLineSecondMarker));
    v->SendScintilla(SB::SCI_MARKERDELETEALL, static_cast<unsigned long>(kDebugLineMarker));
    if (line < 0 || line >= numberOfLines())
        return;
    v->SendScintilla(SB::SCI_MARKERADD, static_cast<unsigned long>(line),
                     static_cast<long>(kDebugLineSecondMarker));
    v->SendScintilla(SB::SCI_MARKERADD, static_cast<unsigned long>(line),
                     static_cast<long>(kDebugLineMarker));
    // This moves the caret too, not just the view; the next call then unfolds the line if it is
    // hidden.
    v->SendScintilla(SB::SCI_GOTOLINE, static_cast<unsigned long>(line));
    v->SendScintilla(SB::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
}

void KRVQueryEditor::setMouseDwellTime(int64_t milliseconds)
{
    m_scintillaView->setGeneralProperty(SB::SCI_SETMOUSEDWELLTIME, static_cast<int>(milliseconds));
}

// Text scrolled into view or stopped at a moment ago may not be styled yet (styling waits for the next
// paint): what reads styles styles it first.
void KRVQueryEditor::styleUpTo(long position)
{
    // Before the end of styling, lines left for later are styled (an empty range asks only that).
    const long styledTo = m_scintillaView->SendScintilla(SB::SCI_GETENDSTYLED);
    // With styling done up to 100 and position 250, this styles 100 to 250; with styling done up
    // to 400, it asks for the empty range 250 to 250.
    m_scintillaView->SendScintilla(SB::SCI_COLOURISE,
                                   static_cast<unsigned long>(std::min(styledTo, position)), position);
}

// The delegate decides on the tip from the word under the mouse and its style number; without a
// delegate there are no tips.
void KRVQueryEditor::mouseDwellStarted(int x, int y)
{
    if (!m_delegate)
        return;
    __KRVQueryEditorScintillaView *v = m_scintillaView;
    const long position =
        v->SendScintilla(SB::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(x), static_cast<long>(y));
    const QString word = v->wordAtPosition(position);
    // The end of the styled range is exclusive, so one more is needed to cover the character at
    // the position itself.
    styleUpTo(position + 1);
    const long style = v->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
    const QString tip = m_delegate->queryEditorCallTipStringForString(this, word, style);
    // Only a null string means no tip; an empty one that isn't null is still passed on.
    if (!tip.isNull())
        v->SendScintilla(SB::SCI_CALLTIPSHOW, static_cast<unsigned long>(position), tip.toUtf8().constData());
}

void KRVQueryEditor::mouseDwellEnded()
{
    m_scintillaView->SendScintilla(SB::SCI_CALLTIPCANCEL);
}

// A negative line means the whole text. Joins neighbouring bytes of the same identifier style into
// names, and returns each name once, sorted without regard to case.
QStringList KRVQueryEditor::getEditorIdentifiersAtLine(int64_t line)
{
    __KRVQueryEditorScintillaView *v = m_scintillaView;
    long from = 0;
    long to = v->SendScintilla(SB::SCI_GETLENGTH);
    if (line >= 0) {
        from = v->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        to = v->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    }
    QSet<QString> found;
    // The names are found by style alone, so unstyled text would yield none or outdated ones.
    styleUpTo(to);
    // An empty line has from equal to to, and a line past the end gives a start of -1; both return
    // an empty list.
    if (from >= 0 && to > from) {
        // One text byte and one style byte per position, and two closing zero bytes.
        QByteArray cells(static_cast<qsizetype>(to - from) * 2 + 2, '\0');
        // For a line of 5 bytes the buffer holds 12: ten for the text and style pairs and two for
        // the closing zeros.
        v->SendScintilla(SB::SCI_GETSTYLEDTEXT, from, to, cells.data());
        QString run;
        int runStyle = -1;
        for (qsizetype i = 0; i < to - from; ++i) {
            const char byte = cells[i * 2];
            const int style = static_cast<unsigned char>(cells[i * 2 + 1]);
            const bool identifier = style == 7 || style == 8 || style == 11;
            // A run goes on only while the style stays the same, so a byte of style 7 right after
            // one of style 11 starts a new name.
            if (identifier && style == runStyle) {
                run += QChar(static_cast<unsigned char>(byte));
                continue;
            }
            if (!run.isEmpty())
                found.insert(run);
            run = identifier ? QString(QChar(static_cast<unsigned char>(byte))) : QString();
            // No style byte equals -1, so the next identifier byte after a gap starts a fresh run.
            runStyle = identifier ? style : -1;
        }
        // A name that reaches the end of the range has no later byte to close it, so it is stored
        // here.
        if (!run.isEmpty())
            found.insert(run);
    }
    // The set drops exact repeats but has no fixed order, hence the sort; names differing only in
    // case, such as "Id" and "ID", both stay.
    QStringList identifiers(found.begin(), found.end());
    if (identifiers.size() >= 2)
        identifiers.sort(Qt::CaseInsensitive);
    return identifiers;
}
