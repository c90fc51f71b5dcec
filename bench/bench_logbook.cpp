// SPDX-License-Identifier: GPL-3.0-or-later
// The logbook windows on a logbook of 100,000 records: the viewer's full listing, a search by call,
// and deleting record 0 in the editor (99,999 records moved, one beep each, counted not sounded).

#include "link/receivepause.h"
#include "logbook/logbookeditform.h"
#include "logbook/logbookfile.h"
#include "logbook/logbookposition.h"
#include "logbook/logbookshowform.h"
#include "logbook/logbookswitch.h"
#include "logbook/logrecordio.h"
#include "platform/beep.h"
#include "platform/operatordialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Sets both the size of the logbook written below and the results checked at the end: one beep per
// moved record, Records - 1 left, and the last one at index Records - 2.
constexpr int Records = 100000;

// Builds a call from the index alone, so main can work out again which call belongs at any
// position. Index 1 gives DL11; index 99,999 gives I + 9 + the last three base-36 digits of 255R,
// so I955R. No call repeats within 100,000 records.
QByteArray callFor(int i)
{
    static const char* prefixes[] = {"PA", "DL", "ON", "G", "F", "OH", "SM", "I"};
    return prefixes[i % 8] + QByteArray::number(i % 10) + QByteArray::number(i, 36).toUpper().right(3);
}

// Converts nanoseconds to seconds and only marks a missed target in the printed line; the exit
// code does not depend on it.
void report(const char* what, qint64 ns, double targetSeconds)
{
    const double seconds = double(ns) / 1e9;
    std::printf("%-44s %8.3f s  (target %.1f s)%s\n", what, seconds, targetSeconds,
                seconds <= targetSeconds ? "" : "  OVER TARGET");
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, since that is when Qt picks its platform
    // plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // OpenLogBookFile is given no path, so the current directory has to lead it to the file
    // written here.
    QDir::setCurrent(dir.path());
    {
        // Lives only in this block: its destructor flushes and closes the file before the logbook
        // is opened.
        QFile file(dir.filePath(QStringLiteral("VkLbook.log")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray all;
        all.reserve(qsizetype(Records) * LogRecordSize);
        for (int i = 0; i < Records; ++i)
            all += logRecordToBytes(makeLogRecord({callFor(i), "Operator " + QByteArray::number(i % 977),
                                                   "Town " + QByteArray::number(i % 1301), "12-3-2024 ",
                                                   "14:05:09 ", "599 tnx QSO " + QByteArray::number(i)}));
        file.write(all);
    }
    LogBookPosition position;
    ReceivePause pause;
    const LogBookOpenResult opened = OpenLogBookFile(position);
    if (!opened.opened || position.LogRecordCount != Records) {
        std::fprintf(stderr, "cannot open the logbook: %s\n", qPrintable(opened.error));
        return 1;
    }
    std::printf("logbook of %d records (%lld bytes)\n", Records, qlonglong(Records) * LogRecordSize);

    // Has to exist before the search, whose input comes from the queue instead of a person.
    OperatorDialogs::TestMode dialogs;
    BeepCounter beeps;

    TLogBookShowForm viewer(position, pause);
    viewer.receivePaneHeight = [] { return 400; };
    QElapsedTimer timer;
    timer.start();
    viewer.show();
    // Runs the pending paint events, so the time covers the listing being drawn and not just
    // show() returning.
    QCoreApplication::processEvents();
    const qint64 listing = timer.nsecsElapsed();
    if (viewer.ShowMemo->blockCount() != Records + 2 || !viewer.ShowMemo->isVisible())
        std::fprintf(stderr, "listing has %d lines\n", viewer.ShowMemo->blockCount());
    report("viewer: full listing on screen", listing, 1.0);

    // Queued before the timer restarts, because the click takes its answer from here. 2,500 calls
    // start with PA2: indexes 32, 72, 112 and so on.
    OperatorDialogs::queueInput(QStringLiteral("PA2"));
    timer.restart();
    viewer.SeekKnopClick();
    QCoreApplication::processEvents();
    const qint64 search = timer.nsecsElapsed();
    std::printf("  search for PA2: %d lines\n", viewer.ShowMemo->blockCount() - 1);
    report("viewer: search by call", search, 0.3);
    viewer.close();

    TLogBookEditForm editor(position, pause);
    editor.show();
    QCoreApplication::processEvents();
    editor.Recordnummer->setText(QStringLiteral("0"));
    editor.RecordnummerChange();
    // Selecting the record comes before this reset and the timer restart, so only the deletion is
    // counted and timed.
    beeps.reset();
    timer.restart();
    editor.DeleteKnopClick();
    QCoreApplication::processEvents();
    const qint64 deletion = timer.nsecsElapsed();
    std::printf("  beeps: %d, records left: %d, file %lld bytes\n", beeps.count(), position.LogRecordCount,
                qlonglong(QFileInfo(logBookFile().filePath()).size()));
    report("editor: delete record 0 (99,999 moved)", deletion, 3.0);
    // The records after the deleted one all stand one place lower.
    LogRecord first;
    LogRecord last;
    // After the deletion the last index is 99,998. The chain stops at the first failed seek or
    // read, and the calls are then not compared.
    const bool readBack = logBookFile().seek(0) && logBookFile().read(first) && logBookFile().seek(Records - 2)
                          && logBookFile().read(last);
    const bool moved = readBack && logRecordTexts(first).Call.startsWith(callFor(1))
                       && logRecordTexts(last).Call.startsWith(callFor(Records - 1));
    if (!moved)
        std::fprintf(stderr, "the compacted file is not in order\n");
    // Speed plays no part in the exit code: only the order, the beeps and the remaining count do.
    const bool ok = moved && beeps.count() == Records - 1 && position.LogRecordCount == Records - 1;
    return ok ? 0 : 1;
}
