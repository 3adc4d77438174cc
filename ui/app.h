#pragma once
// The application shell: title, icon, hint timing, the decimal separator from
// the system locale, and the one place where errors of event handlers are
// caught and shown.

#include <QApplication>
#include <QFont>
#include <functional>

// The title derived from the executable's path: the file name up to its first
// full stop, every character after the first in lower case, at most 255
// characters ("SECTION.EXE" gives "Section", "a.b.exe" gives "a").
[[nodiscard]] QString applicationTitleFromPath(const QString& path);

// The application title, the caption of every error box.
[[nodiscard]] QString applicationTitle();

// The font of both windows: a sans font with Chinese glyphs, 11 pixels high
// (8 points at 96 dots per inch).
[[nodiscard]] QFont windowFont();

// Runs an event handler. An error that leaves it is shown in the error box
// (application-modal, the message with its full stop, the title as caption,
// one OK button, the error icon); afterwards the program runs on.
void runGuarded(const std::function<void()>& handler);

class SrcbeamApplication : public QApplication {
    Q_OBJECT

public:
    SrcbeamApplication(int& argc, char** argv);

protected:
    bool event(QEvent* event) override;
};

// Reads the decimal separator from the system locale.
void readDecimalSeparatorFromSystemLocale();
