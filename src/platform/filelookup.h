// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// File names are matched without regard to letter case. Returns the path of the existing entry in dir
// whose name equals name ignoring case (an exact match wins); when there is none, dir joined with
// name as given, so a new file takes that spelling. A name with '/' is looked up part by part.
QString findFileCaseBlind(const QString& dir, const QString& name);
