// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

// What the status bar and the transmit bar show of the terminal: the texts and colours of panes 1
// to 7, of the Data, Disk, XOn and Log lights and of the transmit bar itself. The decoder, the poll,
// the link and the commands change it; the window's one painter puts it on the widgets once a
// display frame, so a state replaced within a frame costs no paint.
class StatusModel final : public QObject
{
    Q_OBJECT

public:
    enum Item {
        Pane1,
        Pane2,
        Pane3,
        Pane4,
        Pane5,
        Pane6,
        Pane7,
        DataLight,
        DiskLight,
        XonLight,
        LogLight,
        TransmitBar,
        ItemCount
    };
    enum Change { TextChange = 1, ColourChange = 2 };

    explicit StatusModel(QObject* parent = nullptr) : QObject(parent) {}

    const QString& text(Item item) const { return m_items[item].text; }
    const QColor& fill(Item item) const { return m_items[item].fill; }
    const QColor& textColour(Item item) const { return m_items[item].textColour; }

    // Nothing happens when the value is the one held.
    void setText(Item item, const QString& text);
    void setColours(Item item, const QColor& fill, const QColor& textColour);
    // The look a widget starts with; not a change.
    void initialise(Item item, const QString& text, const QColor& fill, const QColor& textColour);

    // What changed since the last takeChanges(), per item (a mask of Change).
    bool hasChanges() const { return m_anyChange; }
    std::array<int, ItemCount> takeChanges();

signals:
    // Emitted when an item first changes after takeChanges(); later changes before the next
    // takeChanges() are gathered silently.
    void changed();

private:
    struct Look {
        QString text;
        QColor fill;
        QColor textColour;
    };
    void mark(Item item, Change change);

    std::array<Look, ItemCount> m_items;
    std::array<int, ItemCount> m_changes{};
    bool m_anyChange = false;
};
