#pragma once
#include "menu/richtext/TableModel.h"

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>

class QTextCursor;

namespace discora::richtext {

class ColourTable;

// Marks text in the automatic colour, which turns dark or light with a cell's shading.
constexpr int kAutomaticColour = QTextFormat::UserProperty + 0x52;

inline qreal twipsToPixels(int twips) { return twips / 15.0; }   // 1440 twips an inch, 96 pixels an inch

// The characters a document may still take (paragraph ends and table cells count one).
class CharBudget
{
public:
    explicit CharBudget(qsizetype max) : m_max(max) {}
    // One more character; false, and full from then on, when there is no room.
    bool take()
    {
        if (m_count + 1 > m_max) {
            m_full = true;
            return false;
        }
        ++m_count;
        return true;
    }
    // As much of text as fits; full once it no longer all does.
    QString fit(const QString &text)
    {
        QString part = text;
        const qsizetype room = m_max - m_count;
        if (part.size() >= room) {
            part.truncate(room);
            m_full = true;
        }
        m_count += part.size();
        return part;
    }
    // Room for n characters, taken when there is.
    bool reserve(qsizetype n)
    {
        if (m_count + n > m_max)
            return false;
        m_count += n;
        return true;
    }
    bool full() const { return m_full; }

private:
    qsizetype m_max;
    qsizetype m_count = 0;
    bool m_full = false;
};

// Writes what the reader found into the document at the cursor: runs of text in their
// looks, paragraph ends, and complete tables.
class DocumentWriter
{
public:
    DocumentWriter(QTextCursor &cursor, const QTextCharFormat &base, const ColourTable &colours, CharBudget &budget)
        : m_cursor(cursor), m_base(base), m_colours(colours), m_budget(budget)
    {
    }

    // Text of the document's own paragraphs (not in a table); runs of one look are
    // inserted at once.
    void text(const QString &text, const QTextCharFormat &format);
    void flushRun();
    // The current paragraph ends with this look.
    void paragraph(const QTextBlockFormat &block, const QTextCharFormat &charFormat);
    // The document's last paragraph takes this look.
    void finish(const QTextBlockFormat &block);
    // A complete table, as a real table where it can be laid out, else as its paragraphs.
    void table(const TableModel &model) { emitTable(m_cursor, model); }

private:
    void emitTable(QTextCursor &cursor, const TableModel &model);
    void emitItems(QTextCursor &c, const CellContent &content, bool cellStart, const QColor &shading);
    void emitFlat(QTextCursor &cursor, const TableModel &model);

    QTextCursor &m_cursor;
    const QTextCharFormat &m_base;
    const ColourTable &m_colours;
    CharBudget &m_budget;
    QTextCharFormat m_runFormat;
    QString m_run;
};

} // namespace discora::richtext
