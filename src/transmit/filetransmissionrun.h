// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "transmit/textfilereader.h"
#include "transmit/textlinecounter.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// One text on its way to the PTC: a file (read a piece a pass, its lines counted a slice a pass
// through a second handle, so neither holds the window however large the file is), or text the
// operator sent from the transmit pane, which goes out byte for byte as it stands.
struct FileTransmissionRun final
{
    QString fileName;  // empty for text from the pane
    QString shownName; // what the transmit bar calls it
    QFile file;
    std::unique_ptr<TextFileReader> reader;
    QFile countFile;
    TextLineCounter counter;
    bool counted = false;

    QByteArray text;
    qsizetype textPos = 0;

    int linesSent = 0;
    qint64 lineCount = 0; // final once counted

    bool fromPane() const { return fileName.isEmpty(); }
};
