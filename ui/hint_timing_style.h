#pragma once

#include <QProxyStyle>

namespace srcbeam::ui {

// Hints appear after the pointer has rested 500 ms on a hinted control.
class HintTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

}  // namespace srcbeam::ui
