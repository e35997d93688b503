// Conversions between the window's texts and the codec's: file names go to
// the codec in the system's encoding, and the codec's reports come back as
// the window's text.
#pragma once

#include <QString>
#include <string>

#include "velmic/outcome.h"

namespace velmic {

// A file name as the codec and the file system take it.
std::string fileArgument(const QString& name);

// A text of the codec, which holds file names in the system's encoding.
QString codecText(const std::string& text);

// What the user is told of an outcome; empty when there is nothing to tell.
QString outcomeMessage(const Outcome& outcome);

}  // namespace velmic
