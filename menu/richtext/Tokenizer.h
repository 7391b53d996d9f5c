#pragma once
#include <QByteArray>

#include <algorithm>

namespace discora::richtext {

// One piece of rich text as it is written.
struct Token
{
    enum Kind {
        End,
        GroupOpen,
        GroupClose,
        Word,     // a control word: word (at most 32 letters kept), hasParam, param
        Star,     // \*
        Symbol,   // a control symbol: ch, or 0 for a damaged \'h escape
        Escaped,  // a text byte written as \'hh, \\, \{ or \}
        Text,     // a text byte as it stands
    };
    Kind kind = End;
    char ch = 0;
    bool hasParam = false;
    int param = 0;
    QByteArray word;
};

// Splits rich text into tokens. Line ends and NUL bytes in the text carry nothing; a
// tab stands for \tab, a backslash before a line end for \par; \binN skips its raw
// bytes, which may hold anything, braces too.
class Tokenizer
{
public:
    Tokenizer(const char *begin, const char *end) : m_p(begin), m_end(end) {}

    bool atEnd() const { return m_p >= m_end; }

    // The next token; End at the end of the bytes.
    void next(Token &t)
    {
        while (m_p < m_end) {
            const char c = *m_p++;
            switch (c) {
            case '{': t.kind = Token::GroupOpen; return;
            case '}': t.kind = Token::GroupClose; return;
            case '\\':
                if (controlSequence(t))
                    return;
                break;
            case '\r':
            case '\n':
            case '\0':
                break;
            case '\t':
                word(t, "tab");
                return;
            default:
                t.kind = Token::Text;
                t.ch = c;
                return;
            }
        }
        t.kind = Token::End;
    }

private:
    static void word(Token &t, const char *w)
    {
        t.kind = Token::Word;
        t.word = w;
        t.hasParam = false;
        t.param = 0;
    }

    // False when the sequence gives no token (\bin, a backslash at the very end).
    bool controlSequence(Token &t)
    {
        if (m_p >= m_end)
            return false;
        const char c = *m_p;
        if (isLetter(c)) {
            t.word.clear();
            while (m_p < m_end && isLetter(*m_p)) {
                if (t.word.size() < 32)
                    t.word.append(*m_p);
                ++m_p;
            }
            bool negative = false;
            qint64 value = 0;
            t.hasParam = false;
            if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])) {
                negative = true;
                ++m_p;
            }
            while (m_p < m_end && isDigit(*m_p)) {
                t.hasParam = true;
                if (value < 0x7FFFFFFF)
                    value = value * 10 + (*m_p - '0');
                ++m_p;
            }
            if (m_p < m_end && *m_p == ' ')
                ++m_p;
            value = std::min<qint64>(value, 0x7FFFFFFF);
            t.param = int(negative ? -value : value);
            if (t.word == "bin") {
                const qint64 n = t.hasParam ? std::max(t.param, 0) : 0;
                m_p += std::min<qint64>(n, m_end - m_p);
                return false;
            }
            t.kind = Token::Word;
            return true;
        }
        ++m_p;
        switch (c) {
        case '*': t.kind = Token::Star; return true;
        case '\'': {
            // A damaged escape is dropped with the one digit it has.
            t.kind = Token::Symbol;
            t.ch = 0;
            const int hi = m_p < m_end ? hexValue(*m_p) : -1;
            if (hi < 0)
                return true;
            ++m_p;
            const int lo = m_p < m_end ? hexValue(*m_p) : -1;
            if (lo < 0)
                return true;
            ++m_p;
            t.kind = Token::Escaped;
            t.ch = char(hi * 16 + lo);
            return true;
        }
        case '\\':
        case '{':
        case '}':
            t.kind = Token::Escaped;
            t.ch = c;
            return true;
        case '\r':
        case '\n':
            word(t, "par");
            return true;
        default:
            t.kind = Token::Symbol;
            t.ch = c;
            return true;
        }
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    const char *m_p;
    const char *m_end;
};

} // namespace discora::richtext
