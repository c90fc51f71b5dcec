// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/receivelogwriter.h"

#include <QFile>

bool ReceiveLogWriter::writePass(QFile* file, const QByteArray& bytes, QString* reason)
{
    if (file && file->isOpen() && file->write(bytes) == bytes.size() && file->flush())
        return true;
    if (reason)
        *reason = file ? file->errorString() : QString();
    return false;
}
