/*
 * Cuts text into lines of a fixed character count and hands them to Qt. layoutGlyphsInLayout
 * appends fragments to a ColumnCutLayout, and a later call resumes at the glyph number the earlier
 * one gave back. applyTo then replays the stored fragments as text lines. A glyph number is an
 * index into the UTF-16 text, so both sides must work on the same string.
 */
#include "query/ColumnCutTypesetter.h"

#include "query/ConsoleOutput.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

QRectF ColumnCutLayout::lineFragmentRectForGlyph(int glyph) const
{
    for (const ColumnCutLineFragment &f : m_fragments)
        if (glyph >= f.glyphStart && glyph < f.glyphStart + f.glyphCount)
            return f.lineRect;
    return QRectF();
}

void ColumnCutLayout::applyTo(QTextLayout &layout) const
{
    layout.setText(m_text);
    layout.setFont(m_font);
    // Cut anywhere: a fragment ends where its count says, never at a word.
    QTextOption option = layout.textOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (const ColumnCutLineFragment &f : m_fragments) {
        QTextLine line = layout.createLine();
        // Qt returns an invalid line once the text is used up.
        if (!line.isValid())
            break;
        line.setNumColumns(f.glyphCount);
        line.setPosition(f.lineRect.topLeft());
    }
    layout.endLayout();
}

int ColumnCutTypesetter::cellsPerLine(const QFont &font, qreal containerWidth)
{
    const qreal cell = QFontMetricsF(font).horizontalAdvance(QLatin1Char('o'));
    // Rounded down so that a partly fitting cell is not counted: a width of 100 with cells of 7
    // gives 14. A font without an advance gives 0.
    return cell > 0 ? static_cast<int>(std::floor(containerWidth / cell)) : 0;
}

void ColumnCutTypesetter::layoutGlyphsInLayout(ColumnCutLayout &layout, int startGlyph, int maxFragments,
                                               int *nextGlyph) const
{
    const QFontMetricsF metrics(layout.font());
    const int cells = cellsPerLine(layout.font(), layout.containerWidth());
    qreal y = 0;
    if (startGlyph > 0) {
        // The glyph before the start must already be laid out; otherwise the rectangle is empty
        // and the lines begin again at the top.
        const QRectF previous = layout.lineFragmentRectForGlyph(startGlyph - 1);
        y = previous.y() + previous.height();
    }
    if (maxFragments == 0)
        return;
    const QString &text = layout.text();
    const qreal height = metrics.lineSpacing();
    int g = startGlyph;
    // A container narrower than one cell still takes one character a line.
    const int perLine = std::max(cells, 1);
    for (int n = 0; n < maxFragments && g < layout.numberOfGlyphs(); ++n) {
        ColumnCutLineFragment f;
        f.glyphStart = g;
        // At least 1, because g lies inside the text and perLine is at least 1; this is what moves
        // the loop forward.
        f.glyphCount = ColumnCutFragmentLength(text, g, perLine);
        // Hidden characters, the line end among them, still count towards the fragment's length.
        for (int i = g; i < g + f.glyphCount; ++i)
            if (text.at(i).category() == QChar::Other_Control)
                f.hiddenGlyphs << i;
        f.lineRect = QRectF(0, y, layout.containerWidth(), height);
        f.usedRect = f.lineRect;
        // Measured from the real characters, so wide ones can make this wider than the line
        // rectangle.
        f.usedRect.setWidth(metrics.horizontalAdvance(text.mid(g, f.glyphCount)));
        f.location = QPointF(0, metrics.capHeight());
        y += height;
        g += f.glyphCount;
        layout.addFragment(std::move(f));
    }
    *nextGlyph = g;
}
