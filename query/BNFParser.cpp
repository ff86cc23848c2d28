#include "query/BNFParser.h"

#include "query/CharacterSet.h"

namespace {

const QString kLt = QStringLiteral("&lt;");
const QString kGt = QStringLiteral("&gt;");
const QString kStringLeafName = QStringLiteral("string");
const QString kDefines = QStringLiteral("::=");

enum class ElementKind { NoBlank, OptionalBlank, MandatoryBlank, Commit, Lookahead, Reference, Literal };

struct Element
{
    ElementKind kind;
    QString text; // the literal, the lookahead word or the symbol name
    qsizetype end;
};

bool endsLiteral(QChar c)
{
    return c == QLatin1Char('<') || c == QLatin1Char('\f') || c == QLatin1Char('\n') || isWhitespace(c);
}

qsizetype blanksAt(const QString &text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isBlank(text.at(end)))
        ++end;
    return end - at;
}

bool comparesWithoutCase(const QString &symbol)
{
    return !symbol.isEmpty() && (symbol.front().isUpper() || symbol.front().isTitleCase());
}

bool startsWithAt(const QString &text, qsizetype at, const QString &word, bool caseInsensitive)
{
    return at + word.size() <= text.size() &&
           QStringView(text)
                   .mid(at, word.size())
                   .compare(word, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

bool inGroups(const std::vector<BNFParser::CharsetGroup> &groups, QChar c)
{
    for (const BNFParser::CharsetGroup &g : groups) {
        switch (g.kind) {
        case BNFParser::CharsetGroup::Members:
            if (g.members.contains(c))
                return true;
            break;
        case BNFParser::CharsetGroup::Range:
            if (c >= g.first && c <= g.last)
                return true;
            break;
        case BNFParser::CharsetGroup::Blanks:
            if (isBlank(c))
                return true;
            break;
        }
    }
    return false;
}

} // namespace

// What the alternatives of one symbol share while it is parsed: the nodes of the last attempt, that
// attempt's text, where each node's element ended in it and the sentence position after each node, the
// end of the element that failed (0 after a success or before any attempt), and the commit flag.
struct BNFParser::ParseTrace
{
    bool attempted = false;
    NamedValueList nodes;
    QString text;
    std::vector<qsizetype> elementEnds;
    std::vector<uint64_t> sentenceEnds;
    qsizetype failure = 0;
    bool committed = false;
};

BNFParser::BNFParser() : m_tagFinder(QString(), QStringLiteral("<"), QStringLiteral(">"))
{
    m_tagFinder.configureReplace(QStringLiteral("'<'"), QStringLiteral("'<'"));
    m_tagFinder.configureReplace(QStringLiteral("'>'"), QStringLiteral("'>'"));
}

QString BNFParser::readSymbolName(const QString &text, qsizetype at, qsizetype *end)
{
    m_tagFinder.tokenize(text);
    m_tagFinder.m_uiCurIndex = uint64_t(at);
    const std::optional<QString> name = m_tagFinder.nextToken();
    if (!name)
        return QString();
    *end = qsizetype(m_tagFinder.m_uiCurIndex);
    return *name;
}

void BNFParser::addSyntax(const QString &alternative, const QString &symbol)
{
    m_asRules[symbol].push_back(NamedValue::leaf(symbol, alternative));
}

void BNFParser::addProductionRule(const QString &rule)
{
    const qsizetype defines = rule.indexOf(kDefines);
    if (defines < 0)
        return;
    qsizetype end = 0;
    const QString symbol = readSymbolName(rule.left(defines), 0, &end);
    if (symbol.isNull())
        return;
    FieldsTokenizer alternatives(QStringLiteral("|"), QString(), QString());
    alternatives.configureReplace(QStringLiteral("'|'"), QStringLiteral("|"));
    alternatives.configureReplace(QStringLiteral("'<'"), QStringLiteral("<&lt;>"));
    alternatives.configureReplace(QStringLiteral("'>'"), QStringLiteral("<&gt;>"));
    alternatives.tokenize(rule.mid(defines + kDefines.size()));
    while (const std::optional<QString> alternative = alternatives.nextToken())
        addSyntax(*alternative, symbol);
}

void BNFParser::addProductionRuleEx(const QString &rule)
{
    const qsizetype defines = rule.indexOf(kDefines);
    if (defines < 0)
        return;
    qsizetype end = 0;
    const QString symbol = readSymbolName(rule.left(defines), 0, &end);
    if (symbol.isNull())
        return;
    FieldsTokenizer groups(QString(), QStringLiteral("["), QStringLiteral("]"));
    groups.setQuotingOptional(true);
    groups.configureReplace(QStringLiteral("'['"), QStringLiteral("["));
    groups.configureReplace(QStringLiteral("']'"), QStringLiteral("]"));
    groups.tokenize(rule.mid(defines + kDefines.size()));
    struct Field
    {
        QString text;
        bool optional;
    };
    std::vector<Field> fields;
    while (const std::optional<QString> field = groups.nextToken())
        fields.push_back({*field, groups.m_fLastTokenQuoted});

    const auto defineOptional = [this](const QString &name, const QString &content) {
        addProductionRule(QLatin1Char('<') + name + QStringLiteral(">::=") + content);
        addSyntax(QString(QLatin1String("")), name);
    };
    if (fields.size() == 1 && fields.front().optional) {
        defineOptional(symbol, fields.front().text);
        return;
    }
    QString rebuilt(QLatin1String(""));
    long counter = 0;
    for (const Field &f : fields) {
        if (!f.optional) {
            rebuilt += f.text;
            continue;
        }
        QString name;
        do
            name = symbol + QStringLiteral("_%1").arg(++counter, 2, 10, QLatin1Char('0'));
        while (m_asRules.contains(name));
        defineOptional(name, f.text);
        rebuilt += QLatin1Char('<') + name + QLatin1Char('>');
    }
    addSyntax(rebuilt, symbol);
}

void BNFParser::addProductionRuleRegEx(const QString &rule)
{
    const qsizetype defines = rule.indexOf(kDefines);
    if (defines < 0)
        return;
    qsizetype end = 0;
    const QString symbol = readSymbolName(rule.left(defines), 0, &end);
    if (!symbol.startsWith(QLatin1Char('?')))
        return;
    addSyntax(rule.mid(defines + kDefines.size()), symbol);
}

void BNFParser::addRulesFrom(const BNFParser &other)
{
    for (auto it = other.m_asRules.cbegin(); it != other.m_asRules.cend(); ++it)
        m_asRules.insert(it.key(), it.value());
}

QStringList BNFParser::alternativesOf(const QString &symbol) const
{
    QStringList texts;
    for (const NamedValuePtr &alternative : m_asRules.value(symbol))
        texts.append(alternative->stringValue());
    return texts;
}

NamedValuePtr BNFParser::parseSentence(const QString &sentence, const QString &startExpression)
{
    Q_ASSERT_X(!m_parsing, "BNFParser", "a parser serves one parse at a time");
    m_parsing = true;
    m_sSentence = sentence;
    m_uiLastIndex = 0;
    m_sLastNTSymbol.clear();
    m_memo.clear();
    m_depth = 0;
    m_tooDeep = false;

    ParseTrace trace;
    NamedValueList nodes;
    const bool matched = parseForExpr(startExpression, 0, false, trace, &nodes);
    m_memo.clear();
    m_parsing = false;
    if (!matched || m_tooDeep)
        return nullptr;
    m_uiLastIndex += uint64_t(blanksAt(m_sSentence, qsizetype(m_uiLastIndex)));
    return NamedValue::node(QStringLiteral("root"), std::move(nodes));
}

NamedValuePtr BNFParser::parseForSymbol(const QString &symbol, uint64_t index)
{
    if (m_tooDeep)
        return nullptr;
    const QPair<QString, uint64_t> key(symbol, index);
    const auto known = m_memo.constFind(key);
    if (known != m_memo.cend()) {
        if (known->node)
            m_uiLastIndex = known->lastIndex;
        return known->node;
    }
    if (m_depth >= kMaxDepth) {
        m_tooDeep = true;
        return nullptr;
    }
    ++m_depth;
    const QString previous = m_sLastNTSymbol;
    m_sLastNTSymbol = symbol;
    NamedValuePtr node = parseSymbolUncached(symbol, index);
    m_sLastNTSymbol = previous;
    --m_depth;
    if (!m_tooDeep)
        m_memo.insert(key, Memo{node, m_uiLastIndex});
    return node;
}

NamedValuePtr BNFParser::parseSymbolUncached(const QString &symbol, uint64_t index)
{
    const qsizetype at = qsizetype(index);
    if ((symbol == kLt || symbol == kGt) && at < m_sSentence.size()) {
        const QChar bracket = symbol == kLt ? QLatin1Char('<') : QLatin1Char('>');
        if (m_sSentence.at(at) == bracket) {
            m_uiLastIndex = index + 1;
            return NamedValue::leaf(symbol, QString(bracket));
        }
    }
    const auto rules = m_asRules.constFind(symbol);
    if (rules == m_asRules.cend())
        return nullptr;
    const bool caseInsensitive = comparesWithoutCase(symbol);
    const bool pattern = symbol.startsWith(QLatin1Char('?'));
    ParseTrace trace;
    for (const NamedValuePtr &alternative : *rules) {
        if (pattern) {
            const TextRange matched = parseRegExpr(alternative->stringValue(), m_sSentence, at);
            if (matched.location != TextRange::kNotFound) {
                m_uiLastIndex = index + uint64_t(matched.length);
                return NamedValue::leaf(symbol, m_sSentence.mid(at, matched.length));
            }
            continue;
        }
        NamedValueList nodes;
        if (parseForExpr(alternative->stringValue(), index, caseInsensitive, trace, &nodes))
            return NamedValue::node(symbol, std::move(nodes));
        if (trace.committed)
            return nullptr;
    }
    return nullptr;
}

bool BNFParser::parseForExpr(const QString &expr, uint64_t index, bool caseInsensitive, ParseTrace &trace,
                             NamedValueList *result)
{
    // Reuse what the previous alternative matched for the same leading text.
    qsizetype reading = 0;
    uint64_t c = index;
    if (trace.attempted) {
        const qsizetype common =
            std::mismatch(trace.text.cbegin(), trace.text.cend(), expr.cbegin(), expr.cend()).first -
            trace.text.cbegin();
        if (trace.failure >= 1 && trace.failure <= common)
            return false;
        size_t kept = 0;
        while (kept < trace.nodes.size() && trace.elementEnds[kept] <= common)
            ++kept;
        trace.nodes.resize(kept);
        trace.elementEnds.resize(kept);
        trace.sentenceEnds.resize(kept);
        if (kept > 0) {
            reading = trace.elementEnds.back();
            c = trace.sentenceEnds.back();
        }
    }
    trace.attempted = true;
    trace.text = expr;

    const QString &s = m_sSentence;
    const qsizetype size = s.size();
    const auto add = [&](NamedValuePtr node, qsizetype elementEnd) {
        trace.nodes.push_back(std::move(node));
        trace.elementEnds.push_back(elementEnd);
        trace.sentenceEnds.push_back(c);
    };
    while (reading < expr.size()) {
        const QChar ch = expr.at(reading);
        qsizetype end = reading + 1;
        bool ok = true;
        if (ch == QLatin1Char('\n')) {
            ok = !(qsizetype(c) < size && isBlank(s.at(qsizetype(c))));
        } else if (ch == QLatin1Char('\f')) {
            c += uint64_t(blanksAt(s, qsizetype(c)));
        } else if (isWhitespace(ch)) {
            while (end < expr.size() && isWhitespace(expr.at(end)))
                ++end;
            const qsizetype blanks = blanksAt(s, qsizetype(c));
            ok = blanks > 0;
            if (ok) {
                c += uint64_t(blanks);
                add(NamedValue::leaf(kStringLeafName, QStringLiteral(" ")), end);
            }
        } else {
            QString name;
            if (ch == QLatin1Char('<'))
                name = readSymbolName(expr, reading, &end);
            if (name.isNull()) {
                end = reading + 1;
                while (end < expr.size() && !endsLiteral(expr.at(end)))
                    ++end;
                const QString literal = expr.mid(reading, end - reading);
                ok = qsizetype(c) < size;
                if (ok) {
                    c += uint64_t(blanksAt(s, qsizetype(c)));
                    ok = startsWithAt(s, qsizetype(c), literal, caseInsensitive);
                }
                if (ok) {
                    c += uint64_t(literal.size());
                    add(NamedValue::leaf(kStringLeafName, literal), end);
                }
            } else if (name == QLatin1String("!")) {
                trace.committed = true;
            } else if (name.startsWith(QLatin1Char('!'))) {
                const QString word = name.mid(1);
                const qsizetype after = qsizetype(c) + word.size();
                ok = !(startsWithAt(s, qsizetype(c), word, caseInsensitive) &&
                       (after == size || isBlank(s.at(after))));
            } else if (NamedValuePtr node = parseForSymbol(name, c)) {
                c = m_uiLastIndex;
                add(std::move(node), end);
            } else {
                ok = false;
            }
        }
        if (!ok) {
            trace.failure = end;
            return false;
        }
        reading = end;
    }
    trace.failure = 0;
    m_uiLastIndex = c;
    *result = trace.nodes;
    return true;
}

qsizetype BNFParser::extractCharsetFromRegExpr(const QString &pattern, qsizetype index,
                                               std::vector<CharsetGroup> *groups, bool *inverted)
{
    if (index < 0 || index >= pattern.size() || pattern.at(index) != QLatin1Char('['))
        return index;
    qsizetype i = index + 1;
    bool invert = false;
    if (i < pattern.size() && pattern.at(i) == QLatin1Char('^')) {
        invert = true;
        ++i;
    }
    const qsizetype first = i;
    std::vector<CharsetGroup> found;
    const auto member = [&found](QChar c) {
        if (found.empty() || found.back().kind != CharsetGroup::Members)
            found.push_back({CharsetGroup::Members, QString(), QChar(), QChar()});
        found.back().members += c;
    };
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const bool atFirst = i == first;
        if (c == QLatin1Char(']') && !atFirst)
            break;
        if ((atFirst && (c == QLatin1Char(']') || c == QLatin1Char('-'))) ||
            (c == QLatin1Char('-') && i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char(']'))) {
            member(c);
            ++i;
        } else if (i + 2 < pattern.size() && pattern.at(i + 1) == QLatin1Char('-') &&
                   pattern.at(i + 2) != QLatin1Char(']')) {
            found.push_back({CharsetGroup::Range, QString(), c, pattern.at(i + 2)});
            i += 3;
        } else if (c == QLatin1Char(' ')) {
            found.push_back({CharsetGroup::Blanks, QString(), QChar(), QChar()});
            ++i;
        } else {
            member(c);
            ++i;
        }
    }
    if (i >= pattern.size())
        return -1;
    if (groups)
        *groups = std::move(found);
    if (inverted)
        *inverted = invert;
    return i;
}

TextRange BNFParser::parseRegExpr(const QString &pattern, const QString &text, qsizetype index)
{
    if (index < 0 || index > text.size())
        return TextRange{};
    qsizetype pos = index;
    qsizetype i = 0;
    while (i < pattern.size()) {
        std::vector<CharsetGroup> groups;
        bool inverted = false;
        QChar single;
        const bool isClass = pattern.at(i) == QLatin1Char('[');
        if (isClass) {
            const qsizetype close = extractCharsetFromRegExpr(pattern, i, &groups, &inverted);
            if (close < 0)
                return TextRange{};
            i = close + 1;
        } else {
            single = pattern.at(i++);
        }
        const auto matches = [&](QChar c) { return isClass ? inGroups(groups, c) != inverted : c == single; };
        qsizetype count = 0;
        while (pos + count < text.size() && matches(text.at(pos + count)))
            ++count;
        const QChar quantifier = i < pattern.size() ? pattern.at(i) : QChar();
        if (quantifier == QLatin1Char('*') || quantifier == QLatin1Char('+') ||
            quantifier == QLatin1Char('?'))
            ++i;
        if (quantifier == QLatin1Char('*')) {
            pos += count;
        } else if (quantifier == QLatin1Char('+')) {
            if (count < 1)
                return TextRange{};
            pos += count;
        } else if (quantifier == QLatin1Char('?')) {
            pos += std::min<qsizetype>(count, 1);
        } else {
            if (count < 1)
                return TextRange{};
            pos += 1;
        }
    }
    return TextRange{index, pos - index};
}

QString BNFParser::stringValueOfParseTree(const NamedValuePtr &tree)
{
    if (!tree)
        return QString();
    if (tree->isStringValue())
        return tree->stringValue();
    QString text;
    for (const NamedValuePtr &child : tree->children())
        text += stringValueOfParseTree(child);
    return text;
}

QString BNFParser::sparseStringValueOfParseTree(const NamedValuePtr &tree)
{
    if (!tree)
        return QString();
    if (tree->isStringValue())
        return tree->stringValue();
    if (tree->name() == QLatin1String("entity"))
        return stringValueOfParseTree(tree);
    QStringList parts;
    for (const NamedValuePtr &child : tree->children()) {
        const QString part = sparseStringValueOfParseTree(child);
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

QString BNFParser::debugStringForParseTree(const NamedValuePtr &tree, int level)
{
    QString text = QLatin1Char('\n') + QString(2 * level, QLatin1Char(' '));
    if (!tree)
        return text;
    if (tree->isStringValue())
        return text + QLatin1Char('"') + tree->stringValue() + QLatin1Char('"');
    text += QLatin1Char('[') + tree->name() + QLatin1Char(']');
    for (const NamedValuePtr &child : tree->children())
        text += debugStringForParseTree(child, level + 1);
    return text;
}
