#pragma once

#include "widgets/xml_token.h"

#include <string_view>
#include <vector>

namespace widgets {

// Splits one line of XML into runs for colouring. The runs cover the line end to end, in order.
// Every line is read as if it started outside markup, so that colouring a line never depends on
// the lines before it; a tag, value or comment left open runs to the end of its line.
std::vector<XmlToken> TokenizeXmlLine(std::string_view line);

} // namespace widgets
