#include "menu/RichText.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using namespace discora;

namespace {

const QColor kBaseColour(0x12, 0x34, 0x56);
constexpr int kBasePixels = 15;

QTextCharFormat baseFormat()
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QStringLiteral("Courier New")});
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
    QStringList parts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        parts << b.text();
    return parts.join(u'\n');
}

// The look of the first character of the first occurrence of needle.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &needle)
{
    const QTextCursor found = doc.find(needle);
    if (found.isNull())
        return {};
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

QString family(const QTextCharFormat &f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

QByteArray rtf(const QByteArray &body)
{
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
};

void TestRichText::fontsAndSizes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::newRow("default font, base size") << rtf("Hello") << "Hello" << "Arial" << kBasePixels;
    QTest::newRow("\\f1 \\fs32") << rtf("\\f1\\fs32 Big") << "Big" << "Times New Roman" << 21;
    QTest::newRow("\\fs21 half point") << rtf("\\fs21 Odd") << "Odd" << "Arial" << 14;
    QTest::newRow("group restores") << rtf("{\\f1\\fs40 In}Out") << "Out" << "Arial" << kBasePixels;
    QTest::newRow("\\plain resets") << rtf("\\f1\\fs40 a\\plain Reset") << "Reset" << "Arial" << kBasePixels;
    QTest::newRow("unknown font number") << rtf("\\f9 Nine") << "Nine" << "Arial" << kBasePixels;
    QTest::newRow("no font table") << QByteArray("{\\rtf1 Bare}") << "Bare" << "Courier New" << kBasePixels;
    QTest::newRow("entries without groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Menlo;} \\f1 Mac}") << "Mac" << "Menlo"
        << kBasePixels;
    QTest::newRow("panose inside entry")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0{\\*\\panose 020b0604020202020204}Verdana;}}\\f0 P}") << "P"
        << "Verdana" << kBasePixels;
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
    QTest::newRow("\\cf0") << rtf("\\cf1 x\\cf0 Back") << "Back" << kBaseColour << QColor();
    QTest::newRow("\\cf out of range") << rtf("\\cf7 Far") << "Far" << kBaseColour << QColor();
    QTest::newRow("\\highlight2") << rtf("\\highlight2 Hi") << "Hi" << kBaseColour << QColor(Qt::blue);
    QTest::newRow("\\cb1") << rtf("\\cb1 Cb") << "Cb" << kBaseColour << QColor(Qt::red);
    QTest::newRow("group restores") << rtf("{\\cf2\\cb1 x}Rest") << "Rest" << kBaseColour << QColor();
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
    if (background.isValid())
        QCOMPARE(f.background().color(), background);
    else
        QCOMPARE(f.background().style(), Qt::NoBrush);
}

void TestRichText::decodedText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("\\'hh 1252") << rtf("caf\\'e9 \\'80") << QString::fromUtf8("café €");
    QTest::newRow("literal high byte") << rtf("caf\xe9") << QString::fromUtf8("café");
    QTest::newRow("\\ansicpg1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}") << QString::fromUtf8("Привет");
    QTest::newRow("\\ansicpg1253") << QByteArray("{\\rtf1\\ansi\\ansicpg1253 \\'e1}") << QString::fromUtf8("α");
    QTest::newRow("unknown code page") << QByteArray("{\\rtf1\\ansicpg99999 \\'e9}") << QString::fromUtf8("é");
    QTest::newRow("font charset 204") << rtf("\\f2 \\'e4\\'e0 \\f0 \\'e4") << QString::fromUtf8("да ä");
    QTest::newRow("double-byte \\ansicpg932")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}") << QString::fromUtf8("日本");
    QTest::newRow("\\u with fallback") << rtf("\\u8364?5") << QString::fromUtf8("€5");
    QTest::newRow("\\u fallback \\'hh") << rtf("\\u233\\'e9t\\'e9") << QString::fromUtf8("été");
    QTest::newRow("\\uc2") << rtf("\\uc2\\u8364 EUR") << QString::fromUtf8("€R");
    QTest::newRow("\\uc0") << rtf("\\uc0\\u8364 x") << QString::fromUtf8("€x");
    QTest::newRow("\\uc scoped to group") << rtf("{\\uc2\\u233 xx}\\u233 yz") << QString::fromUtf8("ééz");
    QTest::newRow("negative \\u") << rtf("\\u-4064?") << QString(QChar(0xF020));
    QTest::newRow("surrogate pair") << rtf("\\u-10179?\\u-8704?") << QString::fromUtf8("😀");
    QTest::newRow("escapes") << rtf("a\\\\b\\{c\\}") << "a\\b{c}";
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
    QTest::newRow("\\bin skips raw bytes") << rtf("{\\pict\\bin6 }}{{\\}}after") << "after";
    QTest::newRow("hidden text") << rtf("a{\\v hidden}b") << "ab";
    QTest::newRow("after last brace") << QByteArray("{\\rtf1 in}out") << "in";
}

void TestRichText::decodedText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QCOMPARE(text(*load(content)), expected);
}

void TestRichText::paragraphs()
{
    const auto doc = load(rtf("\\qc Centre\\par\\qr Right\\par\\qj\\li720\\ri360\\fi-360\\sb120\\sa240 Just\\par"
                              "\\pard Reset\\par{\\qc\\sl276\\slmult1 Group\\par}\\sl-300 After"));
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
    QCOMPARE(formats[2].tabPositions().value(0).position, 48.0);   // the hanging line tabs to the indent
    QCOMPARE(formats[2].topMargin(), 8.0);
    QCOMPARE(formats[2].bottomMargin(), 16.0);
    QCOMPARE(formats[3].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(formats[3].leftMargin(), 0.0);
    QCOMPARE(formats[3].textIndent(), 0.0);
    QCOMPARE(formats[3].bottomMargin(), 0.0);
    QCOMPARE(formats[4].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(formats[4].lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(formats[4].lineHeight(), 115.0);
    QCOMPARE(formats[5].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(formats[5].lineHeightType(), int(QTextBlockFormat::FixedHeight));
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
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80") << QString::fromUtf8("café €");
    QTest::newRow("UTF-16LE with BOM") << QByteArray("\xff\xfeH\0\xe9\0\xac\x20", 8) << QString::fromUtf8("Hé€");
    QTest::newRow("UTF-16BE with BOM") << QByteArray("\xfe\xff\0H\0\xe9", 6) << QString::fromUtf8("Hé");
    QTest::newRow("CR LF and CR") << QByteArray("a\r\nb\rc") << "a\nb\nc";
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

    const QByteArray deep = "{\\rtf1 a" + QByteArray(1000, '{') + "x" + QByteArray(1000, '}') + "b}";
    QTest::newRow("deeper than the limit") << deep << "ab";
    QTest::newRow("unclosed nesting") << "{\\rtf1 a" + QByteArray(200000, '{') << "a";
    QTest::newRow("brace too many") << QByteArray("{\\rtf1 a}}}}b") << "a";
    QTest::newRow("truncated font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << "";
    QTest::newRow("truncated text") << QByteArray("{\\rtf1\\b bo") << "bo";
    QTest::newRow("truncated \\'") << QByteArray("{\\rtf1 a\\'") << "a";
    QTest::newRow("truncated \\'h") << QByteArray("{\\rtf1 a\\'4") << "a";
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("lone backslash") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("huge parameters")
        << QByteArray("{\\rtf1\\fs99999999999999\\li-99999999999\\fi99999999999\\cf99999999999"
                      "\\uc99999999999\\u99999999999 x y z}")
        << "";
    QTest::newRow("\\bin past the end") << QByteArray("{\\rtf1 a\\bin999999999 b}") << "a";
    QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    QTest::newRow("long control word") << "{\\rtf1 \\" + QByteArray(100000, 'a') + " b}" << "b";
    QTest::newRow("many fonts")
        << [] {
               QByteArray s = "{\\rtf1{\\fonttbl";
               for (int i = 0; i < 20000; ++i)
                   s += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
               return s + "}\\f19999 z}";
           }()
        << "z";

    QRandomGenerator rng(20261215);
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
    if (!expected.isNull())
        QCOMPARE(text(*doc), expected);
}

void TestRichText::limits()
{
    TextLimits limits;
    limits.maxChars = 10;
    QCOMPARE(text(*load(rtf(QByteArray(100, 'r')), limits)), QString(10, u'r'));
    QCOMPARE(text(*load(rtf("abc\\par\\par\\par\\par defghijkl"), limits)), QStringLiteral("abc\n\n\n\ndef"));
    QCOMPARE(text(*load(QByteArray(100, 'p'), limits)), QString(10, u'p'));
}

QTEST_MAIN(TestRichText)
#include "tst_richtext.moc"
