#include "Common/AntlrTextRange.h"

#include <limits>

namespace korvane::antlr {

pANTLR3_INPUT_STREAM newInPlaceStream(const char *text, uint64_t length, bool upperCaseLookAhead)
{
    if (length > std::numeric_limits<ANTLR3_UINT32>::max())
        return nullptr;
    // The runtime never writes through the data pointer of an 8-bit stream.
    auto *data = reinterpret_cast<pANTLR3_UINT8>(const_cast<char *>(text ? text : ""));
    pANTLR3_INPUT_STREAM input =
        antlr3StringStreamNew(data, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(length),
                              reinterpret_cast<pANTLR3_UINT8>(const_cast<char *>("")));
    if (input && upperCaseLookAhead)
        input->setUcaseLA(input, ANTLR3_TRUE);
    return input;
}

} // namespace korvane::antlr
