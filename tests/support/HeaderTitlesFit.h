#pragma once

// The titles of a header's sections that its sections are too narrow for, as a selected row draws them:
// bold, between the style's margins on each side. Each entry says the title, its width and the room.

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>

inline QStringList CutHeaderTitles(const QHeaderView *header)
{
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QStringList cut;
    for (int section = 0; section < header->count(); ++section) {
        const QString title = header->model()->headerData(section, header->orientation()).toString();
        const int needs = metrics.horizontalAdvance(title) + margins;
        if (!title.isEmpty() && header->sectionSize(section) < needs)
            cut << QStringLiteral("%1 (%2 in %3)").arg(title).arg(needs).arg(header->sectionSize(section));
    }
    return cut;
}
