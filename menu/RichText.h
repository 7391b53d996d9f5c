#pragma once
#include "menu/richtext/DocumentBuilder.h"

#include <QByteArray>
#include <QTextCharFormat>

class QTextCursor;
class QTextDocument;

namespace discora {

using richtext::TextLimits;

// Rich text is recognised by its first bytes alone, whatever the file is called.
bool isRichText(const QByteArray &bytes);

// Reads rich text (RTF) into the document at the cursor. Text whose look the content
// does not set takes `base`: it is the look of \plain, and its colour is the automatic
// colour (\cf0 or a colour table entry without components). Sizes given by the content
// are converted from points to pixels at 96 dpi. Unbalanced braces, truncated files and
// garbage are read as far as they make sense; nothing after the closing brace of the
// outermost group is read. Tables become real tables (cell widths, borders and
// backgrounds where the cells define them, merged and nested cells); list labels and
// footnote numbers are shown as a word processor shows them.
void insertRichText(QTextCursor &cursor, const QByteArray &bytes, const QTextCharFormat &base,
                    const TextLimits &limits = {});

// Plain text (UTF-8 when valid, else Windows-1252) at the cursor, all in `format`.
void insertPlainText(QTextCursor &cursor, const QByteArray &bytes, const QTextCharFormat &format,
                     const TextLimits &limits = {});

// Replaces the document's content with the file's bytes: rich text when they start as
// rich text, otherwise plain text in `plainFormat` (which is also the base of rich text).
void loadTextContent(QTextDocument *document, const QByteArray &bytes,
                     const QTextCharFormat &plainFormat, const TextLimits &limits = {});

using richtext::halfPointsToPixels;

} // namespace discora
