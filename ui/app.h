#pragma once
// The application object: title, icon, hint timing, Qt's own texts in
// Chinese, and the decimal separator from the system locale, read again when
// the system's settings change.

#include <QApplication>
#include <QTranslator>

namespace srcbeam::ui {

class SrcbeamApplication : public QApplication {
    Q_OBJECT

public:
    SrcbeamApplication(int& argc, char** argv);

protected:
    bool event(QEvent* event) override;

private:
    QTranslator qtTranslation_;
};

// Reads the decimal separator from the system locale.
void readDecimalSeparatorFromSystemLocale();

}  // namespace srcbeam::ui
