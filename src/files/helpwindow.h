// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTextBrowser;

// The operator's guide, shown read-only in a window of the program.
class THelpWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* owner);

    // Loads the guide; false with the reason when the file cannot be read.
    bool load(const QString& path, QString* error);

    QTextBrowser* Browser = nullptr;
};
