// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "transmit/textfilereader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <memory>

// One file on its way to the PTC: the open file, where the reading stands and how far it got.
struct FileTransmissionRun final
{
    QString fileName;
    QFile file;
    std::unique_ptr<TextFileReader> reader;
    int linesSent = 0;
    int lineCount = 0;
};

// The number of lines the reader will give for a file, read from where the device stands.
int CountTextFileLines(QIODevice* device);
