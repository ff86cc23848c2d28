#include "Common/AntlrTextRange.h"

#include <limits>

namespace korvane::antlr {

namespace {

// LA(i) of an 8-bit stream with ASCII letters folded to upper case, whatever the locale says.
ANTLR3_UCHAR asciiUpperLA(pANTLR3_INT_STREAM is, ANTLR3_INT32 la)
{
    auto *input = static_cast<pANTLR3_INPUT_STREAM>(is->super);
    const auto *data = static_cast<const ANTLR3_UINT8 *>(input->data);
    const auto *next = static_cast<const ANTLR3_UINT8 *>(input->nextChar);
    const auto *at = next + (la - 1); // as the runtime's own 8-bit look-ahead counts

    if (at < data || at >= data + input->sizeBuf)
        return ANTLR3_CHARSTREAM_EOF;
    const ANTLR3_UCHAR c = *at;
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

} // namespace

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
        input->istream->_LA = asciiUpperLA;
    return input;
}

} // namespace korvane::antlr
