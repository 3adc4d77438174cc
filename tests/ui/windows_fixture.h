/*
 * One session holds the beam state that both forms are built on, and the shell joins them as main
 * and secondary window. The constructor links the forms, attaches them to the session, then shows
 * and activates form1, so a test can send keys and clicks straight away. Tests reach controls by
 * object name, and the helpers type through simulated key presses.
 */
#pragma once
// Both windows as the program creates them, for driving them like a user.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "calc/beam_state.h"
#include "ui/main_window.h"
#include "ui/serviceability_window.h"
#include "ui/session.h"
#include "ui/shell.h"

using namespace srcbeam::ui;

// Declaration order is construction order and matters here: state refers into session, both forms
// take state, and shell takes the forms' addresses. Destruction runs in reverse, so the shell goes
// first and the session last.
struct Windows {
    Session session;
    srcbeam::TBeamState& state = session.beamState;
    TForm1 form1{state};
    TForm2 form2{state};
    WindowShell shell{&form1, {&form2}};

    Windows()
    {
        form1.setCrackAndDeflectionWindow(&form2);
        session.attachWindows(&form1, &form2);
        form1.show();
        QApplication::setActiveWindow(&form1);
        (void)QTest::qWaitForWindowExposed(&form1);
    }

    // The two windows reuse control names, so a control counts only in its
    // own window.
    template <class T = QLineEdit>
    static T* controlOf(QWidget& window, const char* name)
    {
        for (T* found : window.findChildren<T*>(QLatin1String(name))) {
            if (found->window() == &window) {
                return found;
            }
        }
        // A misspelt name or a wrong T ends here, so the caller gets null rather than a control of
        // the other window.
        return nullptr;
    }

    template <class T = QLineEdit>
    T* control1(const char* name)
    {
        return controlOf<T>(form1, name);
    }

    template <class T = QLineEdit>
    T* control2(const char* name)
    {
        return controlOf<T>(form2, name);
    }

    QComboBox* combo(const char* name) { return control1<QComboBox>(name); }

    // Types the worked example into the main window.
    void typeWorkedExample()
    {
        const std::pair<const char*, const char*> texts[] = {
            {"LabeledEdit1", "600"}, {"LabeledEdit2", "300"}, {"LabeledEdit5", "400"}, {"LabeledEdit6", "200"},
            {"LabeledEdit7", "14"},  {"LabeledEdit8", "10"},  {"LabeledEdit9", "100"}, {"LabeledEdit10", "100"},
        };
        for (const auto& [name, text] : texts) {
            QLineEdit* edit = control1(name);
            edit->clear();
            QTest::keyClicks(edit, QLatin1String(text));
        }
        combo("ComboBox5")->setCurrentIndex(2);  // 4 bars at the bottom
    }

    void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus(Qt::TabFocusReason);
        // Selecting the old text lets the first typed character replace it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};
