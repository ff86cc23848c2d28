#pragma once

#include <QByteArray>
#include <cstddef>
#include <functional>

// Walks the tokens of bytes (a text in the connection's encoding) that are no comment, in order:
// visit gets each one's bytes and byte span, and answers NO to stop.
void VisitOracleCodeTokens(
    const QByteArray &bytes, int serverType,
    const std::function<bool(const QByteArray &text, size_t start, size_t end)> &visit);
