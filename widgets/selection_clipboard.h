#pragma once

#include <QClipboard>

namespace widgets {

class TextView;

// Puts the text selected in `view` into the clipboard `mode`; without a selection nothing
// happens. Returns false, and puts nothing, when the selection exceeds TextView::MaxCopyBytes.
bool CopySelection(const TextView& view, QClipboard::Mode mode);

// Offers the selection of `view` for pasting with the middle button, its text made only when it
// is asked for. A selection too large to copy is not offered.
void OfferSelection(TextView& view);

} // namespace widgets
