/*
 * Draws a chart into memory as SVG or PNG and writes the finished bytes to a file. Drawing and
 * writing are separate steps, so a chart that cannot be drawn leaves the file untouched. Failures
 * come back as text for the user: in the variant's QString when drawing, as a non-empty QString
 * when writing.
 */
#include "study_charts/chart_export.h"

#include <QBuffer>
#include <QChart>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "filewrite/atomic_write.h"

namespace srcbeam::charts {
void paintChart(QChart& chart, QPainter& painter, QSize size)
{
    QGraphicsScene scene;
    const QRectF area(QPointF(0, 0), QSizeF(size));
    // The scene owns the chart from here until removeItem below. Without that call the scene's
    // destructor would delete the caller's chart.
    scene.addItem(&chart);
    // This resizes the caller's chart, and the size is not restored afterwards.
    chart.setGeometry(area);
    scene.setSceneRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, area, area);
    scene.removeItem(&chart);
}

QString chartFileName(const QString& path, Result result)
{
    const QFileInfo info(path);
    const QString key =
        QString::fromUtf8(Describe(result).key.data(), static_cast<qsizetype>(Describe(result).key.size()));
    // completeBaseName drops only the last suffix, so "a.b.svg" becomes "a.b-KEY.svg".
    const QString name = info.completeBaseName() + QLatin1Char('-') + key + QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

std::variant<QByteArray, QString> chartBytes(QChart& chart, const QString& path, QSize size)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (suffix == QStringLiteral("svg")) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(chart.title());
        QPainter painter;
        if (!painter.begin(&generator)) {
            return QStringLiteral("cannot write '%1': the chart cannot be drawn as SVG").arg(path);
        }
        paintChart(chart, painter, size);
        // Ending the painter completes the SVG in the buffer, so it must come before the bytes are
        // read.
        painter.end();
    } else if (suffix == QStringLiteral("png")) {
        constexpr qreal Scale = 2.0;
        // A size of 800 by 500 gives 1600 by 1000 pixels. The device pixel ratio set next lets
        // paintChart go on working in the 800 by 500 coordinates.
        QImage image(size * Scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(Scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintChart(chart, painter, size);
        painter.end();
        if (!image.save(&buffer, "PNG")) {
            return QStringLiteral("cannot write '%1': the chart cannot be encoded as PNG").arg(path);
        }
    } else {
        return QStringLiteral("'%1' is neither .svg nor .png").arg(path);
    }
    return buffer.data();
}

QString writeChartFile(const QByteArray& bytes, const QString& path)
{
    try {
        filewrite::WriteFileAtomically(path.toStdString(),
                                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const filewrite::WriteError& error) {
        // Only a WriteError becomes text; any other exception passes on to the caller.
        return QStringLiteral("cannot write '%1': %2").arg(path, QString::fromStdString(error.Reason()));
    }
    return {};
}

QString saveChart(QChart& chart, const QString& path, QSize size)
{
    auto bytes = chartBytes(chart, path, size);
    if (const auto* problem = std::get_if<QString>(&bytes)) {
        return *problem;
    }
    return writeChartFile(std::get<QByteArray>(bytes), path);
}

}  // namespace srcbeam::charts
