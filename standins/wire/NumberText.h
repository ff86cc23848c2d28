#pragma once

// A NUMBER as the server writes it when it becomes text without a format: no zero before the decimal
// point (".063", "-.5"), no exponent until the text would pass 40 characters.

#include <string>

namespace standin {

std::string numberText(double value);

} // namespace standin
