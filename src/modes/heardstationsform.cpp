// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/heardstationsform.h"

#include "receive/heardlist.h"
#include "widgets/dialogplacement.h"
#include "widgets/vkspeedbutton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Converts before formatting, so a time held as 14:05 at UTC+2 shows as 12:05. The date is
// dropped: the same minute on two days looks alike.
QString hoursMinutes(const QDateTime& utc)
{
    return utc.toUTC().toString(QStringLiteral("HH:mm"));
}

} // namespace

// The list is kept by reference and has to outlive the window. Rows are not filled in here but at
// each opening, in showEvent().
THeardStationsForm::THeardStationsForm(HeardList& list, QWidget* parent) : QDialog(parent), m_list(list)
{
    setObjectName(QStringLiteral("HeardStationsForm"));
    setWindowTitle(QStringLiteral("Heard Stations"));
    setModal(false);

    HeardView = new QTreeWidget(this);
    HeardView->setObjectName(QStringLiteral("HeardView"));
    HeardView->setColumnCount(5);
    HeardView->setHeaderLabels({QStringLiteral("Call"), QStringLiteral("First heard (UTC)"),
                                QStringLiteral("Last heard (UTC)"), QStringLiteral("Times"),
                                QStringLiteral("Logbook")});
    HeardView->setRootIsDecorated(false);
    HeardView->setUniformRowHeights(true);
    HeardView->setSelectionMode(QAbstractItemView::SingleSelection);
    HeardView->setAllColumnsShowFocus(true);
    HeardView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The filter sees the key presses of the view before the view does, which is how Enter is
    // caught in eventFilter().
    HeardView->installEventFilter(this);

    HeardConnectKnop = MakeDialogButton(this, "HeardConnectKnop", QStringLiteral("Connect"));
    AddToCallListKnop = MakeDialogButton(this, "AddToCallListKnop", QStringLiteral("Add to Call List"));
    AddToCallListKnop->setMinimumWidth(120);
    HeardCloseKnop = MakeDialogButton(this, "HeardCloseKnop", QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(HeardConnectKnop);
    buttons->addWidget(AddToCallListKnop);
    buttons->addWidget(HeardCloseKnop);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeardView);
    layout->addLayout(buttons);
    resize(560, 320);

    connect(HeardView, &QTreeWidget::itemDoubleClicked, this, &THeardStationsForm::connectSelected);
    connect(HeardConnectKnop, &QAbstractButton::clicked, this, &THeardStationsForm::connectSelected);
    connect(AddToCallListKnop, &QAbstractButton::clicked, this, &THeardStationsForm::addSelected);
    connect(HeardCloseKnop, &QAbstractButton::clicked, this, &QDialog::close);
    // With `this` as the context object, Qt drops the connection when the window is destroyed, so
    // the lambda cannot run on a dead window.
    connect(&m_list, &HeardList::changed, this, [this] {
        // A hidden window has nothing to show; it is filled when it opens.
        if (isVisible())
            refill();
    });
}

// Qt can give a row the keyboard cursor without selecting it, so the current item counts only when
// it is selected as well. Without that test, "Connect" could call a station the operator never
// chose.
QByteArray THeardStationsForm::selectedCall() const
{
    const QTreeWidgetItem* item = HeardView->currentItem();
    return item && item->isSelected() ? item->text(0).toLatin1() : QByteArray();
}

// Builds all rows anew from m_list and finds the selection again by call, not by row number: a
// chosen station that moves from the third row to the first stays chosen. If its call has left the
// list, no row is selected afterwards.
void THeardStationsForm::refill()
{
    // Has to be read before clear(), which deletes the items it is taken from.
    const QByteArray keep = selectedCall();
    // Keeps the view from painting the empty and half-filled states. Each path has to reach the
    // setUpdatesEnabled(true) at the end, or the view stays frozen.
    HeardView->setUpdatesEnabled(false);
    HeardView->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(m_list.stations().size());
    QTreeWidgetItem* selected = nullptr;
    for (const HeardList::Station& s : m_list.stations()) {
        // lastLogged may be unset, and calling an empty std::function throws; without it the
        // Logbook column just stays blank.
        const std::optional<QDateTime> logged = lastLogged ? lastLogged(s.call) : std::nullopt;
        const QString mark = logged ? QStringLiteral("worked before %1").arg(
                                          logged->toUTC().toString(QStringLiteral("yyyy-MM-dd")))
                                    : QString();
        auto* row = new QTreeWidgetItem({QString::fromLatin1(s.call), hoursMinutes(s.firstHeard),
                                         hoursMinutes(s.lastHeard), QString::number(s.count), mark});
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        if (s.call == keep)
            selected = row;
        rows.append(row);
    }
    // The tree takes ownership of the rows here. Selecting one has to wait until after this, since
    // an item outside the tree cannot become its current item.
    HeardView->addTopLevelItems(rows);
    // The row the operator chose stays chosen while the list moves under it.
    if (selected)
        HeardView->setCurrentItem(selected);
    HeardView->setUpdatesEnabled(true);
}

// A hidden window needs no work, because showEvent() looks up the marks again when it opens.
void THeardStationsForm::logBookChanged()
{
    if (isVisible())
        refill();
}

// Shared by double-click, the "Connect" button and Enter; with no row selected, nothing is
// emitted.
void THeardStationsForm::connectSelected()
{
    const QByteArray call = selectedCall();
    if (!call.isEmpty())
        emit connectRequested(call);
}

void THeardStationsForm::addSelected()
{
    const QByteArray call = selectedCall();
    if (!call.isEmpty())
        emit addToCallListRequested(call);
}

void THeardStationsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Changes that came while the window was hidden were skipped, so the rows may be out of date
    // by now.
    refill();
    HeardView->setFocus();
}

bool THeardStationsForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a row calls the station; the dialog must not take Enter as its default button.
    if (watched == HeardView && event->type() == QEvent::KeyPress) {
        // Key_Return is the main Enter key, Key_Enter the one on the keypad. Returning true ends
        // the event here, so neither the view nor the dialog acts on it too.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            connectSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
