// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/statusmodel.h"

// Setters store a look only when it differs and record the difference through mark, which emits
// changed once and then gathers silently until takeChanges empties the masks and arms the signal
// again.
void StatusModel::setText(Item item, const QString& text)
{
    Look& look = m_items[item];
    if (look.text == text)
        return;
    look.text = text;
    mark(item, TextChange);
}

void StatusModel::setColours(Item item, const QColor& fill, const QColor& textColour)
{
    Look& look = m_items[item];
    if (look.fill == fill && look.textColour == textColour)
        return;
    look.fill = fill;
    look.textColour = textColour;
    mark(item, ColourChange);
}

void StatusModel::initialise(Item item, const QString& text, const QColor& fill, const QColor& textColour)
{
    m_items[item] = {text, fill, textColour};
}

std::array<int, StatusModel::ItemCount> StatusModel::takeChanges()
{
    std::array<int, ItemCount> changes = m_changes;
    m_changes.fill(0);
    m_anyChange = false;
    return changes;
}

void StatusModel::mark(Item item, Change change)
{
    m_changes[item] |= change;
    if (m_anyChange)
        return;
    // Set before the emit, so a directly connected slot can call takeChanges without its reset
    // being overwritten.
    m_anyChange = true;
    emit changed();
}
