#pragma once

#include "lists/list_file.h"

class QListWidget;

namespace lists {

// The lines of a list control as byte strings, and back. Each byte stands for one character
// (Latin-1), so whatever a list file held comes back unchanged.
Lines LinesOf(const QListWidget& list);
void SetLines(QListWidget& list, const Lines& lines);
void AppendLine(QListWidget& list, const std::string& line);

} // namespace lists
