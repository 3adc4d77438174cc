#pragma once
// Saving through the program's own file dialog, as a user does.

#include <QString>

class QPushButton;

// Clicks button, which opens a save dialog, and answers the dialog: picks the
// file type whose filter starts with type, selects the file name and clicks
// the dialog's save button.
void saveThroughFileDialog(QPushButton* button, const QString& type, const QString& name);
