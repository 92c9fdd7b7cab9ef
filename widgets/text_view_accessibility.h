#pragma once

#include <QString>
#include <cstdint>

namespace widgets {

class TextView;

// The accessible description of a view of `textSize` bytes: read-only XML text, and for a large
// one how much of it assistive tools can reach.
QString AccessibleTextDescription(std::uint64_t textSize);

// Tells assistive tools where the caret of `view` is, and its selection when it has one or had
// one before (`hadSelection`). Does nothing while no tool listens.
void AnnounceCaret(TextView& view, bool hadSelection);

} // namespace widgets
