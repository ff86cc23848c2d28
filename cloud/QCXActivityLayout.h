#pragma once

// The side panel's row heights and member grid places, free of widgets. Heights are 32-bit floats as
// the table stores them; the grid is in the cell's own coordinates, top-left origin.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

class QTextDocumentFragment;

namespace QCXActivityLayout {

inline constexpr int AvatarSize = 32;
inline constexpr float NoInformationHeight = 0.01f; // a near-zero row while nothing is shown
inline constexpr float ObjectInformationHeight = 169.0f;
inline constexpr float LoadMoreHeight = 30.0f;
inline constexpr float MissingFeedRowHeight = 60.0f;
inline constexpr int FeedLineLeft = 50; // a feed row's line starts right of the avatar

// Avatars per grid row at the panel's width; 0 when not even one fits.
int memberColumns(double panelWidth);
// The grid's height for the members plus the add button; none without a column.
std::optional<float> memberGridHeight(double panelWidth, qsizetype memberCount);
// The first section's row: the member grid in the project mode (near zero without a column), the
// object information otherwise.
float informationHeight(int mode, double panelWidth, qsizetype memberCount);
// The width feed rows are laid out at: the list's width less the room of its vertical scroll bar,
// kept whether or not the bar shows, so that no line runs under the bar once it appears.
double feedRowWidth(double listWidth, double scrollBarExtent);
// The width of a feed row's line: the row's width less the avatar column and the margins.
double feedLineWidth(double rowWidth);
// A feed row: its line laid out at the line width of the row, plus the margins.
float feedRowHeight(const QTextDocumentFragment &line, double rowWidth);
// The stored height of a feed row; a missing one is logged and stands at a default.
float feedRowHeightAt(const QList<float> &heights, qsizetype index);

// Whether the grid fills the information row it is shown in; a grid that does not (none at a narrow
// width, or an information row of another mode) is logged.
bool memberGridFitsInformationRow(double panelWidth, qsizetype memberCount, float informationRowHeight);

// Top-left corners of the grid's places in order: one per member, then the add button.
QList<QPoint> memberGridPlaces(double panelWidth, qsizetype memberCount);

// The member objects of a members JSON text, in order; none for a text that is not such an object.
QJsonArray projectMembers(const QJsonObject &membersJson);
// The name a member card shows: first and last name joined, or the last name alone.
QString memberDisplayName(const QJsonObject &member);

} // namespace QCXActivityLayout
