/*
 * Checks how rich text or plain text bytes become a QTextDocument: characters, fonts, colours,
 * paragraphs, lists, footnote marks and tables. Nearly all tests go through load(), which fills a
 * fresh document from the bytes, a fixed base format and optional limits; helpers then read back
 * its text, the format at a given word, or its tables. Most tests are tables of short hand-written
 * snippets wrapped by rtf(), while a few read whole files. Damaged, huge and deeply nested input
 * must come back with the text that can still be shown and stay within the limits.
 */
#include "menu/RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <memory>

using namespace discora;

namespace {

// The base look differs from what RTF itself would default to: the colour is not black, and 15
// pixels is not the 16 that 12 points make at 96 dpi. A test can thus tell text that kept the base
// from text that got a built-in default.
const QColor kBaseColour(0x12, 0x34, 0x56);
constexpr int kBasePixels = 15;

QTextCharFormat baseFormat()
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QStringLiteral("Courier New")});
    // Set as a property because QTextCharFormat has a setter for the point size only. Tests read
    // the same property back, so sizes are compared in whole pixels.
    f.setProperty(QTextFormat::FontPixelSize, kBasePixels);
    f.setForeground(kBaseColour);
    return f;
}

std::unique_ptr<QTextDocument> load(const QByteArray &bytes, const TextLimits &limits = {})
{
    auto doc = std::make_unique<QTextDocument>();
    loadTextContent(doc.get(), bytes, baseFormat(), limits);
    return doc;
}

// Paragraphs joined by "\n"; line breaks inside a paragraph stay U+2028.
QString text(const QTextDocument &doc)
{
    // Blocks inside table cells are visited too, in document order. A document has at least one
    // block, so an empty one gives an empty string, and a closing \par leaves an empty last block:
    // "one\par" reads as "one\n".
    QStringList parts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        parts << b.text();
    return parts.join(u'\n');
}

// The look of the first character of the first occurrence of needle.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &needle)
{
    // The search ignores case and stays within one paragraph. A needle therefore has to be unlike
    // the text before it: "a" would also find an earlier "A".
    const QTextCursor found = doc.find(needle);
    if (found.isNull())
        return {};
    // A cursor wants a document it could edit, hence the cast; it is used for reading only.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // charFormat() tells the format of the character before the cursor, so the cursor goes just
    // behind the needle's first character. In "InOut", a cursor at the start of "Out" would report
    // the format of "In".
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

QString family(const QTextCharFormat &f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

// The tables of a document, outermost first, in document order.
QList<QTextTable *> tables(const QTextDocument &doc)
{
    // Walks the frames depth first: a frame's children go to the front of the queue, ahead of its
    // later siblings. An outer table therefore comes before the tables in its cells, and those
    // before the next table at the outer level. The root frame is no table and is only passed
    // through.
    QList<QTextTable *> found;
    QList<QTextFrame *> frames{doc.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *f = frames.takeFirst();
        if (auto *t = qobject_cast<QTextTable *>(f))
            found << t;
        frames = f->childFrames() + frames;
    }
    return found;
}

QString cellText(QTextTable *t, int row, int column)
{
    // Works for merged cells as well, since cellAt() answers with the merged cell for each grid
    // position it covers. selectedText() marks paragraph ends with U+2029, which become "\n" here
    // to read like text().
    const QTextTableCell cell = t->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// Text as a word processor's plain-text export lays it out, compared loosely: each
// paragraph on its own line, blank lines and runs of blanks and tabs ignored, and list
// bullets of any shape alike (the export draws every picture-font bullet as one).
QString comparable(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    static const QRegularExpression bullets(QStringLiteral("[\u2022\u25E6\u25AA\u25CF\u25A0\u25A1\u27A2\u2714\u2756\u25C6]"));
    QStringList lines;
    for (QString line : text.split(QRegularExpression(QStringLiteral("[\n\u2028\u2029]")))) {
        // A text file read as UTF-8 can begin with a byte order mark, which would make its first
        // line differ.
        line.remove(QChar(0xFEFF));
        line.replace(bullets, QStringLiteral("\u2022"));
        line = line.replace(blanks, QStringLiteral(" ")).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(u'\n');
}

// The rows of the text tables: rich text and the text it shows.
void compareShownText()
{
    // QFETCH reads the row of the running test, so this works from a helper. A failed comparison
    // returns from the helper only, not from the test that called it; keep the call the last
    // statement of a test.
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QCOMPARE(text(*load(content)), expected);
}

QString wordProcessorFolder() { return QStringLiteral(SUITE_TEST_DATA "/wordproc"); }

QByteArray rtf(const QByteArray &body)
{
    // Wraps a body in a whole document. Font 0, Arial, is the default, font 1 is Times New Roman,
    // and font 2 has the Cyrillic charset 204. The colour table's first entry is empty and means
    // the automatic colour, so \cf1 is red and \cf2 blue. The body must not close more groups than
    // it opens, or the document ends early.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}"
           "{\\f2\\fmodern\\fcharset204 Courier New Cyr;}}"
           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
           + body + "}";
}

} // namespace

class TestRichText : public QObject
{
    Q_OBJECT
private slots:
    void fontsAndSizes_data();
    void fontsAndSizes();
    void characterLook_data();
    void characterLook();
    void colours_data();
    void colours();
    void decodedText_data();
    void decodedText();
    void paragraphs();
    void realDocument();
    void plainText_data();
    void plainText();
    void damagedInput_data();
    void damagedInput();
    void limits();
    void wordProcessorFiles_data();
    void wordProcessorFiles();
    void controlSymbolsInOrder_data();
    void controlSymbolsInOrder();
    void pictureFonts_data();
    void pictureFonts();
    void codePages_data();
    void codePages();
    void destinations_data();
    void destinations();
    void listLabels_data();
    void listLabels();
    void footnoteReferences();
    void footnoteStyles_data();
    void footnoteStyles();
    void hangingIndent_data();
    void hangingIndent();
    void tableStructure();
    void tableLook();
    void nestedTables();
    void tableEdges_data();
    void tableEdges();
    void deepNesting();
    void deepTablesFromFuzzing();
};

void TestRichText::fontsAndSizes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::newRow("default font, base size") << rtf("Hello") << "Hello" << "Arial" << kBasePixels;
    // \fs counts half points. At 96 dpi, 32 half points are 16 points or 21.33 pixels, kept as 21;
    // the 21 half points of the next row are 10.5 points, exactly 14 pixels.
    QTest::newRow("\\f1 \\fs32") << rtf("\\f1\\fs32 Big") << "Big" << "Times New Roman" << 21;
    QTest::newRow("\\fs21 half point") << rtf("\\fs21 Odd") << "Odd" << "Arial" << 14;
    QTest::newRow("group restores") << rtf("{\\f1\\fs40 In}Out") << "Out" << "Arial" << kBasePixels;
    QTest::newRow("\\plain resets") << rtf("\\f1\\fs40 a\\plain Reset") << "Reset" << "Arial" << kBasePixels;
    // A font number the table does not define falls back to the default font of the document,
    // while a document without a font table, in the next row, keeps the family of the base format.
    QTest::newRow("unknown font number") << rtf("\\f9 Nine") << "Nine" << "Arial" << kBasePixels;
    QTest::newRow("no font table") << QByteArray("{\\rtf1 Bare}") << "Bare" << "Courier New" << kBasePixels;
    // Here the semicolon alone ends an entry, as there are no braces around each font.
    QTest::newRow("entries without groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Menlo;} \\f1 Mac}") << "Mac" << "Menlo"
        << kBasePixels;
    // The digits in the nested group must be skipped, not become part of the family name.
    QTest::newRow("panose inside entry")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0{\\*\\panose 020b0604020202020204}Verdana;}}\\f0 P}") << "P"
        << "Verdana" << kBasePixels;
    // Zero is treated as no size given; a font of no height would make the text vanish.
    QTest::newRow("\\fs0 keeps base") << rtf("\\fs0 Zero") << "Zero" << "Arial" << kBasePixels;
}

void TestRichText::fontsAndSizes()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, needle);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    const auto doc = load(content);
    const QTextCharFormat f = formatOf(*doc, needle);
    QCOMPARE(::family(f), family);
    QCOMPARE(f.intProperty(QTextFormat::FontPixelSize), pixels);
}

void TestRichText::characterLook_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::newRow("plain") << rtf("Plain") << "Plain" << false << false << false;
    QTest::newRow("\\b") << rtf("\\b Bold") << "Bold" << true << false << false;
    QTest::newRow("\\b0") << rtf("\\b x\\b0 Off") << "Off" << false << false << false;
    QTest::newRow("\\i") << rtf("\\i Ital") << "Ital" << false << true << false;
    QTest::newRow("\\ul") << rtf("\\ul Under") << "Under" << false << false << true;
    // The format is only asked whether it underlines, so a double underline counts like a single
    // one.
    QTest::newRow("\\uldb") << rtf("\\uldb Double") << "Double" << false << false << true;
    QTest::newRow("\\ulnone") << rtf("\\ul x\\ulnone None") << "None" << false << false << false;
    QTest::newRow("all in group") << rtf("{\\b\\i\\ul All}") << "All" << true << true << true;
    QTest::newRow("after group") << rtf("{\\b\\i\\ul x}After") << "After" << false << false << false;
    QTest::newRow("\\plain") << rtf("\\b\\i\\ul x\\plain Clean") << "Clean" << false << false << false;
}

void TestRichText::characterLook()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, needle);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    const auto doc = load(content);
    const QTextCharFormat f = formatOf(*doc, needle);
    QVERIFY2(f.isValid(), qPrintable(text(*doc)));
    // Any weight from bold upwards passes, so the test does not depend on the exact number chosen
    // for \b.
    QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(f.fontItalic(), italic);
    QCOMPARE(f.fontUnderline(), underline);
}

void TestRichText::colours_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");   // invalid: none
    QTest::newRow("automatic") << rtf("Auto") << "Auto" << kBaseColour << QColor();
    QTest::newRow("\\cf1") << rtf("\\cf1 Red") << "Red" << QColor(Qt::red) << QColor();
    // Entry 0 is the automatic colour, so the text returns to the base colour rather than to
    // black. The next row expects the same of \cf7, which lies beyond the table's last entry, 2.
    QTest::newRow("\\cf0") << rtf("\\cf1 x\\cf0 Back") << "Back" << kBaseColour << QColor();
    QTest::newRow("\\cf out of range") << rtf("\\cf7 Far") << "Far" << kBaseColour << QColor();
    // \highlight and \cb both end up as the background of the characters; the foreground stays
    // untouched.
    QTest::newRow("\\highlight2") << rtf("\\highlight2 Hi") << "Hi" << kBaseColour << QColor(Qt::blue);
    QTest::newRow("\\cb1") << rtf("\\cb1 Cb") << "Cb" << kBaseColour << QColor(Qt::red);
    QTest::newRow("group restores") << rtf("{\\cf2\\cb1 x}Rest") << "Rest" << kBaseColour << QColor();
    // Components are limited one by one to 0 to 255: 999 becomes 255, -4 becomes 0 and 128 stays.
    QTest::newRow("component clamped")
        << QByteArray("{\\rtf1{\\colortbl;\\red999\\green-4\\blue128;}\\cf1 C}") << "C" << QColor(255, 0, 128)
        << QColor();
}

void TestRichText::colours()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, needle);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    const auto doc = load(content);
    const QTextCharFormat f = formatOf(*doc, needle);
    QCOMPARE(f.foreground().color(), foreground);
    // The absence of a background is read from the brush style. A brush that was never set still
    // has a colour, black, so comparing colours could not tell "none" from a black background.
    if (background.isValid())
        QCOMPARE(f.background().color(), background);
    else
        QCOMPARE(f.background().style(), Qt::NoBrush);
}

void TestRichText::decodedText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this row
    // tells the two apart.
    QTest::newRow("\\'hh 1252") << rtf("caf\\'e9 \\'80") << QString::fromUtf8("café €");
    QTest::newRow("literal high byte") << rtf("caf\xe9") << QString::fromUtf8("café");
    QTest::newRow("\\ansicpg1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}") << QString::fromUtf8("Привет");
    QTest::newRow("\\ansicpg1253") << QByteArray("{\\rtf1\\ansi\\ansicpg1253 \\'e1}") << QString::fromUtf8("α");
    QTest::newRow("unknown code page") << QByteArray("{\\rtf1\\ansicpg99999 \\'e9}") << QString::fromUtf8("é");
    // The code page follows the font: byte E4 is a Cyrillic letter under \f2 and a Latin one after
    // the return to \f0.
    QTest::newRow("font charset 204") << rtf("\\f2 \\'e4\\'e0 \\f0 \\'e4") << QString::fromUtf8("да ä");
    // Each character takes two \'hh escapes, 93 FA and 96 7B. The bytes must be gathered before
    // they are decoded; taken one at a time they would give no valid character.
    QTest::newRow("double-byte \\ansicpg932")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}") << QString::fromUtf8("日本");
    QTest::newRow("\\u with fallback") << rtf("\\u8364?5") << QString::fromUtf8("€5");
    // A \'hh escape counts as one fallback character, not as four. Only the first \'e9 is dropped;
    // the one after the "t" is text.
    QTest::newRow("\\u fallback \\'hh") << rtf("\\u233\\'e9t\\'e9") << QString::fromUtf8("été");
    // The space only ends the control word. The two fallback characters are E and U, which leaves
    // R.
    QTest::newRow("\\uc2") << rtf("\\uc2\\u8364 EUR") << QString::fromUtf8("€R");
    QTest::newRow("\\uc0") << rtf("\\uc0\\u8364 x") << QString::fromUtf8("€x");
    // The count of 2 ends with its group. Outside, one character is dropped again, so "yz" loses
    // only its y.
    QTest::newRow("\\uc scoped to group") << rtf("{\\uc2\\u233 xx}\\u233 yz") << QString::fromUtf8("ééz");
    // The parameter is a signed 16-bit number: -3913 + 65536 is 0xF0B7, a private-use code that is
    // shown as a bullet even though the font is Arial.
    QTest::newRow("negative \\u") << rtf("\\u-3913?") << QString(QChar(0x2022));
    // The halves arrive in separate control words, D83D from -10179 and DE00 from -8704, and must
    // join into the single character U+1F600.
    QTest::newRow("surrogate pair") << rtf("\\u-10179?\\u-8704?") << QString::fromUtf8("😀");
    QTest::newRow("escapes") << rtf("a\\\\b\\{c\\}") << "a\\b{c}";
    // \line breaks the line without ending the paragraph, so it appears as U+2028, whereas \par in
    // the next row starts a new block.
    QTest::newRow("\\tab \\line") << rtf("a\\tab b\\line c") << QStringLiteral("a\tb\u2028c");
    QTest::newRow("\\par") << rtf("one\\par two") << "one\ntwo";
    QTest::newRow("symbols") << rtf("\\~\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote")
                             << QStringLiteral("\u00A0\u2014\u2013\u2022\u2018\u2019\u201C\u201D");
    QTest::newRow("line ends in source") << rtf("a\r\nb\nc") << "abc";
    QTest::newRow("skipped destinations")
        << rtf("{\\*\\generator Writer 1.0;}{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
               "{\\pict\\wmetafile8 0102ff}{\\*\\unknown x}{\\header H}Shown")
        << "Shown";
    QTest::newRow("field result") << rtf("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}")
                                  << "link";
    // The six bytes after the delimiting space are two closing braces, two opening ones, a
    // backslash and a closing brace. Read as markup they would upset the nesting; skipped by
    // count, the next brace closes the picture group and "after" is shown.
    QTest::newRow("\\bin skips raw bytes") << rtf("{\\pict\\bin6 }}{{\\}}after") << "after";
    QTest::newRow("hidden text") << rtf("a{\\v hidden}b") << "ab";
    QTest::newRow("after last brace") << QByteArray("{\\rtf1 in}out") << "in";
}

void TestRichText::decodedText()
{
    compareShownText();
}

void TestRichText::paragraphs()
{
    const auto doc = load(rtf("\\qc Centre\\par\\qr Right\\par\\qj\\li720\\ri360\\fi-360\\sb120\\sa240 Just\\par"
                              "\\pard Reset\\par{\\qc\\sl276\\slmult1 Group\\par}\\sl-300 After"));
    // Paragraph settings carry over until \pard clears them, so "Reset" must be back at left
    // alignment with no indents. "Group" gets its settings inside braces and is ended there;
    // "After" must not inherit its centring.
    QStringList texts;
    QList<QTextBlockFormat> formats;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        texts << b.text();
        formats << b.blockFormat();
    }
    QCOMPARE(texts, QStringList({"Centre", "Right", "Just", "Reset", "Group", "After"}));
    QCOMPARE(formats[0].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(formats[1].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(formats[2].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    QCOMPARE(formats[2].leftMargin(), 48.0);   // twips at 96 dpi
    QCOMPARE(formats[2].rightMargin(), 24.0);
    QCOMPARE(formats[2].textIndent(), -24.0);
    QCOMPARE(formats[2].topMargin(), 8.0);
    QCOMPARE(formats[2].bottomMargin(), 16.0);
    QCOMPARE(formats[3].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(formats[3].leftMargin(), 0.0);
    QCOMPARE(formats[3].textIndent(), 0.0);
    QCOMPARE(formats[3].bottomMargin(), 0.0);
    QCOMPARE(formats[4].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(formats[4].lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // With \slmult1 the value counts in 240ths of a line: 276 / 240 is 115 percent.
    QCOMPARE(formats[4].lineHeight(), 115.0);
    QCOMPARE(formats[5].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(formats[5].lineHeightType(), int(QTextBlockFormat::FixedHeight));
    // A negative \sl is an exact height in twips: 300 / 15 is 20 pixels.
    QCOMPARE(formats[5].lineHeight(), 20.0);
}

// A file as a word processor writes it.
void TestRichText::realDocument()
{
    QFile file(QStringLiteral(SUITE_TEST_DATA "/sample.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto doc = load(file.readAll());
    const QString all = text(*doc);
    QVERIFY2(all.startsWith(QString::fromUtf8("Welcome to the disk\nThis text is ")), qPrintable(all));
    QVERIFY(all.contains(QString::fromUtf8("Grüße – naïve café – €10")));
    QVERIFY(all.contains(QString::fromUtf8("Ελληνικά")));
    // Neither word belongs to the text a reader sees, so finding one would mean that a header
    // group had leaked into it.
    QVERIFY(!all.contains(QStringLiteral("Riched")));
    QVERIFY(!all.contains(QStringLiteral("Normal")));

    const QTextCharFormat title = formatOf(*doc, QStringLiteral("Welcome"));
    QCOMPARE(family(title), QStringLiteral("Times New Roman"));
    QCOMPARE(title.intProperty(QTextFormat::FontPixelSize), 32);
    QVERIFY(title.fontWeight() >= QFont::Bold);
    QCOMPARE(title.foreground().color(), QColor(0, 0x66, 0xCC));
    QCOMPARE(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const QTextCharFormat body = formatOf(*doc, QStringLiteral("This text"));
    QCOMPARE(family(body), QStringLiteral("Arial"));
    QCOMPARE(body.intProperty(QTextFormat::FontPixelSize), 13);
    QCOMPARE(body.foreground().color(), kBaseColour);
    QVERIFY(formatOf(*doc, QStringLiteral("italic")).fontItalic());
}

void TestRichText::plainText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\n\xe2\x82\xac") << QString::fromUtf8("café\n€");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfok") << "ok";
    // E9 followed by a space is not valid UTF-8, so the bytes are read as Windows-1252 instead,
    // where 80 is the euro sign.
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80") << QString::fromUtf8("café €");
    // The length is given because the text holds zero bytes, at which the array would otherwise
    // end. The same goes for the next row and the one with a NUL byte.
    QTest::newRow("UTF-16LE with BOM") << QByteArray("\xff\xfeH\0\xe9\0\xac\x20", 8) << QString::fromUtf8("Hé€");
    QTest::newRow("UTF-16BE with BOM") << QByteArray("\xfe\xff\0H\0\xe9", 6) << QString::fromUtf8("Hé");
    QTest::newRow("CR LF and CR") << QByteArray("a\r\nb\rc") << "a\nb\nc";
    // Only a file that begins with the RTF signature is rich text. One leading space makes the
    // whole content plain, control words and braces included.
    QTest::newRow("RTF not at start") << QByteArray(" {\\rtf1 \\b x}") << " {\\rtf1 \\b x}";
    QTest::newRow("almost RTF") << QByteArray("{\\rt") << "{\\rt";
    QTest::newRow("NUL byte") << QByteArray("a\0b", 3) << "a b";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestRichText::plainText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const auto doc = load(content);
    QCOMPARE(text(*doc), expected);
    // Empty text has no character whose format could be looked up.
    if (!expected.isEmpty()) {
        const QTextCharFormat f = formatOf(*doc, expected.left(1));
        QCOMPARE(family(f), QStringLiteral("Courier New"));
        QCOMPARE(f.intProperty(QTextFormat::FontPixelSize), kBasePixels);
        QCOMPARE(f.foreground().color(), kBaseColour);
        QVERIFY(f.fontWeight() < QFont::Bold);
    }
}

void TestRichText::damagedInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");   // null: anything goes, as long as it returns

    // Braces beyond the depth limit must still be counted: "x" is too deep to be shown, but after
    // 9000 closing braces the reader is back at the first level and shows "b".
    const QByteArray deep = "{\\rtf1 a" + QByteArray(9000, '{') + "x" + QByteArray(9000, '}') + "b}";
    QTest::newRow("deeper than the limit") << deep << "ab";
    // The nesting never closes. What matters is that the loader returns and keeps the text before
    // it.
    QTest::newRow("unclosed nesting") << "{\\rtf1 a" + QByteArray(200000, '{') << "a";
    // The first closing brace ends the document, so neither the spare braces nor the "b" is read.
    QTest::newRow("brace too many") << QByteArray("{\\rtf1 a}}}}b") << "a";
    QTest::newRow("truncated font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << "";
    QTest::newRow("truncated text") << QByteArray("{\\rtf1\\b bo") << "bo";
    QTest::newRow("truncated \\'") << QByteArray("{\\rtf1 a\\'") << "a";
    QTest::newRow("truncated \\'h") << QByteArray("{\\rtf1 a\\'4") << "a";
    // The escape without valid digits disappears, but the two characters after it are kept as
    // text.
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("lone backslash") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("huge parameters")
        << QByteArray("{\\rtf1\\fs99999999999999\\li-99999999999\\fi99999999999\\cf99999999999"
                      "\\uc99999999999\\u99999999999 x y z}")
        << "";
    // A count larger than the rest of the file swallows the rest, with no read beyond its end. A
    // negative count, in the next row, skips nothing.
    QTest::newRow("\\bin past the end") << QByteArray("{\\rtf1 a\\bin999999999 b}") << "a";
    QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    QTest::newRow("long control word") << "{\\rtf1 \\" + QByteArray(100000, 'a') + " b}" << "b";
    // Builds a table of 20000 fonts and selects the last one; the row checks only that the text
    // still comes through.
    QTest::newRow("many fonts")
        << [] {
               QByteArray s = "{\\rtf1{\\fonttbl";
               for (int i = 0; i < 20000; ++i)
                   s += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
               return s + "}\\f19999 z}";
           }()
        << "z";

    // The fixed seed gives the same garbage on each run, so a row that fails can be run again by
    // its name.
    QRandomGenerator rng(20261215);
    // Odd rows use all byte values. Even rows draw from these characters, which form braces,
    // escapes and control words far more often and so get deeper into the reader. The 1 taken off
    // sizeof leaves out the terminating zero.
    const char alphabet[] = "{}\\'abfsu0123456789-; \r\n*";
    for (int n = 0; n < 20; ++n) {
        QByteArray s = "{\\rtf1 ";
        for (int i = 0; i < 4000; ++i)
            s += (n % 2) ? char(rng.bounded(256)) : alphabet[rng.bounded(int(sizeof alphabet) - 1)];
        QTest::newRow(qPrintable(QStringLiteral("garbage %1").arg(n))) << s << QString();
    }
}

void TestRichText::damagedInput()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const auto doc = load(content);
    // Null and empty differ here: rows that expect "" are still compared, and only the garbage
    // rows, with a null string, are not.
    if (!expected.isNull())
        QCOMPARE(text(*doc), expected);
}

void TestRichText::limits()
{
    TextLimits limits;
    limits.maxChars = 10;
    QCOMPARE(text(*load(rtf(QByteArray(100, 'r')), limits)), QString(10, u'r'));
    // Paragraph breaks use up the allowance like letters do: three letters, four breaks and three
    // more letters make ten.
    QCOMPARE(text(*load(rtf("abc\\par\\par\\par\\par defghijkl"), limits)), QStringLiteral("abc\n\n\n\ndef"));
    QCOMPARE(text(*load(QByteArray(100, 'p'), limits)), QString(10, u'p'));

    // Tables, nested ones and lists count too: the document never holds much more.
    QFile file(wordProcessorFolder() + QStringLiteral("/tables.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll() + QByteArray(100, '}');
    // Steps of 7 make the text run out at many different places in the tables, where the ends of
    // cells, rows and nested tables still have to be brought in order.
    for (int max = 1; max < 400; max += 7) {
        limits.maxChars = max;
        // Even an empty document counts one character, its final paragraph separator, so the count
        // cannot be held to max exactly.
        QVERIFY2(load(content, limits)->characterCount() <= max + 2, qPrintable(QString::number(max)));
    }
}

// Rich text saved by a word processor, with the text the word processor itself shows.
void TestRichText::wordProcessorFiles_data()
{
    QTest::addColumn<QString>("name");
    const QStringList files = QDir(wordProcessorFolder()).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    // Without files the test would have no rows to compare; this makes a wrong or emptied folder
    // fail instead.
    QVERIFY(files.size() >= 8);
    // chopped(4) takes off ".rtf"; the test adds the suffix again for each file of the pair.
    for (const QString &f : files)
        QTest::newRow(qPrintable(f)) << f.chopped(4);
}

void TestRichText::wordProcessorFiles()
{
    QFETCH(QString, name);
    QFile rtfFile(wordProcessorFolder() + u'/' + name + QStringLiteral(".rtf"));
    QFile txtFile(wordProcessorFolder() + u'/' + name + QStringLiteral(".txt"));
    QVERIFY(rtfFile.open(QIODevice::ReadOnly));
    QVERIFY(txtFile.open(QIODevice::ReadOnly));
    const auto doc = load(rtfFile.readAll());
    const QStringList shown = comparable(text(*doc)).split(u'\n');
    const QStringList expected = comparable(QString::fromUtf8(txtFile.readAll())).split(u'\n');
    for (qsizetype i = 0; i < std::min(shown.size(), expected.size()); ++i)
        QCOMPARE(shown[i], expected[i]);   // the first line that differs
    // The loop stops at the shorter text, so only this line notices lines left over at the end of
    // either one.
    QCOMPARE(shown.size(), expected.size());
}

void TestRichText::controlSymbolsInOrder_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // A control symbol has no delimiter, unlike a control word: the 3 of "320" follows \~ directly
    // and must be kept.
    QTest::newRow("\\~ between digits") << rtf("3\\~320\\~853") << QStringLiteral("3\u00A0320\u00A0853");
    // In code page 1257, FB is a long u. If bytes wait to be decoded, they have to be written out
    // before the soft hyphen, or the two would change places.
    QTest::newRow("\\- after \\'hh") << QByteArray("{\\rtf1\\ansi\\ansicpg1257 temperat\\'fb\\-ra}")
                                     << QStringLiteral("temperat\u016B\u00ADra");
    QTest::newRow("\\_ in a word") << rtf("non\\_breaking") << QStringLiteral("non\u2011breaking");
    QTest::newRow("symbol after \\u") << rtf("\\u233?\\~x") << QStringLiteral("\u00E9\u00A0x");
    QTest::newRow("\\tab after \\u kept") << rtf("\\u8226\\tab Item") << QStringLiteral("\u2022\tItem");
    QTest::newRow("\\par after \\u kept") << rtf("\\u8226\\par Next") << QStringLiteral("\u2022\nNext");
    QTest::newRow("\\bullet \\emdash in order") << rtf("a\\bullet b\\emdash c") << QStringLiteral("a\u2022b\u2014c");
}

void TestRichText::controlSymbolsInOrder()
{
    compareShownText();
}

void TestRichText::pictureFonts_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // Fonts 1 to 4 have charset 2, which marks symbol fonts: their bytes number glyphs, not
    // letters of a code page. The rows append a group and the document's closing brace themselves.
    const QByteArray fonts = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 Symbol;}"
                             "{\\f2\\fnil\\fcharset2 Wingdings;}{\\f3\\fnil\\fcharset2 OpenSymbol;}"
                             "{\\f4\\fnil\\fcharset2 Wingdings 2;}}";
    QTest::newRow("Symbol \\'b7") << fonts + "{\\f1 \\'b7}x}" << QStringLiteral("\u2022x");
    QTest::newRow("Symbol Greek") << fonts + "{\\f1 abg W}}" << QStringLiteral("\u03B1\u03B2\u03B3 \u03A9");
    QTest::newRow("Symbol arrows") << fonts + "{\\f1 \\'ae\\'de\\'a3}}" << QStringLiteral("\u2192\u21D2\u2264");
    // The private-use code 0xF0B7 carries the font's own byte, B7, in its low half and so gives
    // the same bullet as \'b7 above. In the next row 61537 is 0xF061, whose 61 is "a", hence
    // alpha.
    QTest::newRow("Symbol private use") << fonts + "{\\f1\\u-3913?}}" << QStringLiteral("\u2022");
    QTest::newRow("Symbol private use Greek") << fonts + "{\\f1\\u61537?}}" << QStringLiteral("\u03B1");
    QTest::newRow("Wingdings square") << fonts + "{\\f2 \\'a7}}" << QStringLiteral("\u25AA");
    QTest::newRow("Wingdings private use arrow") << fonts + "{\\f2\\u61656?}}" << QStringLiteral("\u27A2");
    QTest::newRow("Wingdings check") << fonts + "{\\f2 \\'fc}}" << QStringLiteral("\u2714");
    // A glyph without a known counterpart becomes a bullet rather than the letter that its byte
    // would be in a text font.
    QTest::newRow("Wingdings unknown glyph") << fonts + "{\\f2 \\'5e}}" << QStringLiteral("\u2022");
    QTest::newRow("OpenSymbol private use") << fonts + "{\\f3\\u-3913?}}" << QStringLiteral("\u2022");
    // 9679 is U+25CF, an ordinary Unicode character outside the private range, so it is not
    // translated through the font.
    QTest::newRow("OpenSymbol Unicode kept") << fonts + "{\\f3\\u9679?}}" << QStringLiteral("\u25CF");
    QTest::newRow("other picture font") << fonts + "{\\f4 \\'97}}" << QStringLiteral("\u2022");
    // No charset is given here, so the name alone has to mark the font as a symbol font.
    QTest::newRow("Symbol by name alone") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\f1 p}")
                                          << QStringLiteral("\u03C0");
    QTest::newRow("back to text font") << fonts + "{\\f1 a}a}" << QStringLiteral("\u03B1a");
}

void TestRichText::pictureFonts()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const auto doc = load(content);
    QCOMPARE(text(*doc), expected);
    // The characters they map to are drawn by a text font, not the picture font.
    const QString f = family(formatOf(*doc, expected.left(1)));
    // With the symbol font still set, the translated character would be looked up in a font that
    // numbers its glyphs differently.
    QVERIFY2(!f.contains(QStringLiteral("Symbol")) && !f.contains(QStringLiteral("dings")), qPrintable(f));
}

void TestRichText::codePages_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // Byte 93 is an opening quote in the Western font but the first half of a double-byte
    // character in the Japanese one. The font's charset must win over the document's code page, or
    // the quote would swallow the H.
    QTest::newRow("\\fcharset0 in a \\ansicpg932 document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset0 Times;}{\\f1\\fcharset128 Mincho;}}"
                      "\\f0 \\'93Hi\\'94 \\f1 \\'93\\'fa}")
        << QString::fromUtf8("“Hi” 日");
    // Charset 1 means "default" and names no code page, so the one from \ansicpg applies.
    QTest::newRow("\\fcharset1 takes the document's")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 Arial;}}\\f0 \\'e4\\'e0}")
        << QString::fromUtf8("да");
    QTest::newRow("\\fcharset77 Mac Roman")
        << QByteArray("{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset77 Helvetica;}}\\f0 \\'d2ok\\'d3 \\'8e}")
        << QString::fromUtf8("“ok” é");
    QTest::newRow("\\fcharset89 Mac Cyrillic")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset89 Charcoal CY;}}\\f0 \\'80\\'e1}")
        << QString::fromUtf8("Аб");
    QTest::newRow("\\fcharset161 over \\ansicpg1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset161 Arial Greek;}}"
                      "\\f0 \\'e9 \\f1\\'e1}")
        << QString::fromUtf8("é α");
    // The two disagree about E4: charset 0 would give a Latin letter, and \cpg1251 gives the
    // Cyrillic one expected.
    QTest::newRow("\\cpg beats \\fcharset")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1251 Arial;}}\\f0 \\'e4}") << QString::fromUtf8("д");
    // Both groups hold the same text, once in ANSI and once in Unicode. Showing both would double
    // it.
    QTest::newRow("\\upr shows \\ud")
        << rtf("{\\upr{caf\\'e9 ansi}{\\*\\ud{caf\\u233? unicode}}} end") << QString::fromUtf8("café unicode end");
    QTest::newRow("\\upr font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\upr{\\f0 Ansi Name;}{\\*\\ud{\\f0 Uni Name;}}}}\\f0 x}") << "x";
}

void TestRichText::codePages()
{
    compareShownText();
}

void TestRichText::destinations_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // \* marks a group to be skipped only when it opens that group. Here text settings come first,
    // so it is ignored and the text stays.
    QTest::newRow("\\* in mid-group means nothing") << rtf("\\pard\\plain \\*\\cs10 Shown\\par") << "Shown\n";
    QTest::newRow("\\* after text means nothing") << rtf("{x\\*\\cs10 y}") << "xy";
    QTest::newRow("\\* at group start skips") << rtf("a{\\*\\whatever b}c") << "ac";
    // Text follows the mark before any control word does, so the later \i must not be taken as the
    // name of an unknown group to skip.
    QTest::newRow("\\* before text marks nothing") << rtf("a{\\*b\\i c}d") << "abcd";
    // Line ends in the source are not content, so \* still counts as the first thing in its group.
    QTest::newRow("\\* after a line end at group start") << rtf("a{\r\n\\*\\whatever b}c") << "ac";
    // Of an embedded object only the result group is text; its class and data stay hidden. Without
    // a result, in the next row, the whole object shows nothing, not even the loose " b".
    QTest::newRow("\\object shows \\result")
        << rtf("{\\object\\objemb{\\*\\objclass Excel}{\\*\\objdata 0102}{\\result {\\b Shown result}}}")
        << "Shown result";
    QTest::newRow("\\object without result") << rtf("a{\\object\\objemb{\\*\\objdata 0102} b}c") << "ac";
    QTest::newRow("\\nonesttables not shown") << rtf("a{\\nonesttables\\par fallback}b") << "ab";
    QTest::newRow("Outlook html tags") << rtf("{\\*\\htmltag64 <p>}\\htmlrtf {\\htmlrtf0 Mail text}") << "Mail text";
    QTest::newRow("number text outside its definition")
        << rtf("a{\\pntxta :}{\\pntxtb (}b") << "ab";
    QTest::newRow("number text after section numbering")
        << rtf("{\\*\\pnseclvl1\\pnucrm\\pnstart1{\\pntxta .}}{\\*\\pnseclvl2\\pndec{\\pntxta :}}{\\pntxta :}Text") << "Text";
}

void TestRichText::destinations()
{
    compareShownText();
}

void TestRichText::listLabels_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    const QByteArray sym = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}";
    // The label stands ready in \pntext, and \pn describes the same label for readers that make
    // their own. Only one bullet may appear per item.
    QTest::newRow("\\pntext as written")
        << sym + "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\fi-360\\li720 One\\par"
                 "{\\pntext\\f1\\'b7\\tab}Two\\par}"
        << QStringLiteral("\u2022\tOne\n\u2022\tTwo\n");
    QTest::newRow("\\listtext in Symbol private use")
        << sym + "{\\listtext\\pard\\plain\\f1\\u-3913\\'b7\\tab}\\ls1 Item\\par}" << QStringLiteral("\u2022\tItem\n");
    // Without \pntext the label is made from the \pn definition, with a tab behind it, for each
    // paragraph until \pard ends the list.
    QTest::newRow("\\pn bullet without \\pntext")
        << sym + "\\pard{\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}One\\par Two\\par\\pard After}"
        << QStringLiteral("\u2022\tOne\n\u2022\tTwo\nAfter");
    // The same definition given again after \pard continues the count: both say start at 3, yet
    // the second item is 4.
    QTest::newRow("\\pn numbers go on")
        << sym + "\\pard{\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta)}}Three\\par"
                 "\\pard{\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta)}}Four\\par}"
        << QStringLiteral("3)\tThree\n4)\tFour\n");
    // The second definition differs from the first, so its own start value applies, and 4 and 5
    // are written IV and V.
    QTest::newRow("\\pn letters and roman")
        << sym + "\\pard{\\pn\\pnlcltr{\\pntxtb(}{\\pntxta)}}a\\par b\\par"
                 "\\pard{\\pn\\pnucrm\\pnstart4{\\pntxta.}}x\\par y\\par}"
        << QStringLiteral("(a)\ta\n(b)\tb\nIV.\tx\nV.\ty\n");
    QTest::newRow("\\pnlvlcont carries none")
        << sym + "\\pard{\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}One\\par\\pard{\\pn\\pnlvlcont}More\\par}"
        << QStringLiteral("\u2022\tOne\nMore\n");
    QTest::newRow("continuation paragraph after \\pard")
        << sym + "{\\listtext\\f1\\'b7\\tab}Item\\par\\pard\\li720 Continued\\par}"
        << QStringLiteral("\u2022\tItem\nContinued\n");
    // Once labels come as \pntext, a paragraph without one is no item, even though no \pard has
    // cleared the definition.
    QTest::newRow("a \\pntext list ends where its labels do")
        << sym + "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\fi-360\\li720 One\\par"
                 "{\\pntext\\f1\\'b7\\tab}Two\\par After\\par Again\\par}"
        << QStringLiteral("\u2022\tOne\n\u2022\tTwo\nAfter\nAgain\n");
    QTest::newRow("a numbering ends with its group")
        << sym + "{\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\par}Text\\par More\\par}"
        << QStringLiteral("\nText\nMore\n");
    // The empty paragraph shows no bullet, but the list stays in force and labels the next one.
    QTest::newRow("empty item keeps no label") << sym + "\\pard{\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\par x}"
                                               << QStringLiteral("\n\u2022\tx");
}

void TestRichText::listLabels()
{
    compareShownText();
}

void TestRichText::footnoteReferences()
{
    const auto doc = load(rtf("\\ftnbj\\ftnstart1 Claim{\\super\\chftn{\\footnote\\pard{\\super\\chftn} Body one}} and "
                              "more{\\cs15\\chftn{\\footnote{\\cs15\\chftn} Body two}}.\\par"));
    // The \chftn inside each footnote body is hidden with it and must not advance the count, or
    // the second reference would read 3.
    QCOMPARE(text(*doc), QStringLiteral("Claim1 and more2.\n"));
    QCOMPARE(formatOf(*doc, QStringLiteral("1")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // This reference has only a character style and no \super, so the raised position has to come
    // from the reference itself.
    QCOMPARE(formatOf(*doc, QStringLiteral("2")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatOf(*doc, QStringLiteral(" and")).verticalAlignment(), QTextCharFormat::AlignNormal);
    QCOMPARE(text(*load(rtf("\\ftnstart5 x\\chftn"))), QStringLiteral("x5"));
}

void TestRichText::footnoteStyles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // Three references separated by letters, so each row shows how three numbers in sequence are
    // written.
    const QByteArray notes = "a{\\super\\chftn{\\footnote x}}b{\\super\\chftn{\\footnote y}}c{\\super\\chftn{\\footnote z}}";
    QTest::newRow("\\ftnnar") << rtf("\\ftnnar " + notes) << "a1b2c3";
    QTest::newRow("\\ftnnrlc") << rtf("\\ftnnrlc " + notes) << "aibiiciii";
    QTest::newRow("\\ftnnruc from 4") << rtf("\\ftnnruc\\ftnstart4 " + notes) << "aIVbVcVI";
    QTest::newRow("\\ftnnalc") << rtf("\\ftnnalc " + notes) << "aabbcc";
    QTest::newRow("\\ftnnauc") << rtf("\\ftnnauc " + notes) << "aAbBcC";
    // The marks run through four signs and then double: 3 and 4 are the last two signs, and 5
    // starts again with the first one written twice.
    QTest::newRow("\\ftnnchi") << rtf("\\ftnnchi\\ftnstart3 " + notes) << QStringLiteral("a\u2021b\u00A7c**");
    QTest::newRow("section \\sftnnrlc") << rtf("\\sectd\\sftnnrlc " + notes) << "aibiiciii";
}

void TestRichText::footnoteStyles()
{
    compareShownText();
}

// Where the text after a list label's tab starts, measured as laid out.
void TestRichText::hangingIndent_data()
{
    QTest::addColumn<QByteArray>("indents");
    QTest::addColumn<qreal>("x");
    // The first line starts 24 pixels to the left of the indent, and the tab brings the text to
    // the indent itself: 720 / 15 is 48 pixels. In the last row the label starts at 0 and the text
    // at 24.
    QTest::newRow("\\li720\\fi-360") << QByteArray("\\li720\\fi-360") << 48.0;
    QTest::newRow("\\li1440\\fi-720") << QByteArray("\\li1440\\fi-720") << 96.0;
    QTest::newRow("\\li360\\fi-360") << QByteArray("\\li360\\fi-360") << 24.0;
}

void TestRichText::hangingIndent()
{
    QFETCH(QByteArray, indents);
    QFETCH(qreal, x);
    const auto doc = load(rtf("\\pard" + indents + " 1.\\tab Text after the label\\par"));
    // The default margin around the document would be added to the measured position.
    doc->setDocumentMargin(0);
    doc->setTextWidth(600);
    const QTextBlock block = doc->begin();
    // The lines exist only once the document has been laid out, which asking for its size brings
    // about.
    QTextLayout *layout = block.layout();
    (void)doc->documentLayout()->documentSize();
    QVERIFY(layout->lineCount() > 0);
    // The label "1." has no T, so the first one found begins the text behind the tab.
    const int at = block.text().indexOf(u'T');
    const qreal measured = layout->position().x() + layout->lineAt(0).cursorToX(at);
    QCOMPARE(std::round(measured), x);
}

void TestRichText::tableStructure()
{
    const auto doc = load(rtf("Before\\par"
                              "\\trowd\\trgaph108\\cellx2880\\cellx4320\\cellx5760"
                              "\\pard\\intbl Name\\cell\\pard\\intbl\\qr 1\\cell\\pard\\intbl Two\\par lines\\cell\\row"
                              "\\trowd\\trgaph108\\cellx2880\\cellx4320\\cellx5760"
                              "\\pard\\intbl {\\b Bold}\\cell\\pard\\intbl 2\\cell\\pard\\intbl\\cell\\row"
                              "\\pard After\\par"));
    const QList<QTextTable *> found = tables(*doc);
    QCOMPARE(found.size(), 1);
    QTextTable *t = found.first();
    QCOMPARE(t->rows(), 2);
    QCOMPARE(t->columns(), 3);
    QCOMPARE(cellText(t, 0, 0), QStringLiteral("Name"));
    QCOMPARE(cellText(t, 0, 2), QStringLiteral("Two\nlines"));
    QCOMPARE(cellText(t, 1, 0), QStringLiteral("Bold"));
    QCOMPARE(cellText(t, 1, 2), QString());
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 3);
    // \cellx gives the right edge of a cell, not its width. At 15 twips to the pixel the first
    // column is 2880 / 15 = 192 wide, the second (4320 - 2880) / 15 = 96.
    QCOMPARE(widths[0].rawValue(), 192.0);   // 2880 twips
    QCOMPARE(widths[1].rawValue(), 96.0);
    QCOMPARE(t->cellAt(0, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    QVERIFY(formatOf(*doc, QStringLiteral("Bold")).fontWeight() >= QFont::Bold);
    const QString all = text(*doc);
    QVERIFY2(all.startsWith(QStringLiteral("Before\n")), qPrintable(all));
    QVERIFY2(all.endsWith(QStringLiteral("After\n")), qPrintable(all));
    // Cells are real table cells; a tab would mean that they had been strung together as text.
    QVERIFY2(!all.contains(u'\t'), qPrintable(all));
}

void TestRichText::tableLook()
{
    const auto doc = load(rtf("\\trowd\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrb\\brdrdb\\clcbpat2\\clvertalc\\cellx1440"
                              "\\cellx2880\\pard\\intbl A\\cell B\\cell\\row"
                              "\\trowd\\clvmgf\\cellx1440\\clmgf\\cellx2160\\clmrg\\cellx2880\\pard\\intbl C\\cell D\\cell\\cell\\row"
                              "\\trowd\\clvmrg\\cellx1440\\cellx2880\\pard\\intbl\\cell E\\cell\\row\\pard"));
    // value(0) gives a null pointer when no table was made, so the check below fails where an
    // index would go out of range.
    QTextTable *t = tables(*doc).value(0);
    QVERIFY(t);
    // The columns come from the edges of all rows together: 1440, 2160 and 2880. A cell that
    // passes over an edge of another row has to span columns.
    QCOMPARE(t->columns(), 3);   // the edge at 2160 twips makes a column of its own
    const QTextTableCellFormat a = t->cellAt(0, 0).format().toTableCellFormat();
    // 30 twips are 2 pixels.
    QCOMPARE(a.topBorder(), 2.0);
    QCOMPARE(a.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(a.topBorderBrush().color(), QColor(Qt::red));
    QCOMPARE(a.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Double);
    QCOMPARE(a.bottomBorderBrush().color(), kBaseColour);   // automatic: the text's colour
    QCOMPARE(a.leftBorderStyle(), QTextFrameFormat::BorderStyle_None);   // the cell defines no left side
    QCOMPARE(a.background().color(), QColor(Qt::blue));
    QCOMPARE(a.verticalAlignment(), QTextCharFormat::AlignMiddle);
    QCOMPARE(formatOf(*doc, QStringLiteral("A")).foreground().color(), QColor(Qt::white));   // automatic on dark blue
    QCOMPARE(formatOf(*doc, QStringLiteral("B")).foreground().color(), kBaseColour);
    const QTextTableCellFormat b = t->cellAt(0, 1).format().toTableCellFormat();
    QCOMPARE(b.topBorderStyle(), QTextFrameFormat::BorderStyle_None);   // nor does this one any
    QCOMPARE(t->cellAt(0, 1).columnSpan(), 2);   // B spans 1440 to 2880
    QCOMPARE(t->cellAt(1, 1).columnSpan(), 2);   // \clmgf \clmrg
    QCOMPARE(cellText(t, 1, 1), QStringLiteral("D"));
    QCOMPARE(t->cellAt(1, 0).rowSpan(), 2);      // \clvmgf \clvmrg
    QCOMPARE(cellText(t, 1, 0), QStringLiteral("C"));
    QCOMPARE(cellText(t, 2, 1), QStringLiteral("E"));
}

// The definition of an inner row follows its cells, so the cells have to be held back until
// \nestrow tells their edges. The \nonesttables groups are for readers without nested tables and
// must add no paragraphs.
void TestRichText::nestedTables()
{
    // As Word writes them: inner rows end with \nestrow, their definition last.
    const auto doc = load(rtf("\\trowd\\cellx2000\\cellx6000\\pard\\intbl Outer\\cell\\pard\\intbl Right\\par"
                              "\\pard\\intbl\\itap2 In1\\nestcell In2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1500"
                              "\\cellx3000\\nestrow}{\\nonesttables\\par}"
                              "\\pard\\intbl\\itap2 In3\\nestcell In4\\nestcell{\\*\\nesttableprops\\trowd\\cellx1500"
                              "\\cellx3000\\nestrow}{\\nonesttables\\par}"
                              "\\pard\\intbl\\cell\\row\\pard Done"));
    const QList<QTextTable *> found = tables(*doc);
    QCOMPARE(found.size(), 2);
    QTextTable *outer = found[0];
    QTextTable *inner = found[1];
    QCOMPARE(outer->rows(), 1);
    QCOMPARE(outer->columns(), 2);
    QCOMPARE(inner->rows(), 2);
    QCOMPARE(inner->columns(), 2);
    QCOMPARE(cellText(inner, 1, 1), QStringLiteral("In4"));
    QCOMPARE(inner->format().columnWidthConstraints().value(0).rawValue(), 100.0);
    QVERIFY(inner->parentFrame() == outer);
    // The parent frame says only which table the inner one is in; these two positions show that it
    // lies in the second cell, between its first and last position.
    QVERIFY(outer->cellAt(0, 1).firstPosition() < inner->firstPosition());
    QVERIFY(inner->lastPosition() < outer->cellAt(0, 1).lastPosition());
    QVERIFY(cellText(outer, 0, 1).startsWith(QStringLiteral("Right")));
    const QString all = text(*doc);
    QVERIFY2(all.endsWith(QStringLiteral("Done")), qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("\t")), qPrintable(all));
}

void TestRichText::tableEdges_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");   // comparable text
    QTest::addColumn<int>("tableCount");
    // Text and number of tables are checked together: whatever is wrong with a row, its text must
    // survive. The comparison is loose because empty paragraphs around tables do not matter here.
    QTest::newRow("cells without \\cellx") << rtf("\\trowd\\pard\\intbl a\\cell b\\cell\\row") << "a\nb" << 1;
    QTest::newRow("more cells than definitions")
        << rtf("\\trowd\\cellx1000\\pard\\intbl a\\cell b\\cell c\\cell\\row") << "a\nb\nc" << 1;
    QTest::newRow("edges out of order") << rtf("\\trowd\\cellx3000\\cellx1000\\pard\\intbl a\\cell b\\cell\\row")
                                        << "a\nb" << 1;
    // The row is never ended, but its cells are kept, including the last one, which has no \cell.
    QTest::newRow("no \\row at the end") << rtf("\\trowd\\cellx1000\\pard\\intbl a\\cell b") << "a\nb" << 1;
    QTest::newRow("text after the table ends it") << rtf("\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\pard b")
                                                  << "a\nb" << 1;
    QTest::newRow("two tables") << rtf("\\trowd\\cellx1000\\intbl a\\cell\\row\\pard x\\par\\trowd\\cellx1000\\intbl b\\cell\\row")
                                << "a\nx\nb" << 2;
    // Level 99 is asked for, and tables are made only as deep as the default limit allows, one
    // inside the other. The text is placed at that depth and not dropped.
    QTest::newRow("\\itap past the limit") << rtf("\\trowd\\cellx1000\\intbl\\itap99 deep\\nestcell\\nestrow\\pard z")
                                           << "deep\nz" << TextLimits().maxTableDepth;
    // With 100 columns no table is made at all; the cells' text becomes ordinary paragraphs in the
    // same order.
    QTest::newRow("too many columns")
        << [] {
               QByteArray s = "\\trowd";
               for (int i = 1; i <= 100; ++i)
                   s += "\\cellx" + QByteArray::number(i * 100);
               return rtf(s + "\\intbl a\\cell b\\cell\\row\\pard z");
           }()
        << "a\nb\nz" << 0;
}

void TestRichText::tableEdges()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(int, tableCount);
    const auto doc = load(content);
    QCOMPARE(comparable(text(*doc)), expected);
    QCOMPARE(tables(*doc).size(), tableCount);
}

// Mail saved as rich text (HTML inside RTF) nests some 2,700 groups deep.
void TestRichText::deepNesting()
{
    // With the document's own group this makes 2701 levels, which the default limit has to let
    // through, whereas 9000 levels in the damaged input are too many.
    const QByteArray open(2700, '{');
    const QByteArray close(2700, '}');
    QCOMPARE(text(*load("{\\rtf1\\ansi\\fromhtml1 " + open + "Deep mail text" + close + " tail}")),
             QStringLiteral("Deep mail text tail"));
    TextLimits limits;
    // The same nesting with a lower limit: the deep "x" is dropped, but its braces are still
    // counted, so "b" is shown.
    limits.maxDepth = 100;
    QCOMPARE(text(*load("{\\rtf1 a" + open + "x" + close + "b}", limits)), QStringLiteral("ab"));
}

// Found by fuzzing: tables nested 16 deep, with absurd paddings, borders and edges. The
// layout's cost doubles with each level; the document keeps only as many as it can lay
// out at once, and all of their text.
void TestRichText::deepTablesFromFuzzing()
{
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/corpus/richtext/deeptables.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto doc = load(file.readAll());
    doc->setTextWidth(740);
    // Asking for the size runs the full layout, the step whose cost the depth limit keeps down.
    const QSizeF size = doc->documentLayout()->documentSize();
    QVERIFY(size.height() > 0);

    int deepest = 0;
    for (QTextTable *t : tables(*doc)) {
        // Counts the table itself and each table around it, so a table that is not nested has
        // depth 1.
        int depth = 0;
        for (QTextFrame *f = t; f; f = f->parentFrame())
            depth += qobject_cast<QTextTable *>(f) ? 1 : 0;
        deepest = std::max(deepest, depth);
        // 31680 twips are 2112 pixels; the bound is four times that, 8448.
        for (const QTextLength &w : t->format().columnWidthConstraints())
            QVERIFY(w.rawValue() <= 4 * 31680 / 15.0);   // no column wider than the widest page
    }
    QCOMPARE(deepest, 6);   // the levels below the sixth are laid into it
    const QString all = text(*doc);
    // Each level of the file has its number as text. Finding 7 to 16 shows that the levels without
    // a table of their own still kept their content.
    for (int level = 2; level <= 16; ++level)
        QVERIFY2(all.contains(QString::number(level)), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("top")) && all.endsWith(QStringLiteral("end\n")), qPrintable(all));
}

QTEST_MAIN(TestRichText)
#include "tst_richtext.moc"
