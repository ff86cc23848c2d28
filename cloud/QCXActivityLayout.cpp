#include "cloud/QCXActivityLayout.h"

#include "platform/SystemLog.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <cmath>

namespace QCXActivityLayout {

namespace {
constexpr double kGridMargin = 8;    // left, top and bottom of the grid
constexpr double kGridPitch = 36;    // an avatar and the space after it
constexpr int kGridRowSpacing = 4;   // between rows
constexpr double kAvatarColumn = 60; // the feed row's avatar and margins beside the line
constexpr float kFeedRowMargins = 28;
} // namespace

int memberColumns(double panelWidth)
{
    const double columns = std::floor((panelWidth - kGridMargin) / kGridPitch);
    return columns >= 1 ? int(columns) : 0;
}

std::optional<float> memberGridHeight(double panelWidth, qsizetype memberCount)
{
    const int columns = memberColumns(panelWidth);
    if (columns < 1)
        return std::nullopt;
    // The members and the add button fill count / columns + 1 rows.
    const float rows = float(memberCount / columns);
    return float(kGridRowSpacing) * rows + float(AvatarSize) * (rows + 1) + float(kGridMargin) +
           float(kGridMargin);
}

float informationHeight(int mode, double panelWidth, qsizetype memberCount)
{
    if (mode != 2)
        return ObjectInformationHeight;
    return memberGridHeight(panelWidth, memberCount).value_or(NoInformationHeight);
}

double feedRowWidth(double listWidth, double scrollBarExtent)
{
    return std::max(0.0, listWidth - std::max(0.0, scrollBarExtent));
}

double feedLineWidth(double rowWidth)
{
    return std::max(0.0, rowWidth - kAvatarColumn);
}

float feedRowHeight(const QTextDocumentFragment &line, double rowWidth)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setTextWidth(feedLineWidth(rowWidth));
    QTextCursor(&document).insertFragment(line);
    return float(document.size().height()) + kFeedRowMargins;
}

float feedRowHeightAt(const QList<float> &heights, qsizetype index)
{
    if (index >= 0 && index < heights.size())
        return heights.at(index);
    SystemLog(QStringLiteral("Error: Unexpected activity cell view height"));
    return MissingFeedRowHeight;
}

bool memberGridFitsInformationRow(double panelWidth, qsizetype memberCount, float informationRowHeight)
{
    const std::optional<float> grid = memberGridHeight(panelWidth, memberCount);
    if (grid && *grid == informationRowHeight)
        return true;
    SystemLog(QStringLiteral("Error: Unexpected member info cell view height"));
    return false;
}

QList<QPoint> memberGridPlaces(double panelWidth, qsizetype memberCount)
{
    QList<QPoint> places;
    const int columns = memberColumns(panelWidth);
    if (columns < 1)
        return places;
    for (qsizetype place = 0; place <= memberCount; ++place) {
        const int column = int(place % columns);
        const int row = int(place / columns);
        places.append(QPoint(int(kGridPitch) * column + int(kGridMargin),
                             int(kGridMargin) + (AvatarSize + kGridRowSpacing) * row));
    }
    return places;
}

QJsonArray projectMembers(const QJsonObject &membersJson)
{
    return membersJson.value(QStringLiteral("project_members")).toArray();
}

QString memberDisplayName(const QJsonObject &member)
{
    const QString first = member.value(QStringLiteral("first_name")).toString();
    const QString last = member.value(QStringLiteral("last_name")).toString();
    return first.isEmpty() ? last : first + u' ' + last;
}

} // namespace QCXActivityLayout
