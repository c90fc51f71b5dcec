#pragma once

#include <QString>

// The heading of the question for the own call at a start without one.
QString OwnCallMissingText();
