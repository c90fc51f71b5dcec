// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filelookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks that a file name is found in a folder whatever its upper and lower case, and that a name
// with no match comes back as it was given. Each test fills a temporary folder of its own with
// empty files through touch(), then compares the full path from findFileCaseBlind() with the
// expected one. The table in lookup_data() holds names relative to that folder, and lookup() puts
// the folder in front of them.
class TestFileLookup : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void exactSpellingWinsOverOtherCase();
    void folderWithoutTrailingSlash();
};

namespace {

// Creates an empty file along with the folders leading to it. A failed QVERIFY here marks the
// running test as failed but returns only from this helper.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

void TestFileLookup::lookup_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    QTest::addRow("same spelling") << QStringList{QStringLiteral("Varnek.ini")} << QStringLiteral("Varnek.ini")
                                   << QStringLiteral("Varnek.ini");
    QTest::addRow("file in lower case") << QStringList{QStringLiteral("varnek.ini")} << QStringLiteral("Varnek.ini")
                                        << QStringLiteral("varnek.ini");
    QTest::addRow("file in capitals") << QStringList{QStringLiteral("VARNEK.INI")} << QStringLiteral("Varnek.ini")
                                      << QStringLiteral("VARNEK.INI");
    QTest::addRow("extension in other case")
        << QStringList{QStringLiteral("Varnek.cal")} << QStringLiteral("Varnek.CAL") << QStringLiteral("Varnek.cal");
    QTest::addRow("missing takes the given spelling")
        << QStringList{QStringLiteral("other.txt")} << QStringLiteral("Varnek.LOG") << QStringLiteral("Varnek.LOG");
    // A longer name that merely begins with the one asked for must not be taken, so the answer is
    // the asked spelling.
    QTest::addRow("a prefix is no match") << QStringList{QStringLiteral("Varnek.ini.bak")}
                                          << QStringLiteral("varnek.ini") << QStringLiteral("varnek.ini");
    QTest::addRow("hidden file") << QStringList{QStringLiteral(".Hidden")} << QStringLiteral(".hidden")
                                 << QStringLiteral(".Hidden");
    QTest::addRow("in a subfolder of other case") << QStringList{QStringLiteral("Texts/Cq.txt")}
                                                  << QStringLiteral("texts/CQ.TXT") << QStringLiteral("Texts/Cq.txt");
    // Each part of the path is matched by itself: TEXTS becomes the existing Texts, while New.txt,
    // which matches nothing, keeps its spelling. A new file thus lands in the folder already
    // there.
    QTest::addRow("new file in an existing subfolder")
        << QStringList{QStringLiteral("Texts/a.txt")} << QStringLiteral("TEXTS/New.txt")
        << QStringLiteral("Texts/New.txt");
    // The file x is there only to make touch() create the folder Mail, which is what the lookup
    // must find.
    QTest::addRow("a folder is an entry too")
        << QStringList{QStringLiteral("Mail/x")} << QStringLiteral("mail") << QStringLiteral("Mail");
}

void TestFileLookup::lookup()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, asked);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.path() + QLatin1Char('/');
    for (const QString& name : existing)
        touch(base + name);
    QCOMPARE(findFileCaseBlind(base, asked), base + found);
}

void TestFileLookup::exactSpellingWinsOverOtherCase()
{
    QTemporaryDir dir;
    const QString base = dir.path() + QLatin1Char('/');
    // Three names that differ only in case need a file system that tells case apart; elsewhere
    // they would be one file.
    touch(base + QStringLiteral("LOG.TXT"));
    touch(base + QStringLiteral("log.txt"));
    touch(base + QStringLiteral("Log.txt"));
    QCOMPARE(findFileCaseBlind(base, QStringLiteral("log.txt")), base + QStringLiteral("log.txt"));
    QCOMPARE(findFileCaseBlind(base, QStringLiteral("Log.txt")), base + QStringLiteral("Log.txt"));
    // None spelled this way: the same one of them every time.
    const QString pick = findFileCaseBlind(base, QStringLiteral("lOG.txt"));
    // Which of the three is picked is left open; it only has to exist and be the same on a second
    // call.
    QVERIFY(QFile::exists(pick));
    QCOMPARE(findFileCaseBlind(base, QStringLiteral("lOG.txt")), pick);
}

void TestFileLookup::folderWithoutTrailingSlash()
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("Varnek.INI")));
    // The folder is given without its slash, so the lookup has to put one in, both for a match and
    // for a name not found.
    QCOMPARE(findFileCaseBlind(dir.path(), QStringLiteral("varnek.ini")), dir.path() + QStringLiteral("/Varnek.INI"));
    QCOMPARE(findFileCaseBlind(dir.path(), QStringLiteral("none")), dir.path() + QStringLiteral("/none"));
}

QTEST_GUILESS_MAIN(TestFileLookup)
#include "tst_filelookup.moc"
