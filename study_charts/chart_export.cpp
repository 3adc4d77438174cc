#include "study_charts/chart_export.h"

#include <QChart>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace srcbeam::charts {
void paintChart(QChart& chart, QPainter& painter, QSize size)
{
    QGraphicsScene scene;
    const QRectF area(QPointF(0, 0), QSizeF(size));
    scene.addItem(&chart);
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
    const QString name = info.completeBaseName() + QLatin1Char('-') + key + QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

QString saveChart(QChart& chart, const QString& path, QSize size)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("svg")) {
        QSvgGenerator generator;
        generator.setFileName(path);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(chart.title());
        QPainter painter;
        if (!painter.begin(&generator)) {
            return QStringLiteral("cannot write '%1'").arg(path);
        }
        paintChart(chart, painter, size);
        painter.end();
        // QSvgGenerator reports no write error; a file that is missing or
        // empty afterwards was not written.
        if (QFileInfo(path).size() == 0) {
            return QStringLiteral("cannot write '%1'").arg(path);
        }
        return {};
    }
    if (suffix == QStringLiteral("png")) {
        constexpr qreal Scale = 2.0;
        QImage image(size * Scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(Scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintChart(chart, painter, size);
        painter.end();
        if (!image.save(path, "PNG")) {
            return QStringLiteral("cannot write '%1'").arg(path);
        }
        return {};
    }
    return QStringLiteral("'%1' is neither .svg nor .png").arg(path);
}

}  // namespace srcbeam::charts
