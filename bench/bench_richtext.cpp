// Loading a long formatted text into a document, side by side with Qt's own import of
// the same content: our rich-text reader against QTextDocument::setHtml, our plain-text
// path against QTextDocument::setPlainText. Layout is included, as the window needs it.
//   bench_richtext [PARAGRAPHS] [RUNS]
#include "menu/RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The three forms hold the same words. rtf and plain both go to loadTextContent as bare bytes, so
// only their content tells it which kind of text it has.
struct Content
{
    QByteArray rtf;
    QString html;
    QByteArray plain;
};

// The same words three ways: runs of bold, italic, colour and size changes, code-page
// characters and Unicode escapes, as a long manual would have them.
Content makeContent(int paragraphs)
{
    Content c;
    c.rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green102\\blue204;}"
            "{\\*\\generator bench}\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    c.html = "<html><body style=\"font-family:Arial; font-size:13px\">";
    for (int p = 0; p < paragraphs; ++p) {
        const QByteArray n = QByteArray::number(p);
        c.rtf += "\\pard\\li360\\qj Paragraph " + n + " starts \\b in bold\\b0 , goes on \\i in italic\\i0 , turns "
                 "{\\cf1 red} and {\\cf2\\fs28 blue and large}, shows caf\\'e9 na\\'efve \\'80 and "
                 "\\u8364? \\u9731? in {\\f1 a serif font} before the plain end of the sentence.\\par\n";
        c.html += "<p style=\"margin-left:24px; text-align:justify\">Paragraph " + QString::fromLatin1(n)
                  + " starts <b>in bold</b>, goes on <i>in italic</i>, turns <span style=\"color:#ff0000\">red</span> "
                    "and <span style=\"color:#0066cc; font-size:19px\">blue and large</span>, shows café naïve € and "
                    "€ ☃ in <span style=\"font-family:'Times New Roman'\">a serif font</span> before the plain "
                    "end of the sentence.</p>";
        // UTF-8 bytes, which is why main decodes them with fromUtf8 for Qt.
        c.plain += "Paragraph " + n + " starts in bold, goes on in italic, turns red and blue and large, shows "
                   "caf\xc3\xa9 na\xc3\xafve \xe2\x82\xac and \xe2\x82\xac \xe2\x98\x83 in a serif font before the "
                   "plain end of the sentence.\n";
    }
    c.rtf += "}";
    c.html += "</body></html>";
    return c;
}

// Takes the upper middle value when runs is even: of 4 sorted times, the third. runs must be at
// least 1, or the index falls outside the empty list.
double medianMs(int runs, const std::function<void(QTextDocument &)> &load)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        // A new document each run, built and destroyed outside the timed span.
        QTextDocument doc;
        doc.setTextWidth(740);
        QElapsedTimer t;
        t.start();
        // Layout can be put off after a load; asking for the document size next forces it to
        // finish before the clock is read.
        load(doc);
        (void)doc.documentLayout()->documentSize();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which becomes 1 here.
    const int paragraphs = argc > 1 ? std::max(1, atoi(argv[1])) : 4000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
    const Content c = makeContent(paragraphs);

    QTextCharFormat base;
    base.setFontFamilies(QStringList{QStringLiteral("Arial")});
    // Same font and pixel size as the HTML body, so both sides lay out like text.
    base.setProperty(QTextFormat::FontPixelSize, 13);

    const double rtf = medianMs(runs, [&](QTextDocument &d) { discora::loadTextContent(&d, c.rtf, base); });
    const double html = medianMs(runs, [&](QTextDocument &d) { d.setHtml(c.html); });
    const double plain = medianMs(runs, [&](QTextDocument &d) { discora::loadTextContent(&d, c.plain, base); });
    // The decoding is timed too, since our loader also starts from bytes.
    const double qtPlain = medianMs(runs, [&](QTextDocument &d) { d.setPlainText(QString::fromUtf8(c.plain)); });

    std::printf("%d paragraphs, %d runs, median milliseconds (load + layout)\n", paragraphs, runs);
    // The size shown is the RTF's, not the HTML's; a ratio below 1 means ours was faster.
    std::printf("rich text  (%7lld bytes): ours %8.1f   Qt setHtml      %8.1f   ratio %.2f\n",
                static_cast<long long>(c.rtf.size()), rtf, html, rtf / html);
    std::printf("plain text (%7lld bytes): ours %8.1f   Qt setPlainText %8.1f   ratio %.2f\n",
                static_cast<long long>(c.plain.size()), plain, qtPlain, plain / qtPlain);
    return 0;
}
