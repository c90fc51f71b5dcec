// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Writes the receive log a pass at a time: the pass's bytes with one write, then a flush, so a
// crash loses at most the pass that was being decoded.
class ReceiveLogWriter final
{
public:
    // False when the file is not open or did not take every byte; reason then says why.
    static bool writePass(QFile* file, const QByteArray& bytes, QString* reason);
};
