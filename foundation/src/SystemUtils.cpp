/*
 * Runs external programs and waits for them, and opens documents with the desktop's handler.
 * Pauses the calling thread. Sorts item views by column and remembers the last sort. The sort
 * state lives in two dynamic properties on the view itself, so SortGridByColumn, LastGridSort and
 * SetLastGridSort share it with no other storage. Clicking the same column again flips the
 * direction.
 */
#include "foundation/SystemUtils.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTreeView>
#include <QUrl>

#include <chrono>
#include <cmath>
#include <thread>

namespace korvalen {

int RunAndWait(const QString& commandLine) {
    // Shell-style quoting keeps quoted parts whole, e.g. "\"my tool\" -v" runs my tool with the
    // argument -v. An empty or blank line gives -1.
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) {
        return -1;
    }
    const QString program = parts.takeFirst();
    return RunAndWait(program, parts);
}

int RunAndWait(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Child output goes straight to this process's stdout and stderr, so nothing has to be read
    // from pipes.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    // Both waits are unbounded, so the caller blocks until the program ends; -1 covers both a
    // failed start and an abnormal end.
    if (!process.waitForStarted(-1)) {
        return -1;
    }
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process.exitCode();
}

bool ShellOpen(const QString& file, const QString& parameters, const QString& folder, int show) {
    Q_UNUSED(parameters);
    Q_UNUSED(show);
    if (file.isEmpty()) {
        return false;
    }
    const QString workingFolder = folder.isEmpty() ? QDir::currentPath() : folder;
    const QUrl url = QUrl::fromUserInput(file, workingFolder, QUrl::AssumeLocalFile);
    if (!url.isValid()) {
        return false;
    }
    // The desktop's opener starts for any path and fails later, out of sight; a missing file
    // must fail here so that callers can look for the document elsewhere.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void Pause(double seconds) {
    // The first test also rejects NaN, and the second rejects infinity, so the thread is never
    // told to sleep forever.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

namespace {

QHeaderView* ColumnHeader(QAbstractItemView* grid) {
    if (auto* table = qobject_cast<QTableView*>(grid)) {
        return table->horizontalHeader();
    }
    if (auto* tree = qobject_cast<QTreeView*>(grid)) {
        return tree->header();
    }
    return nullptr;
}

constexpr const char* kSortColumn = "korvalenSortColumn";
constexpr const char* kSortDirection = "korvalenSortDirection";

}  // namespace

SortDirection SortGridByColumn(QAbstractItemView* grid, int column) {
    // A missing grid or model, or a column out of range, changes nothing and reports Descending.
    if (grid == nullptr || grid->model() == nullptr || column < 0 ||
        column >= grid->model()->columnCount()) {
        return SortDirection::Descending;
    }
    const QVariant lastColumn = grid->property(kSortColumn);
    // A new column starts Descending. On the same column, a stored 2 becomes Ascending and any
    // other value Descending.
    SortDirection direction = SortDirection::Descending;
    if (lastColumn.isValid() && lastColumn.toInt() == column) {
        direction = grid->property(kSortDirection).toInt() == 2 ? SortDirection::Ascending
                                                                : SortDirection::Descending;
    }
    grid->setProperty(kSortColumn, column);
    grid->setProperty(kSortDirection, static_cast<int>(direction));

    const Qt::SortOrder order =
        direction == SortDirection::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Repaints are held off while the indicator and model change, so the view redraws once.
    grid->setUpdatesEnabled(false);
    if (QHeaderView* header = ColumnHeader(grid)) {
        // One mark only: the header shows it on the sorted column.
        header->setSortIndicatorShown(true);
        // Blocking signals keeps any slot on sortIndicatorChanged from running for this change;
        // the old blocked state is then restored.
        const bool blocked = header->blockSignals(true);
        header->setSortIndicator(column, order);
        header->blockSignals(blocked);
    }
    grid->model()->sort(column, order);
    grid->setUpdatesEnabled(true);
    return direction;
}

// With no stored column the GridSort defaults come back; a stored 1 reads as Ascending, anything
// else as Descending.
GridSort LastGridSort(const QAbstractItemView* grid) {
    GridSort sort;
    const QVariant column = grid != nullptr ? grid->property(kSortColumn) : QVariant();
    if (column.isValid()) {
        sort.column = column.toInt();
        sort.direction = grid->property(kSortDirection).toInt() == 1 ? SortDirection::Ascending
                                                                     : SortDirection::Descending;
    }
    return sort;
}

void SetLastGridSort(QAbstractItemView* grid, const GridSort& sort) {
    if (grid == nullptr) {
        return;
    }
    // A negative column clears the stored column, so the next click on any column starts at
    // Descending.
    grid->setProperty(kSortColumn, sort.column >= 0 ? QVariant(sort.column) : QVariant());
    grid->setProperty(kSortDirection, static_cast<int>(sort.direction));
}

}  // namespace korvalen
