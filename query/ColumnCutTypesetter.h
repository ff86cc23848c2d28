#pragma once

// Lays console-like text out in lines of a fixed number of character cells: as many widths of "o" as
// fit the container, never broken at words, a hard break just after a carriage return or line feed,
// control characters hidden. The layout keeps the line fragments the way a layout manager does, so
// that a later call continues below the last line; QTextLayout takes them as its lines.

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <vector>

class QTextLayout;

struct ColumnCutLineFragment
{
    int glyphStart = 0;
    int glyphCount = 0;
    QRectF lineRect; // the container's full width, one default line high
    QRectF usedRect; // as wide as the fragment's characters
    QPointF location;
    QList<int> hiddenGlyphs; // the control characters of the fragment
};

class ColumnCutLayout
{
public:
    ColumnCutLayout(const QString &text, const QFont &font, qreal containerWidth)
        : m_text(text), m_font(font), m_containerWidth(containerWidth)
    {
    }
    const QString &text() const { return m_text; }
    const QFont &font() const { return m_font; }
    qreal containerWidth() const { return m_containerWidth; }
    int numberOfGlyphs() const { return static_cast<int>(m_text.size()); }
    const std::vector<ColumnCutLineFragment> &fragments() const { return m_fragments; }
    // The line rectangle of the fragment holding a glyph; empty when it is not laid out.
    QRectF lineFragmentRectForGlyph(int glyph) const;
    void addFragment(ColumnCutLineFragment fragment) { m_fragments.push_back(std::move(fragment)); }
    // Gives a text layout of the same text one line per fragment (between its begin and end of layout).
    void applyTo(QTextLayout &layout) const;

private:
    QString m_text;
    QFont m_font;
    qreal m_containerWidth;
    std::vector<ColumnCutLineFragment> m_fragments;
};

class ColumnCutTypesetter
{
public:
    // Lays out up to maxFragments lines from startGlyph; *nextGlyph is where the next call starts
    // (left alone when maxFragments is 0).
    void layoutGlyphsInLayout(ColumnCutLayout &layout, int startGlyph, int maxFragments,
                              int *nextGlyph) const;
    double baselineOffsetInLayout(const ColumnCutLayout &, int) const { return 2.0; }
    static int cellsPerLine(const QFont &font, qreal containerWidth);
};
