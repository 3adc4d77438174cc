/*
 * Installs an event filter on the widget that quits the application after a paint event.
 */
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

// Ends the event loop right after the widget's first paint event.
inline void quitAfterFirstPaint(QWidget& widget)
{
    class Filter : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                // The zero timer fires only back in the event loop, so this paint event is
                // delivered first.
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
            return QObject::eventFilter(watched, event);
        }
    };
    widget.installEventFilter(new Filter(&widget));
}
