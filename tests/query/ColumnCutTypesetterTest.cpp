// The console's column-cut layout: fragments of the cells that fit the container, hard breaks after
// carriage returns and line feeds, hidden control characters, calls that continue below the last line,
// and the Qt text layout that takes the fragments as its lines; and the output view without caret.

#include "query/ColumnCutTypesetter.h"
#include "query/NSTextViewNIP.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

QFont consoleFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    return font;
}

// A container width that holds the cells and half a cell more.
qreal widthForCells(const QFont &font, int cells)
{
    // The extra half cell keeps rounding in the division from losing a cell: 80 cells give a width
    // of 80.5 advances, which still holds 80 and not 81.
    const qreal cell = QFontMetricsF(font).horizontalAdvance(QLatin1Char('o'));
    return cell * cells + cell / 2;
}

// Each case lays out its whole text in one call, since 100 fragments are more than any case needs.
// A line end counts as the last glyph of its own fragment, so "ab\r\ncd" becomes "ab\r", "\n" and
// "cd", with 3, 1 and 2 glyphs. Hidden indexes count from the start of the text, not of the
// fragment, hence 2 and 3 there.
TEST(ColumnCutTypesetter, CutsLinesAtTheCellsThatFitAndAfterLineEnds)
{
    const QFont font = consoleFont();
    struct Case
    {
        const char *name;
        QString text;
        int cells;
        std::vector<int> counts;
        QList<int> hidden;
    };
    const Case cases[] = {
        {"200 characters without breaks", QString(200, u'a'), 80, {80, 80, 40}, {}},
        {"a line feed at 10 ends the first fragment",
         QString(10, u'a') + "\n" + QString(100, u'b'),
         80,
         {11, 80, 20},
         {10}},
        {"carriage return then line feed", "ab\r\ncd", 80, {3, 1, 2}, {2, 3}},
        {"control characters are hidden, not breaks", QString("a\tb") + QChar(1) + "c", 3, {3, 2}, {1, 3}},
        {"a break exactly at the cell count", "abc\ndef", 4, {4, 3}, {3}},
        {"empty text", "", 80, {}, {}},
        {"narrower than one cell: one character a line", "abc", 0, {1, 1, 1}, {}},
    };
    for (const Case &c : cases) {
        // Zero cells can't go through widthForCells, which would still give half a cell. One pixel
        // holds no cell either, yet the layout must advance by one character a line or it would
        // never end.
        const qreal width = c.cells ? widthForCells(font, c.cells) : 1.0;
        ASSERT_EQ(ColumnCutTypesetter::cellsPerLine(font, width), c.cells) << c.name;
        ColumnCutLayout layout(c.text, font, width);
        // Starts at -1 so that the empty text, which yields no fragment, still proves that the
        // call set the next glyph to 0.
        int next = -1;
        ColumnCutTypesetter().layoutGlyphsInLayout(layout, 0, 100, &next);
        std::vector<int> counts;
        QList<int> hidden;
        int start = 0;
        for (const ColumnCutLineFragment &f : layout.fragments()) {
            counts.push_back(f.glyphCount);
            hidden << f.hiddenGlyphs;
            // Fragments must follow each other without gap or overlap: each starts at the sum of
            // the counts before it.
            EXPECT_EQ(f.glyphStart, start) << c.name;
            start += f.glyphCount;
        }
        EXPECT_EQ(counts, c.counts) << c.name;
        EXPECT_EQ(hidden, c.hidden) << c.name;
        EXPECT_EQ(next, c.text.size()) << c.name;
    }
}

TEST(ColumnCutTypesetter, CallsContinueBelowTheLastLine)
{
    const QFont font = consoleFont();
    const QFontMetricsF metrics(font);
    // 203 glyphs: 200 letters, the line feed at 200 and two more letters, cut into fragments of
    // 80, 80, 41 and 2.
    ColumnCutLayout layout(QString(200, u'a') + "\nxy", font, widthForCells(font, 80));
    ColumnCutTypesetter typesetter;
    int next = -1;
    typesetter.layoutGlyphsInLayout(layout, 0, 0, &next);
    EXPECT_EQ(next, -1) << "no fragment asked: the next glyph is not set";
    EXPECT_TRUE(layout.fragments().empty());

    typesetter.layoutGlyphsInLayout(layout, 0, 2, &next);
    EXPECT_EQ(next, 160);
    // Five fragments are allowed but the text ends after two more, so the call stops at 203 and
    // the layout holds four in all.
    typesetter.layoutGlyphsInLayout(layout, next, 5, &next);
    EXPECT_EQ(next, 203);
    ASSERT_EQ(layout.fragments().size(), 4u);
    const qreal h = metrics.lineSpacing();
    for (size_t i = 0; i < layout.fragments().size(); ++i) {
        const ColumnCutLineFragment &f = layout.fragments()[i];
        EXPECT_DOUBLE_EQ(f.lineRect.y(), h * static_cast<qreal>(i)) << i;
        EXPECT_DOUBLE_EQ(f.lineRect.height(), h);
        EXPECT_DOUBLE_EQ(f.lineRect.width(), layout.containerWidth());
        // The line rectangle spans the container, while the used one is only as wide as the
        // fragment's own text.
        EXPECT_DOUBLE_EQ(f.usedRect.width(),
                         metrics.horizontalAdvance(layout.text().mid(f.glyphStart, f.glyphCount)));
        EXPECT_DOUBLE_EQ(f.location.y(), metrics.capHeight());
    }
    EXPECT_EQ(layout.fragments()[2].glyphCount, 41) << "40 characters and the line feed";
    // Glyph 200 is the line feed, which belongs to the third fragment (160 to 200). An index past
    // the text gives an empty rectangle.
    EXPECT_EQ(layout.lineFragmentRectForGlyph(200), layout.fragments()[2].lineRect);
    EXPECT_TRUE(layout.lineFragmentRectForGlyph(500).isEmpty());
    EXPECT_DOUBLE_EQ(typesetter.baselineOffsetInLayout(layout, 7), 2.0);

    // The Qt layout must take over the cuts and the vertical positions as they are, not break the
    // text again by its own rules.
    QTextLayout lines;
    layout.applyTo(lines);
    ASSERT_EQ(lines.lineCount(), 4);
    for (int i = 0; i < lines.lineCount(); ++i) {
        EXPECT_EQ(lines.lineAt(i).textStart(), layout.fragments()[static_cast<size_t>(i)].glyphStart) << i;
        EXPECT_EQ(lines.lineAt(i).textLength(), layout.fragments()[static_cast<size_t>(i)].glyphCount) << i;
        EXPECT_DOUBLE_EQ(lines.lineAt(i).y(), layout.fragments()[static_cast<size_t>(i)].lineRect.y()) << i;
    }
}

TEST(ColumnCutTypesetter, OutputViewDrawsNoInsertionPoint)
{
    NSTextViewNIP view;
    EXPECT_FALSE(view.shouldDrawInsertionPoint());
    EXPECT_EQ(view.cursorWidth(), 0);
    view.setPlainText("output");
    EXPECT_EQ(view.toPlainText(), "output");
}

} // namespace
