#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of `path`: into a temporary file beside it, flushed and
// synced to disk, then renamed over the old one. On any failure the old file is left as it was,
// the temporary file is removed, and `error` says why.
bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* error);
