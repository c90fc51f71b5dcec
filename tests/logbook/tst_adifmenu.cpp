// SPDX-License-Identifier: GPL-3.0-or-later
// Export and import through the File menu of the real main window, on real files in its station.
#include "app/settings.h"
#include "logbook/logbookcontroller.h"
#include "logbook/logbookfile.h"
#include "logbook/logrecordio.h"
#include "testsupport.h"
#include "ui/hoofdform.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <sys/stat.h>

using namespace TestSupport;

class TestAdifMenu : public QObject
{
    Q_OBJECT

private slots:
    void entriesFollowTheLogbookSwitch();
    void exportThenImportIntoAnEmptyLogbook();
    void failedExportLeavesEarlierExport();
    void damagedFileImportsWhatCameBefore();
    void importOfAFifoOrDeviceReadsNothing();

private:
    static Terminal::Options logBookOn();
    static void writeLog(Terminal& terminal, const QList<LogRecordTexts>& texts);
    static QByteArray logBytes(Terminal& terminal);
    // Starts the import through the menu and waits until it has ended and said so.
    static void importAndWait(Terminal& terminal);
};

Terminal::Options TestAdifMenu::logBookOn()
{
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Program", "LogBook", "ON");
    options.settingsFile = withSetting(options.settingsFile, "PtcParameters", "Call", "PA0XYZ");
    options.show = false;
    return options;
}

void TestAdifMenu::writeLog(Terminal& terminal, const QList<LogRecordTexts>& texts)
{
    terminal.window().logBook().Sub_MenuLogBookUitClick();
    QFile file(terminal.station().file(QStringLiteral("VkLbook.log")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const LogRecordTexts& t : texts)
        file.write(logRecordToBytes(makeLogRecord(t)));
    file.close();
    terminal.window().logBook().Sub_MenuLogBookAanClick();
    QCOMPARE(terminal.window().logBook().position().LogRecordCount, qint32(texts.size()));
}

void TestAdifMenu::importAndWait(Terminal& terminal)
{
    terminal.action("MenuImportAdif")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!terminal.window().logBook().importRunning(), 60000);
}

QByteArray TestAdifMenu::logBytes(Terminal& terminal)
{
    return terminal.station().readFile(QStringLiteral("VkLbook.log"));
}

void TestAdifMenu::entriesFollowTheLogbookSwitch()
{
    Terminal terminal(logBookOn());
    QVERIFY(terminal.created());
    TestSupport::Window& w = terminal.window();
    // Right after "Edit Logbook", with the A of ADIF as the entry's key in the File menu.
    const QList<QAction*> entries = w.MainMenuFile()->actions();
    const qsizetype edit = entries.indexOf(w.MenuEditLogbook());
    QCOMPARE(entries.value(edit + 1), w.MenuExportLogbookAdif());
    QCOMPARE(entries.value(edit + 2), w.MenuImportAdif());
    QCOMPARE(w.MenuExportLogbookAdif()->text(), QStringLiteral("Export Logbook (&ADIF)..."));
    QCOMPARE(w.MenuImportAdif()->text(), QStringLiteral("&Import ADIF..."));
    QVERIFY(w.MenuExportLogbookAdif()->isEnabled());
    QVERIFY(w.MenuImportAdif()->isEnabled());
    w.logBook().Sub_MenuLogBookUitClick();
    QVERIFY(!w.MenuExportLogbookAdif()->isEnabled());
    QVERIFY(!w.MenuImportAdif()->isEnabled());
    w.logBook().Sub_MenuLogBookAanClick();
    QVERIFY(w.MenuExportLogbookAdif()->isEnabled());
}

void TestAdifMenu::exportThenImportIntoAnEmptyLogbook()
{
    Terminal terminal(logBookOn());
    QVERIFY(terminal.created());
    writeLog(terminal, {{"PA3ABC", "Jan", "Utrecht", "2024-01-15 ", "08:58:22 UTC", "tnx"},
                        {"DL1ABC", "J\xFCrgen", "M\xFCnchen", "", "", "no time"}});
    const QByteArray before = logBytes(terminal);

    OperatorDialogs::takeAsked();
    const QString target = terminal.station().file(QStringLiteral("VkLbook.adi"));
    OperatorDialogs::queueOpenFile(target);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    terminal.action("MenuExportLogbookAdif")->trigger();
    QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    // The save dialog proposes VkLbook.adi in the station folder.
    QCOMPARE(QDir::cleanPath(asked.at(0).defaultText), QDir::cleanPath(target));
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("2 records written")), qPrintable(asked.at(1).text));
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("1 record without a readable date or time")),
             qPrintable(asked.at(1).text));
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));

    const QByteArray adi = terminal.station().readFile(QStringLiteral("VkLbook.adi"));
    QVERIFY(adi.contains("<STATION_CALLSIGN:6>PA0XYZ"));
    QVERIFY(adi.contains("<NAME:7>J\xC3\xBCrgen"));
    QCOMPARE(logBytes(terminal), before);
    // No temporary file is left beside it.
    QCOMPARE(QDir(terminal.station().path()).entryList({QStringLiteral("VkLbook.adi*")}, QDir::Files).size(), 1);

    // Into an empty logbook: the same records.
    writeLog(terminal, {});
    OperatorDialogs::queueOpenFile(target);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    importAndWait(terminal);
    asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).text, QStringLiteral("Imported: 2 records\nSkipped, without CALL: 0\nSkipped, already in "
                                              "the logbook: 0"));
    QCOMPARE(terminal.window().logBook().position().LogRecordCount, 2);
    QCOMPARE(terminal.window().logBook().position().LogCurrentRecord, 2);
    QCOMPARE(logBytes(terminal).size(), before.size());
    for (int n = 0; n < 2; ++n) {
        const LogRecordTexts back = logRecordTexts(logRecordFromBytes(logBytes(terminal).mid(n * LogRecordSize)));
        const LogRecordTexts was = logRecordTexts(logRecordFromBytes(before.mid(n * LogRecordSize)));
        QCOMPARE(back.Call, was.Call);
        QCOMPARE(back.Name, was.Name);
        QCOMPARE(back.QTH, was.QTH);
        QCOMPARE(back.Date, was.Date);
        QCOMPARE(back.Time, was.Time);
        QCOMPARE(back.Info, was.Info);
    }

    // A second import finds only duplicates and leaves the logbook as it is.
    const QByteArray imported = logBytes(terminal);
    OperatorDialogs::queueOpenFile(target);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    importAndWait(terminal);
    asked = OperatorDialogs::takeAsked();
    QVERIFY(asked.at(1).text.contains(QStringLiteral("Imported: 0 records")));
    QVERIFY(asked.at(1).text.contains(QStringLiteral("already in the logbook: 2")));
    QCOMPARE(logBytes(terminal), imported);
}

void TestAdifMenu::failedExportLeavesEarlierExport()
{
    Terminal terminal(logBookOn());
    QVERIFY(terminal.created());
    writeLog(terminal, {{"PA3ABC", "Jan", "Utrecht", "2024-01-15 ", "08:58:22 UTC", ""}});
    OperatorDialogs::takeAsked();

    // A folder in the way of the file: the rename cannot replace it.
    const QString blocked = terminal.station().file(QStringLiteral("blocked.adi"));
    QVERIFY(QDir().mkdir(blocked));
    terminal.station().writeFile(QStringLiteral("blocked.adi/earlier"), "earlier export");
    OperatorDialogs::queueOpenFile(blocked);
    OperatorDialogs::queueButton(QMessageBox::Ok);
    terminal.action("MenuExportLogbookAdif")->trigger();
    QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).icon, QMessageBox::Critical);
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("not exported")), qPrintable(asked.at(1).text));
    QCOMPARE(terminal.station().readFile(QStringLiteral("blocked.adi/earlier")), QByteArray("earlier export"));

    // A folder that does not exist: the reason is told, nothing is made.
    OperatorDialogs::queueOpenFile(terminal.station().file(QStringLiteral("missing/VkLbook.adi")));
    OperatorDialogs::queueButton(QMessageBox::Ok);
    terminal.action("MenuExportLogbookAdif")->trigger();
    asked = OperatorDialogs::takeAsked();
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("No such file or directory")), qPrintable(asked.at(1).text));
    QVERIFY(!QFileInfo::exists(terminal.station().file(QStringLiteral("missing"))));
    // A cancelled dialog writes nothing and says nothing.
    OperatorDialogs::queueOpenFile(QString());
    terminal.action("MenuExportLogbookAdif")->trigger();
    QCOMPARE(OperatorDialogs::takeAsked().size(), 1);
    QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
}

void TestAdifMenu::damagedFileImportsWhatCameBefore()
{
    Terminal terminal(logBookOn());
    QVERIFY(terminal.created());
    writeLog(terminal, {{"G4XYZ", "Bob", "Leeds", "2024-01-15 ", "12:00:00 UTC", ""}});
    const QByteArray before = logBytes(terminal);
    terminal.station().writeFile(QStringLiteral("damaged.adi"),
                                 "header\n<EOH>\n<CALL:6>PA3ABC<EOR>\n<NAME:3>Bob<EOR>\n<CALL:5>F5ABC<NAME:90>x");
    OperatorDialogs::takeAsked();
    OperatorDialogs::queueOpenFile(terminal.station().file(QStringLiteral("damaged.adi")));
    OperatorDialogs::queueButton(QMessageBox::Ok);
    importAndWait(terminal);
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).icon, QMessageBox::Warning);
    QVERIFY2(asked.at(1).text.startsWith(QStringLiteral("Imported: 1 record\nSkipped, without CALL: 1\n")),
             qPrintable(asked.at(1).text));
    QVERIFY2(asked.at(1).text.contains(QStringLiteral("damaged at line 5")), qPrintable(asked.at(1).text));
    // The record that was there is untouched; the one before the fault is appended behind it.
    const QByteArray after = logBytes(terminal);
    QCOMPARE(after.left(before.size()), before);
    QCOMPARE(after.size(), before.size() + LogRecordSize);
    QCOMPARE(logRecordTexts(logRecordFromBytes(after.mid(LogRecordSize))).Call, QByteArray("PA3ABC  "));
    QCOMPARE(terminal.window().logBook().position().LogRecordCount, 2);
}

// A FIFO would block the window in open() until someone writes to it, a link to /dev/zero would
// never end: neither is read, the operator is told, and the logbook stays as it was.
void TestAdifMenu::importOfAFifoOrDeviceReadsNothing()
{
    Terminal terminal(logBookOn());
    QVERIFY(terminal.created());
    writeLog(terminal, {{"G4XYZ", "Bob", "Leeds", "2024-01-15 ", "12:00:00 UTC", ""}});
    const QByteArray before = logBytes(terminal);
    const QString fifo = terminal.station().file(QStringLiteral("pipe.adi"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = terminal.station().file(QStringLiteral("zero.adi"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    OperatorDialogs::takeAsked();
    for (const QString& path : {fifo, zero}) {
        OperatorDialogs::queueOpenFile(path);
        OperatorDialogs::queueButton(QMessageBox::Ok);
        terminal.action("MenuImportAdif")->trigger();
        const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.at(1).text.contains(QStringLiteral("is not a regular file")), qPrintable(asked.at(1).text));
        QCOMPARE(logBytes(terminal), before);
        QVERIFY(!terminal.window().receivePause().holds(ReceivePause::Reason::Timers));
    }
}

QTEST_MAIN(TestAdifMenu)
#include "tst_adifmenu.moc"
