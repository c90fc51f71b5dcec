// SPDX-License-Identifier: GPL-3.0-or-later
// The logbook's ADIF entries in the window's File menu: their place and captions, and that they
// follow the logbook switch; the edit entry reaches the logbook's editor.
#include "logbook/logbookcontroller.h"
#include "testsupport.h"
#include "ui/hoofdform.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace TestSupport;

class TestLogBookEntries : public QObject
{
    Q_OBJECT

private slots:
    void entriesFollowTheLogbookSwitch();
    void editEntryOpensTheEditor();
};

void TestLogBookEntries::entriesFollowTheLogbookSwitch()
{
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Program", "LogBook", "ON");
    options.settingsFile = withSetting(options.settingsFile, "PtcParameters", "Call", "PA0XYZ");
    options.show = false;
    Terminal terminal(options);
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

void TestLogBookEntries::editEntryOpensTheEditor()
{
    Terminal::Options options;
    options.settingsFile = withSetting(defaultSettingsFile(), "Program", "LogBook", "ON");
    Terminal terminal(options);
    OperatorDialogs::takeAsked();
    terminal.action("MenuEditLogbook")->trigger();
    // An empty logbook: the editor says so instead of opening.
    const QList<OperatorDialogs::Question> asked = OperatorDialogs::takeAsked();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().text.startsWith(QLatin1String("The logbook is empty")));
}

QTEST_MAIN(TestLogBookEntries)
#include "tst_logbookentries.moc"
