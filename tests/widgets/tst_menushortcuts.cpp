// SPDX-License-Identifier: GPL-3.0-or-later
// Which keys a pane must leave to the menus: an entry's shortcut while the entry can be chosen, and
// the window's own shortcuts; not one of another window that happens to be the window's child.
#include "widgets/menushortcuts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>

namespace {

// A window with File > Open (Alt+O) and Action > Mode > Listen (F4), a shortcut of its own
// (Ctrl+N) and a child window with Escape.
struct MenuWindow
{
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open"));
    QMenu* action = window.menuBar()->addMenu(QStringLiteral("&Action"));
    QMenu* mode = action->addMenu(QStringLiteral("&Mode"));
    QAction* listen = mode->addAction(QStringLiteral("&Listen"));
    QShortcut* own = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), &window);
    QWidget* help = new QWidget(&window, Qt::Window);
    QShortcut* helpClose = new QShortcut(QKeySequence(Qt::Key_Escape), help);

    MenuWindow()
    {
        open->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
        listen->setShortcut(QKeySequence(Qt::Key_F4));
    }
};

} // namespace

class TestMenuShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void belongsToMenu_data();
    void belongsToMenu();
};

void TestMenuShortcuts::belongsToMenu_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<bool>("belongs");

    const QKeySequence altO(Qt::ALT | Qt::Key_O);
    const QKeySequence f4(Qt::Key_F4);
    QTest::newRow("an entry's key") << altO << QString() << true;
    QTest::newRow("an entry's key, the entry disabled") << altO << QStringLiteral("open") << false;
    QTest::newRow("a key in a sub-menu") << f4 << QString() << true;
    QTest::newRow("a key in a sub-menu, the sub-menu disabled") << f4 << QStringLiteral("mode") << false;
    QTest::newRow("a key in a sub-menu, the menu above disabled") << f4 << QStringLiteral("action") << false;
    QTest::newRow("another menu disabled") << f4 << QStringLiteral("file") << true;
    QTest::newRow("the window's own shortcut") << QKeySequence(Qt::CTRL | Qt::Key_N) << QString() << true;
    QTest::newRow("a child window's shortcut") << QKeySequence(Qt::Key_Escape) << QString() << false;
    QTest::newRow("a key nobody has") << QKeySequence(Qt::Key_End) << QString() << false;
}

void TestMenuShortcuts::belongsToMenu()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, disabled);
    QFETCH(bool, belongs);

    MenuWindow w;
    if (disabled == QLatin1String("open"))
        w.open->setEnabled(false);
    else if (disabled == QLatin1String("mode"))
        w.mode->menuAction()->setEnabled(false);
    else if (disabled == QLatin1String("action"))
        w.action->menuAction()->setEnabled(false);
    else if (disabled == QLatin1String("file"))
        w.file->menuAction()->setEnabled(false);

    QCOMPARE(ShortcutBelongsToMenu(w.window, key), belongs);
}

QTEST_MAIN(TestMenuShortcuts)
#include "tst_menushortcuts.moc"
