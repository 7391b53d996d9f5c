// Widgets, Qt's event simulation and the C libraries, all linked and working on Windows.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// The suite's main is its own; SDL must not rename it.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <jpeglib.h>

// Exercises each library through a small task with a known result: key events typed into a line
// edit, a grey image sent through libjpeg in memory, and a request for SDL_mixer's decoders. The
// tests share no state, and one more checks which platform plugin Qt has loaded.
class TestSmoke : public QObject
{
    Q_OBJECT
private slots:
    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "hello" << 0 << "hello";
        QTest::newRow("corrected") << "helpo" << 1 << "help";
        QTest::newRow("blanks and signs") << "a b, c!" << 0 << "a b, c!";
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(int, backspaces);
        QFETCH(QString, expected);
        QLineEdit edit;
        QSignalSpy edited(&edit, &QLineEdit::textEdited);
        QTest::keyClicks(&edit, keys);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), expected);
        // textEdited fires once for each key that changes the text, deletions included: "helpo"
        // and one backspace give 5 + 1 = 6 signals.
        QCOMPARE(edited.count(), keys.size() + backspaces);
    }
    void platformIsWindows()
    {
        // Under another plugin, such as offscreen, the typing test could pass without touching the
        // Windows one.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    }
    void jpegRoundTrip()
    {
        // Compress a 16x16 grey ramp into memory and read it back.
        unsigned char pixels[16 * 16];
        // The 256 pixels take each grey from 0 to 255 once; row y starts at y * 16.
        for (int i = 0; i < 16 * 16; ++i)
            pixels[i] = static_cast<unsigned char>(i);
        jpeg_compress_struct out {};
        jpeg_error_mgr errors {};
        // The error manager must be in place before the create call, which already reports through
        // it.
        out.err = jpeg_std_error(&errors);
        jpeg_create_compress(&out);
        unsigned char *buffer = nullptr;
        unsigned long size = 0;
        // With a null buffer and size 0 libjpeg allocates the memory itself, and the caller has to
        // free it.
        jpeg_mem_dest(&out, &buffer, &size);
        out.image_width = 16;
        out.image_height = 16;
        out.input_components = 1;
        out.in_color_space = JCS_GRAYSCALE;
        jpeg_set_defaults(&out);
        jpeg_set_quality(&out, 100, TRUE);
        jpeg_start_compress(&out, TRUE);
        while (out.next_scanline < out.image_height) {
            JSAMPROW row = pixels + out.next_scanline * 16;
            jpeg_write_scanlines(&out, &row, 1);
        }
        jpeg_finish_compress(&out);
        jpeg_destroy_compress(&out);
        QVERIFY(size > 0);

        jpeg_decompress_struct in {};
        in.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&in);
        jpeg_mem_src(&in, buffer, size);
        QCOMPARE(jpeg_read_header(&in, TRUE), JPEG_HEADER_OK);
        jpeg_start_decompress(&in);
        QCOMPARE(int(in.output_width), 16);
        unsigned char row[16];
        JSAMPROW rowPointer = row;
        int worst = 0;
        while (in.output_scanline < in.output_height) {
            // Taken before the read, which moves output_scanline on to the next row.
            const int y = int(in.output_scanline);
            jpeg_read_scanlines(&in, &rowPointer, 1);
            for (int x = 0; x < 16; ++x)
                worst = std::max(worst, std::abs(int(row[x]) - int(pixels[y * 16 + x])));
        }
        jpeg_finish_decompress(&in);
        jpeg_destroy_decompress(&in);
        // The decompressor reads straight from this memory, so it is released only after the
        // decoder is destroyed.
        free(buffer);
        // JPEG rounds even at quality 100, so a grey may come back up to 2 levels off, such as 100
        // as 102.
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("worst error %1").arg(worst)));
    }
    void mixerDecoders()
    {
        // The decoders the toolchain selects must be there; no device is opened.
        const int flags = MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_MID;
        // Mix_Init returns a bit for each decoder that is ready; the mask ignores bits not asked
        // for, and a single missing decoder fails the comparison.
        QCOMPARE(Mix_Init(flags) & flags, flags);
        Mix_Quit();
    }
};

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
