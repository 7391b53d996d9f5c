#pragma once
#include <QByteArray>
#include <QTextCharFormat>

class QTextCursor;

namespace discora::richtext {

// Text files on a disk come from anywhere: whatever they hold, reading them must end
// quickly and in bounded memory.
struct TextLimits
{
    int maxDepth = 8192;                     // deeper groups are dropped with their content
    // Deeper tables are laid into the deepest one. The layout measures every nested
    // table once per level above it, so each level doubles its cost: 16 levels of a
    // 2 KB file took seconds. Documents seldom nest more than three.
    int maxTableDepth = 6;
    qsizetype maxChars = 16 * 1024 * 1024;   // characters (paragraph ends included) kept
};

// Pixel size of a font given in half points (the unit rich text uses), at 96 dpi.
int halfPointsToPixels(int halfPoints);

// Reads rich text into the document at the cursor (see insertRichText).
void buildDocument(QTextCursor &cursor, const QByteArray &bytes, const QTextCharFormat &base,
                   const TextLimits &limits);

} // namespace discora::richtext
