#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;

namespace korvalen {

// Starts the program of a command line (program and arguments, quoted as a
// shell would) and waits until it ends. Its exit code, or −1 when it could not
// be started or crashed.
int RunAndWait(const QString& commandLine);
// The same with the arguments given one by one (no quoting needed).
int RunAndWait(const QString& program, const QStringList& arguments);

// Opens a file or address with the desktop's associated program. A relative
// file is taken from `folder`. `parameters` and `show` have no equivalent on
// the desktop and are ignored. True when the desktop accepted it; false, with
// nothing started, for a local file that does not exist.
bool ShellOpen(const QString& file, const QString& parameters = QString(),
               const QString& folder = QString(), int show = 1);

// Waits that many seconds (fractions allowed) without handling events.
void Pause(double seconds);

// Sort directions remembered by SortGridByColumn.
enum class SortDirection { Ascending = 1, Descending = 2 };

// Sorts a grid (QTableWidget, QTreeWidget or any view on a sortable model) by a
// clicked column, counted from 0. A click on the column sorted last time
// switches the direction; any other column sorts descending. The header shows
// the sort mark on that column only. Answers the direction used.
SortDirection SortGridByColumn(QAbstractItemView* grid, int column);

// The column (−1: none yet) and direction a grid was sorted by last, so that a
// grid made anew (a dialog opened again) goes on from where an earlier one was.
struct GridSort {
    int column = -1;
    SortDirection direction = SortDirection::Descending;
};
GridSort LastGridSort(const QAbstractItemView* grid);
void SetLastGridSort(QAbstractItemView* grid, const GridSort& sort);

}  // namespace korvalen
