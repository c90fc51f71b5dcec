// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDialog>

#include <functional>
#include <optional>

class HeardList;
class QTreeWidget;
class TVkSpeedButton;

// "Heard Stations": the calls the receive side has seen, newest first. Not modal: it follows the
// list while it is open and the receive side keeps running underneath.
class THeardStationsForm final : public QDialog
{
    Q_OBJECT

public:
    THeardStationsForm(HeardList& list, QWidget* parent = nullptr);

    // The call of the selected row; empty when none is selected.
    QByteArray selectedCall() const;

    // When a call was last logged (UTC); empty when it is not in the logbook. A call found there is
    // marked "worked before" with that date.
    std::function<std::optional<QDateTime>(const QByteArray& call)> lastLogged;
    // The logbook changed: the marks are looked up again while the window is open.
    void logBookChanged();

    QTreeWidget* HeardView = nullptr;
    TVkSpeedButton* HeardConnectKnop = nullptr;
    TVkSpeedButton* AddToCallListKnop = nullptr;
    TVkSpeedButton* HeardCloseKnop = nullptr;

signals:
    // Double-click or Enter on a row, or "Connect": call that station ("Connect To:" opens with the
    // call filled in).
    void connectRequested(const QByteArray& call);
    // "Add to Call List": the call is appended and the operator told.
    void addToCallListRequested(const QByteArray& call);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();
    void connectSelected();
    void addSelected();

    HeardList& m_list;
};
