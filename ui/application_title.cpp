/*
 * Derives a title from a path and separately keeps one title for the whole process, empty until it
 * is set.
 */
#include "ui/application_title.h"

#include <algorithm>

namespace srcbeam::ui {
namespace {

constexpr int MaxTitleLength = 255;

QString& storedTitle()
{
    static QString title;
    return title;
}

}  // namespace

QString applicationTitleFromPath(const QString& path)
{
    // Whichever slash comes last counts; with neither, both searches give -1 and mid(0) keeps the
    // whole path.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (!name.isEmpty()) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name.left(MaxTitleLength);
}

QString applicationTitle()
{
    return storedTitle();
}

void setApplicationTitle(const QString& title)
{
    storedTitle() = title;
}

}  // namespace srcbeam::ui
